// A frame shaped like the sky-lit pass, and an empty frame, each drawn through the layer and
// through plain OpenGL in the same run. The ratio is what the layer costs above the driver.
//
// The pass: 3,000 draws of 60 meshes over 200 textures with mip levels, in a perspective view,
// grouped by texture. Each texture binds itself and its material values, switches the culling
// for two-sided textures and the alpha test for transparent ones; each draw switches the mesh and
// sets four matrices; each pixel reads four textures. The argument chooses the filters of the
// default texture quality (anisotropic, 4 taps) or linear ones.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <benchmark/benchmark.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "bench/PlainComparison.h"
#include "bench/TempStartDirectory.h"
#include "platform/d3dx/Angle.h"
#include "platform/fx/Effect.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/gl/GLProgram.h"
#include "platform/os/File.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int TEXTURES = 200;
constexpr int MESHES = 60;
constexpr int DRAWS = 3000;
// The division must come out even, here 15 draws for each texture. With a remainder, iDraw /
// DRAWS_PER_TEXTURE would run past the last texture: 3,100 draws would still give 15, and draw
// 3,099 would ask for texture 206 of 200.
constexpr int DRAWS_PER_TEXTURE = DRAWS / TEXTURES;
// A power of two, because the mip levels are found by halving it down to 1.
constexpr int TEXTURE_SIDE = 256;
// 8 quads a side make 81 vertices, 128 triangles and 384 indices for a mesh. The largest index is
// 80, well inside the 16 bits that the plain scene's draw call reads.
constexpr int GRID = 8; // quads along a side of a mesh
constexpr int ANISOTROPY = 4;

// 64 bytes, as the engine's static meshes have them.
struct Vertex {
    plat::Vec3 vPosition;
    gfx::Color diffuse = 0xffffffff;
    plat::Vec3 vNormal = {0, 1, 0};
    plat::Vec3 vTangent = {1, 0, 0};
    plat::Vec3 vBinormal = {0, 0, 1};
    float fU = 0;
    float fV = 0;
    float fTessFactor = 0;
};
// ELEMENTS below gives its offsets by hand, so a field that grows or shrinks must break the build
// here. The check sees the size alone: fields that swap places still pass it.
static_assert(sizeof(Vertex) == 64);

// The offsets follow the fields of Vertex in order: 12 bytes of position, 4 of colour, three
// vectors of 12 from offset 16 on, then the texture coordinates at 52. Float2 covers fU and fV
// together, so those two must stay neighbours.
constexpr gfx::VertexElement ELEMENTS[] = {
    {0, gfx::ElementType::Float3, gfx::ElementUsage::Position},
    {12, gfx::ElementType::Argb, gfx::ElementUsage::Diffuse},
    {16, gfx::ElementType::Float3, gfx::ElementUsage::Normal},
    {28, gfx::ElementType::Float3, gfx::ElementUsage::Tangent},
    {40, gfx::ElementType::Float3, gfx::ElementUsage::Binormal},
    {52, gfx::ElementType::Float2, gfx::ElementUsage::TexCoord},
    {60, gfx::ElementType::Float1, gfx::ElementUsage::TessFactor},
};

// The shaders' bodies, shared by the effect and the plain program.
constexpr const char *VERTEX_BODY = R"(
    vec4 clip = vec4(in_Position, 1.0) * g_mWorldViewProjection;
    v_TexCoord = in_TexCoord * g_fTextureDensity;
    v_Normal = px_TransformNormal(in_Normal, g_mWorld);
    v_Depth = (vec4(in_Position, 1.0) * g_mWorldView).z + g_CameraModel.x * 0.0;
    gl_Position = clip;
)";

// The text around this body must declare the vec4 named color and write it out afterwards, since
// the effect and the plain program end differently. The four textures are read before the branch,
// so g_bDrawDetail changes the arithmetic and not the number of reads. Fog rises in a line with
// depth: with the near value 50 and the far value 200, a depth of 125 gives 0.5.
constexpr const char *FRAGMENT_BODY = R"(
    vec4 base = texture(sBase, v_TexCoord);
    vec4 detail = texture(sDetail, v_TexCoord * 4.0);
    vec3 normal = texture(sNormal, v_TexCoord).xyz - 0.5;
    vec4 paint = texture(sPaint, v_TexCoord * 0.5);
    float light = max(dot(normalize(v_Normal + normal * 0.5), -g_SkyLightDir.xyz), 0.0);
    vec3 lit = mix(base.rgb, paint.rgb, paint.a * 0.5) *
               (g_AmbientLightDiffuse.rgb + g_SkyLightDiffuse.rgb * light);
    if (g_bDrawDetail) {
        lit *= detail.rgb * 2.0;
    }
    float fog = clamp((v_Depth - g_FogNear) / (g_FogFar - g_FogNear), 0.0, 1.0);
    color = vec4(mix(lit, g_FogColor.rgb, fog), base.a);
)";

