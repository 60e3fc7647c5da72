/*
 * Keeps a fixed pool of leaves drifting on the wind around the camera and draws them as textured
 * quads that face it. Init picks the wind once a run and makes the vertex buffer; each Update then
 * respawns and moves the leaves and rebuilds the buffer, and Render draws what the last Update put
 * there. The triangle count links the two: zero means there is nothing to draw. The pool itself
 * outlives Release, which gives up only the buffer and the count.
 */
#include "game/Dust.h"

#include <cmath>
#include <numbers>

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/VertexDeclaration.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Numbers.h"
#include "shell/Orientation.h"
#include "world/Engine.h"

Dust g_Dust;

namespace {

// The field order has to match LEAF_FVF: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make the 24 that Render passes as the stride.
struct strLeafVertex {
    float x, y, z;
    uint32_t dwColor;
    float u, v;
};
static_assert(sizeof(strLeafVertex) == 24);

constexpr uint32_t LEAF_FVF = gfx::FVF_XYZ | gfx::FVF_DIFFUSE | gfx::FVF_TEX1;
constexpr int LEAF_VERTICES = 6;
// Room for every leaf at once, 6 x 24 = 144 bytes each, so filling never has to check for space.
constexpr size_t DUST_BUFFER_BYTES = MAX_LEAVES * LEAF_VERTICES * sizeof(strLeafVertex);
constexpr uint32_t LEAF_COLOR = 0xFFFFFFFF;

constexpr float QUARTER_TURN = std::numbers::pi_v<float> / 2.0f;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float SPAWN_NEAR = 20.0f, SPAWN_RANGE = 40.0f;
constexpr float FRAME_TIME = 0.07f;
constexpr int ROWS_OFTEN = 3;
constexpr int RARE_ROW = 3; // one leaf in sixteen
constexpr float LEAF_SIZE = 0.3f, RARE_LEAF_SIZE = 0.4f;
constexpr float CELL = 0.125f; // of the 8 x 8 atlas
// Two cells: each row of leaves takes two lines of the atlas, one for each half of its animation.
constexpr float ROW_HEIGHT = 0.25f;

// The leaves follow the camera, so how many are spawned depends on what is in view: they draw on
// a generator of their own, and the view never moves the game's random numbers. The wind is
// drawn once a run from the game's own, and follows its seed.
plat::RandomStream g_LeafRandom;

float LeafRandom(float fLimit) {
    return g_LeafRandom.NextFloat(fLimit);
}

// A random sign times a random fraction.
float RandomSignedFraction() {
    const float fSign = (plat::Random() & 1) ? 1.0f : -1.0f;
    return fSign * static_cast<float>(plat::Random()) / 65536.0f;
}

strLeafVertex Vertex(const DV &vPos, float u, float v) {
    return {vPos.x, vPos.y, vPos.z, LEAF_COLOR, u, v};
}

} // namespace

Dust::Dust() = default;

// Only marks the wind as stale; the next Init draws the new one.
void Dust::StartRun() {
    m_bWindDrawn = false;
}

// A level wind of length one, so that a leaf's fSpeed alone sets its pace: (0.3, 0, 0.4) has
// length 0.5 and becomes (0.6, 0, 0.8). If both draws are zero it is divided by one and stays
// zero.
void Dust::DrawWind() {
    m_vWind = DV(RandomSignedFraction(), 0.0f, RandomSignedFraction());
    const float fLength = plat::Length(m_vWind);
    m_vWind = m_vWind / (fLength > 0.0f ? fLength : 1.0f);
    m_bWindDrawn = true;
}

Dust::~Dust() = default;

bool Dust::IsDrawn() {
    return g_Config.DrawDust && !g_Config.SimpleRender;
}

void Dust::Init() {
    // Drawn at the run's first world, not at program start: only by then is the generator
    // seeded, so that one seed gives one race.
    if (!m_bWindDrawn) {
        DrawWind();
    }
    // Set before the early returns below. On those paths no buffer is made, and while m_pDustVB is
    // null neither FillVertexBuffer nor Render does anything.
    m_bActive = true;
    m_iTriangles = 0;
    if (!g_Config.DrawDust) {
        return;
    }
    if (!g_Renderer.IsTextureOnDisk(LEAF_TEXTURE)) {
        g_Console.Print2("No floating leaves without ", LEAF_TEXTURE);
        return;
    }
    m_Texture = g_Renderer.GetTextureID(LEAF_TEXTURE);
    if (g_pD3DInterface) {
        m_pDustVB = g_pD3DInterface->CreateVertexBuffer("m_pDustVB", DUST_BUFFER_BYTES);
    }
}

