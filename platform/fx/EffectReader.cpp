/*
 * Turns an effect file and its includes into one EffectFile. Read starts ReadFile, which joins
 * lines into statements, splits each into Words and has ReadStatement pick a reader by the first
 * word; an include comes back to ReadFile. The readers share the lists and name sets of the whole
 * read, and a name must be declared above its use. Words keeps the fault of a statement, which
 * ReadFile copies to m_sError with path and line; that ends the reading at every level, and Read
 * then returns nothing.
 */
#include "platform/fx/EffectReader.h"

#include <algorithm>

#include "platform/gfx/DeviceState.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "platform/os/Path.h"

namespace fx {

namespace {

constexpr int MAX_ELEMENTS = 1024;
// The main file counts too, so at most 63 includes are read.
constexpr size_t MAX_FILES = 64;

// Each list is in the order of its enum.
constexpr std::string_view TYPES[] = {"bool",   "int",    "float",    "float2",
                                      "float3", "float4", "float4x3", "float4x4"};
// Read as a bool for bCube, so 2d has to come first.
constexpr std::string_view SAMPLER_KINDS[] = {"2d", "cube"};
constexpr std::string_view FILTERS[] = {"none", "point", "linear", "anisotropic"};
constexpr std::string_view ADDRESSES[] = {"wrap", "mirror", "clamp", "border"};
constexpr std::string_view LAYOUTS[] = {"static", "skinned", "screen"};

void ReadDefaults(Words &words, Parameter &parameter) {
    while (!words.AtEnd() && words.Peek() != "annotation") {
        parameter.defaults.push_back(words.TakeNumber());
    }
    // The element count must be known by now: a float3 array of 2 wants 24 / 4 = 6 values. Too few
    // are as much a fault as too many.
    const size_t uWanted = parameter.GetBytes() / sizeof(float);
    if (parameter.defaults.size() != uWanted) {
        words.Fail(plat::Format("'%s' takes %zu values", parameter.sName.c_str(), uWanted));
    }
}

// The NAME=VALUE pairs that follow.
std::vector<std::pair<std::string, std::string>> TakeAssignments(Words &words) {
    std::vector<std::pair<std::string, std::string>> assignments;
    // At least one pair is required. Another follows only if the word after next is "=": in
    // "define A = 1 state X = 2" the words after 1 are "state" and "X", so the list ends and
    // "state" is left for the caller.
    do {
        std::string sName = words.TakeName();
        words.Expect("=");
        assignments.emplace_back(std::move(sName), words.TakeAny());
    } while (words.Peek(1) == "=");
    return assignments;
}

void ReadPassStates(Words &words, Pass &pass) {
    for (const auto &[sName, sValue] : TakeAssignments(words)) {
        if (const std::optional<PassState> state = PassState::Parse(sName, sValue)) {
            pass.states.push_back(*state);
        } else {
            words.Fail("a pass cannot set " + sName + " to " + sValue);
        }
    }
}

} // namespace

bool EffectReader::Source::ReadLine(std::string *psLine) {
    const bool bRead = plat::ReadWholeLine(pFile, psLine);
    // Only a line that was read counts, so at the end of the file iLine stays on the last one.
    iLine += bRead;
    return bRead;
}

// Joins the lines that end in a backslash.
bool EffectReader::Source::ReadStatement(std::string *psStatement) {
    if (!ReadLine(psStatement)) {
        return false;
    }
    for (std::string sNext; psStatement->ends_with('\\') && ReadLine(&sNext);) {
        // The space keeps the last word of this line apart from the first of the next.
        psStatement->back() = ' ';
        *psStatement += sNext;
    }
    return true;
}

std::optional<EffectFile> EffectReader::Read(const char *szPath, std::string *psError) {
    if (!ReadFile(szPath)) {
        m_sError = std::string(szPath) + ": cannot be read";
    }
    // This has to wait until all is read, since a technique is added empty and its passes follow
    // as statements of their own. The first fault found is the one kept.
    for (const Technique &technique : m_File.techniques) {
        if (m_sError.empty() && technique.passes.empty()) {
            m_sError = std::string(szPath) + ": '" + technique.sName + "' has no pass";
        }
    }
    if (m_sError.empty() && !m_bHeaderRead) {
        m_sError = std::string(szPath) + ": is empty";
    }

    *psError = m_sError;
    // m_File is moved out, so a reader serves for a single Read.
    return m_sError.empty() ? std::optional(std::move(m_File)) : std::nullopt;
}

// False only when it does not open.
bool EffectReader::ReadFile(const std::string &sPath) {
    const plat::FilePtr pFile = plat::OpenFile(sPath.c_str(), "rt");
    if (!pFile) {
        return false;
    }
    // The index is taken before the path is added, so it is this file's place in paths: 0 for the
    // main file. ReadBlock builds its line numbers on it.
    Source source = {pFile.get(), sPath, static_cast<int>(m_File.paths.size())};
    m_File.paths.push_back(sPath);
    // Entered before any statement is read, so that a file which includes itself, directly or
    // through others, is skipped and not read again.
    m_ResolvedPaths.insert(plat::ResolvePath(sPath.c_str()).value_or(sPath));

    for (std::string sStatement; m_sError.empty() && source.ReadStatement(&sStatement);) {
        // Kept now because reading a glsl block or an include's text moves on through lines: a
        // fault in a block is reported at its glsl statement. For joined lines this is the last of
        // them.
        const int iLine = source.iLine;
        Words words(sStatement);
        if (!words.AtEnd()) {
            ReadStatement(words, source);
            words.ExpectEnd();
        }
        // An include may already have stored a fault with its own path and line, which must stand.
        if (m_sError.empty() && !words.GetError().empty()) {
            m_sError = plat::Format("%s(%i): %s", sPath.c_str(), iLine, words.GetError().c_str());
        }
    }
    return true;
}

void EffectReader::ReadStatement(Words &words, Source &source) {
    // The flag belongs to the whole read, so only the main file begins with "effect 1". In an
    // included file that line would be an unknown statement.
    if (!m_bHeaderRead) {
        m_bHeaderRead = true;
        words.Expect("effect");
        words.Expect("1");
    } else if (words.Accept("include")) {
        ReadInclude(words, source);
    } else if (words.Accept("param")) {
        ReadParameter(words);
    } else if (words.Accept("sampler")) {
        ReadSampler(words);
    } else if (words.Accept("glsl")) {
        ReadBlock(words, source);
    } else if (words.Accept("technique")) {
        ReadTechnique(words);
    } else if (words.Accept("pass")) {
        ReadPass(words);
    } else {
        words.Fail("there is no statement '" + words.TakeAny() + "'");
    }
}

void EffectReader::ReadInclude(Words &words, const Source &source) {
    // Includes are relative to the file that names them: "fx/a.txt" gives "fx/". Without a
    // separator find_last_of returns npos, and npos + 1 wraps to 0, which gives an empty folder.
    const std::string sFolder = source.sPath.substr(0, source.sPath.find_last_of("\\/") + 1);
    const std::string sPath = sFolder + words.TakeString();
    if (!words.GetError().empty()) {
        return;
    }
    // By the file that is found, however the path is spelt.
    const std::optional<std::string> sResolved = plat::ResolvePath(sPath.c_str());
    if (!sResolved) {
        words.Fail(sPath + " cannot be read");
        return;
    }
    // Not a fault: two files may both include a third, whose declarations are then taken once.
    if (m_ResolvedPaths.contains(*sResolved)) {
        return;
    }

    // A file can still include itself for ever under ever longer paths.
    if (m_File.paths.size() >= MAX_FILES) {
        words.Fail("too many includes");
    } else if (!ReadFile(sPath)) {
        words.Fail(sPath + " cannot be read");
    }
}

void EffectReader::ReadParameter(Words &words) {
    Parameter parameter;
    if (!words.Accept("texture")) {
        parameter.type = words.TakeChoice<gfx::ConstantType>(TYPES);
    }
    parameter.sName = TakeNewUniformName(words);

    if (parameter.type && words.Accept("[")) {
        parameter.iElements = words.TakeInt(1, MAX_ELEMENTS);
        words.Expect("]");
    }
    if (parameter.type && words.Accept("=")) {
        ReadDefaults(words, parameter);
    }
    while (words.Accept("annotation")) {
        const std::string sName = words.TakeName();
        parameter.annotations[sName] = words.TakeString();
    }
    if (!parameter.type) {
        // The size before the push is the index this parameter is about to get. An index stays
        // right while the vector grows, where a pointer would not.
        m_TextureParameters.emplace(parameter.sName, m_File.parameters.size());
    }
    m_File.parameters.push_back(std::move(parameter));
}

void EffectReader::ReadSampler(Words &words) {
    Sampler sampler;
    sampler.binding.sName = TakeNewUniformName(words);
    sampler.binding.bCube = words.TakeChoice<bool>(SAMPLER_KINDS);
    words.Expect("unit");
    sampler.binding.iUnit = words.TakeInt(0, gfx::MAX_SAMPLERS - 1);

    if (words.Accept("texture")) {
        sampler.uTexture = TakeTextureParameter(words);
    }
    if (words.Accept("filter")) {
        sampler.bSetsFilters = true;
        // The file gives the filters in the order mag, min, mip.
        sampler.states.magFilter = words.TakeChoice<gfx::Filter>(FILTERS);
        sampler.states.minFilter = words.TakeChoice<gfx::Filter>(FILTERS);
        sampler.states.mipFilter = words.TakeChoice<gfx::Filter>(FILTERS);
    }
    if (words.Accept("address")) {
        sampler.bSetsAddresses = true;
        sampler.states.addressU = words.TakeChoice<gfx::Address>(ADDRESSES);
        sampler.states.addressV = words.TakeChoice<gfx::Address>(ADDRESSES);
    }
    m_File.samplers.push_back(std::move(sampler));
}

void EffectReader::ReadBlock(Words &words, Source &source) {
    const std::string sName = words.TakeName();
    Block block;
    if (words.Accept("uses")) {
        do {
            // This block joins m_Blocks only at its "end", so it can use earlier blocks but not
            // itself. Uses therefore never form a circle, and the walk in GatherCode comes to an
            // end.
            block.uses.push_back(TakeBlockName(words));
        } while (!words.AtEnd());
    }

    block.sCode = plat::Format("#line %i\n", source.iIndex * LINES_PER_FILE + source.iLine + 1);
    // Lines are taken raw, not as statements, so a backslash at a line's end stays in the shader
    // code.
    for (std::string sLine; source.ReadLine(&sLine);) {
        // Only "end" alone on its line closes the block; with more words after it, the line is
        // code.
        if (Words line(sLine); line.Accept("end") && line.AtEnd()) {
            if (!m_Blocks.emplace(sName, std::move(block)).second) {
                words.Fail("'" + sName + "' is declared twice");
            }
            return;
        }
        block.sCode += sLine + '\n';
    }
    words.Fail("'" + sName + "' has no 'end'");
}

void EffectReader::ReadTechnique(Words &words) {
    const std::string sName = words.TakeName();
    if (!m_TechniqueNames.insert(sName).second) {
        words.Fail("'" + sName + "' is declared twice");
    }
    m_File.techniques.push_back({sName, {}});
}

void EffectReader::ReadPass(Words &words) {
    if (m_File.techniques.empty()) {
        words.Fail("a pass must follow a technique");
    }

    words.Expect("vertex");
    words.Expect("=");
    const std::string sVertexBlock = TakeBlockName(words);
    words.Expect("fragment");
    words.Expect("=");
    const std::string sFragmentBlock = TakeBlockName(words);

    Pass pass;
    if (words.Accept("layout")) {
        words.Expect("=");
        pass.layout = words.TakeChoice<gfx::VertexLayout>(LAYOUTS);
    }
    std::string sDefines;
    if (words.Accept("define")) {
        for (const auto &[sName, sValue] : TakeAssignments(words)) {
            sDefines += "#define " + sName + " " + sValue + "\n";
        }
    }
    if (words.Accept("state")) {
        ReadPassStates(words, pass);
    }

    // The steps above go on after a fault, so this test guards what follows: techniques may be
    // empty, which back() does not allow, and a block name may be unknown, for which at() in
    // GatherCode would throw.
    if (words.GetError().empty()) {
        pass.sDefines = std::move(sDefines);
        pass.pVertexCode = GatherCode(sVertexBlock);
        pass.pFragmentCode = GatherCode(sFragmentBlock);
        m_File.techniques.back().passes.push_back(std::move(pass));
    }
}

// Parameters and samplers share one name space in the shaders.
std::string EffectReader::TakeNewUniformName(Words &words) {
    std::string sName = words.TakeName();
    if (!m_UniformNames.insert(sName).second) {
        words.Fail("'" + sName + "' is declared twice");
    }
    return sName;
}

std::optional<size_t> EffectReader::TakeTextureParameter(Words &words) const {
    const std::string sName = words.TakeName();
    const auto itFound = m_TextureParameters.find(sName);
    if (itFound == m_TextureParameters.end()) {
        words.Fail("no texture parameter '" + sName + "' is declared above");
        return std::nullopt;
    }
    return itFound->second;
}

std::string EffectReader::TakeBlockName(Words &words) const {
    std::string sName = words.TakeName();
    if (!m_Blocks.contains(sName)) {
        words.Fail("no glsl block '" + sName + "' is declared above");
    }
    return sName;
}

// The blocks that are used, each once and after those it uses, then the block itself. A chain of
// uses can be as long as the file, so it is walked without recursion.
gfx::ProgramText EffectReader::GatherCode(const std::string &sBlock) {
    // A reference into the cache, filled at the end, so later passes with this block get the same
    // string.
    gfx::ProgramText &pGathered = m_GatheredCode[sBlock];
    if (pGathered) {
        return pGathered;
    }

    struct Visit {
        const Block *pBlock;
        size_t uNextUse = 0;
    };
    // Blocks are marked on entry, so one reached by two ways is added once. If a uses b and c, and
    // b uses c, the code comes out as c, b, a.
    std::set<const Block *> entered;
    std::vector<Visit> path;
    const auto Enter = [&](const std::string &sName) {
        const Block *pBlock = &m_Blocks.at(sName);
        if (entered.insert(pBlock).second) {
            path.push_back({pBlock});
        }
    };

    std::string sCode;
    Enter(sBlock);
    while (!path.empty()) {
        Visit &visit = path.back();
        if (visit.uNextUse < visit.pBlock->uses.size()) {
            // Enter may grow path and so invalidate visit. The count is therefore raised before
            // the call, and visit is taken anew on each round.
            Enter(visit.pBlock->uses[visit.uNextUse++]);
        } else {
            // Each block brings its own #line, so numbers stay right after joining.
            sCode += visit.pBlock->sCode;
            path.pop_back();
        }
    }
    pGathered = std::make_shared<const std::string>(std::move(sCode));
    return pGathered;
}

} // namespace fx
