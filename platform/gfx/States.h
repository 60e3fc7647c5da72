// platform/gfx/States.h: render, sampler and texture-stage states; the initial values are the
// device's after creation and after a reset
#pragma once

#include <cstdint>

namespace gfx {

// In this order bits 0, 1 and 2 of the value stand for less, equal and greater.
enum class Compare { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// The winding, as seen on the screen, of the triangles that are dropped.
enum class Cull { None, Clockwise, CounterClockwise };

enum class Fill { Solid, Wireframe };

enum class Blend {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};

enum class BlendOp { Add, Subtract, RevSubtract, Min, Max };

enum class Shade { Flat, Gouraud };
enum class StencilOp { Keep, Zero, Replace, IncrSat, DecrSat, Invert, Incr, Decr };
enum class FogMode { None, Linear };

struct RenderStates {
    bool operator==(const RenderStates &) const = default;

    bool bZEnable = true;
    bool bZWriteEnable = true;
    Compare zFunc = Compare::LessEqual;

    Cull cullMode = Cull::CounterClockwise;
    Fill fillMode = Fill::Solid;
    bool bMultisampleAntialias = true;

    bool bAlphaBlendEnable = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    BlendOp blendOp = BlendOp::Add;

    // A pixel is kept when "its alpha in 0..255, alphaFunc, uAlphaRef" holds.
    bool bAlphaTestEnable = false;
    Compare alphaFunc = Compare::Always;
    uint8_t uAlphaRef = 0;

    // Added to each fragment's depth, which runs from 0 to 1: the constant part, and the part
    // that scales with the triangle's slope in depth.
    float fDepthBias = 0.0f;
    float fSlopeScaleDepthBias = 0.0f;

    // A fragment passes when "uStencilRef & uStencilMask, stencilFunc, stencil & uStencilMask"
    // holds; the ops then change the stencil value in the bits of uStencilWriteMask.
    bool bStencilEnable = false;
    Compare stencilFunc = Compare::Always;
    uint32_t uStencilRef = 0;
    uint32_t uStencilMask = 0xffffffff;
    uint32_t uStencilWriteMask = 0xffffffff;
    StencilOp stencilFail = StencilOp::Keep;
    StencilOp stencilZFail = StencilOp::Keep;
    StencilOp stencilPass = StencilOp::Keep;

    // The rest is stored and recorded but changes no pixel. The device has no lights and no fog
    // of its own; the recorder objects to a fixed-function draw that asks for either.
    bool bLighting = true;
    bool bFogEnable = false;
    bool bRangeFogEnable = false;
    FogMode fogTableMode = FogMode::None;
    FogMode fogVertexMode = FogMode::None;
    Shade shadeMode = Shade::Gouraud;
    bool bSpecularEnable = false;
    bool bNormalizeNormals = false;
    bool bDitherEnable = false;
    bool bClipping = true;
    uint32_t uClipPlaneEnable = 0;
};

// None turns mip-mapping off, and is Point elsewhere. As a mip filter, Anisotropic is Linear.
enum class Filter { None, Point, Linear, Anisotropic };

enum class Address { Wrap, Mirror, Clamp, Border };

struct SamplerStates {
    bool operator==(const SamplerStates &) const = default;

    void SetFilters(Filter filter) { magFilter = minFilter = mipFilter = filter; }

    Filter magFilter = Filter::Point;
    Filter minFilter = Filter::Point;
    Filter mipFilter = Filter::None;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
    float fMipLodBias = 0.0f;
    int iMaxAnisotropy = 1; // counts only with an anisotropic min or mag filter
};

enum class StageOp { Disable, SelectArg1, SelectArg2, Modulate, Modulate2X, Add };

// Current is what the stage before made: the diffuse colour in stage 0.
enum class StageArg { Texture, Diffuse, Current };

// Passes Current on when it is disabled, or reads a texture and none is bound.
struct Combiner {
    bool operator==(const Combiner &) const = default;

    StageOp op = StageOp::Disable;
    StageArg arg1 = StageArg::Texture;
    StageArg arg2 = StageArg::Current;
};

// One step of the fixed-function pipeline. A disabled colour combiner ends the pipeline.
// Stage 0 starts as colour Modulate and alpha SelectArg1.
struct TextureStage {
    bool operator==(const TextureStage &) const = default;

    Combiner color;
    Combiner alpha;
};

} // namespace gfx