// Joins the shared bodies to the effect's own declarations. Draw never sets the light and fog
// values, so the defaults written here are what the layer draws with, and they must equal the
// uniforms that PlainScene sets. The sampler units 0, 1, 2 and 9 must likewise match the
// SetTexture calls.
std::string MakeEffectText() {
    return std::string(R"(effect 1
param float4x4 g_mWorldViewProjection
param float4x4 g_mWorld
param float4x4 g_mWorldView
param float4 g_CameraModel
param float g_fTextureDensity = 1
param bool g_bDrawDetail
param bool g_bDrawTransparent
param float4 g_SkyLightDir = 0 -1 0 0
param float4 g_SkyLightDiffuse = 1 1 1 1
param float4 g_AmbientLightDiffuse = 0.3 0.3 0.3 0
param float4 g_FogColor = 0.5 0.5 0.6 1
param float g_FogNear = 50
param float g_FogFar = 200
sampler sBase 2d unit 0
sampler sNormal 2d unit 1
sampler sDetail 2d unit 2
sampler sPaint 2d unit 9
glsl varyings
    px_varying vec2 v_TexCoord;
    px_varying vec3 v_Normal;
    px_varying float v_Depth;
end
glsl mesh uses varyings
    void px_main() {)") +
           VERTEX_BODY + R"(    }
end
glsl lit uses varyings
    void px_main() {
        vec4 color;)" +
           FRAGMENT_BODY + R"(        px_Color0 = color;
    }
end
technique RenderScene000
    pass vertex=mesh fragment=lit layout=static
)";
}

// Both stages get the same block of uniforms, then their own inputs and outputs around the shared
// body. px_TransformNormal is defined here because the bodies call it and plain GLSL has no such
// function.
std::string MakePlainShader(bool bVertex) {
    std::string sText = R"(#version 330 core
uniform mat4 g_mWorldViewProjection;
uniform mat4 g_mWorld;
uniform mat4 g_mWorldView;
uniform vec4 g_CameraModel;
uniform float g_fTextureDensity;
uniform bool g_bDrawDetail;
uniform vec4 g_SkyLightDir;
uniform vec4 g_SkyLightDiffuse;
uniform vec4 g_AmbientLightDiffuse;
uniform vec4 g_FogColor;
uniform float g_FogNear;
uniform float g_FogFar;
uniform sampler2D sBase;
uniform sampler2D sNormal;
uniform sampler2D sDetail;
uniform sampler2D sPaint;
uniform int iAlphaRef;
#define px_TransformNormal(n, m) ((n) * mat3(m))
)";
    // The locations 0, 3 and 7 are the ones MakeMesh fills. After the shared body, y is flipped
    // and the depth is moved from Direct3D's range of 0 to w to OpenGL's range of -w to w: z = 0
    // becomes -w, and z = w stays w. The flip also reverses the winding, so triangles that are
    // clockwise to Direct3D are front faces under OpenGL's default.
    if (bVertex) {
        return sText + R"(layout(location = 0) in vec3 in_Position;
layout(location = 3) in vec3 in_Normal;
layout(location = 7) in vec2 in_TexCoord;
out vec2 v_TexCoord;
out vec3 v_Normal;
out float v_Depth;
void main() {)" +
               VERTEX_BODY +
               R"(    gl_Position.y = -gl_Position.y;
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
)";
    }
    // The alpha test is done in the shader, as core OpenGL has none. Alpha is rounded to 0..255
    // and dropped when it is not above iAlphaRef: with 128, an alpha of 96 goes and 224 stays;
    // with -1 nothing can be dropped.
    return sText + R"(in vec2 v_TexCoord;
in vec3 v_Normal;
in float v_Depth;
out vec4 px_Color0;
void main() {
    vec4 color;)" +
           FRAGMENT_BODY +
           R"(    px_Color0 = color;
    if (int(color.a * 255.0 + 0.5) <= iAlphaRef) {
        discard;
    }
}
)";
}

// A patch of ground, each mesh at its own slope.
std::vector<Vertex> MakeMeshVertices(int iMesh) {
    std::vector<Vertex> vertices;
    // The slopes run from 0 to 0.6 and repeat after seven meshes. Mesh 6 climbs 0.6 per row, so
    // its far edge lies 4.8 above its near one.
    const float fSlope = static_cast<float>(iMesh % 7) * 0.1f;
    // The bounds are inclusive because 8 quads need 9 vertices along a side. Rows of x follow one
    // another in z, the order MakeMeshIndices counts on.
    for (int iZ = 0; iZ <= GRID; ++iZ) {
        for (int iX = 0; iX <= GRID; ++iX) {
            Vertex &vertex = vertices.emplace_back();
            vertex.vPosition = {iX * 1.0f, iZ * fSlope, iZ * 1.0f};
            // A quarter per vertex makes the coordinates end at 2, so at density 1 the texture
            // repeats twice across a mesh.
            vertex.fU = iX * 0.25f;
            vertex.fV = iZ * 0.25f;
        }
    }
    return vertices;
}

// Two triangles per quad, over the row order of MakeMeshVertices. For iZ = 1 and iX = 2 the corner
// is 1 * 9 + 2 = 11 and the vertex above it 20, which gives 11, 20, 12 and 12, 20, 21. Seen from
// above both run clockwise, so they face the camera and survive the culling of counter-clockwise
// triangles.
std::vector<gfx::Index> MakeMeshIndices() {
    std::vector<gfx::Index> indices;
    for (int iZ = 0; iZ < GRID; ++iZ) {
        for (int iX = 0; iX < GRID; ++iX) {
            const auto uCorner = static_cast<gfx::Index>(iZ * (GRID + 1) + iX);
            const auto uAbove = static_cast<gfx::Index>(uCorner + GRID + 1);
            indices.insert(indices.end(), {uCorner, uAbove, static_cast<gfx::Index>(uCorner + 1),
                                           static_cast<gfx::Index>(uCorner + 1), uAbove,
                                           static_cast<gfx::Index>(uAbove + 1)});
        }
    }
    return indices;
}

