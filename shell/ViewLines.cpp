/*
 * Draws an arrow as three separate lines from one small vertex buffer, which each call overwrites
 * and draws at once. Create has to succeed before DrawArrow can show anything. Drawing leaves its
 * own program, texture, vertex format and stream set on the device; only the world matrix is put
 * back as it was.
 */
#include "shell/ViewLines.h"

#include "platform/gfx/Buffer.h"
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"
#include "shell/Console.h"

EViewLines g_ViewLines;

namespace {

// The order and size of the members must match LINE_FVF: position, then colour.
struct strLineVertex {
    float fX, fY, fZ;
    uint32_t dwColor;
};
constexpr uint32_t LINE_FVF = gfx::FVF_XYZ | gfx::FVF_DIFFUSE;

} // namespace

EViewLines::EViewLines() = default;
EViewLines::~EViewLines() = default;

void EViewLines::Create() {
    m_pVB = g_pD3DInterface ? g_pD3DInterface->CreateVertexBuffer(
                                  "ViewLines", VIEW_LINE_VERTICES * sizeof(strLineVertex))
                            : nullptr;
    if (!m_pVB) {
        g_Console.Print("Failed to create VB for View Lines");
    }
}

void EViewLines::Release() {
    m_pVB = nullptr;
}

void EViewLines::DrawArrow(const DV *pvFrom, const DV *pvTo, uint32_t dwColor,
                           const EOrientation *pOrientation) {
    // The distance test also keeps a zero vector from Normalize below.
    if (plat::Distance(*pvFrom, *pvTo) < 1.0f || !g_pD3DInterface) {
        return;
    }
    if (!m_pVB) {
        g_Console.Print("Strzalka failed to lock VB for Line");
        return;
    }
    const DV d = plat::Normalize(*pvTo - *pvFrom);
    EOrientation frame;
    if (pOrientation) {
        frame = *pOrientation;
    } else {
        frame.InitFromForward(&d);
    }
    const DV &a = *pvFrom, &b = *pvTo;
    // Each barb ends 12 back along the shaft and 8 to the side, whatever the arrow's length. For a
    // tip at (0, 0, 100) and right along +X they end at (8, 0, 88) and (-8, 0, 88).
    const DV left = b + frame.m_vRight * 8.0f - d * 12.0f;
    const DV right = b - frame.m_vRight * 8.0f - d * 12.0f;
    const DV points[VIEW_LINE_VERTICES] = {a, b, b, left, b, right};
    std::span<strLineVertex> vertices = m_pVB->Lock<strLineVertex>();
    for (int i = 0; i < VIEW_LINE_VERTICES; ++i) {
        vertices[i] = {points[i].x, points[i].y, points[i].z, dwColor};
    }
    m_pVB->Unlock();

    gfx::Device &device = *g_pD3DInterface;
    // A copy, since the next line changes the state it comes from. The points are in world space
    // already.
    const plat::Mat4 savedWorld = device.GetState().transforms.matWorld;
    device.EditTransforms().matWorld = plat::Mat4();
    device.SetProgram(nullptr);
    device.SetTexture(0, nullptr);
    device.EditRenderStates().cullMode = gfx::Cull::None;
    device.SetFvf(LINE_FVF);
    device.SetStreamSource(m_pVB.Get(), sizeof(strLineVertex));
    device.DrawPrimitive(gfx::Primitive::LineList, 0, VIEW_LINE_VERTICES / 2);
    // A fixed value, not the mode found on entry.
    device.EditRenderStates().cullMode = gfx::Cull::CounterClockwise;
    device.EditTransforms().matWorld = savedWorld;
}
