/*
 * Reorders blue, green, red and alpha pixels into red, green and blue, then has stb_image_write
 * encode them and collects the file in a string.
 */
#include "platform/d3dx/PngWriter.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace plat {

std::string EncodePng(int iWidth, int iHeight, std::span<const std::byte> pixels) {
    // The product is formed in size_t, so large sides do not overflow int.
    if (iWidth <= 0 || iHeight <= 0 ||
        pixels.size() != static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight) * 4) {
        return {};
    }
    std::vector<unsigned char> rgb(static_cast<size_t>(iWidth) * static_cast<size_t>(iHeight) * 3);
    for (size_t i = 0, o = 0; i < pixels.size(); i += 4, o += 3) {
        rgb[o + 0] = static_cast<unsigned char>(pixels[i + 2]);
        rgb[o + 1] = static_cast<unsigned char>(pixels[i + 1]);
        rgb[o + 2] = static_cast<unsigned char>(pixels[i + 0]);
    }
    std::string sBytes;
    stbi_write_png_to_func(
        [](void *pContext, void *pData, int iSize) {
            // Appending works however many pieces the encoder delivers; if it delivers none, the
            // result stays empty.
            static_cast<std::string *>(pContext)->append(static_cast<const char *>(pData),
                                                         static_cast<size_t>(iSize));
        },
        &sBytes, iWidth, iHeight, 3, rgb.data(), iWidth * 3);
    return sBytes;
}

} // namespace plat
