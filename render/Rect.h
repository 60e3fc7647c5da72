// render/Rect.h: a textured, coloured rectangle in screen pixels with a buffer of its own
#pragma once

#include <cstdint>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/TextureID.h"

namespace gfx {
class Buffer;
class Texture;
class VertexBuffer;
} // namespace gfx

constexpr uint32_t RECT_FVF = 0x144; // pixels with 1 / w, a colour, one pair of coordinates
constexpr int RECT_VERTICES = 6;
constexpr int RECT_VERTEX_BYTES = 28;

struct strRectVertex {
    float fX, fY, fZ, fRhw;
    uint32_t dwColor; // ARGB
    float fU, fV;
};
static_assert(sizeof(strRectVertex) == RECT_VERTEX_BYTES);

// Owners draw a run of rectangles between BeginDraw and EndDraw of one of them, which saves and
// restores the states the run changes.
class ERect : plat::NoCopy {
public:
    ERect();
    ~ERect(); // releases the buffer

    // True when the rectangle can be drawn: a texture was found and its buffer made.
    bool Create(const char *szTextureFile, float fLeft, float fTop, float fRight, float fBottom,
                uint32_t dwColor);
    void SetRect(float fLeft, float fTop, float fRight, float fBottom); // only once created
    void SetColor(uint32_t dwColor);
    // Corners from the top left, clockwise; the depth is both z and 1 / w.
    void SetQuad(const float (&fCorners)[8], float fULeft, float fURight, float fVTop,
                 float fVBottom, float fDepth);
    void Release(); // safe without a buffer

    void BeginDraw(bool bAdditive);
    void Draw(bool bBindTexture) const;
    void EndDraw();
    void DrawAlone(bool bBindTexture, bool bBlend) const;

    bool IsCreated() const { return m_bCreated; }
    const strRectVertex *GetVertices() const; // null without a buffer

    float m_fLeft = 0.0f, m_fTop = 0.0f, m_fRight = 0.0f, m_fBottom = 0.0f;
    uint32_t m_dwColor = 0;

private:
    struct strSavedStates;

    void Fill();
    void DrawTriangles(bool bBindTexture) const;

    bool m_bCreated = false;
    TextureID m_TextureID = NO_TEXTURE;
    gfx::Ref<gfx::VertexBuffer> m_pVB;
    strSavedStates *m_pSaved = nullptr; // between BeginDraw and EndDraw
};
