// Scenes, passes, clears and draws.
#include "platform/gfx/Device.h"

#include "platform/gfx/Backend.h"
#include "platform/gfx/FixedFunction.h"
#include "platform/gfx/Recorder.h"

namespace gfx {

namespace {

// Draw checks this before it counts vertices, which keeps CountVertices within an int: 16777216
// triangles as a list make 50331648 vertices.
constexpr int MAX_PRIMITIVES = 1 << 24;

// Strips share vertices between neighbors: 10 triangles take 30 vertices as a list but 12 as a
// strip.
int CountVertices(Primitive primitive, int iPrimitives) {
    switch (primitive) {
    case Primitive::LineList:
        return iPrimitives * 2;
    case Primitive::LineStrip:
        return iPrimitives + 1;
    case Primitive::TriangleList:
        return iPrimitives * 3;
    case Primitive::TriangleStrip:
        return iPrimitives + 2;
    }
    return 0;
}

// Both ends are checked in bytes, and a null buffer holds nothing. Elements 4 to 9 of 20 bytes
// each need a buffer of 200 bytes. The sum and the product are made in size_t, so a large start
// does not overflow an int.
bool Holds(const Buffer *pBuffer, int iFirst, int iCount, size_t uElementBytes) {
    return pBuffer && iFirst >= 0 &&
           (static_cast<size_t>(iFirst) + iCount) * uElementBytes <= pBuffer->GetSize();
}

} // namespace

void Device::Clear(uint32_t uFlags, Color color, float fZ, int iStencil) {
    // Unlike a draw, a clear needs no open scene. On a device that is not Ok it does nothing, and
    // the recorder does not hear of it.
    if (m_Status != Result::Ok) {
        return;
    }
    const ClearCall clear = {uFlags, color, fZ, iStencil};
    if (m_pRecorder) {
        m_pRecorder->OnClear(clear);
    }
    m_pBackend->Clear(m_State, clear);
}

Result Device::BeginScene() {
    if (m_bInScene) {
        return ReportFault("BeginScene inside a scene");
    }
    m_bInScene = true;
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::BeginScene);
    }
    return Result::Ok;
}

Result Device::EndScene() {
    if (!m_bInScene) {
        return ReportFault("EndScene outside a scene");
    }
    // The scene ends all the same, or the next BeginScene would be refused as well. The count is
    // not put back to 0, so the fault returns at each EndScene until EndTechnique has balanced it.
    if (m_iOpenTechniques > 0) {
        ReportFault("a technique is still open at the end of the scene");
    }
    m_bInScene = false;
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::EndScene);
    }
    return Result::Ok;
}

void Device::BeginPass(Program *pProgram) {
    // The test sees the count from before this pass. A nested pass is reported but still counted
    // and bound, so that its EndPass has something to balance.
    if (m_iOpenPasses++ > 0) {
        ReportFault("a pass of " + pProgram->GetName() + " begins inside another pass");
    }
    SetProgram(pProgram);
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::BeginPass);
    }
}

void Device::EndPass() {
    // The recorder hears of both ends of a pass while its program is bound: BeginPass binds before
    // its event, and here the unbinding comes after.
    if (m_pRecorder) {
        m_pRecorder->OnEvent(EventType::EndPass);
    }
    // This does not bring back an outer pass's program. Draws after it use the fixed-function
    // pipeline until another program is set.
    SetProgram(nullptr);
    --m_iOpenPasses;
}

Result Device::DrawPrimitive(Primitive primitive, int iFirstVertex, int iPrimitives) {
    return Draw({.primitive = primitive,
                 .iPrimitives = iPrimitives,
                 .iFirstVertex = iFirstVertex,
                 .iStride = m_State.iStride});
}

Result Device::DrawIndexedPrimitive(Primitive primitive, int iBaseVertex, int iFirstIndex,
                                    int iPrimitives) {
    // The base vertex travels in iFirstVertex, where FindDrawFault checks it against the vertex
    // buffer.
    return Draw({.primitive = primitive,
                 .iPrimitives = iPrimitives,
                 .iFirstVertex = iBaseVertex,
                 .bIndexed = true,
                 .iFirstIndex = iFirstIndex,
                 .iStride = m_State.iStride});
}

