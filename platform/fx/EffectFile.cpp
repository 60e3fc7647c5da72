/*
 * Sizes a parameter's value, finds its annotations, and reads an effect file with an EffectReader
 * made for that one read.
 */
#include "platform/fx/EffectFile.h"

#include <algorithm>

#include "platform/fx/EffectReader.h"

namespace fx {

int Parameter::GetBytes() const {
    constexpr int COMPONENT_BYTES = 4;
    // A non-array counts as one element: a plain float3 gives 3 * 1 * 4 = 12 bytes.
    return type ? gfx::CountComponents(*type) * std::max(iElements, 1) * COMPONENT_BYTES : 0;
}

const char *Parameter::FindAnnotation(const char *szName) const {
    const auto itFound = annotations.find(szName);
    return itFound != annotations.end() ? itFound->second.c_str() : nullptr;
}

std::optional<EffectFile> ReadEffectFile(const char *szPath, std::string *psError) {
    return EffectReader().Read(szPath, psError);
}

} // namespace fx