// A level of a texture: noise in the colour, and an alpha that the alpha test cuts holes by.
std::vector<gfx::Color> MakeTexels(int iTexture, int iSide) {
    std::vector<gfx::Color> texels(static_cast<size_t>(iSide) * iSide);
    // The seed comes from the texture and the side alone, so both scenes get the same texels for
    // the same level, and the levels of one texture differ. Unsigned arithmetic wraps around, here
    // and in the loop, without harm.
    uint32_t uSeed = static_cast<uint32_t>(iTexture) * 2654435761u + static_cast<uint32_t>(iSide);
    for (gfx::Color &texel : texels) {
        uSeed = uSeed * 214013 + 2531011;
        // The colour takes bits 8 to 31 of the seed. The alpha starts at 0x60, and the seed's top
        // bit raises it to 0xe0, so a texel has either 96 or 224, one on each side of the alpha
        // test's 128.
        texel = 0x60000000 | (uSeed >> 8 & 0xffffff) | (uSeed & 0x80000000);
    }
    return texels;
}

// Counts the halvings down to 1 and the full size itself: 256, 128 and so on to 1 are 9 levels.
int CountLevels() {
    int iLevels = 1;
    for (int iSide = TEXTURE_SIDE; iSide > 1; iSide /= 2) {
        ++iLevels;
    }
    return iLevels;
}

// Everything per draw that the two ways share.
struct DrawValues {
    // The vectors are rows multiplied from the left, so the names read in the order the matrices
    // apply: world, then view, then projection.
    plat::Mat4 matWorld;
    plat::Mat4 matWorldView;
    plat::Mat4 matWorldViewProjection;
    plat::Vec4 vCameraModel;
};

struct TextureValues {
    bool bTwoSided;
    bool bTransparent;
    bool bDetail;
    float fDensity;
};

// The remainders spread the cases over the textures so that they also meet. Texture 13 is
// two-sided (13 % 4 = 1) and transparent (13 % 10 = 3), has no detail (13 % 3 = 1) and a density
// of 2.
TextureValues GetTextureValues(int iTexture) {
    return {iTexture % 4 == 1, iTexture % 10 == 3, iTexture % 3 == 0, 1.0f + iTexture % 3};
}

// The next texture serves as the normal map, and the last one, 199, wraps around to 0. A base
// texture is therefore never its own normal map.
int GetNormalMap(int iTexture) {
    return (iTexture + 1) % TEXTURES;
}

// The culling and alpha test that the draws' textures switch, changed only when a new texture
// run asks for other ones; the layer's scene and the plain one make the same changes.
class TextureStates {
public:
    // Whether a texture run starts at the draw; if so, the states it changes are set first.
    template <typename SetCulling, typename SetTransparent>
    bool BeginDraw(int iDraw, const SetCulling &setCulling, const SetTransparent &setTransparent) {
        // Draws inside a run keep everything that was set at its start. The caller must go through
        // the draws in order from 0, because skipping the first draw of a run would leave the run
        // with the previous texture's states.
        if (iDraw % DRAWS_PER_TEXTURE != 0) {
            return false;
        }
        const TextureValues texture = GetTextureValues(iDraw / DRAWS_PER_TEXTURE);
        // Culling is the opposite of two-sided, so equal values mean that the current state is the
        // wrong one. Texture 0 finds culling on and changes nothing, texture 1 is two-sided and
        // turns it off, texture 2 turns it on again.
        if (m_bCulling == texture.bTwoSided) {
            m_bCulling = !texture.bTwoSided;
            setCulling(m_bCulling);
        }
        if (m_bTransparent != texture.bTransparent) {
            m_bTransparent = texture.bTransparent;
            setTransparent(m_bTransparent);
        }
        // True for each new run, even if neither state changed, since the caller still has to bind
        // the run's textures and values.
        return true;
    }

private:
    // Both scenes make a new object per frame, which takes culling to be on and transparency off
    // at the start. The last texture, 199, is neither two-sided nor transparent, so a frame ends
    // in the states that the next one begins with.
    bool m_bCulling = true;
    bool m_bTransparent = false;
};

plat::Mat4 GetView() {
    return plat::MatrixLookAtLH({20, 12, -15}, {20, 0, 25}, {0, 1, 0});
}

plat::Mat4 GetProjection() {
    // The cast keeps the aspect ratio at 4/3; dividing the two integers would give 1.
    return plat::MatrixPerspectiveFovLH(plat::PI / 3, static_cast<float>(WIDTH) / HEIGHT, 1.0f,
                                        400.0f);
}

// The draws fill 40 columns and 25 rows, 1,000 places, so each place is used three times. Draws 0,
// 1,000 and 2,000 share x and z, and iDraw % 13 sets them at heights of 0, -0.24 and -0.22. Meshes
// 8 units wide on steps of 1.1 and 2.5 also overlap their neighbours.
DrawValues ComputeDrawValues(int iDraw) {
    const float fX = static_cast<float>(iDraw % 40) * 1.1f;
    const float fZ = static_cast<float>(iDraw / 40 % 25) * 2.5f;
    DrawValues values;
    values.matWorld = plat::MatrixTranslation({fX - 4.0f, -0.02f * (iDraw % 13), fZ});
    values.matWorldView = values.matWorld * GetView();
    values.matWorldViewProjection = values.matWorldView * GetProjection();
    values.vCameraModel = {-fX, 12, -fZ, 1};
    return values;
}

