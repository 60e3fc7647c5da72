// platform/gfx/DeviceState.h: everything that is set on a device
#pragma once

#include <array>

#include "platform/d3dx/Matrix.h"
#include "platform/gfx/Buffer.h"
#include "platform/gfx/Program.h"
#include "platform/gfx/States.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/VertexDeclaration.h"

namespace gfx {

constexpr int MAX_RENDER_TARGETS = 3;
constexpr int MAX_SAMPLERS = 16;
constexpr int MAX_TEXTURE_STAGES = 8;

// In pixels from the top left corner of render target 0.
struct Viewport {
    bool operator==(const Viewport &) const = default;

    int iX = 0;
    int iY = 0;
    int iWidth = 0;
    int iHeight = 0;
    float fMinZ = 0.0f;
    float fMaxZ = 1.0f;
};

// Only the fixed-function pipeline reads them.
struct Transforms {
    plat::Mat4 matWorld;
    plat::Mat4 matView;
    plat::Mat4 matProjection;
};

struct DeviceState {
    // A target is used only when it has the size of target 0, the depth buffer only when it is
    // at least that size, and both only with its number of samples. Else these return null.
    const Surface *GetUsableTarget(int iIndex) const;
    const Surface *GetUsableDepthStencil() const;

    RenderStates render;
    std::array<SamplerStates, MAX_SAMPLERS> samplers;
    std::array<TextureStage, MAX_TEXTURE_STAGES> stages = {
        TextureStage{.color = {StageOp::Modulate}, .alpha = {StageOp::SelectArg1}}};
    Transforms transforms;

    std::array<Ref<Surface>, MAX_RENDER_TARGETS> pRenderTargets;
    Ref<Surface> pDepthStencil;
    Viewport viewport;

    std::array<Ref<Texture>, MAX_SAMPLERS> pTextures;
    Ref<Program> pProgram; // null: the fixed-function pipeline

    Ref<VertexDeclaration> pDeclaration;
    uint32_t uFvf = 0; // not 0 while pDeclaration stands for a fixed vertex format
    Ref<VertexBuffer> pVertices;
    int iStride = 0;
    Ref<IndexBuffer> pIndices;
};

} // namespace gfx
