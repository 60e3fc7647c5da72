/*
 * Turns the device's wanted state into OpenGL calls and skips those whose result is already in
 * force. The Apply methods compare what they are given with a remembered key or copy, update that
 * record and then call OpenGL, so the records hold only while other code leaves the same bindings
 * alone or calls the matching Forget method. One framebuffer object, one sampler object per unit
 * and one empty vertex array are made in the constructor and serve from then on. Filled vertex
 * arrays are kept by the GLBuffer they read from, and the pipeline remembers only which one is
 * bound.
 */
#include "platform/gfx/gl/GLPipeline.h"

#include <algorithm>

#include "platform/gfx/gl/GLBuffer.h"
#include "platform/gfx/gl/GLProgram.h"
#include "platform/gfx/gl/GLTexture.h"

namespace gfx {

namespace {

// The size, type and normalisation arguments of glVertexAttribPointer for one element type.
struct AttributeFormat {
    GLint iSize;
    GLenum type;
    GLboolean bNormalized;
};

// Each table is in the order of its enum.
constexpr GLenum COMPARES[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                               GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum BLENDS[] = {
    GL_ZERO,      GL_ONE,
    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
};
constexpr GLenum STENCIL_OPS[] = {GL_KEEP,      GL_ZERO,   GL_REPLACE, GL_INCR,
                                   GL_DECR,      GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
constexpr GLenum BLEND_OPS[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                GL_MAX};
constexpr GLint ADDRESSES[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
// With GL_BGRA as the size, the bytes in memory are blue, green, red, alpha, and OpenGL accepts it
// only with normalised data: 0, 0, 255, 255 reaches the shader as (1, 0, 0, 1), opaque red. The
// last entry is not normalised, so a byte of 3 arrives as 3.0.
constexpr AttributeFormat ATTRIBUTE_FORMATS[] = {
    {1, GL_FLOAT, GL_FALSE},
    {2, GL_FLOAT, GL_FALSE},
    {3, GL_FLOAT, GL_FALSE},
    {4, GL_FLOAT, GL_FALSE},
    {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE},
    {4, GL_UNSIGNED_BYTE, GL_FALSE},
};

// Uses the enum's value as an index with no range check, so a new enumerator needs an entry at the
// same position in its table.
template <typename T, typename Enum>
T Translate(const T *pTable, Enum value) {
    return pTable[static_cast<int>(value)];
}

void SetEnabled(GLenum capability, bool bEnabled) {
    if (bEnabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

bool IsSmooth(Filter filter) {
    return filter == Filter::Linear || filter == Filter::Anisotropic;
}

// OpenGL packs the filter within a level and the filter between levels into one value. A linear
// minFilter gives GL_LINEAR with mipFilter None, GL_LINEAR_MIPMAP_LINEAR with a smooth mipFilter,
// and GL_LINEAR_MIPMAP_NEAREST otherwise. Anisotropic counts as linear here; its degree is set
// separately in ApplySampler.
GLint GetMinFilter(const SamplerStates &states) {
    const bool bSmooth = IsSmooth(states.minFilter);
    if (states.mipFilter == Filter::None) {
        return bSmooth ? GL_LINEAR : GL_NEAREST;
    }
    if (IsSmooth(states.mipFilter)) {
        return bSmooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    return bSmooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
}

} // namespace

// Needs a current context, since it creates objects and sets context state at once.
GLPipeline::GLPipeline(int iMaxAnisotropy) : m_fMaxAnisotropy(static_cast<float>(iMaxAnisotropy)) {
    glGenFramebuffers(1, &m_uFramebuffer);

    // A core profile refuses to draw with no vertex array bound, so draws without vertices use
    // this one, which has no attribute enabled.
    glGenVertexArrays(1, &m_uEmptyVertexArray);
    glBindVertexArray(m_uEmptyVertexArray);

    // What a program reads from an input that the vertices lack: the colour white, else
    // (0, 0, 0, 1). These values belong to the context, not to a vertex array.
    for (GLuint uLocation = 0; uLocation < ELEMENT_USAGES; ++uLocation) {
        const float fValue = uLocation == static_cast<GLuint>(ElementUsage::Diffuse) ? 1.0f : 0.0f;
        glVertexAttrib4f(uLocation, fValue, fValue, fValue, 1.0f);
    }

    // A sampler object overrides the filter and wrap settings of the texture on its unit, so one
    // texture can be sampled in different ways on different units. The binding is made once here;
    // later only the sampler's parameters change.
    for (int iUnit = 0; iUnit < MAX_SAMPLERS; ++iUnit) {
        glGenSamplers(1, &m_Units[iUnit].uSampler);
        glBindSampler(iUnit, m_Units[iUnit].uSampler);
    }

    // Else a wrapping sampler would blend a cube face with its own far edge.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    glDisable(GL_DITHER);
}

// A missing surface gives the key {0, 0}, which is also what the remembered targets start as, so
// an empty slot that stays empty costs no call.
GLPipeline::SurfaceKey GLPipeline::KeyOf(const Surface *pSurface) {
    return pSurface ? SurfaceKey{pSurface->GetTexture().GetId(), pSurface->GetFace()}
                    : SurfaceKey{};
}

// Binds the framebuffer first because the attachment and draw buffer calls below act on whichever
// one is bound.
void GLPipeline::ApplyTargets(const DeviceState &state) {
    // The exchange sets the flag and tests its old value in one step, so the bind happens on the
    // first call and again after ForgetFramebuffer.
    if (!std::exchange(m_bFramebufferBound, true)) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    }

    GLenum drawBuffers[MAX_RENDER_TARGETS];
    bool bChanged = false;
    for (int iIndex = 0; iIndex < MAX_RENDER_TARGETS; ++iIndex) {
        const Surface *pTarget = state.GetUsableTarget(iIndex);
        // Slot i of the shader's outputs goes to colour attachment i, and an empty slot is GL_NONE
        // so that its output is discarded. With targets in slots 0 and 2 only, the list begins
        // with attachment 0, GL_NONE, attachment 2.
        drawBuffers[iIndex] = pTarget ? GL_COLOR_ATTACHMENT0 + iIndex : GL_NONE;
        if (m_Targets[iIndex] != KeyOf(pTarget)) {
            m_Targets[iIndex] = KeyOf(pTarget);
            AttachSurface(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + iIndex, pTarget);
            bChanged = true;
        }
    }
    // The draw buffer list is stored in the framebuffer object, so it stays valid until a target
    // changes.
    if (bChanged) {
        glDrawBuffers(MAX_RENDER_TARGETS, drawBuffers);
    }
    ApplyDepthStencil(state.GetUsableDepthStencil());
}

// Depth and stencil are separate attachment points. When the new surface has no stencil, null is
// attached there, or the stencil of the previous surface would stay behind beside a depth buffer
// it does not belong to.
void GLPipeline::ApplyDepthStencil(const Surface *pSurface) {
    if (m_DepthStencil == KeyOf(pSurface)) {
        return;
    }
    m_DepthStencil = KeyOf(pSurface);
    const bool bStencil = pSurface && HasStencil(pSurface->GetFormat());
    AttachSurface(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, pSurface);
    AttachSurface(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, bStencil ? pSurface : nullptr);
}

// Targets hold their top row first, so OpenGL's y already counts from the top.
void GLPipeline::ApplyViewport(const Viewport &viewport) {
    if (m_Viewport == viewport) {
        return;
    }
    m_Viewport = viewport;
    glViewport(viewport.iX, viewport.iY, viewport.iWidth, viewport.iHeight);
    glDepthRange(viewport.fMinZ, viewport.fMaxZ);
}

// The pointer to the old states points into m_Render, so m_Render may be overwritten only after
// sending; the other way round nothing would ever seem to differ. On the first call it is null and
// everything is sent.
void GLPipeline::ApplyRenderStates(const RenderStates &render) {
    if (m_Render == render) {
        return;
    }
    SendRenderStates(render, m_Render ? &*m_Render : nullptr);
    m_Render = render;
}

// glClear obeys the depth and stencil write masks. Going through ApplyRenderStates records the
// forced masks in m_Render, so the next draw's states are compared with what OpenGL really has and
// the masks go back by themselves.
void GLPipeline::ApplyClearWrites() {
    RenderStates render = m_Render.value_or(RenderStates{});
    render.bZWriteEnable = true;
    render.uStencilWriteMask = 0xffffffff;
    ApplyRenderStates(render);
}

// Only what differs from the states sent before, or everything when nothing has been sent.
void GLPipeline::SendRenderStates(const RenderStates &render, const RenderStates *pSent) {
    // Takes a pointer to a member, so one lambda can compare fields of different types.
    const auto Differs = [&](auto RenderStates::*pMember) {
        return !pSent || pSent->*pMember != render.*pMember;
    };

    if (Differs(&RenderStates::bZEnable)) {
        SetEnabled(GL_DEPTH_TEST, render.bZEnable);
    }
    if (Differs(&RenderStates::bZWriteEnable)) {
        glDepthMask(render.bZWriteEnable);
    }
    if (Differs(&RenderStates::zFunc)) {
        glDepthFunc(Translate(COMPARES, render.zFunc));
    }

    // OpenGL sees the picture upside down: clockwise on the screen is its front face.
    if (Differs(&RenderStates::cullMode)) {
        SetEnabled(GL_CULL_FACE, render.cullMode != Cull::None);
        // The face is sent only while culling is on. Nothing is lost by that: leaving None changes
        // cullMode, which brings control here again with the face to use.
        if (render.cullMode != Cull::None) {
            glCullFace(render.cullMode == Cull::Clockwise ? GL_FRONT : GL_BACK);
        }
    }
    if (Differs(&RenderStates::fillMode)) {
        glPolygonMode(GL_FRONT_AND_BACK, render.fillMode == Fill::Wireframe ? GL_LINE : GL_FILL);
    }
    if (Differs(&RenderStates::bMultisampleAntialias)) {
        SetEnabled(GL_MULTISAMPLE, render.bMultisampleAntialias);
    }

    if (Differs(&RenderStates::fDepthBias) || Differs(&RenderStates::fSlopeScaleDepthBias)) {
        SendDepthBias(render);
    }
    SendStencil(render, pSent);

    if (Differs(&RenderStates::bAlphaBlendEnable)) {
        SetEnabled(GL_BLEND, render.bAlphaBlendEnable);
    }
    // States that share one OpenGL call are tested together, because the call sets them all and
    // needs the current value of each.
    if (Differs(&RenderStates::srcBlend) || Differs(&RenderStates::destBlend)) {
        glBlendFunc(Translate(BLENDS, render.srcBlend), Translate(BLENDS, render.destBlend));
    }
    if (Differs(&RenderStates::blendOp)) {
        glBlendEquation(Translate(BLEND_OPS, render.blendOp));
    }
}

// The depth buffer has 24 bits, and a unit of OpenGL's offset is one step of it.
void GLPipeline::SendDepthBias(const RenderStates &render) {
    constexpr float DEPTH_STEPS = 16777216.0f;
    const bool bBias = render.fDepthBias != 0.0f || render.fSlopeScaleDepthBias != 0.0f;
    // Filled and wireframe polygons have separate switches, and both are set so that a change of
    // fillMode needs no new call here.
    SetEnabled(GL_POLYGON_OFFSET_FILL, bBias);
    SetEnabled(GL_POLYGON_OFFSET_LINE, bBias);
    if (bBias) {
        glPolygonOffset(render.fSlopeScaleDepthBias, render.fDepthBias * DEPTH_STEPS);
    }
}

void GLPipeline::SendStencil(const RenderStates &render, const RenderStates *pSent) {
    const auto Differs = [&](auto RenderStates::*pMember) {
        return !pSent || pSent->*pMember != render.*pMember;
    };
    if (Differs(&RenderStates::bStencilEnable)) {
        SetEnabled(GL_STENCIL_TEST, render.bStencilEnable);
    }
    if (Differs(&RenderStates::stencilFunc) || Differs(&RenderStates::uStencilRef) ||
        Differs(&RenderStates::uStencilMask)) {
        glStencilFunc(Translate(COMPARES, render.stencilFunc), static_cast<GLint>(render.uStencilRef),
                      render.uStencilMask);
    }
    if (Differs(&RenderStates::uStencilWriteMask)) {
        glStencilMask(render.uStencilWriteMask);
    }
    if (Differs(&RenderStates::stencilFail) || Differs(&RenderStates::stencilZFail) ||
        Differs(&RenderStates::stencilPass)) {
        glStencilOp(Translate(STENCIL_OPS, render.stencilFail),
                    Translate(STENCIL_OPS, render.stencilZFail),
                    Translate(STENCIL_OPS, render.stencilPass));
    }
}

// The program must be in use before UpdateUniforms, because glUniform calls write to the current
// program. Only the units that the program samples are then brought up to date; the others keep
// what they had.
void GLPipeline::ApplyProgram(const DeviceState &state, const Program &program) {
    GLProgram &object = GetGLObject<GLProgram>(program);
    if (m_uProgramId != program.GetId()) {
        m_uProgramId = program.GetId();
        glUseProgram(object.GetName());
    }
    object.UpdateUniforms(state);

    for (const ProgramSampler &sampler : program.GetDesc().samplers) {
        ApplyTexture(sampler, state.pTextures[sampler.iUnit]);
        ApplySampler(m_Units[sampler.iUnit], state.samplers[sampler.iUnit]);
    }
}

void GLPipeline::ApplyTexture(const ProgramSampler &sampler, const Texture *pTexture) {
    // A flat texture where the program expects a cube, or the reverse, is treated as no texture,
    // and name 0 is bound instead.
    const bool bFits = pTexture && pTexture->GetDesc().bCube == sampler.bCube;
    const uint64_t uId = bFits ? pTexture->GetId() : 0;
    Unit &unit = m_Units[sampler.iUnit];
    // A unit has separate binding points for flat and cube textures, so each has its own
    // remembered id, with 0 for none. The id is stored before the early return, which is harmless
    // as it is then the same value.
    if (std::exchange(sampler.bCube ? unit.uCubeId : unit.uFlatId, uId) == uId) {
        return;
    }
    glActiveTexture(GL_TEXTURE0 + sampler.iUnit);
    glBindTexture(sampler.bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D,
                  bFits ? GetGLObject<GLTexture>(*pTexture).GetName() : 0);
}

void GLPipeline::ApplySampler(Unit &unit, const SamplerStates &states) const {
    // The states are empty until the first call, so that one sends every parameter.
    if (unit.states == states) {
        return;
    }
    unit.states = states;

    const GLuint uSampler = unit.uSampler;
    glSamplerParameteri(uSampler, GL_TEXTURE_MAG_FILTER,
                        IsSmooth(states.magFilter) ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(uSampler, GL_TEXTURE_MIN_FILTER, GetMinFilter(states));
    glSamplerParameteri(uSampler, GL_TEXTURE_WRAP_S, Translate(ADDRESSES, states.addressU));
    glSamplerParameteri(uSampler, GL_TEXTURE_WRAP_T, Translate(ADDRESSES, states.addressV));
    glSamplerParameterf(uSampler, GL_TEXTURE_LOD_BIAS, states.fMipLodBias);

    // OpenGL would apply the anisotropy whatever the filters are.
    if (m_fMaxAnisotropy > 1.0f) {
        const bool bAnisotropic =
            states.minFilter == Filter::Anisotropic || states.magFilter == Filter::Anisotropic;
        const float fWanted = bAnisotropic ? static_cast<float>(states.iMaxAnisotropy) : 1.0f;
        glSamplerParameterf(uSampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            std::clamp(fWanted, 1.0f, m_fMaxAnisotropy));
    }
}

// Looks for a vertex array that the buffer already has for this declaration and stride, and makes
// one if there is none. Either way the right one is bound before the indices are looked at.
void GLPipeline::ApplyVertices(const VertexDeclaration &declaration, GLBuffer &buffer,
                               uint64_t uBufferId, int iStride, const IndexBuffer *pIndices) {
    const VertexKey key = {declaration.GetId(), uBufferId, iStride};
    VertexArray *pArray = buffer.FindVertexArray(declaration.GetId(), iStride);
    if (!pArray) {
        pArray = &buffer.AddVertexArray(MakeVertexArray(declaration, buffer.GetName(), iStride));
        m_Vertices = key;
    } else if (m_Vertices != key) {
        glBindVertexArray(pArray->uName);
        m_Vertices = key;
    }

    // The index buffer binding is part of the vertex array, so its id is remembered per array and
    // the bind must come after the array is bound. Without indices the old binding is left alone,
    // as such draws do not read it.
    if (pIndices && pArray->uIndicesId != pIndices->GetId()) {
        pArray->uIndicesId = pIndices->GetId();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GetGLObject<GLBuffer>(*pIndices).GetName());
    }
}

// Leaves the new vertex array bound.
VertexArray GLPipeline::MakeVertexArray(const VertexDeclaration &declaration, GLuint uBuffer,
                                        int iStride) const {
    VertexArray array = {.uDeclarationId = declaration.GetId(), .iStride = iStride};
    glGenVertexArrays(1, &array.uName);
    glBindVertexArray(array.uName);
    // The array buffer binding itself is not kept in the vertex array; glVertexAttribPointer
    // copies it into each attribute, so it must be in place before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, uBuffer);
    for (const VertexElement &element : declaration.GetElements()) {
        const GLuint uLocation = static_cast<GLuint>(element.usage);
        const AttributeFormat format = Translate(ATTRIBUTE_FORMATS, element.type);
        // The usage serves as the attribute location, the same numbering by which the constructor
        // sets the default values. The last argument is a byte offset into the bound buffer,
        // passed as a pointer because the call demands one.
        glVertexAttribPointer(uLocation, format.iSize, format.type, format.bNormalized, iStride,
                              reinterpret_cast<const void *>(intptr_t{element.iOffset}));
        glEnableVertexAttribArray(uLocation);
    }
    return array;
}

// With the empty array bound, all inputs read the constant values set in the constructor. Clearing
// the key makes the next ApplyVertices bind its array again.
void GLPipeline::DisableVertices() {
    if (m_Vertices != VertexKey{}) {
        m_Vertices = {};
        glBindVertexArray(m_uEmptyVertexArray);
    }
}

} // namespace gfx
