// platform/gfx/gl/GLPipeline.h: brings OpenGL's state in line with the device's
#pragma once

#include <optional>
#include <tuple>

#include "platform/gfx/gl/GLBuffer.h"

namespace gfx {

// Remembers what it has applied and calls OpenGL only for what differs. Resources are remembered
// by id, so one that is destroyed can never be mistaken for a new one.
class GLPipeline : plat::NoCopy {
public:
    explicit GLPipeline(int iMaxAnisotropy);

    void ApplyTargets(const DeviceState &state);
    void ApplyViewport(const Viewport &viewport);
    void ApplyRenderStates(const RenderStates &render);
    void ApplyClearWrites(); // depth and stencil writes on, as a clear needs them
    void ApplyProgram(const DeviceState &state, const Program &program);
    // The indices may be null. The buffer's id is 0 for the one that holds the caller's vertices.
    void ApplyVertices(const VertexDeclaration &declaration, GLBuffer &buffer, uint64_t uBufferId,
                       int iStride, const IndexBuffer *pIndices);

    // For code that has bound its own framebuffer or program, or draws without vertices.
    void ForgetFramebuffer() { m_bFramebufferBound = false; }
    void ForgetProgram() { m_uProgramId = 0; }
    void DisableVertices();

private:
    using SurfaceKey = std::pair<uint64_t, int>;           // texture and face
    using VertexKey = std::tuple<uint64_t, uint64_t, int>; // declaration, buffer and stride

    struct Unit {
        GLuint uSampler = 0;
        std::optional<SamplerStates> states;
        uint64_t uFlatId = 0;
        uint64_t uCubeId = 0;
    };

    static SurfaceKey KeyOf(const Surface *pSurface);

    void ApplyDepthStencil(const Surface *pSurface);
    void SendRenderStates(const RenderStates &render, const RenderStates *pSent);
    static void SendDepthBias(const RenderStates &render);
    static void SendStencil(const RenderStates &render, const RenderStates *pSent);
    VertexArray MakeVertexArray(const VertexDeclaration &declaration, GLuint uBuffer,
                                int iStride) const;
    void ApplyTexture(const ProgramSampler &sampler, const Texture *pTexture);
    void ApplySampler(Unit &unit, const SamplerStates &states) const;

    GLuint m_uFramebuffer = 0;
    bool m_bFramebufferBound = false;
    GLuint m_uEmptyVertexArray = 0;
    const float m_fMaxAnisotropy; // 1: the card filters no better than linearly

    std::array<SurfaceKey, MAX_RENDER_TARGETS> m_Targets;
    SurfaceKey m_DepthStencil;
    std::optional<Viewport> m_Viewport;
    std::optional<RenderStates> m_Render;
    uint64_t m_uProgramId = 0;
    std::array<Unit, MAX_SAMPLERS> m_Units;
    VertexKey m_Vertices; // of the vertex array that is bound; empty for none
};

} // namespace gfx
