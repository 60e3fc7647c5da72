// Reads the bytes as a picture file (".tga", ".bmp" or ".dds") in every way the engine loads one.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/d3dx/Image.h"
#include "platform/os/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bQuiet = (plat::SetLogHandler([](const char *) {}), true);
    (void)s_bQuiet;

    const std::span<const std::byte> file(reinterpret_cast<const std::byte *>(data), size);
    const std::optional<plat::ImageInfo> info = plat::ReadImageInfo(file, "fuzz");
    // Large pictures are valid but only slow the fuzzer down.
    if (!info || size_t(info->iWidth) * info->iHeight > 1 << 20) {
        return 0;
    }
    plat::ReadImage(file, "fuzz", {.bFullMipChain = true});
    plat::ReadImage(
        file, "fuzz",
        {.shape = plat::ImageShape::Cube, .iSkipMipLevels = 2, .bKeepCompressed = true});
    plat::ReadImage(file, "fuzz", {.shape = plat::ImageShape::Plane, .bFullMipChain = false});
    plat::ReadSurface(file, "fuzz", 7, 5, 0xff000000, nullptr);
    return 0;
}
