// platform/gfx/Backend.h: what makes a device's pixels; private to the layer
#pragma once

#include <span>
#include <string>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Commands.h"
#include "platform/gfx/DeviceState.h"

namespace gfx {

struct DrawCall {
    Primitive primitive = Primitive::TriangleList;
    int iPrimitives = 0;
    int iCount = 0;       // vertices, or indices in an indexed draw
    int iFirstVertex = 0; // added to every index in an indexed draw
    bool bIndexed = false;
    int iFirstIndex = 0;
    int iStride = 0;
    const void *pUserVertices = nullptr; // in place of the state's vertex buffer
};

// The device has checked every argument before it gets here.
class Backend : plat::NoCopy {
public:
    virtual ~Backend() = default;

    virtual const Caps &GetCaps() const = 0;
    virtual bool MakesPixels() const { return true; }
    virtual void BeginReset(const PresentParams &params) = 0;

    // False when there is no memory for it.
    virtual bool CreateTexture(Texture &texture) = 0;
    virtual void UploadSurface(const Surface &surface) = 0;
    virtual void UploadBuffer(Buffer &buffer) = 0;

    // False, with the compiler's words in *psLog, when the code does not compile or link.
    virtual bool CreateProgram(Program &program, std::string *psLog) = 0;
    virtual bool ReadsSampler(const Program &program, const ProgramSampler &sampler) const = 0;

    virtual void Clear(const DeviceState &state, const ClearCall &clear) = 0;
    virtual void Draw(const DeviceState &state, const Program &program, const DrawCall &draw) = 0;

    virtual void StretchTarget(const Surface &source, const Surface &dest, Stretch filter) = 0;
    virtual void GenerateMips(const Texture &texture) = 0;
    virtual void ReadTarget(const Surface &source, Surface &dest) = 0;
    // A read that does not wait for the card: queued now, collected into dest once it has come.
    virtual void QueueRead(const Surface &source, const Surface &dest) = 0;
    virtual bool CollectRead(Surface &dest, bool bWait) = 0;
    virtual void WriteTarget(const Surface &source, const Rect &rect, const Surface &dest, int iX,
                             int iY) = 0;

    // Draws the back buffer through the ramp into pDest, or onto the window when that is null.
    virtual void Present(const Surface &backBuffer, const GammaRamp &ramp,
                         const Surface *pDest) = 0;
};

} // namespace gfx