// Worked out once, so that the frames time the drawing alone.
const DrawValues &GetDrawValues(int iDraw) {
    // The first call fills the table for both scenes, and later calls just index it. The index is
    // not checked and must lie in 0..DRAWS - 1.
    static const std::vector<DrawValues> s_Values = [] {
        std::vector<DrawValues> values;
        for (int i = 0; i < DRAWS; ++i) {
            values.push_back(ComputeDrawValues(i));
        }
        return values;
    }();
    return s_Values[iDraw];
}

// The constructor creates everything that a frame needs, so Draw creates no buffer or texture and
// just sets states and draws. PlainScene is built from the same meshes, texels and draw values; a
// change to the work of one Draw has to be made in the other too, or the ratio stops comparing
// like with like.
class LayerScene {
public:
    LayerScene(gfx::Adapter &adapter, bool bAnisotropic)
        : m_pDevice(adapter.CreateDevice({WIDTH, HEIGHT, gfx::Format::D24S8})),
          m_bAnisotropic(bAnisotropic) {
        // Lives to the end of the constructor, and so spans both the writing of scene.fxc and the
        // loading of it.
        const TempStartDirectory directory;
        const std::string sText = MakeEffectText();
        plat::SaveFile("scene.fxc", [&](FILE *pFile) { std::fputs(sText.c_str(), pFile); });
        std::string sError;
        fx::Effect::CreateFromFile(m_pDevice.get(), "scene.fxc", &m_pEffect, &sError);
        // The effect text has a single technique, which this search must find. Stopping the
        // program is better than timing frames without a shader.
        if (!m_pEffect || !m_pEffect->SetTechnique(m_pEffect->FindNextValidTechnique(nullptr))) {
            std::fprintf(stderr, "The scene's effect does not load: %s\n", sError.c_str());
            std::abort();
        }

        m_pDeclaration = m_pDevice->CreateVertexDeclaration("Mesh", ELEMENTS);
        const std::vector<gfx::Index> indices = MakeMeshIndices();
        // The index lists are equal, but each mesh still gets an index buffer of its own, so that
        // moving to another mesh changes both buffers.
        for (int iMesh = 0; iMesh < MESHES; ++iMesh) {
            const std::vector<Vertex> vertices = MakeMeshVertices(iMesh);
            m_Meshes[iMesh].pVertices =
                m_pDevice->CreateVertexBuffer("Mesh", vertices.size() * sizeof(Vertex));
            std::ranges::copy(vertices, m_Meshes[iMesh].pVertices->Lock<Vertex>().begin());
            m_Meshes[iMesh].pVertices->Unlock();
            m_Meshes[iMesh].pIndices = m_pDevice->CreateIndexBuffer("Mesh", indices.size());
            std::ranges::copy(indices, m_Meshes[iMesh].pIndices->Lock<gfx::Index>().begin());
            m_Meshes[iMesh].pIndices->Unlock();
        }
        for (int iTexture = 0; iTexture < TEXTURES; ++iTexture) {
            m_pTextures[iTexture] = m_pDevice->CreateTexture(
                "Texture", {TEXTURE_SIDE, TEXTURE_SIDE, gfx::Format::A8R8G8B8, gfx::Usage::Managed,
                            gfx::FULL_MIP_CHAIN});
            // Each level is filled with noise of its own and not with a reduced copy of the level
            // above it. The loop goes by the number of levels the texture reports for a full
            // chain.
            for (int iLevel = 0; iLevel < m_pTextures[iTexture]->GetDesc().iLevels; ++iLevel) {
                gfx::Surface &surface = *m_pTextures[iTexture]->GetSurface(iLevel);
                const std::vector<gfx::Color> texels = MakeTexels(iTexture, surface.GetWidth());
                // The number of bytes comes from the surface, so the texels must hold at least
                // that many. At level 0 they are 256 * 256 * 4 = 262,144 bytes.
                std::memcpy(surface.Lock().data(), texels.data(), surface.Lock().size());
                surface.Unlock();
            }
        }
    }

