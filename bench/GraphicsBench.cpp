// What the device and the effects add to the cost of a draw. Each draw has its own matrix and
// colour, and a few pixels, so that the calls are measured and not the filling.
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "bench/PlainComparison.h"
#include "bench/TempStartDirectory.h"
#include "platform/fx/Effect.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/gl/GLProgram.h"
#include "platform/os/File.h"

namespace {

// Draws the same 10,000 small quads in two ways: LayerScene goes through gfx::Device and
// fx::Effect, PlainScene calls OpenGL directly with equivalent shaders. Both take their matrices
// and colours from GetTransform and GetColor and change texture at the same draws, so the layer is
// what differs. Each scene sets up its buffers, textures and shaders once in its constructor, and
// Draw then renders one frame. One benchmark hands both scenes and their contexts to
// CompareFrames; the other times LayerScene alone on the null adapter.
constexpr int DRAWS = 10000;
constexpr int DRAWS_PER_TEXTURE = 20;
constexpr int SIDE = 256;

// A side of 0.02 in a clip space 2 units wide covers 0.02 / 2 * 256 = 2.56 pixels of the target.
constexpr plat::Vec3 VERTICES[] = {{0, 0, 0}, {0, 0.02f, 0}, {0.02f, 0, 0}, {0.02f, 0.02f, 0}};
// Both triangles run clockwise with y pointing up. PlainScene declares clockwise faces as the
// front and culls the others, so another order would make triangles vanish and lighten its work.
constexpr gfx::Index INDICES[] = {0, 1, 2, 2, 1, 3};

constexpr const char *EFFECT = R"(effect 1
param float4x4 mTransform
param float4 vColor
sampler sBase 2d unit 0
glsl vertex
    void px_main() { gl_Position = vec4(in_Position, 1.0) * mTransform; }
end
glsl fragment
    void px_main() { px_Color0 = texture(sBase, vec2(0.5)) + vColor; }
end
technique Draw
    pass vertex=vertex fragment=fragment
)";

constexpr const char *PLAIN_VERTEX_SHADER = R"(#version 330 core
uniform mat4 mTransform;
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0) * mTransform; }
)";

constexpr const char *PLAIN_FRAGMENT_SHADER = R"(#version 330 core
uniform vec4 vColor;
uniform sampler2D sBase;
out vec4 color;
void main() { color = texture(sBase, vec2(0.5)) + vColor; }
)";

plat::Mat4 GetTransform(int iDraw) {
    // Lays the draws out on a grid of 100 by 100 that just fills clip space. The division is an
    // integer one: draw 250 has column 50 and row 2, hence x = 0 and y = -0.96; the last draw,
    // 9999, lands at 0.98, 0.98.
    return plat::MatrixTranslation({iDraw % 100 * 0.02f - 1.0f, iDraw / 100 * 0.02f - 1.0f, 0.5f});
}

plat::Vec4 GetColor(int iDraw) {
    return {static_cast<float>(iDraw) / DRAWS, 0.0f, 0.0f, 1.0f};
}

class LayerScene {
public:
    explicit LayerScene(gfx::Adapter &adapter) : m_pDevice(adapter.CreateDevice({SIDE, SIDE})) {
        // Lives only until the constructor returns, so the effect has to be created from bench.fxc
        // in here.
        const TempStartDirectory directory;
        plat::SaveFile("bench.fxc", [](FILE *pFile) { std::fputs(EFFECT, pFile); });
        std::string sError;
        fx::Effect::CreateFromFile(m_pDevice.get(), "bench.fxc", &m_pEffect, &sError);
        m_pEffect->SetTechnique(m_pEffect->FindNextValidTechnique(nullptr));

        const auto pVertices = m_pDevice->CreateVertexBuffer("Quad", sizeof(VERTICES));
        std::ranges::copy(VERTICES, pVertices->Lock<plat::Vec3>().begin());
        pVertices->Unlock();
        const auto pIndices = m_pDevice->CreateIndexBuffer("Quad", std::size(INDICES));
        std::ranges::copy(INDICES, pIndices->Lock<gfx::Index>().begin());
        pIndices->Unlock();
        m_pDevice->SetFvf(gfx::FVF_XYZ);
        m_pDevice->SetStreamSource(pVertices, sizeof(plat::Vec3));
        m_pDevice->SetIndices(pIndices);
        for (gfx::Ref<gfx::Texture> &pTexture : m_pTextures) {
            pTexture = m_pDevice->CreateTexture("Base", {});
        }
    }

    void Draw() {
        const fx::ParameterHandle hTransform = m_pEffect->GetParameterByName("mTransform");
        const fx::ParameterHandle hColor = m_pEffect->GetParameterByName("vColor");
        m_pDevice->Clear(gfx::CLEAR_ALL, 0);
        m_pDevice->BeginScene();
        m_pEffect->Begin();
        m_pEffect->BeginPass(0);
        for (int iDraw = 0; iDraw < DRAWS; ++iDraw) {
            if (iDraw % DRAWS_PER_TEXTURE == 0) {
                // The index flips every 20 draws: draws 0 to 19 use texture 0, 20 to 39 texture 1,
                // 40 to 59 texture 0 again. That makes 500 texture calls a frame, as in
                // PlainScene::Draw.
                m_pDevice->SetTexture(0, m_pTextures[iDraw / DRAWS_PER_TEXTURE % 2]);
            }
            m_pEffect->SetMatrix(hTransform, GetTransform(iDraw));
            m_pEffect->SetVector(hColor, GetColor(iDraw));
            // The parameters change while the pass is already open, so they are committed before
            // each draw.
            m_pEffect->CommitChanges();
            m_pDevice->DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, 2);
        }
        m_pEffect->EndPass();
        m_pEffect->End();
        m_pDevice->EndScene();
    }

