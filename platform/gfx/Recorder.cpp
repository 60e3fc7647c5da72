/*
 * Turns the calls of a device into a list of events and a list of faults. Each hook starts with
 * OnEvent, which copies the device's current state into a new event, and then adds what belongs to
 * that kind of call. A draw is also checked against the state, and the checks only append text to
 * the faults. The queries walk the events in order and return copies, so their results survive
 * Forget.
 */
#include "platform/gfx/Recorder.h"

#include <algorithm>
#include <cassert>

#include "platform/gfx/Device.h"
#include "platform/gfx/FixedFunction.h"

namespace gfx {

namespace {

template <typename T>
std::string NameOf(const Ref<T> &pObject) {
    return pObject ? pObject->GetName() : std::string();
}

// Only neighbours are compared: A, A, B, A becomes A, B, A, which keeps a return to an earlier
// name visible.
void AppendUnlessRepeated(std::vector<std::string> &names, const std::string &sName) {
    if (names.empty() || names.back() != sName) {
        names.push_back(sName);
    }
}

// Without a program set, only the stages before the first disabled one count, so a texture left
// bound further up is no conflict. A cube sampler does not count as reading a flat texture, nor
// the other way round.
bool Samples(const DeviceState &state, const Program &program, const Texture &texture) {
    const int iUnits = state.pProgram ? MAX_SAMPLERS : CountEnabledStages(state);
    return std::ranges::any_of(program.GetDesc().samplers, [&](const ProgramSampler &sampler) {
        return sampler.iUnit < iUnits && state.pTextures[sampler.iUnit] == &texture &&
               sampler.bCube == texture.GetDesc().bCube;
    });
}

} // namespace

Recorder::Recorder(Device &device) : m_pDevice(&device) {
    assert(!device.m_pRecorder);
    device.m_pRecorder = this;
}

// The pointer is null once the device is gone, and there is nothing left to detach from.
Recorder::~Recorder() {
    if (m_pDevice) {
        m_pDevice->m_pRecorder = nullptr;
    }
}

std::vector<Event> Recorder::GetDraws(std::string_view sTechnique) const {
    std::vector<Event> draws;
    for (const Event &event : m_Events) {
        if (event.type == EventType::Draw && event.pass.sTechnique == sTechnique) {
            draws.push_back(event);
        }
    }
    return draws;
}

std::vector<std::string> Recorder::GetTechniqueSequence() const {
    std::vector<std::string> names;
    for (const Event &event : m_Events) {
        if (event.type == EventType::Draw) {
            AppendUnlessRepeated(names, event.pass.sTechnique);
        }
    }
    return names;
}

std::vector<std::string> Recorder::GetTargetSequence() const {
    std::vector<std::string> names;
    for (const Event &event : m_Events) {
        if (event.type == EventType::Draw || event.type == EventType::Clear) {
            AppendUnlessRepeated(names, event.targets[0]);
        }
    }
    return names;
}

// The link to the device and the choice to keep parameters stay as they are.
void Recorder::Forget() {
    m_Events.clear();
    m_Faults.clear();
}

// The reference points into m_Events, so the next event may invalidate it; callers fill it in at
// once.
Event &Recorder::OnEvent(EventType type) {
    const DeviceState &state = m_pDevice->GetState();
    Event &event = m_Events.emplace_back();
    event.type = type;
    // Without a program the pass stays empty, which is what lets GetDraws find fixed-function
    // draws under "".
    if (state.pProgram) {
        event.pass = state.pProgram->GetDesc().origin;
    }
    std::ranges::transform(state.pRenderTargets, event.targets.begin(), NameOf<Surface>);
    event.sDepthStencil = NameOf(state.pDepthStencil);
    event.viewport = state.viewport;
    event.render = state.render;
    event.samplers = state.samplers;
    event.stages = state.stages;
    std::ranges::transform(state.pTextures, event.textures.begin(), NameOf<Texture>);
    return event;
}

void Recorder::OnClear(const ClearCall &clear) {
    OnEvent(EventType::Clear).clear = clear;
}

void Recorder::OnCopy(EventType type, const Surface &source, const Surface &dest) {
    Event &event = OnEvent(type);
    event.sSource = source.GetName();
    event.sDest = dest.GetName();
}

void Recorder::OnDraw(const Program &program, Primitive primitive, int iPrimitives) {
    Event &event = OnEvent(EventType::Draw);
    event.primitive = primitive;
    event.iPrimitives = iPrimitives;
    // The values are copied at the draw, since the program's constants can change before the next
    // one.
    if (m_bKeepParameters) {
        for (const Constant &constant : program.GetDesc().pConstants->GetAll()) {
            event.parameters[constant.sName] = constant.values;
        }
    }

    CheckTargets(m_pDevice->GetState(), program);
    CheckPipeline(m_pDevice->GetState(), program);
    CheckUnrenderedStates(m_pDevice->GetState().render);
}

void Recorder::CheckTargets(const DeviceState &state, const Program &program) {
    for (int iIndex = 0; iIndex < MAX_RENDER_TARGETS; ++iIndex) {
        const Surface *pTarget = state.pRenderTargets[iIndex];
        if (!pTarget) {
            continue;
        }
        // A target that does not match is reported for that alone; the sampling check is for
        // usable ones.
        if (!state.GetUsableTarget(iIndex)) {
            OnFault("\"" + pTarget->GetName() + "\" does not match render target 0");
        } else if (Samples(state, program, pTarget->GetTexture())) {
            OnFault(program.GetName() + " samples its own target \"" + pTarget->GetName() + "\"");
        }
    }
    // With bZEnable off, a depth surface that does not fit may stay bound without a fault.
    if (state.render.bZEnable && state.pDepthStencil && !state.GetUsableDepthStencil()) {
        OnFault("\"" + state.pDepthStencil->GetName() + "\" does not cover render target 0");
    }
}

// States that are kept and recorded, but that no pixel shows.
void Recorder::CheckUnrenderedStates(const RenderStates &render) {
    const std::pair<bool, const char *> UNRENDERED[] = {
        {render.uClipPlaneEnable != 0, "clip planes"},
        {render.shadeMode == Shade::Flat, "flat shading"},
    };
    for (const auto &[bAsked, szState] : UNRENDERED) {
        if (bAsked) {
            OnFault(std::string("a draw asks for ") + szState +
                    ", which the device does not render");
        }
    }
}

// A program without a layout accepts any vertices; one with a layout needs a declaration to be
// set. The remaining checks concern only draws with no program set.
void Recorder::CheckPipeline(const DeviceState &state, const Program &program) {
    const std::optional<VertexLayout> layout = program.GetDesc().layout;
    if (layout && *layout != state.pDeclaration->GetLayout()) {
        OnFault(program.GetName() + " is not written for the vertices of \"" +
                state.pDeclaration->GetName() + "\"");
    }
    if (state.pProgram) {
        return;
    }

    // Vertices that are already on the screen are never lit.
    const bool bLit = state.render.bLighting && (state.uFvf & FVF_XYZ);
    // bLighting starts out true, so a fixed-function draw with FVF_XYZ vertices has to turn it off
    // to avoid this fault.
    if (bLit || state.render.bFogEnable) {
        OnFault("a fixed-function draw asks for lighting or fog");
    }
    // With stages 0 and 1 enabled and stage 2 disabled the count is 2, which passes; a third
    // enabled stage is a fault.
    if (CountEnabledStages(state) > FIXED_FUNCTION_STAGES) {
        OnFault("a fixed-function draw asks for more texture stages than are combined");
    }
}

} // namespace gfx