    void Draw() {
        fx::Effect &effect = *m_pEffect;
        gfx::Device &device = *m_pDevice;
        // The handles are looked up again in each frame. The plain Draw looks up its seven uniform
        // locations per frame as well, so this cost falls on both sides.
        const fx::ParameterHandle hWorldViewProjection =
            effect.GetParameterByName("g_mWorldViewProjection");
        const fx::ParameterHandle hWorld = effect.GetParameterByName("g_mWorld");
        const fx::ParameterHandle hWorldView = effect.GetParameterByName("g_mWorldView");
        const fx::ParameterHandle hCameraModel = effect.GetParameterByName("g_CameraModel");
        const fx::ParameterHandle hDensity = effect.GetParameterByName("g_fTextureDensity");
        const fx::ParameterHandle hDetail = effect.GetParameterByName("g_bDrawDetail");
        const fx::ParameterHandle hTransparent = effect.GetParameterByName("g_bDrawTransparent");

        device.Clear(gfx::CLEAR_ALL, 0xff8090a0);
        device.BeginScene();
        SetupSamplers();
        device.SetVertexDeclaration(m_pDeclaration);
        effect.Begin();
        effect.BeginPass(0);
        // Units 2 and 9, the detail and paint textures, keep the same texture for the whole frame.
        // The loop changes units 0 and 1 alone.
        device.SetTexture(2, m_pTextures[0]);
        device.SetTexture(9, m_pTextures[1]);
        TextureStates states;
        const auto SetCulling = [&](bool bCulling) {
            device.EditRenderStates().cullMode =
                bCulling ? gfx::Cull::CounterClockwise : gfx::Cull::None;
        };
        const auto SetTransparent = [&](bool bTransparent) {
            SetAlphaTest(bTransparent);
            effect.SetBool(hTransparent, bTransparent);
        };
        for (int iDraw = 0; iDraw < DRAWS; ++iDraw) {
            const int iTexture = iDraw / DRAWS_PER_TEXTURE;
            // BeginDraw calls the two lambdas before it returns, so culling and alpha test are
            // already right for the run when its textures and values are set here.
            if (states.BeginDraw(iDraw, SetCulling, SetTransparent)) {
                const TextureValues texture = GetTextureValues(iTexture);
                device.SetTexture(0, m_pTextures[iTexture]);
                device.SetTexture(1, m_pTextures[GetNormalMap(iTexture)]);
                effect.SetFloat(hDensity, texture.fDensity);
                effect.SetBool(hDetail, texture.bDetail);
            }
            const DrawValues &values = GetDrawValues(iDraw);
            effect.SetMatrix(hWorldViewProjection, values.matWorldViewProjection);
            effect.SetMatrix(hWorld, values.matWorld);
            effect.SetMatrix(hWorldView, values.matWorldView);
            effect.SetVector(hCameraModel, values.vCameraModel);
            // Parameters set inside an open pass take effect with this call, as in a Direct3D
            // effect. It must come after the sets and before the draw, or the mesh would be drawn
            // with the previous draw's matrices.
            effect.CommitChanges();

            // Neighbouring draws never share a mesh, so the buffers really change at each draw.
            // Over a frame each mesh is drawn 3,000 / 60 = 50 times.
            const Mesh &mesh = m_Meshes[iDraw % MESHES];
            device.SetStreamSource(mesh.pVertices, sizeof(Vertex));
            device.SetIndices(mesh.pIndices);
            // The count is in triangles, 128 here; glDrawElements in the plain scene takes the
            // same mesh as 384 indices.
            device.DrawIndexedPrimitive(gfx::Primitive::TriangleList, 0, 0, GRID * GRID * 2);
        }
        effect.EndPass();
        effect.End();
        device.EndScene();
    }

private:
    struct Mesh {
        gfx::Ref<gfx::VertexBuffer> pVertices;
        gfx::Ref<gfx::IndexBuffer> pIndices;
    };

    void SetupSamplers() {
        // Sets every unit and not just the four that the shader reads, and does so once per frame.
        for (int iUnit = 0; iUnit < gfx::MAX_SAMPLERS; ++iUnit) {
            gfx::SamplerStates &sampler = m_pDevice->EditSampler(iUnit);
            sampler.SetFilters(m_bAnisotropic ? gfx::Filter::Anisotropic : gfx::Filter::Linear);
            sampler.iMaxAnisotropy = ANISOTROPY;
        }
    }

    // The blend factors and the reference are written the same way for on and off; what changes is
    // the two switches and the comparison. Greater than 128 keeps the texels with alpha 224 and
    // drops those with 96, the same cut that the plain shader makes with its discard.
    void SetAlphaTest(bool bOn) {
        gfx::RenderStates &render = m_pDevice->EditRenderStates();
        render.bAlphaBlendEnable = bOn;
        render.srcBlend = gfx::Blend::SrcAlpha;
        render.destBlend = gfx::Blend::InvSrcAlpha;
        render.bAlphaTestEnable = bOn;
        render.alphaFunc = bOn ? gfx::Compare::Greater : gfx::Compare::Always;
        render.uAlphaRef = 128;
    }

    // Declared first so that it is destroyed last: the effect, the buffers and the textures below
    // were made from this device and are released before it.
    const std::unique_ptr<gfx::Device> m_pDevice;
    const bool m_bAnisotropic;
    std::unique_ptr<fx::Effect> m_pEffect;
    gfx::Ref<gfx::VertexDeclaration> m_pDeclaration;
    Mesh m_Meshes[MESHES];
    gfx::Ref<gfx::Texture> m_pTextures[TEXTURES];
};

// Attaches to whatever framebuffer is bound at the time, so the caller must bind its own first.
// The size is that of the colour buffers, WIDTH by HEIGHT.
GLuint MakeRenderbuffer(GLenum attachment, GLenum format) {
    GLuint uRenderbuffer = 0;
    glGenRenderbuffers(1, &uRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, uRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, WIDTH, HEIGHT);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, uRenderbuffer);
    return uRenderbuffer;
}

// The same work as a program written for OpenGL would do it. It takes over the current context,
// which frees its objects in the end.
class PlainScene {
public:
    explicit PlainScene(bool bAnisotropic) {
        glGenFramebuffers(1, &m_uFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
        glGenTextures(1, &m_uBackBuffer);
        glBindTexture(GL_TEXTURE_2D, m_uBackBuffer);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, WIDTH, HEIGHT, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uBackBuffer,
                               0);
        MakeRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8);
        glViewport(0, 0, WIDTH, HEIGHT);
        glEnable(GL_DEPTH_TEST);
        // OpenGL's default, GL_LESS, would reject fragments of equal depth.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        // Set once for good; Draw just switches blending on and off.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

