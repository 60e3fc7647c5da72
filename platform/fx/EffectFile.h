// platform/fx/EffectFile.h: what an effect file declares; README.md beside it gives the format
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fx/PassState.h"
#include "platform/gfx/Program.h"

namespace fx {

struct Parameter {
    // Four for each component; 0 for a texture.
    int GetBytes() const;

    // The annotation's text, or null.
    const char *FindAnnotation(const char *szName) const;

    std::string sName;
    std::optional<gfx::ConstantType> type; // none: a texture
    int iElements = 0;                     // 0: not an array
    std::vector<float> defaults;
    std::map<std::string, std::string> annotations;
};

struct Sampler {
    gfx::ProgramSampler binding;
    std::optional<size_t> uTexture; // a parameter; none: whatever the device has on the unit

    // Which of the states the sampler sets; the others stay the device's.
    bool bSetsFilters = false;
    bool bSetsAddresses = false;
    gfx::SamplerStates states;
};

struct Pass {
    // Ready to compile: the defines, and for each shader the blocks that it uses, then its own.
    // Passes of one block share its text.
    std::string sDefines;
    gfx::ProgramText pVertexCode;
    gfx::ProgramText pFragmentCode;

    std::optional<gfx::VertexLayout> layout;
    std::vector<PassState> states;
};

struct Technique {
    std::string sName;
    std::vector<Pass> passes; // at least one
};

// Drivers do not reliably say which source a message is about, so the line number does: the
// compiler counts the lines of paths[n] from n times this.
constexpr int LINES_PER_FILE = 10000;

struct EffectFile {
    // The file itself, then its includes.
    std::vector<std::string> paths;

    std::vector<Parameter> parameters;
    std::vector<Sampler> samplers;
    std::vector<Technique> techniques;
};

// Nothing, with "path(line): what is wrong" in *psError, for a missing or faulty file.
std::optional<EffectFile> ReadEffectFile(const char *szPath, std::string *psError);

} // namespace fx
