// render/TyreTrack.h: a fading ribbon of tyre marks on the ground
#pragma once

#include <cstdint>
#include <deque>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/TextureID.h"
#include "shell/DV.h"

namespace gfx {
class VertexBuffer;
}

constexpr int MAX_TRACK_QUADS = 64; // what the vertex buffer holds
constexpr int MAX_TRACK_TEXTURE_NAME = 128;
constexpr float TRACK_LIFT = 0.2f; // above the ground, against depth fighting

// Two points across the track; its alpha runs from 1 down to 0 as it ages.
struct strTrackSection {
    DV vA;
    DV vB;
    uint32_t dwColor = 0;
    float fAlpha = 1.0f;
};

// Cross-sections, newest first, drawn as a strip of quads. When a cross-section's alpha runs out,
// it and every older one are cut off, so the ribbon trails its wheel for a fixed time.
class ETyreTrack : plat::NoCopy {
public:
    ETyreTrack();
    ~ETyreTrack();

    // Starts afresh; false when the vertex buffer could not be made.
    bool Create(const char *szTexture, float fFadeRate, uint32_t dwColor);
    void Release();

    void AddSegment(const DV *pvA, const DV *pvB); // ignores a null point
    void Update();

    // Around the drawing of every ribbon of a frame.
    static void BeginRender();
    static void EndRender();
    void Render() const;

    int GetSegmentCount() const { return m_iSegments; }
    const std::deque<strTrackSection> &GetSections() const { return m_Sections; }

private:
    void FillVertexBuffer();

    float m_fFrameTime = 0.0f;
    float m_fFadeRate = 1.0f; // alpha lost per second
    uint32_t m_dwColor = 0xffffffff;
    int m_iSegments = 0;
    std::deque<strTrackSection> m_Sections; // newest first
    gfx::Ref<gfx::VertexBuffer> m_pVertices;
    TextureID m_Texture = NO_TEXTURE;
    char m_szTexture[MAX_TRACK_TEXTURE_NAME] = {};
};