private:
    // Declared first and so destroyed last, after the effect and the textures that were made with
    // it.
    const std::unique_ptr<gfx::Device> m_pDevice;
    std::unique_ptr<fx::Effect> m_pEffect;
    gfx::Ref<gfx::Texture> m_pTextures[2];
};

// Takes over the current context, which frees its objects in the end.
class PlainScene {
public:
    // Leaves the framebuffer, buffers and program bound and the depth and culling state set. Draw
    // relies on that and sets only what changes from draw to draw, so nothing else may alter this
    // context's state in between.
    PlainScene() {
        GLuint uFramebuffer = 0;
        glGenFramebuffers(1, &uFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
        Attach(GL_COLOR_ATTACHMENT0, GL_RGB8);
        Attach(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT16);
        glViewport(0, 0, SIDE, SIDE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);

        Fill(GL_ARRAY_BUFFER, VERTICES, sizeof(VERTICES));
        Fill(GL_ELEMENT_ARRAY_BUFFER, INDICES, sizeof(INDICES));
        // Records the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertices must have
        // been filled in before. Stride 0 means tightly packed positions.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);

        // A sampler object bound to the unit would override the filters set on the textures below.
        glBindSampler(0, 0);
        glGenTextures(2, m_uTextures);
        for (const GLuint uTexture : m_uTextures) {
            const gfx::Color texel = 0;
            glBindTexture(GL_TEXTURE_2D, uTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &texel);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }

        std::string sLog;
        m_uProgram = gfx::LinkShaders(PLAIN_VERTEX_SHADER, PLAIN_FRAGMENT_SHADER, &sLog);
        // The uniform sBase is not set anywhere: a sampler uniform starts at 0 after linking,
        // which is texture unit 0.
        glUseProgram(m_uProgram);
    }

    void Draw() const {
        const GLint iTransform = glGetUniformLocation(m_uProgram, "mTransform");
        const GLint iColor = glGetUniformLocation(m_uProgram, "vColor");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int iDraw = 0; iDraw < DRAWS; ++iDraw) {
            if (iDraw % DRAWS_PER_TEXTURE == 0) {
                glBindTexture(GL_TEXTURE_2D, m_uTextures[iDraw / DRAWS_PER_TEXTURE % 2]);
            }
            const plat::Vec4 vColor = GetColor(iDraw);
            // GL_TRUE passes the matrix row by row, which suits the shader's product of a row
            // vector and a matrix.
            glUniformMatrix4fv(iTransform, 1, GL_TRUE, GetTransform(iDraw).m[0]);
            glUniform4f(iColor, vColor.x, vColor.y, vColor.z, vColor.w);
            glDrawElements(GL_TRIANGLES, std::size(INDICES), GL_UNSIGNED_SHORT, nullptr);
        }
    }

private:
    // Acts on the framebuffer bound at the time, so the constructor binds its own one first.
    static void Attach(GLenum attachment, GLenum format) {
        GLuint uRenderbuffer = 0;
        glGenRenderbuffers(1, &uRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, uRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, format, SIDE, SIDE);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, uRenderbuffer);
    }

    // Leaves the new buffer bound to the target, which the attribute setup and the indexed draws
    // depend on.
    static void Fill(GLenum target, const void *pBytes, GLsizeiptr iBytes) {
        GLuint uBuffer = 0;
        glGenBuffers(1, &uBuffer);
        glBindBuffer(target, uBuffer);
        glBufferData(target, iBytes, pBytes, GL_STATIC_DRAW);
    }

    GLuint m_uProgram = 0;
    GLuint m_uTextures[2] = {};
};

// The two take turns, each in a context of its own, so a busy machine slows them alike.
void DrawsThroughTheLayerAgainstPlainOpenGL(benchmark::State &state) {
    const std::unique_ptr<gfx::Adapter> pPlainAdapter = gfx::Adapter::Open(nullptr);
    if (!pPlainAdapter) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    // Has to be read, and the plain scene built, before the second adapter is opened: from then on
    // the current context is the layer's, as the call to CompareFrames takes it.
    const EGLContext hPlainContext = eglGetCurrentContext();
    const PlainScene plain;
    LayerScene layer(*gfx::Adapter::Open(nullptr));
    CompareFrames(state, layer, eglGetCurrentContext(), plain, hPlainContext);
}
BENCHMARK(DrawsThroughTheLayerAgainstPlainOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The device and the effect alone, without a driver beneath them.
void DrawsOnTheNullBackend(benchmark::State &state) {
    LayerScene layer(*gfx::Adapter::OpenNull());
    for (auto _ : state) {
        layer.Draw();
    }
    // Counts draws and not frames, so the rate shown is draws per second.
    state.SetItemsProcessed(state.iterations() * DRAWS);
}
BENCHMARK(DrawsOnTheNullBackend)->Unit(benchmark::kMillisecond);

} // namespace