void Dust::Release() {
    m_pDustVB = nullptr;
    m_iTriangles = 0;
}

void Dust::Update() {
    if (!m_bActive || !IsDrawn()) {
        return;
    }
    // Stored for MoveLeaf, so that all leaves of one pass move by the same time step.
    m_fFrameTime = g_Engine.GetFrameTime();
    UpdateLeaves();
    FillVertexBuffer();
}

void Dust::UpdateLeaves() {
    for (strLeaf &leaf : m_Leaves) {
        if (!leaf.bActive) {
            SpawnLeaf(&leaf);
        }
        // A leaf dropped here comes back in the next frame's pass.
        if (leaf.bActive) {
            MoveLeaf(&leaf);
        }
    }
}

// Places a leaf upwind of the camera, so that the wind then carries it towards the view, and gives
// it fresh looks and motion.
void Dust::SpawnLeaf(strLeaf *pLeaf) {
    const DV vUpwind = -m_vWind;
    EOrientation spread;
    spread.InitFromForward(&vUpwind);
    // Two turns in opposite directions, each up to 90 degrees, so the leaf lies within 90 degrees
    // of straight upwind and more often near the middle than at the edges.
    spread.RotateAxis(&plat::AXIS_Y, LeafRandom(QUARTER_TURN));
    spread.RotateAxis(&plat::AXIS_Y, -LeafRandom(QUARTER_TURN));
    const DV vPosition =
        g_Camera.GetPosition() + spread.m_vForward * (SPAWN_NEAR + LeafRandom(SPAWN_RANGE));

    *pLeaf = strLeaf{};
    pLeaf->bActive = true;
    pLeaf->vPosition = vPosition;
    // The first draw decides on the rare row, when its low four bits are all zero; otherwise a
    // second draw picks row 0, 1 or 2.
    pLeaf->iRow = (g_LeafRandom.Next() & 15) != 0 ? g_LeafRandom.Next() % ROWS_OFTEN : RARE_ROW;
    pLeaf->fSwaySpeed = LeafRandom(2.0f) + 1.0f;
    pLeaf->fSwayAmplitude = LeafRandom(2.0f) + 1.0f;
    pLeaf->fSpeed = LeafRandom(2.0f) + 6.0f;
}

void Dust::MoveLeaf(strLeaf *pLeaf) {
    const DV &vCamera = g_Camera.GetPosition();
    pLeaf->vPosition += m_vWind * (pLeaf->fSpeed * m_fFrameTime);
    // Leaves keep to the camera's height, so the distance tested next is a level one. The sway is
    // added only when the vertices are made and never builds up in the position.
    pLeaf->vPosition.y = vCamera.y;
    if (plat::Distance(pLeaf->vPosition, vCamera) > LEAF_DROP_DISTANCE) {
        pLeaf->bActive = false;
        return;
    }
    pLeaf->fFrameTimer += m_fFrameTime;
    // Takes at most one animation step per update and carries the rest over: a timer at 0.06 plus
    // a frame of 0.02 gives 0.08, which steps once and leaves 0.01.
    if (pLeaf->fFrameTimer > FRAME_TIME) {
        pLeaf->fFrameTimer -= FRAME_TIME;
        pLeaf->iFrame = (pLeaf->iFrame + 1) % LEAF_FRAMES;
    }
    pLeaf->fSwayPhase += pLeaf->fSwaySpeed * m_fFrameTime;
    // The sway changes only as a full turn ends, where the sine is near zero, so a new amplitude
    // does not make the leaf jump.
    if (pLeaf->fSwayPhase > TWO_PI) {
        pLeaf->fSwayPhase -= TWO_PI;
        pLeaf->fSwayAmplitude = LeafRandom(2.0f) + 2.0f;
        pLeaf->fSwaySpeed = LeafRandom(0.5f) + 0.2f;
    }
}

