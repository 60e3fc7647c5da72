// platform/gfx/Program.h: a vertex and a fragment shader, linked; effects make and set them
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Constants.h"
#include "platform/gfx/Resource.h"
#include "platform/gfx/VertexDeclaration.h"

namespace gfx {

struct ProgramSampler {
    std::string sName;
    int iUnit = 0;
    bool bCube = false;
};

// Which pass of which effect a program is. All empty in the device's own programs.
struct ProgramOrigin {
    std::string sEffect;
    std::string sTechnique;
    int iPass = 0;
};

// Shared, because many programs are made of the same text.
using ProgramText = std::shared_ptr<const std::string>;

struct ProgramDesc {
    ProgramOrigin origin;

    // GLSL 330 without a version line, each defining px_main(). The prelude (Prelude.cpp), the
    // constants, the samplers and the defines are declared in front of it. Never null.
    std::string sDefines;
    ProgramText pVertexCode;
    ProgramText pFragmentCode;

    Ref<Constants> pConstants; // never null
    std::vector<ProgramSampler> samplers;
    std::optional<VertexLayout> layout; // none: any
};

class Program : public Resource {
public:
    // Its samplers are only those that the code reads.
    const ProgramDesc &GetDesc() const { return m_Desc; }

private:
    friend class Device;

    Program(Device &device, std::string sName, ProgramDesc desc)
        : Resource(device, std::move(sName)), m_Desc(std::move(desc)) {}

    ProgramDesc m_Desc;
};

} // namespace gfx