        const std::vector<gfx::Index> indices = MakeMeshIndices();
        for (int iMesh = 0; iMesh < MESHES; ++iMesh) {
            MakeMesh(m_uVertexArrays[iMesh], MakeMeshVertices(iMesh), indices);
        }

        glGenSamplers(1, &m_uSampler);
        glSamplerParameteri(m_uSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(m_uSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameterf(m_uSampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            bAnisotropic ? ANISOTROPY : 1.0f);
        // A sampler object overrides the filter settings of the textures on its unit, which is why
        // the textures below set no filters. The four units are the ones the shader reads.
        for (const GLuint uUnit : {0, 1, 2, 9}) {
            glBindSampler(uUnit, m_uSampler);
        }

        glGenTextures(TEXTURES, m_uTextures);
        for (int iTexture = 0; iTexture < TEXTURES; ++iTexture) {
            glBindTexture(GL_TEXTURE_2D, m_uTextures[iTexture]);
            int iLevel = 0;
            // Integer halving turns 1 into 0, which ends the loop after level 8.
            for (int iSide = TEXTURE_SIDE; iSide >= 1; iSide /= 2, ++iLevel) {
                const std::vector<gfx::Color> texels = MakeTexels(iTexture, iSide);
                // A colour is 0xAARRGGBB in one integer, which lies in little-endian memory as
                // blue, green, red, alpha. GL_BGRA reads the bytes in that order.
                glTexImage2D(GL_TEXTURE_2D, iLevel, GL_RGBA8, iSide, iSide, 0, GL_BGRA,
                             GL_UNSIGNED_BYTE, texels.data());
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, CountLevels() - 1);
        }
        // The detail and paint textures stay on their units for good, as Draw touches units 0 and
        // 1 alone. Unit 0 is made active again afterwards.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, m_uTextures[0]);
        glActiveTexture(GL_TEXTURE9);
        glBindTexture(GL_TEXTURE_2D, m_uTextures[1]);
        glActiveTexture(GL_TEXTURE0);

        std::string sLog;
        m_uProgram = gfx::LinkShaders(MakePlainShader(true), MakePlainShader(false), &sLog);
        if (m_uProgram == 0) {
            std::fprintf(stderr, "The plain program does not link: %s\n", sLog.c_str());
            std::abort();
        }
        // glUniform writes to the program in use, so this must come before the values below. Draw
        // relies on the program staying in use and does not select it again.
        glUseProgram(m_uProgram);
        glUniform1i(Locate("sBase"), 0);
        glUniform1i(Locate("sNormal"), 1);
        glUniform1i(Locate("sDetail"), 2);
        glUniform1i(Locate("sPaint"), 9);
        // The same numbers as the defaults in MakeEffectText. They must change together, or the
        // two scenes would light and fog their pixels differently.
        glUniform4f(Locate("g_SkyLightDir"), 0, -1, 0, 0);
        glUniform4f(Locate("g_SkyLightDiffuse"), 1, 1, 1, 1);
        glUniform4f(Locate("g_AmbientLightDiffuse"), 0.3f, 0.3f, 0.3f, 0);
        glUniform4f(Locate("g_FogColor"), 0.5f, 0.5f, 0.6f, 1);
        glUniform1f(Locate("g_FogNear"), 50);
        glUniform1f(Locate("g_FogFar"), 200);
        // Below any alpha, so no pixel is dropped until a transparent texture sets 128.
        glUniform1i(Locate("iAlphaRef"), -1);
    }

    // Counts on the constructor's framebuffer, viewport, depth test, samplers and program still
    // being bound, and on its context being current.
    void Draw() const {
        const GLint iWorldViewProjection = Locate("g_mWorldViewProjection");
        const GLint iWorld = Locate("g_mWorld");
        const GLint iWorldView = Locate("g_mWorldView");
        const GLint iCameraModel = Locate("g_CameraModel");
        const GLint iDensity = Locate("g_fTextureDensity");
        const GLint iDetail = Locate("g_bDrawDetail");
        const GLint iAlphaRef = Locate("iAlphaRef");

        glClearColor(0x80 / 255.0f, 0x90 / 255.0f, 0xa0 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Puts culling in the state that a new TextureStates takes for granted.
        glEnable(GL_CULL_FACE);
        TextureStates states;
        const auto SetCulling = [](bool bCulling) {
            bCulling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        };
        const auto SetTransparent = [&](bool bTransparent) {
            bTransparent ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            // Blending and the reference change together, as the layer's SetAlphaTest does with
            // its blending and alpha test.
            glUniform1i(iAlphaRef, bTransparent ? 128 : -1);
        };
        for (int iDraw = 0; iDraw < DRAWS; ++iDraw) {
            const int iTexture = iDraw / DRAWS_PER_TEXTURE;
            if (states.BeginDraw(iDraw, SetCulling, SetTransparent)) {
                const TextureValues texture = GetTextureValues(iTexture);
                // The normal map goes first so that unit 0 is the active one when the run begins,
                // as the constructor left it.
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, m_uTextures[GetNormalMap(iTexture)]);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, m_uTextures[iTexture]);
                glUniform1f(iDensity, texture.fDensity);
                glUniform1i(iDetail, texture.bDetail);
            }
            const DrawValues &values = GetDrawValues(iDraw);
            // The matrices are stored by rows and GLSL expects columns, so GL_TRUE transposes them
            // on the way. The shader can then multiply row vectors from the left, just as the
            // effect does.
            glUniformMatrix4fv(iWorldViewProjection, 1, GL_TRUE,
                               values.matWorldViewProjection.m[0]);
            glUniformMatrix4fv(iWorld, 1, GL_TRUE, values.matWorld.m[0]);
            glUniformMatrix4fv(iWorldView, 1, GL_TRUE, values.matWorldView.m[0]);
            glUniform4fv(iCameraModel, 1, &values.vCameraModel.x);
            // The vertex array carries the attribute layout and the index buffer too, so this one
            // bind switches the whole mesh. The null pointer in the draw call is then an offset of
            // 0 into that index buffer.
            glBindVertexArray(m_uVertexArrays[iDraw % MESHES]);
            glDrawElements(GL_TRIANGLES, GRID * GRID * 6, GL_UNSIGNED_SHORT, nullptr);
        }
    }

private:
    static void MakeMesh(GLuint &uVertexArray, const std::vector<Vertex> &vertices,
                         const std::vector<gfx::Index> &indices) {
        glGenVertexArrays(1, &uVertexArray);
        // Must be bound before the index buffer and the attributes, because the vertex array
        // records both. Bound later, it would miss them and the mesh could not be drawn from it.
        glBindVertexArray(uVertexArray);
        GLuint uBuffers[2] = {};
        glGenBuffers(2, uBuffers);
        glBindBuffer(GL_ARRAY_BUFFER, uBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uBuffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(gfx::Index)), indices.data(),
                     GL_STATIC_DRAW);
        // Each call takes note of the buffer now bound to GL_ARRAY_BUFFER. The shader's three
        // inputs are set up, at offsets 0, 16 and 52, while the stride of 64 steps over the fields
        // it does not read.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void *>(offsetof(Vertex, vNormal)));
        glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void *>(offsetof(Vertex, fU)));
        for (const GLuint uLocation : {0u, 3u, 7u}) {
            glEnableVertexAttribArray(uLocation);
        }
    }

    // A uniform that the linker removed as unused gives -1, and glUniform ignores that location
    // without an error. A misspelt name would pass just as quietly.
    GLint Locate(const char *szName) const { return glGetUniformLocation(m_uProgram, szName); }

    GLuint m_uFramebuffer = 0;
    GLuint m_uBackBuffer = 0;
    GLuint m_uVertexArrays[MESHES] = {};
    GLuint m_uSampler = 0;
    GLuint m_uTextures[TEXTURES] = {};
    GLuint m_uProgram = 0;
};

