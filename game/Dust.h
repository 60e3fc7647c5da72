// game/Dust.h: leaves drifting on the wind around the camera
//
// Camera-facing sprites from one atlas, animated and swaying, blown along one wind that is drawn
// once a run, at its first world. A leaf that drifts too far from the camera comes back upwind.
#pragma once

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/TextureID.h"
#include "shell/DV.h"

namespace gfx {
class VertexBuffer;
}

constexpr int MAX_LEAVES = 80;
constexpr int LEAF_FRAMES = 16;
constexpr float LEAF_DROP_DISTANCE = 80.0f; // from the camera, across the ground
constexpr const char *LEAF_TEXTURE = "liscie_smieci.tga";

struct strLeaf {
    bool bActive = false;
    float fSpeed = 0.0f; // along the wind
    DV vPosition{};      // at the camera's height; the sway is added when drawing
    int iRow = 0;        // of the atlas, 0..3
    float fFrameTimer = 0.0f;
    int iFrame = 0;
    float fSwayPhase = 0.0f;
    float fSwayAmplitude = 0.0f;
    float fSwaySpeed = 0.0f;
};

class Dust : plat::NoCopy {
public:
    Dust();
    ~Dust();

    void StartRun(); // the next world start draws a new wind, kept for the whole run
    void Init();
    void Release();
    void Update();
    void Render();

    void SpawnLeaf(strLeaf *pLeaf);
    void MoveLeaf(strLeaf *pLeaf);
    void UpdateLeaves();
    void FillVertexBuffer();

    bool m_bActive = false;
    strLeaf m_Leaves[MAX_LEAVES];
    TextureID m_Texture = NO_TEXTURE;
    gfx::Ref<gfx::VertexBuffer> m_pDustVB;
    int m_iTriangles = 0;
    float m_fFrameTime = 0.0f;
    DV m_vWind{};
    bool m_bWindDrawn = false;

private:
    void DrawWind();
    static bool IsDrawn();
};

extern Dust g_Dust;