Result Device::DrawPrimitiveUP(Primitive primitive, int iPrimitives, const void *pVertices,
                               int iStride) {
    // A non-null pUserVertices is what marks a draw from the caller's memory. Null would pass as a
    // draw from the bound stream, so it has to stop here. The length of the memory cannot be
    // checked: two triangles as a list with a stride of 20 take 120 bytes.
    if (!pVertices) {
        return ReportFault("a draw has no vertices");
    }
    return Draw({.primitive = primitive,
                 .iPrimitives = iPrimitives,
                 .iStride = iStride,
                 .pUserVertices = pVertices});
}

Result Device::Draw(DrawCall draw) {
    // Draws on a lost device answer Ok, so callers need not test for loss at each one. It also
    // keeps the checks below from reading target 0 while none is bound. A draw of nothing passes
    // even outside a scene.
    if (m_Status != Result::Ok || draw.iPrimitives == 0) {
        return Result::Ok;
    }
    if (draw.iPrimitives < 0 || draw.iPrimitives > MAX_PRIMITIVES) {
        return ReportFault("a draw has an impossible number of primitives");
    }
    draw.iCount = CountVertices(draw.primitive, draw.iPrimitives);
    if (const char *szFault = FindDrawFault(draw)) {
        return ReportFault(szFault);
    }

    const Program *pProgram = m_State.pProgram ? m_State.pProgram.Get() : PrepareFixedFunction();
    if (!pProgram) {
        // PrepareFixedFunction has already reported the reason.
        return Result::DriverInternalError;
    }
    if (m_pRecorder) {
        m_pRecorder->OnDraw(*pProgram, draw.primitive, draw.iPrimitives);
    }
    m_pBackend->Draw(m_State, *pProgram, draw);
    return Result::Ok;
}

// Null when the draw can go ahead. The values of the indices are the caller's to get right.
const char *Device::FindDrawFault(const DrawCall &draw) const {
    if (!m_bInScene) {
        return "a draw outside a scene";
    }
    if (!m_State.pProgram && m_State.uFvf == 0) {
        return "a draw has neither a pass nor a fixed vertex format";
    }
    // A stride may be larger than the vertex but not smaller: a declaration of 20 bytes passes
    // with a stride of 32 and fails with 16.
    if (!m_State.pDeclaration || draw.iStride < m_State.pDeclaration->GetVertexBytes()) {
        return "a draw has no vertex declaration that fits its stride";
    }
    if (draw.bIndexed && !Holds(m_State.pIndices, draw.iFirstIndex, draw.iCount, sizeof(Index))) {
        return "a draw reads past its index buffer";
    }
    if (UsesDepthOfOtherSamples()) {
        return "a depth buffer with another number of samples cannot serve render target 0";
    }
    // The indices are not read here, so for an indexed draw only the base vertex is known to be
    // needed. With base 100 and a stride of 20 the buffer must have at least 2020 bytes.
    const int iVertices = draw.bIndexed ? 1 : draw.iCount;
    if (!draw.pUserVertices &&
        !Holds(m_State.pVertices, draw.iFirstVertex, iVertices, draw.iStride)) {
        return "a draw reads past its vertex buffer";
    }
    return nullptr;
}

// OpenGL cannot pair a multisampled depth buffer with a plain target, nor the reverse, and the
// draw would go ahead without a depth test.
bool Device::UsesDepthOfOtherSamples() const {
    const Surface *pDepth = m_State.pDepthStencil;
    const RenderStates &render = m_State.render;
    // With depth test and depth writes both off, a mismatched depth buffer may stay bound.
    return pDepth && (render.bZEnable || render.bZWriteEnable) &&
           pDepth->GetTexture().GetDesc().iSamples !=
               m_State.pRenderTargets[0]->GetTexture().GetDesc().iSamples;
}

// The program is compiled at the first draw that needs it and kept through resets. After a failure
// the next such draw tries again.
const Program *Device::PrepareFixedFunction() {
    if (!m_pFixedFunction) {
        std::string sLog;
        m_pFixedFunction = CreateProgram(DescribeFixedFunction(), &sLog);
        if (!m_pFixedFunction) {
            ReportFault("the fixed-function program does not compile: " + sLog);
            return nullptr;
        }
    }
    // Done for every draw, since transforms, stages and textures can change between draws without
    // the device taking note.
    UpdateFixedFunction(m_State, *m_pFixedFunction->GetDesc().pConstants);
    return m_pFixedFunction;
}

} // namespace gfx