void Dust::FillVertexBuffer() {
    if (!m_pDustVB) {
        return;
    }
    // Cleared before the lock, so that a failed lock leaves Render with nothing to draw instead of
    // an old count.
    m_iTriangles = 0;
    const std::span<strLeafVertex> vertices = m_pDustVB->Lock<strLeafVertex>();
    if (vertices.size() < MAX_LEAVES * LEAF_VERTICES) {
        g_Console.Print("Failed to lock m_pDustVB");
        return;
    }
    // Counts only the vertices written, so active leaves lie packed at the front with no gaps for
    // the inactive ones.
    size_t uVertex = 0;
    for (const strLeaf &leaf : m_Leaves) {
        if (!leaf.bActive) {
            continue;
        }
        const float fSize = leaf.iRow == RARE_ROW ? RARE_LEAF_SIZE : LEAF_SIZE;
        DV vCentre = leaf.vPosition;
        vCentre.y += std::sin(leaf.fSwayPhase) * leaf.fSwayAmplitude;
        // Built on the camera's own axes, so the quad faces the viewer. The size is half an edge:
        // 0.3 gives a leaf 0.6 wide.
        const DV vRight = g_Camera.GetRight() * fSize, vUp = g_Camera.GetUp() * fSize;
        // The low three bits pick one of eight columns. Frame 10 in row 2 gives column 2, so u0 is
        // 0.25; v0 is 0.5, plus 0.125 if the frame is in the second half of the animation.
        const float u0 = static_cast<float>(leaf.iFrame & 7) * CELL;
        const float v0 = ROW_HEIGHT * static_cast<float>(leaf.iRow) +
                         (leaf.iFrame >= LEAF_FRAMES / 2 ? CELL : 0.0f);
        const float u1 = u0 + CELL, v1 = v0 + CELL;
        for (const strLeafVertex &vertex :
             {Vertex(vCentre - vRight + vUp, u0, v0), Vertex(vCentre + vRight + vUp, u1, v0),
              Vertex(vCentre - vRight - vUp, u0, v1), Vertex(vCentre + vRight + vUp, u1, v0),
              Vertex(vCentre + vRight - vUp, u1, v1), Vertex(vCentre - vRight - vUp, u0, v1)}) {
            vertices[uVertex++] = vertex;
        }
        m_iTriangles += 2;
    }
    m_pDustVB->Unlock();
}

void Dust::Render() {
    gfx::Device *pDevice = g_pD3DInterface;
    if (!m_bActive || !IsDrawn() || !m_pDustVB || m_iTriangles == 0 || !pDevice) {
        return;
    }
    pDevice->SetProgram(nullptr);
    pDevice->SetVertexDeclaration(nullptr);
    // Copies, not references, since the edits below change the device's own state.
    const gfx::RenderStates savedRender = pDevice->GetState().render;
    const gfx::TextureStage savedStage = pDevice->GetState().stages[0];
    // Identity, because the vertices are already in world space.
    pDevice->EditTransforms().matWorld = plat::Mat4();

    gfx::RenderStates &states = pDevice->EditRenderStates();
    states.cullMode = gfx::Cull::None;
    // Blended leaves leave the depth buffer alone, so the clear parts of a quad cannot hide what
    // is drawn later behind it.
    states.bZWriteEnable = false;
    states.bAlphaBlendEnable = true;
    states.srcBlend = gfx::Blend::SrcAlpha;
    states.destBlend = gfx::Blend::InvSrcAlpha;
    states.blendOp = gfx::BlendOp::Add;
    states.bAlphaTestEnable = false;
    states.uAlphaRef = 0;
    states.alphaFunc = gfx::Compare::GreaterEqual;
    states.bLighting = false;
    gfx::TextureStage &stage = pDevice->EditTextureStage(0);
    // The vertex colour is white, so multiplying by it leaves the texture's colour as it is.
    stage.color = {gfx::StageOp::Modulate, gfx::StageArg::Texture, gfx::StageArg::Diffuse};
    stage.alpha = {gfx::StageOp::Modulate, gfx::StageArg::Texture, gfx::StageArg::Current};

    pDevice->SetTexture(0, nullptr);
    g_Renderer.SetTexture(0, m_Texture);
    pDevice->SetStreamSource(m_pDustVB.Get(), sizeof(strLeafVertex));
    pDevice->SetFvf(LEAF_FVF);
    pDevice->DrawPrimitive(gfx::Primitive::TriangleList, 0, m_iTriangles);

    // Puts back the render states and stage 0 alone; the world matrix, vertex stream and vertex
    // format stay as set here.
    pDevice->EditRenderStates() = savedRender;
    pDevice->EditTextureStage(0) = savedStage;
    // Comes after the restore on purpose of order: whatever cull mode was saved, the device is
    // left culling counter-clockwise faces.
    pDevice->EditRenderStates().cullMode = gfx::Cull::CounterClockwise;
}
