/*
 * Stores named values as floats and counts their changes, so that equal writes cost no new upload.
 */
#include "platform/gfx/Constants.h"

#include <algorithm>
#include <cstring>

namespace gfx {

int CountComponents(ConstantType type) {
    switch (type) {
    case ConstantType::Float2:
        return 2;
    case ConstantType::Float3:
        return 3;
    case ConstantType::Float4:
        return 4;
    case ConstantType::Float4x3:
        return 12;
    case ConstantType::Float4x4:
        return 16;
    // Bool, Int and Float each take one float.
    default:
        return 1;
    }
}

int Constants::Add(std::string sName, ConstantType type, int iElements) {
    // A count of 0 still needs room for one value: a Float4 gets 4 floats, and a Float4x3 array of
    // 5 gets 60.
    std::vector<float> values(CountComponents(type) * std::max(iElements, 1));
    m_Constants.push_back({std::move(sName), type, iElements, std::move(values)});
    return static_cast<int>(m_Constants.size()) - 1;
}

void Constants::Set(int iIndex, std::span<const float> values, size_t uFirst) {
    Constant &constant = m_Constants[iIndex];
    if (values.empty() || uFirst >= constant.values.size()) {
        return;
    }

    float *pfStored = &constant.values[uFirst];
    const size_t uBytes = std::min(values.size(), constant.values.size() - uFirst) * sizeof(float);
    // Compares bytes, and raises the version only when something differs.
    if (std::memcmp(pfStored, values.data(), uBytes) != 0) {
        std::memcpy(pfStored, values.data(), uBytes);
        ++constant.uVersion;
    }
}

// Packs the rows without gaps. A Float4x3 has 12 / 4 = 3 columns, so row 1 starts at values[3],
// and element 2 goes to component 24.
void Constants::SetMatrix(int iIndex, const plat::Mat4 &matValue, size_t uElement) {
    constexpr size_t ROWS = 4;
    const size_t uComponents = CountComponents(m_Constants[iIndex].type);
    const size_t uColumns = uComponents / ROWS;

    float values[ROWS * ROWS];
    for (size_t uRow = 0; uRow < ROWS; ++uRow) {
        std::copy_n(matValue.m[uRow], uColumns, &values[uRow * uColumns]);
    }
    Set(iIndex, {values, uComponents}, uElement * uComponents);
}

} // namespace gfx
