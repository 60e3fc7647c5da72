// platform/gfx/NullBackend.h: a backend without pixels, for tests of order and state
#pragma once

#include <set>

#include "platform/gfx/Backend.h"

namespace gfx {

// Every program compiles, and reading a target leaves the destination as it was.
class NullBackend final : public Backend {
public:
    explicit NullBackend(Caps caps) : m_Caps(std::move(caps)) {}

    const Caps &GetCaps() const override { return m_Caps; }
    bool MakesPixels() const override { return false; }
    void BeginReset(const PresentParams &) override {}

    bool CreateTexture(Texture &) override { return true; }
    void UploadSurface(const Surface &) override {}
    void UploadBuffer(Buffer &) override {}

    bool CreateProgram(Program &, std::string *) override { return true; }
    bool ReadsSampler(const Program &program, const ProgramSampler &sampler) const override;

    void Clear(const DeviceState &, const ClearCall &) override {}
    void Draw(const DeviceState &, const Program &, const DrawCall &) override {}

    void StretchTarget(const Surface &, const Surface &, Stretch) override {}
    void GenerateMips(const Texture &) override {}
    void ReadTarget(const Surface &, Surface &) override {}
    void QueueRead(const Surface &, const Surface &dest) override;
    bool CollectRead(Surface &dest, bool bWait) override;
    void WriteTarget(const Surface &, const Rect &, const Surface &, int, int) override {}

    void Present(const Surface &, const GammaRamp &, const Surface *) override {}

private:
    const Caps m_Caps;
    std::set<uint64_t> m_QueuedReads; // by the texture of the surface that they go to
};

} // namespace gfx
