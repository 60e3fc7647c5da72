// Set-up, resources, clears and draws.
#include "platform/gfx/gl/GLBackend.h"

#include <algorithm>
#include <array>

#include "platform/gfx/Prelude.h"
#include "platform/gfx/gl/GLProgram.h"
#include "platform/gfx/gl/GLTexture.h"
#include "platform/os/Log.h"

namespace gfx {

namespace {

// In the order of Primitive.
constexpr GLenum PRIMITIVE_MODES[] = {GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};

// Synchronous reports cost a driver its own thread, so players go without.
#ifdef NDEBUG
constexpr bool REPORT_DRIVER_ERRORS = false;
#else
constexpr bool REPORT_DRIVER_ERRORS = true;
#endif

// Shared by all backends in the process and never set back. It stays 0 where REPORT_DRIVER_ERRORS
// is false, since the callback is then not installed.
int s_iDriverErrors = 0;

void GLAPIENTRY OnDriverMessage(GLenum source, GLenum type, GLuint, GLenum, GLsizei,
                                const GLchar *szMessage, const void *) {
    // Performance hints and other messages are dropped: only errors raised by API calls are
    // counted and logged.
    if (source == GL_DEBUG_SOURCE_API && type == GL_DEBUG_TYPE_ERROR) {
        ++s_iDriverErrors;
        plat::Log("Graphics: OpenGL error: %s", szMessage);
    }
}

std::string QueryText(GLenum name) {
    const GLubyte *szText = glGetString(name);
    // glGetString returns null on failure, and a std::string cannot be built from null.
    return szText ? reinterpret_cast<const char *>(szText) : "";
}

// Mesa's renderers that run on the processor.
bool IsSoftwareRenderer(const std::string &sRenderer) {
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "swrast"}, [&](const char *sz) {
        return sRenderer.find(sz) != std::string::npos;
    });
}

Caps QueryCaps(const GLContext &context) {
    Caps caps;
    context.DescribeScreen(caps);
    caps.sDriver = QueryText(GL_VENDOR);
    caps.sDescription = QueryText(GL_RENDERER);
    glGetIntegerv(GL_MAX_SAMPLES, &caps.iMaxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.iMaxTextureSize);
    caps.iMaxAnisotropy = 1;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !IsSoftwareRenderer(caps.sDescription)) {
        float fMaxAnisotropy = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fMaxAnisotropy);
        caps.iMaxAnisotropy = std::max(1, static_cast<int>(fMaxAnisotropy));
    }
    // S3TC is an extension and not part of core OpenGL, so its three formats count as missing
    // unless the driver names it.
    if (!epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")) {
        caps.missingFormats.insert(caps.missingFormats.end(),
                                   {Format::DXT1, Format::DXT3, Format::DXT5});
    }
    return caps;
}

} // namespace

int GetDriverErrorCount() {
    return s_iDriverErrors;
}

