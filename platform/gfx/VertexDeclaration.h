// platform/gfx/VertexDeclaration.h: how the bytes of a vertex are laid out
#pragma once

#include <span>
#include <vector>

#include "platform/gfx/Resource.h"

namespace gfx {

// The fixed vertex formats: one kind of position, then the other fields in this order.
constexpr uint32_t FVF_XYZ = 0x002;     // three floats
constexpr uint32_t FVF_XYZRHW = 0x004;  // x and y in pixels, depth, 1 / w
constexpr uint32_t FVF_DIFFUSE = 0x040; // a Color
constexpr uint32_t FVF_TEX1 = 0x100;    // two floats

enum class ElementType { Float1, Float2, Float3, Float4, Argb, UByte4 };

// The value is the attribute's location in every program.
enum class ElementUsage {
    Position,
    BlendWeight,
    BlendIndices,
    Normal,
    Tangent,
    Binormal,
    Diffuse,
    TexCoord,
    TessFactor,
    PositionT, // already in pixels, as FVF_XYZRHW
};
constexpr int ELEMENT_USAGES = static_cast<int>(ElementUsage::PositionT) + 1;

struct VertexElement {
    int iOffset;
    ElementType type;
    ElementUsage usage;
};

// The families of vertices that a program can be written for.
enum class VertexLayout { Static, Skinned, Screen };

class VertexDeclaration : public Resource {
public:
    std::span<const VertexElement> GetElements() const { return m_Elements; }

    // Screen with a PositionT, else Skinned with a BlendWeight, else Static.
    VertexLayout GetLayout() const;

    // Where the last element ends: the smallest stride that holds a vertex.
    int GetVertexBytes() const { return m_iVertexBytes; }

private:
    friend class Device;

    VertexDeclaration(Device &device, std::string sName, std::span<const VertexElement> elements);

    bool Has(ElementUsage usage) const;

    std::vector<VertexElement> m_Elements;
    int m_iVertexBytes = 0;
};

// Empty for a combination of flags that is no vertex format.
std::vector<VertexElement> GetFvfElements(uint32_t uFvf);

} // namespace gfx