void SceneThroughTheLayerAgainstPlainOpenGL(benchmark::State &state) {
    const bool bAnisotropic = state.range(0) != 0;
    // Opened first, so that its context is current while the plain scene is built. Without OpenGL
    // the benchmark is skipped rather than failed.
    const std::unique_ptr<gfx::Adapter> pPlainAdapter = gfx::Adapter::Open(nullptr);
    if (!pPlainAdapter) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    // The plain program filters as well as the layer finds the card can.
    const EGLContext hPlainContext = eglGetCurrentContext();
    const PlainScene plain(bAnisotropic && pPlainAdapter->GetCaps().iMaxAnisotropy > 1);
    // Opened after the plain scene is complete. From here on the current context is taken to be
    // the layer's, which is why the plain one was noted down before. Locals are destroyed in
    // reverse, so the layer's scene goes before its adapter.
    const std::unique_ptr<gfx::Adapter> pLayerAdapter = gfx::Adapter::Open(nullptr);
    LayerScene layer(*pLayerAdapter, bAnisotropic);
    CompareFrames(state, layer, eglGetCurrentContext(), plain, hPlainContext);
}
// The argument 1 runs the anisotropic filters and 0 the linear ones, each for at least three
// seconds.
BENCHMARK(SceneThroughTheLayerAgainstPlainOpenGL)
    ->ArgName("anisotropic")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A gamma ramp that is not the identity, as the camera makes them.
gfx::GammaRamp MakeGammaRamp() {
    gfx::GammaRamp ramp;
    for (int i = 0; i < gfx::GAMMA_STEPS; ++i) {
        // The exponent 1 / 1.2 lifts the middle and keeps the ends: step 0 gives 0, step 255 gives
        // 65,535, and step 128 about 36,900 where the identity would have 32,896. The minimum
        // guards the cast to 16 bits against a result rounded above the range.
        ramp.red[i] = ramp.green[i] = ramp.blue[i] =
            static_cast<uint16_t>(std::min(65535.0, std::pow(i / 255.0, 1 / 1.2) * 65535.0));
    }
    return ramp;
}

class EmptyLayerFrame {
public:
    explicit EmptyLayerFrame(gfx::Adapter &adapter)
        : m_pDevice(adapter.CreateDevice({WIDTH, HEIGHT, gfx::Format::D24S8})) {
        m_pDevice->SetGammaRamp(MakeGammaRamp());
    }

    // Nothing is drawn between the scene's begin and end, so what remains is the fixed cost of a
    // frame. It goes on to Present, which LayerScene::Draw leaves out.
    void Draw() {
        m_pDevice->Clear(gfx::CLEAR_ALL, 0xff8090a0);
        m_pDevice->BeginScene();
        m_pDevice->EndScene();
        m_pDevice->Present();
    }

private:
    const std::unique_ptr<gfx::Device> m_pDevice;
};

