// platform/gfx/Constants.h: named values that programs read as uniforms
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/d3dx/Matrix.h"
#include "platform/gfx/Ref.h"

namespace gfx {

enum class ConstantType { Bool, Int, Float, Float2, Float3, Float4, Float4x3, Float4x4 };

int CountComponents(ConstantType type);

struct Constant {
    std::string sName;
    ConstantType type = ConstantType::Float;
    int iElements = 0; // 0: not an array

    // Every type is held as floats: element after element, matrices row after row.
    std::vector<float> values;

    // Grows with each change, so that a program is sent only what it has not seen.
    uint64_t uVersion = 1;
};

// Shared by any number of programs. Add everything before the first of them is created.
class Constants : public RefCounted {
public:
    // Returns the index. The value starts as zeros.
    int Add(std::string sName, ConstantType type, int iElements = 0);

    // Writes from component uFirst on, and drops what does not fit.
    void Set(int iIndex, std::span<const float> values, size_t uFirst = 0);

    // For the matrix types; a Float4x3 leaves the last column out.
    void SetMatrix(int iIndex, const plat::Mat4 &matValue, size_t uElement = 0);

    std::span<const Constant> GetAll() const { return m_Constants; }

private:
    std::vector<Constant> m_Constants;
};

} // namespace gfx
