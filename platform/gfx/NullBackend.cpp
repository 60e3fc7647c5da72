#include "platform/gfx/NullBackend.h"

#include "platform/gfx/Prelude.h"

namespace gfx {

// Without a compiler to ask, naming a sampler counts as reading it.
bool NullBackend::ReadsSampler(const Program &program, const ProgramSampler &sampler) const {
    return NamesIdentifier(program.GetDesc().sVertexCode, sampler.sName) ||
           NamesIdentifier(program.GetDesc().sFragmentCode, sampler.sName);
}

} // namespace gfx
