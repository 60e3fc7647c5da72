// render/VertexLayouts.h: the static and the skinned meshes' vertices, as the device reads them
#pragma once

#include "platform/gfx/VertexDeclaration.h"

// The static meshes' vertex, 64 bytes.
inline constexpr gfx::VertexElement PX_VERTEX_ELEMENTS[] = {
    {0, gfx::ElementType::Float3, gfx::ElementUsage::Position},
    {12, gfx::ElementType::Argb, gfx::ElementUsage::Diffuse},
    {16, gfx::ElementType::Float3, gfx::ElementUsage::Normal},
    {28, gfx::ElementType::Float3, gfx::ElementUsage::Tangent},
    {40, gfx::ElementType::Float3, gfx::ElementUsage::Binormal},
    {52, gfx::ElementType::Float2, gfx::ElementUsage::TexCoord},
    {60, gfx::ElementType::Float1, gfx::ElementUsage::TessFactor},
};

// The skinned meshes' vertex, 76 bytes.
inline constexpr gfx::VertexElement SKIN_VERTEX_ELEMENTS[] = {
    {0, gfx::ElementType::Float3, gfx::ElementUsage::Position},
    {12, gfx::ElementType::Float4, gfx::ElementUsage::BlendWeight},
    {28, gfx::ElementType::UByte4, gfx::ElementUsage::BlendIndices},
    {32, gfx::ElementType::Float3, gfx::ElementUsage::Normal},
    {44, gfx::ElementType::Float3, gfx::ElementUsage::Tangent},
    {56, gfx::ElementType::Float3, gfx::ElementUsage::Binormal},
    {68, gfx::ElementType::Float2, gfx::ElementUsage::TexCoord},
};