// A back buffer, and a screen that a pass through the ramp draws it to.
class EmptyPlainFrame {
public:
    EmptyPlainFrame() {
        GLuint uFramebuffers[2] = {};
        glGenFramebuffers(2, uFramebuffers);
        m_uBackFramebuffer = uFramebuffers[0];
        m_uScreenFramebuffer = uFramebuffers[1];
        glBindFramebuffer(GL_FRAMEBUFFER, m_uBackFramebuffer);
        m_uBackBuffer = MakeTexture(GL_RGB8, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uBackBuffer,
                               0);
        MakeRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8);
        glBindFramebuffer(GL_FRAMEBUFFER, m_uScreenFramebuffer);
        // The name is not kept, since later the texture is reached through its framebuffer alone.
        const GLuint uScreen =
            MakeTexture(GL_RGB8, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, uScreen, 0);

        const gfx::GammaRamp ramp = MakeGammaRamp();
        // The three channels lie one after another and become a texture three rows high: row 0 is
        // red, row 1 green and row 2 blue, as the shader below fetches them.
        const std::array rows = {ramp.red, ramp.green, ramp.blue};
        // The ramp gets unit 1 to itself and stays bound there. Unit 0 is left for the picture.
        glActiveTexture(GL_TEXTURE1);
        MakeTexture(GL_R16, gfx::GAMMA_STEPS, 3, GL_RED, GL_UNSIGNED_SHORT, rows.data());
        glActiveTexture(GL_TEXTURE0);
        // MakeTexture left the screen's texture on unit 0. Without this bind the pass would read
        // the very texture it draws to.
        glBindTexture(GL_TEXTURE_2D, m_uBackBuffer);

        std::string sLog;
        // One triangle covers the whole screen without a vertex buffer: vertices 0, 1 and 2 get
        // the positions (-1, -1), (3, -1) and (-1, 3), and the corners outside are clipped. The
        // fragment shader rounds each channel back to 0..255 and uses it as the column to fetch,
        // so the ramp is read exactly and not filtered.
        m_uProgram = gfx::LinkShaders(R"(#version 330 core
out vec2 v_TexCoord;
void main() {
    v_TexCoord = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(v_TexCoord * 2.0 - 1.0, 0.0, 1.0);
}
)",
                                      R"(#version 330 core
uniform sampler2D sPicture;
uniform sampler2D sRamp;
in vec2 v_TexCoord;
out vec4 color;
void main() {
    ivec3 value = ivec3(texture(sPicture, v_TexCoord).rgb * 255.0 + 0.5);
    color = vec4(texelFetch(sRamp, ivec2(value.r, 0), 0).r,
                 texelFetch(sRamp, ivec2(value.g, 1), 0).r,
                 texelFetch(sRamp, ivec2(value.b, 2), 0).r, 1.0);
}
)",
                                      &sLog);
        glUseProgram(m_uProgram);
        glUniform1i(glGetUniformLocation(m_uProgram, "sPicture"), 0);
        glUniform1i(glGetUniformLocation(m_uProgram, "sRamp"), 1);
        // The shader makes its vertices from gl_VertexID, but a core profile still refuses to draw
        // unless a vertex array is bound. An empty one is enough.
        GLuint uVertexArray = 0;
        glGenVertexArrays(1, &uVertexArray);
        glBindVertexArray(uVertexArray);
        glViewport(0, 0, WIDTH, HEIGHT);
    }

    void Draw() const {
        glBindFramebuffer(GL_FRAMEBUFFER, m_uBackFramebuffer);
        glClearColor(0x80 / 255.0f, 0x90 / 255.0f, 0xa0 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The back buffer is read by the pass, so drawing has to move to the other framebuffer
        // first. The screen needs no clear, as the triangle covers all of it.
        glBindFramebuffer(GL_FRAMEBUFFER, m_uScreenFramebuffer);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

private:
    // Leaves the new texture bound to the active unit, and the constructor relies on that for the
    // ramp. A null pTexels reserves the storage without filling it.
    static GLuint MakeTexture(GLenum format, int iWidth, int iHeight, GLenum channels, GLenum type,
                              const void *pTexels) {
        GLuint uTexture = 0;
        glGenTextures(1, &uTexture);
        glBindTexture(GL_TEXTURE_2D, uTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, format, iWidth, iHeight, 0, channels, type, pTexels);
        // These textures have a single level, and OpenGL's default minifying filter wants a full
        // chain of them. Without this line the texture would count as incomplete and could not be
        // sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return uTexture;
    }

    GLuint m_uBackFramebuffer = 0;
    GLuint m_uScreenFramebuffer = 0;
    GLuint m_uBackBuffer = 0;
    GLuint m_uProgram = 0;
};

void EmptyFrameThroughTheLayerAgainstPlainOpenGL(benchmark::State &state) {
    const std::unique_ptr<gfx::Adapter> pPlainAdapter = gfx::Adapter::Open(nullptr);
    if (!pPlainAdapter) {
        state.SkipWithError("no headless OpenGL");
        return;
    }
    // Read before the second adapter is opened, as in the scene's benchmark, because afterwards
    // another context is current. The plain frame is built in between, so its objects belong to
    // this context.
    const EGLContext hPlainContext = eglGetCurrentContext();
    const EmptyPlainFrame plain;
    const std::unique_ptr<gfx::Adapter> pLayerAdapter = gfx::Adapter::Open(nullptr);
    EmptyLayerFrame layer(*pLayerAdapter);
    CompareFrames(state, layer, eglGetCurrentContext(), plain, hPlainContext);
}
BENCHMARK(EmptyFrameThroughTheLayerAgainstPlainOpenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