// The members are built in the order of the header: the context, then the caps that are queried
// from it, then the pipeline, which takes its anisotropy limit from the caps.
GLBackend::GLBackend(std::unique_ptr<GLContext> pContext)
    : m_pContext(std::move(pContext)), m_Caps(QueryCaps(*m_pContext)),
      m_Pipeline(m_Caps.iMaxAnisotropy) {
    if (REPORT_DRIVER_ERRORS && epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        // The callback then runs inside the call that caused the error, on the same thread, so the
        // plain counter needs no lock and a debugger's stack shows the faulty call.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnDriverMessage, nullptr);
    }

    // These calls only reserve names. Storage and attachments follow in the copying and presenting
    // code.
    glGenFramebuffers(1, &m_uReadFramebuffer);
    glGenFramebuffers(1, &m_uWriteFramebuffer);
    glGenTextures(1, &m_uScratchTexture);
    glGenTextures(1, &m_uGammaTexture);
    glGenTextures(1, &m_uHeadlessScreen);
    glGenFramebuffers(1, &m_uHeadlessFramebuffer);

    // A sampler overrides the texture's own filter, which by default expects mipmaps. Without it
    // the gamma texture, which has a single level, would count as incomplete.
    GLuint uSampler = 0;
    glGenSamplers(1, &uSampler);
    glSamplerParameteri(uSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(uSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(uSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindSampler(SCRATCH_UNIT, uSampler);
    glBindSampler(GAMMA_UNIT, uSampler);
}

// Here and at a reset, a dialog may have drawn with a context of its own since we last did.
GLBackend::~GLBackend() {
    // The members are destroyed after this body, and GLBuffer deletes its objects only while a
    // context is current.
    m_pContext->MakeCurrent();
}

void GLBackend::BeginReset(const PresentParams &params) {
    m_pContext->SetFullScreen(!params.bWindowed);
    m_pContext->MakeCurrent();
}

bool GLBackend::CreateTexture(Texture &texture) {
    texture.SetBackendObject(std::make_unique<GLTexture>(texture));
    return glGetError() != GL_OUT_OF_MEMORY;
}

void GLBackend::UploadSurface(const Surface &surface) {
    GetGLObject<GLTexture>(surface.GetTexture()).Upload(surface);
}

void GLBackend::UploadBuffer(Buffer &buffer) {
    // The object is made at the first upload and kept. Later uploads refill it under the same
    // name, so its vertex arrays stay valid.
    if (!buffer.GetBackendObject()) {
        buffer.SetBackendObject(std::make_unique<GLBuffer>());
    }
    GetGLObject<GLBuffer>(buffer).Upload(buffer.GetData<std::byte>().data(), buffer.GetSize());
}

bool GLBackend::CreateProgram(Program &program, std::string *psLog) {
    const ProgramDesc &desc = program.GetDesc();
    const GLuint uName = LinkShaders(BuildVertexShader(desc), BuildFragmentShader(desc), psLog);
    // Zero means that linking failed; the program is then left without a backend object.
    if (uName == 0) {
        return false;
    }
    program.SetBackendObject(std::make_unique<GLProgram>(uName, desc));
    // The pipeline remembers the program in use, and building a new one may have changed that.
    m_Pipeline.ForgetProgram();
    return true;
}

bool GLBackend::ReadsSampler(const Program &program, const ProgramSampler &sampler) const {
    return GetGLObject<GLProgram>(program).Reads(sampler.sName);
}

// OpenGL's clear ignores the viewport and obeys the depth mask; ours does the opposite.
void GLBackend::Clear(const DeviceState &state, const ClearCall &clear) {
    // glClear acts on the bound framebuffer and obeys the write masks, so both are set before it.
    m_Pipeline.ApplyTargets(state);
    m_Pipeline.ApplyClearWrites();

    const plat::Vec4 vColor = ColorToVector(clear.color);
    glClearColor(vColor.x, vColor.y, vColor.z, vColor.w);
    glClearDepth(clear.fZ);
    glClearStencil(clear.iStencil);

    // A driver clears a whole target fastest, so the scissor is only for a smaller viewport.
    const Viewport &viewport = state.viewport;
    // Render target 0 has to be set, even for a clear of depth alone, because its size decides
    // about the scissor.
    const Surface &target = *state.pRenderTargets[0];
    // On an 800 by 600 target, a viewport of that size at 0, 0 is whole. One of 400 by 600 at 400,
    // 0 is not, as iX is above 0.
    const bool bWhole = viewport.iX <= 0 && viewport.iY <= 0 &&
                        viewport.iX + viewport.iWidth >= target.GetWidth() &&
                        viewport.iY + viewport.iHeight >= target.GetHeight();
    if (!bWhole) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.iX, viewport.iY, viewport.iWidth, viewport.iHeight);
    }
    glClear((clear.uFlags & CLEAR_TARGET ? GL_COLOR_BUFFER_BIT : 0) |
            (clear.uFlags & CLEAR_ZBUFFER ? GL_DEPTH_BUFFER_BIT : 0) |
            (clear.uFlags & CLEAR_STENCIL ? GL_STENCIL_BUFFER_BIT : 0));
    // Left on, the scissor test would also cut later draws and blits.
    if (!bWhole) {
        glDisable(GL_SCISSOR_TEST);
    }
}

// The whole device state comes with each draw, so the backend needs no call when a single state
// changes.
void GLBackend::Draw(const DeviceState &state, const Program &program, const DrawCall &draw) {
    m_Pipeline.ApplyTargets(state);
    m_Pipeline.ApplyViewport(state.viewport);
    m_Pipeline.ApplyRenderStates(state.render);
    m_Pipeline.ApplyProgram(state, program);
    ApplyVertices(state, draw);

    const GLenum mode = PRIMITIVE_MODES[static_cast<int>(draw.primitive)];
    if (draw.bIndexed) {
        // With an index buffer bound, OpenGL takes this pointer as an offset in bytes: with 16-bit
        // indices, index 300 gives 600.
        const void *pOffset = reinterpret_cast<const void *>(draw.iFirstIndex * sizeof(Index));
        // The base vertex is added after an index is fetched, so 16-bit indices can reach vertices
        // beyond 65535.
        glDrawElementsBaseVertex(mode, draw.iCount, GL_UNSIGNED_SHORT, pOffset, draw.iFirstVertex);
    } else {
        glDrawArrays(mode, draw.iFirstVertex, draw.iCount);
    }
}

void GLBackend::ApplyVertices(const DeviceState &state, const DrawCall &draw) {
    const IndexBuffer *pIndices = draw.bIndexed ? state.pIndices.Get() : nullptr;
    if (draw.pUserVertices) {
        // The cast comes before the product, which is therefore computed as size_t: 1000 vertices
        // of 24 bytes upload 24000.
        m_UserVertices.Upload(draw.pUserVertices, static_cast<size_t>(draw.iCount) * draw.iStride);
        // The streaming buffer is no resource and has no id, so 0 is passed in its place.
        m_Pipeline.ApplyVertices(*state.pDeclaration, m_UserVertices, 0, draw.iStride, pIndices);
    } else {
        const VertexBuffer &vertices = *state.pVertices;
        m_Pipeline.ApplyVertices(*state.pDeclaration, GetGLObject<GLBuffer>(vertices),
                                 vertices.GetId(), draw.iStride, pIndices);
    }
}

} // namespace gfx
