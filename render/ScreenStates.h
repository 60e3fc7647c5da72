// render/ScreenStates.h: the device states that screen rectangles and texts change and give back
#pragma once

#include "platform/gfx/Device.h"

// Blending, the alpha test, culling, depth and the combiners of stage 0.
struct strScreenStates {
    // Reads the states without changing them. Take the copy before SetScreenBatchStates, which
    // overwrites them.
    static strScreenStates Save(const gfx::Device &device) {
        const gfx::DeviceState &state = device.GetState();
        const gfx::RenderStates &render = state.render;
        // The values are matched to the members by position, so this list and the declarations
        // below must keep the same order; two swapped bools would still compile.
        return {render.bAlphaBlendEnable, state.stages[0],  render.srcBlend,
                render.destBlend,         render.blendOp,   render.uAlphaRef,
                render.bAlphaTestEnable,  render.alphaFunc, render.cullMode,
                render.bZWriteEnable,     render.bZEnable};
    }

    // Gives back just the members held here. Sampler filters, the stages from 1 up, the program
    // and the vertex format are not among them.
    void Restore(gfx::Device &device) const {
        gfx::RenderStates &render = device.EditRenderStates();
        render.bAlphaBlendEnable = bAlphaBlendEnable;
        device.EditTextureStage(0) = stage0;
        render.srcBlend = srcBlend;
        render.destBlend = destBlend;
        render.blendOp = blendOp;
        render.uAlphaRef = uAlphaRef;
        render.bAlphaTestEnable = bAlphaTestEnable;
        render.alphaFunc = alphaFunc;
        render.cullMode = cullMode;
        render.bZWriteEnable = bZWriteEnable;
        render.bZEnable = bZEnable;
    }

    bool bAlphaBlendEnable;
    gfx::TextureStage stage0;
    gfx::Blend srcBlend;
    gfx::Blend destBlend;
    gfx::BlendOp blendOp;
    uint8_t uAlphaRef;
    bool bAlphaTestEnable;
    gfx::Compare alphaFunc;
    gfx::Cull cullMode;
    bool bZWriteEnable;
    bool bZEnable;
};

// What a run of screen quads is drawn with: the texture times the vertex colour, blended.
inline void SetScreenBatchStates(gfx::Device &device, bool bAdditive, bool bAlphaTest) {
    for (int iUnit = 0; iUnit < 2; ++iUnit) {
        device.EditSampler(iUnit).SetFilters(gfx::Filter::Linear);
    }
    gfx::RenderStates &render = device.EditRenderStates();
    render.bAlphaBlendEnable = true;
    const gfx::Combiner modulate{gfx::StageOp::Modulate, gfx::StageArg::Texture,
                                 gfx::StageArg::Diffuse};
    // One combiner serves both colour and alpha, so a texture alpha of 0.5 with a vertex alpha of
    // 0.5 blends at 0.25.
    device.EditTextureStage(0) = {modulate, modulate};
    render.srcBlend = gfx::Blend::SrcAlpha;
    // A source of 0.8 at alpha 0.5 over 0.4 gives 0.6 when blended normally, and 0.8 when
    // additive, as the background is then kept in full.
    render.destBlend = bAdditive ? gfx::Blend::One : gfx::Blend::InvSrcAlpha;
    render.blendOp = gfx::BlendOp::Add;
    // With the test on, an alpha of 5 is dropped and 6 is drawn.
    render.uAlphaRef = 6;
    render.bAlphaTestEnable = bAlphaTest;
    render.alphaFunc = gfx::Compare::GreaterEqual;
    render.cullMode = gfx::Cull::None;
    render.bZWriteEnable = false;
    render.bZEnable = false;
    // The later stages go back to their defaults so that none left set by other drawing alters the
    // result of stage 0.
    for (int iStage = 1; iStage < gfx::MAX_TEXTURE_STAGES; ++iStage) {
        device.EditTextureStage(iStage) = {};
    }
    // The combiners above belong to the fixed pipeline and take effect only with no shader bound.
    device.SetProgram(nullptr);
    device.SetFvf(0x144);
}
