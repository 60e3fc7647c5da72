/*
 * Derives what a draw needs to know from a list of vertex elements, and turns a fixed vertex
 * format into such a list.
 */
#include "platform/gfx/VertexDeclaration.h"

#include <algorithm>

namespace gfx {

namespace {

int GetElementBytes(ElementType type) {
    switch (type) {
    case ElementType::Float2:
        return 8;
    case ElementType::Float3:
        return 12;
    case ElementType::Float4:
        return 16;
    // Float1, Argb and UByte4 take four bytes each.
    default:
        return 4;
    }
}

} // namespace

VertexDeclaration::VertexDeclaration(Device &device, std::string sName,
                                     std::span<const VertexElement> elements)
    : Resource(device, std::move(sName)), m_Elements(elements.begin(), elements.end()) {
    for (const VertexElement &element : elements) {
        // Taking the maximum allows gaps and any order: a Float3 at 0 and a Float2 at 16 give 24.
        m_iVertexBytes = std::max(m_iVertexBytes, element.iOffset + GetElementBytes(element.type));
    }
}

VertexLayout VertexDeclaration::GetLayout() const {
    if (Has(ElementUsage::PositionT)) {
        return VertexLayout::Screen;
    }
    return Has(ElementUsage::BlendWeight) ? VertexLayout::Skinned : VertexLayout::Static;
}

bool VertexDeclaration::Has(ElementUsage usage) const {
    return std::ranges::find(m_Elements, usage, &VertexElement::usage) != m_Elements.end();
}

std::vector<VertexElement> GetFvfElements(uint32_t uFvf) {
    // What is left must be exactly one position flag. Neither, both or an unknown bit fails both
    // comparisons and gives an empty list.
    const uint32_t uPosition = uFvf & ~(FVF_DIFFUSE | FVF_TEX1);
    if (uPosition != FVF_XYZ && uPosition != FVF_XYZRHW) {
        return {};
    }

    std::vector<VertexElement> elements;
    int iOffset = 0;
    // Each field starts where the one before it ended, so the calls below must keep the order of
    // the fields in the vertex. FVF_XYZ with FVF_DIFFUSE and FVF_TEX1 puts them at 0, 12 and 16.
    const auto AddIf = [&](uint32_t uFlag, ElementType type, ElementUsage usage) {
        if (uFvf & uFlag) {
            elements.push_back({iOffset, type, usage});
            iOffset += GetElementBytes(type);
        }
    };
    AddIf(FVF_XYZ, ElementType::Float3, ElementUsage::Position);
    AddIf(FVF_XYZRHW, ElementType::Float4, ElementUsage::PositionT);
    AddIf(FVF_DIFFUSE, ElementType::Argb, ElementUsage::Diffuse);
    AddIf(FVF_TEX1, ElementType::Float2, ElementUsage::TexCoord);
    return elements;
}

} // namespace gfx
