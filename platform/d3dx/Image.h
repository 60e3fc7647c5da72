// platform/d3dx/Image.h: texture and picture files (".tga", ".bmp", ".dds") in memory
//
// Pixels are what the device takes: A8R8G8B8 and X8R8G8B8 as one little-endian 0xAARRGGBB word
// each (bytes blue, green, red, alpha), DXT1, DXT3 and DXT5 as rows of 4 x 4 blocks. Rows run from
// the top down without padding. Files in any other layout are converted on loading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

// The numbers are the pixel-format codes that settings files and the texture table keep.
enum class ImageFormat : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    X4R4G4B4 = 30,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    P8 = 41,
    L8 = 50,
    A8L8 = 51,
    DXT1 = 0x31545844, // the four characters "DXT1"
    DXT3 = 0x33545844,
    DXT5 = 0x35545844,
};

enum class ImageFileFormat { Bmp, Tga, Dds };

bool IsBlockCompressed(ImageFormat format);
// Bytes of one level of a format the loader gives out.
size_t GetLevelBytes(ImageFormat format, int iWidth, int iHeight);

// What a file holds, as it holds it.
struct ImageInfo {
    int iWidth = 0;
    int iHeight = 0;
    int iMipLevels = 1;
    ImageFormat format = ImageFormat::Unknown;
    ImageFileFormat fileFormat = ImageFileFormat::Tga;
    bool bCube = false;
};

struct ImageLevel {
    int iWidth = 0;
    int iHeight = 0;
    std::vector<std::byte> pixels;
};

struct Image {
    int GetWidth() const { return levels.empty() ? 0 : levels[0].iWidth; }
    int GetHeight() const { return levels.empty() ? 0 : levels[0].iHeight; }
    int GetFaceCount() const { return bCube ? 6 : 1; }
    // Face 0..5 is +X, -X, +Y, -Y, +Z, -Z; level 0 is the largest.
    const ImageLevel &GetLevel(int iFace, int iLevel) const {
        return levels[iFace * iLevelCount + iLevel];
    }
    ImageLevel &EditLevel(int iFace, int iLevel) { return levels[iFace * iLevelCount + iLevel]; }

    ImageFormat format = ImageFormat::A8R8G8B8; // one of the five the device takes
    bool bCube = false;
    int iLevelCount = 1;
    std::vector<ImageLevel> levels; // face by face, each face's levels from the largest down
};

constexpr int MAX_IMAGE_SIDE = 16384;

enum class ImageShape {
    AsFile, // as the file holds it
    Plane,  // a cube file gives its first face
    Cube,   // a plane image is copied to all six faces
};

struct ImageLoadOptions {
    ImageShape shape = ImageShape::AsFile;
    // Top levels left out of a ".dds" file that has mip levels; at least one level stays. Other
    // files always load at their full size.
    int iSkipMipLevels = 0;
    // Levels the file lacks are made, down to 1 x 1.
    bool bFullMipChain = true;
    // DXT files stay compressed; otherwise they are decoded to A8R8G8B8.
    bool bKeepCompressed = false;
    // A ".tga" or ".bmp" file with a longer side is refused from its header, before its pixels
    // take any memory; a ".dds" file's levels are its own and stay.
    int iMaxSide = MAX_IMAGE_SIDE;
};
constexpr int CUBE_FACE_COUNT = 6;

// The file's format is found from its first bytes. A refusal is logged with szName and its reason.
std::optional<ImageInfo> ReadImageInfo(std::span<const std::byte> file, const char *szName);
std::optional<Image> ReadImage(std::span<const std::byte> file, const char *szName,
                               const ImageLoadOptions &options);

// From a data path.
std::optional<ImageInfo> GetImageInfoFromFile(const char *szPath);
std::optional<Image> LoadImageFromFile(const char *szPath, const ImageLoadOptions &options);

// A picture for the CPU: one A8R8G8B8 level of the given size, the file scaled to it, every pixel
// equal to colorKey (0xAARRGGBB) made transparent black first. A colour key of 0 keys nothing.
std::optional<Image> LoadSurfaceFromFile(const char *szPath, int iWidth, int iHeight,
                                         uint32_t colorKey, ImageInfo *pInfo);
std::optional<Image> ReadSurface(std::span<const std::byte> file, const char *szName, int iWidth,
                                 int iHeight, uint32_t colorKey, ImageInfo *pInfo);

// Levels made by averaging 2 x 2 pixels, from the last one the image has down to 1 x 1.
void CompleteMipChain(Image *pImage);

// DXT levels become A8R8G8B8; other images are left as they are.
void DecompressImage(Image *pImage);

int CountFullMipChain(int iWidth, int iHeight);

} // namespace plat
