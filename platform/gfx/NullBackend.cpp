#include "platform/gfx/NullBackend.h"

#include "platform/gfx/Prelude.h"

namespace gfx {

// Without a compiler to ask, naming a sampler counts as reading it.
bool NullBackend::ReadsSampler(const Program &program, const ProgramSampler &sampler) const {
    const ProgramDesc &desc = program.GetDesc();
    return NamesIdentifier(desc.sDefines, sampler.sName) ||
           NamesIdentifier(*desc.pVertexCode, sampler.sName) ||
           NamesIdentifier(*desc.pFragmentCode, sampler.sName);
}

void NullBackend::QueueRead(const Surface &, const Surface &dest) {
    m_QueuedReads.insert(dest.GetTexture().GetId());
}

bool NullBackend::CollectRead(Surface &dest, bool) {
    return m_QueuedReads.erase(dest.GetTexture().GetId()) > 0;
}

} // namespace gfx
