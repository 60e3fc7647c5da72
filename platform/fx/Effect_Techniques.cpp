// Compiling techniques and drawing with them.
#include "platform/fx/Effect.h"

#include <algorithm>
#include <sstream>

#include "platform/fx/Handles.h"
#include "platform/gfx/Device.h"
#include "platform/os/Log.h"

namespace fx {

namespace {

// Copies only the groups that the sampler sets. BeginPass passes the sampler's own states and
// RestoreStates the saved ones, so what is undone is the same set of fields as what was assigned.
void CopySamplerStates(const Sampler &sampler, const gfx::SamplerStates &from,
                       gfx::SamplerStates &to) {
    if (sampler.bSetsFilters) {
        to.magFilter = from.magFilter;
        to.minFilter = from.minFilter;
        to.mipFilter = from.mipFilter;
    }
    if (sampler.bSetsAddresses) {
        to.addressU = from.addressU;
        to.addressV = from.addressV;
    }
}

// Keeps a sampler when the program's own description lists its name. The results point into the
// list passed in, so that list must stay in place as long as the compiled passes are used.
std::vector<const Sampler *> FindSamplersRead(std::span<const Sampler> samplers,
                                              const gfx::Program &program) {
    std::vector<const Sampler *> read;
    for (const Sampler &sampler : samplers) {
        if (std::ranges::count(program.GetDesc().samplers, sampler.binding.sName,
                               &gfx::ProgramSampler::sName) > 0) {
            read.push_back(&sampler);
        }
    }
    return read;
}

} // namespace

// Compiles on first demand and keeps the outcome. An empty pass list stands for failure, so a
// technique that has no passes is invalid as well.
bool Effect::ValidateTechnique(TechniqueHandle hTechnique) {
    if (!IsHandleInto(m_File.techniques, hTechnique)) {
        return false;
    }
    CompiledTechnique &compiled = m_Compiled[IndexIn(m_File.techniques, hTechnique)];
    // The exchange sets the flag and yields its old value, so a technique that failed is neither
    // compiled nor logged a second time.
    if (!std::exchange(compiled.bTried, true)) {
        compiled.passes = Compile(*hTechnique);
    }
    return !compiled.passes.empty();
}

// Null starts the search at the front. With three techniques and the handle of the second, uFirst
// is 2 and only the third is tried. After the last one the subspan is empty and the result is
// null.
TechniqueHandle Effect::FindNextValidTechnique(TechniqueHandle hAfter) {
    if (hAfter && !IsHandleInto(m_File.techniques, hAfter)) {
        return nullptr;
    }
    const size_t uFirst = hAfter ? IndexIn(m_File.techniques, hAfter) + 1 : 0;
    for (const Technique &technique : GetTechniques().subspan(uFirst)) {
        if (ValidateTechnique(&technique)) {
            return &technique;
        }
    }
    return nullptr;
}

// Nothing when any pass fails.
std::vector<Effect::CompiledPass> Effect::Compile(const Technique &technique) const {
    // Each pass is offered the bindings of all the samplers in the file; FindSamplersRead narrows
    // them down once the program exists.
    std::vector<gfx::ProgramSampler> bindings;
    for (const Sampler &sampler : m_File.samplers) {
        bindings.push_back(sampler.binding);
    }

    std::vector<CompiledPass> compiled;
    for (const Pass &pass : technique.passes) {
        // One entry is pushed per pass, so the size of compiled is the index of the current pass,
        // 0 for the first.
        const gfx::ProgramDesc desc = {
            .origin = {GetPath(), technique.sName, static_cast<int>(compiled.size())},
            .sDefines = pass.sDefines,
            .pVertexCode = pass.pVertexCode,
            .pFragmentCode = pass.pFragmentCode,
            .pConstants = m_pConstants,
            .samplers = bindings,
            .layout = pass.layout,
        };
        std::string sLog;
        const gfx::Ref<gfx::Program> pProgram = m_Device.CreateProgram(desc, &sLog);
        if (!pProgram) {
            LogCompileError(technique, sLog);
            // The passes built so far are dropped too, since ValidateTechnique takes a list that
            // isn't empty for a complete one.
            return {};
        }
        compiled.push_back({pProgram, FindSamplersRead(m_File.samplers, *pProgram)});
    }
    return compiled;
}

void Effect::LogCompileError(const Technique &technique, const std::string &sLog) const {
    plat::Log("%s: technique %s does not compile", GetPath().c_str(), technique.sName.c_str());
    std::istringstream lines(sLog);
    for (std::string sLine; std::getline(lines, sLine);) {
        plat::Log("  %s", sLine.c_str());
    }
    for (size_t uIndex = 1; uIndex < m_File.paths.size(); ++uIndex) {
        plat::Log("  lines from %zu on are in %s", uIndex * LINES_PER_FILE + 1,
                  m_File.paths[uIndex].c_str());
    }
}

// A refused handle leaves the previous choice in force. Between Begin and End a new choice waits
// for the next Begin, because drawing goes by m_hBegun.
bool Effect::SetTechnique(TechniqueHandle hTechnique) {
    if (!ValidateTechnique(hTechnique)) {
        return false;
    }
    m_hTechnique = hTechnique;
    return true;
}

// Returns the number of passes to draw, or 0 on refusal, so that a caller's loop over the passes
// does nothing.
int Effect::Begin() {
    if (!m_hTechnique) {
        Refuse("Begin without a technique");
        return 0;
    }
    if (m_hBegun) {
        // One forgotten End must not keep the effect from ever drawing again.
        Refuse("Begin before the End of the last technique");
        End();
    }
    m_hBegun = m_hTechnique;
    m_Device.BeginTechnique();

    const gfx::DeviceState &state = m_Device.GetState();
    // Taken after a forgotten End has been made up for, and before any pass assigns its states.
    // Otherwise End would bring back the states of an effect instead of the caller's.
    m_SavedRender = state.render;
    m_SavedSamplers = state.samplers;
    m_pSavedTextures = state.pTextures;
    return static_cast<int>(m_hBegun->passes.size());
}

bool Effect::BeginPass(int iPass) {
    if (!m_hBegun || m_pOpenPass || iPass < 0 || iPass >= std::ssize(m_hBegun->passes)) {
        return Refuse("BeginPass out of order, or of a pass that does not exist");
    }
    // The same index fits both lists: a technique gets here only after Compile has made one entry
    // for each of its passes.
    m_pOpenPass = &GetBegunPasses()[iPass];

    // This class takes the states back in End, not in EndPass, so a pass also sees what earlier
    // passes assigned unless it assigns the same state itself.
    for (const PassState &state : m_hBegun->passes[iPass].states) {
        state.Apply(m_Device.EditRenderStates());
    }
    for (const Sampler *pSampler : m_pOpenPass->samplers) {
        CopySamplerStates(*pSampler, pSampler->states,
                          m_Device.EditSampler(pSampler->binding.iUnit));
        if (pSampler->uTexture) {
            // The unit may still hold a texture from before this pass, so CommitChanges must bind
            // this one even if the parameter has not changed.
            m_Slots[*pSampler->uTexture].bTextureChanged = true;
        }
    }
    CommitChanges();
    m_Device.BeginPass(m_pOpenPass->pProgram);
    return true;
}

// Sends new textures to the units of the open pass. Between passes it does nothing and leaves the
// marks alone; BeginPass marks its textures anyway.
void Effect::CommitChanges() {
    if (!m_pOpenPass) {
        return;
    }
    for (const Sampler *pSampler : m_pOpenPass->samplers) {
        if (pSampler->uTexture && m_Slots[*pSampler->uTexture].bTextureChanged) {
            m_Device.SetTexture(pSampler->binding.iUnit, m_Slots[*pSampler->uTexture].pTexture);
        }
    }
    // Only now, because two samplers may share a texture.
    for (const Sampler *pSampler : m_pOpenPass->samplers) {
        if (pSampler->uTexture) {
            m_Slots[*pSampler->uTexture].bTextureChanged = false;
        }
    }
}

bool Effect::EndPass() {
    if (!m_pOpenPass) {
        return Refuse("EndPass without a pass");
    }
    m_pOpenPass = nullptr;
    m_Device.EndPass();
    return true;
}

bool Effect::End() {
    if (!m_hBegun) {
        return Refuse("End without a Begin");
    }
    // Closes a pass left open, so that the states are not restored in the middle of it.
    if (m_pOpenPass) {
        Refuse("End before the end of the pass");
        EndPass();
    }
    // Must come before the two resets below, because it reads both m_hBegun and the saved
    // textures.
    RestoreStates();
    m_pSavedTextures = {};
    m_hBegun = nullptr;
    m_Device.EndTechnique();
    return true;
}

const std::vector<Effect::CompiledPass> &Effect::GetBegunPasses() const {
    return m_Compiled[IndexIn(m_File.techniques, m_hBegun)].passes;
}

// Goes through all passes of the technique, begun or not. States that no pass assigns keep their
// current values, while those that one does assign return to their values at Begin, even if the
// caller changed them since.
void Effect::RestoreStates() {
    for (const Pass &pass : m_hBegun->passes) {
        for (const PassState &state : pass.states) {
            state.Restore(m_SavedRender, m_Device.EditRenderStates());
        }
    }
    for (const CompiledPass &pass : GetBegunPasses()) {
        for (const Sampler *pSampler : pass.samplers) {
            const int iUnit = pSampler->binding.iUnit;
            CopySamplerStates(*pSampler, m_SavedSamplers[iUnit], m_Device.EditSampler(iUnit));
            if (pSampler->uTexture) {
                m_Device.SetTexture(iUnit, m_pSavedTextures[iUnit]);
            }
        }
    }
}

// Returns false so that a caller can report and leave in one statement. Begin and End ignore the
// result where they repair the order and go on.
bool Effect::Refuse(const char *szFault) {
    m_Device.ReportFault(GetPath() + ": " + szFault);
    return false;
}

} // namespace fx
