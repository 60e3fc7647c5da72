/*
 * Checks the image reader against files built in memory: decoding, refusals, cube faces, mip
 * levels and surfaces. Most tests run a table of cases through the reader and compare the pixels
 * as 0xAARRGGBB, rows from the top, with the list the file was made from. The fixture collects log
 * lines in a static string, which explains failures and lets the refusal test check the reason
 * given. A last test goes through real files in a sandbox rather than through memory.
 */
#include "platform/d3dx/Image.h"

#include <cstring>

#include <gmock/gmock.h>

#include "platform/d3dx/BmpWriter.h"
#include "platform/os/Log.h"
#include "tests/platform/d3dx/ImageFiles.h"
#include "tests/support/Sandbox.h"

namespace {

using plat::Image;
using plat::ImageFormat;
using plat::ImageLoadOptions;
using plat::ImageShape;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

// The colour channels are only 0 or 255, which formats of 4, 5 or 6 bits per channel store without
// loss. The same list can therefore be both the input and the expected result.
const std::vector<uint32_t> OPAQUE = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
// An alpha of 0x80 needs eight bits to come back exactly. The third pixel has alpha 0 but keeps
// its blue, so a reader that clears transparent pixels would fail.
const std::vector<uint32_t> TRANSLUCENT = {0x80ff0000, 0xff00ff00, 0x000000ff, 0xffffffff};
// Alpha is only 0 or 255, as a single alpha bit can hold nothing else.
const std::vector<uint32_t> HALF_ALPHA = {0x00ff0000, 0xff00ff00, 0xff0000ff, 0x00ffffff};
// Values such as 0x40 and 0x80 come back exactly only from eight bits, so this list is for the
// luminance formats.
const std::vector<uint32_t> GREYS = {0xff000000, 0xff404040, 0xff808080, 0xffffffff};
// Runs for the run-length packets: four of one colour, two pairs.
const std::vector<uint32_t> RUNS = {0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000,
                                    0xff0000ff, 0xff0000ff, 0xffffffff, 0xff00ff00};

// Works for levels of four bytes per pixel only; blocks kept compressed fail the size check. That
// check does not stop the test, so the copy takes the smaller of both sizes and stays inside both
// buffers.
std::vector<uint32_t> GetPixels(const plat::ImageLevel &level) {
    std::vector<uint32_t> pixels(size_t(level.iWidth) * level.iHeight);
    EXPECT_EQ(level.pixels.size(), pixels.size() * 4);
    std::memcpy(pixels.data(), level.pixels.data(),
                std::min(level.pixels.size(), pixels.size() * 4));
    return pixels;
}

class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        s_Log.clear();
        // The lambda captures nothing and reaches the log only because s_Log is static. The string
        // outlives each test, which is why it is cleared first.
        plat::SetLogHandler([](const char *szLine) { s_Log += std::string(szLine) + "\n"; });
    }
    void TearDown() override { plat::SetLogHandler(nullptr); }

    // By default no levels are added, so iLevelCount shows what the file itself holds. A caller
    // that passes options replaces this default as a whole and has to repeat bFullMipChain = false
    // if it wants that.
    static std::optional<Image> Load(const std::string &sFile,
                                     const ImageLoadOptions &options = {.bFullMipChain = false}) {
        return plat::ReadImage(AsBytes(sFile), "test", options);
    }

    static inline std::string s_Log;
};

// fileFormat is what ReadImageInfo must report for the file, which can differ from the format of
// the decoded image. expected lists the pixels from the top row, whatever the order in the file.
struct PixelCase {
    const char *szName;
    std::string sFile;
    ImageFormat fileFormat;
    int iWidth;
    std::vector<uint32_t> expected;
};

// Fields left out keep the defaults of TgaSpec: 24-bit true colour, 2 x 2, from the bottom row,
// left to right.
std::string Tga(TgaSpec spec) {
    return MakeTga(spec);
}

// The header says 2 x 2 without a level count, so pixels must hold exactly four values.
std::string Dds(ImageFormat format, const std::vector<uint32_t> &pixels) {
    return MakeDdsHeader(format, 2, 2) + EncodeDdsPixels(format, pixels);
}

TEST_F(ImageTest, EveryKindOfFileGivesItsPixels) {
    // Each list holds only values its format can store, or the comparison would fail through
    // rounding. In A4R4G4B4, for example, alpha 0x88 is stored as 8 and 0x11 as 1, and multiplying
    // by 17 gives both back. A8 has no colour, so its pixels are expected to be black.
    const PixelCase cases[] = {
        {"tga 24 from the bottom", Tga({.pixels = OPAQUE}), ImageFormat::R8G8B8, 2, OPAQUE},
        {"tga 24 from the top", Tga({.pixels = OPAQUE, .bTopDown = true}), ImageFormat::R8G8B8, 2,
         OPAQUE},
        {"tga right to left", Tga({.pixels = OPAQUE, .bRightToLeft = true}), ImageFormat::R8G8B8, 2,
         OPAQUE},
        {"tga 32", Tga({.uBits = 32, .pixels = TRANSLUCENT}), ImageFormat::A8R8G8B8, 2,
         TRANSLUCENT},
        {"tga 32 from the top", Tga({.uBits = 32, .pixels = TRANSLUCENT, .bTopDown = true}),
         ImageFormat::A8R8G8B8, 2, TRANSLUCENT},
        {"tga 16", Tga({.uBits = 16, .pixels = HALF_ALPHA}), ImageFormat::A1R5G5B5, 2, HALF_ALPHA},
        {"tga 16 from the top", Tga({.uBits = 16, .pixels = HALF_ALPHA, .bTopDown = true}),
         ImageFormat::A1R5G5B5, 2, HALF_ALPHA},
        {"tga 15", Tga({.uBits = 15, .pixels = OPAQUE}), ImageFormat::X1R5G5B5, 2, OPAQUE},
        {"tga 8 grey", Tga({.uKind = TGA_GREY, .uBits = 8, .pixels = GREYS}), ImageFormat::L8, 2,
         GREYS},
        {"tga 8 palette", Tga({.uKind = TGA_PALETTE, .uBits = 8, .pixels = OPAQUE}),
         ImageFormat::P8, 2, OPAQUE},
        {"tga rle 24", Tga({.uKind = TGA_TRUE_COLOR | TGA_RLE, .iWidth = 4, .pixels = RUNS}),
         ImageFormat::R8G8B8, 4, RUNS},
        {"tga rle 32", Tga({.uKind = TGA_TRUE_COLOR | TGA_RLE, .uBits = 32, .pixels = TRANSLUCENT}),
         ImageFormat::A8R8G8B8, 2, TRANSLUCENT},
        {"tga rle 16",
         Tga({.uKind = TGA_TRUE_COLOR | TGA_RLE, .uBits = 16, .iWidth = 4, .pixels = RUNS}),
         ImageFormat::A1R5G5B5, 4, RUNS},
        {"tga rle 16 with alpha",
         Tga({.uKind = TGA_TRUE_COLOR | TGA_RLE, .uBits = 16, .pixels = HALF_ALPHA}),
         ImageFormat::A1R5G5B5, 2, HALF_ALPHA},
        {"tga rle 8 grey", Tga({.uKind = TGA_GREY | TGA_RLE, .uBits = 8, .pixels = GREYS}),
         ImageFormat::L8, 2, GREYS},
        {"tga rle palette of 32",
         Tga({.uKind = TGA_PALETTE | TGA_RLE,
              .uBits = 8,
              .iWidth = 4,
              .pixels = RUNS,
              .uPaletteBits = 32}),
         ImageFormat::P8, 4, RUNS},
        {"dds A8R8G8B8", Dds(ImageFormat::A8R8G8B8, TRANSLUCENT), ImageFormat::A8R8G8B8, 2,
         TRANSLUCENT},
        {"dds X8R8G8B8", Dds(ImageFormat::X8R8G8B8, OPAQUE), ImageFormat::X8R8G8B8, 2, OPAQUE},
        {"dds A8B8G8R8", Dds(ImageFormat::A8B8G8R8, TRANSLUCENT), ImageFormat::A8B8G8R8, 2,
         TRANSLUCENT},
        {"dds R8G8B8", Dds(ImageFormat::R8G8B8, OPAQUE), ImageFormat::R8G8B8, 2, OPAQUE},
        {"dds R5G6B5", Dds(ImageFormat::R5G6B5, OPAQUE), ImageFormat::R5G6B5, 2, OPAQUE},
        {"dds X1R5G5B5", Dds(ImageFormat::X1R5G5B5, OPAQUE), ImageFormat::X1R5G5B5, 2, OPAQUE},
        {"dds A1R5G5B5",
         Dds(ImageFormat::A1R5G5B5, {0x00ff0000, 0xff00ff00, 0, 0xffffffff}),
         ImageFormat::A1R5G5B5,
         2,
         {0x00ff0000, 0xff00ff00, 0, 0xffffffff}},
        {"dds A4R4G4B4",
         Dds(ImageFormat::A4R4G4B4, {0x88ff0000, 0xff00ff00, 0x110000ff, 0}),
         ImageFormat::A4R4G4B4,
         2,
         {0x88ff0000, 0xff00ff00, 0x110000ff, 0}},
        {"dds L8", Dds(ImageFormat::L8, GREYS), ImageFormat::L8, 2, GREYS},
        {"dds A8L8",
         Dds(ImageFormat::A8L8, {0x80404040, 0xff000000, 0, 0xffffffff}),
         ImageFormat::A8L8,
         2,
         {0x80404040, 0xff000000, 0, 0xffffffff}},
        {"dds A8",
         Dds(ImageFormat::A8, {0x80000000, 0xff000000, 0, 0x40000000}),
         ImageFormat::A8,
         2,
         {0x80000000, 0xff000000, 0, 0x40000000}},
    };
    for (const PixelCase &test : cases) {
        SCOPED_TRACE(test.szName);
        // The information and the pixels are read by separate calls, so both paths are checked for
        // every file. The assertions matter, as the optionals are dereferenced right after them.
        const std::optional<plat::ImageInfo> info = plat::ReadImageInfo(AsBytes(test.sFile), "t");
        ASSERT_TRUE(info) << s_Log;
        EXPECT_EQ(info->format, test.fileFormat);
        EXPECT_EQ(info->iWidth, test.iWidth);
        const std::optional<Image> image = Load(test.sFile);
        ASSERT_TRUE(image) << s_Log;
        EXPECT_EQ(image->iLevelCount, 1);
        EXPECT_EQ(image->GetWidth(), test.iWidth);
        EXPECT_THAT(GetPixels(image->GetLevel(0, 0)), ElementsAreArray(test.expected));
    }
}

// Blocks whose pixel i takes colour index i % 4: red, blue and the two thirds between.
std::string MakeDxtColors(uint16_t uColor0, uint16_t uColor1) {
    std::string sBlock;
    sBlock.append(reinterpret_cast<const char *>(&uColor0), 2);
    sBlock.append(reinterpret_cast<const char *>(&uColor1), 2);
    // 0xe4 is 11 10 01 00 in binary. The lowest two bits belong to the first pixel, so a row reads
    // the indices 0, 1, 2, 3; the four equal bytes cover the four rows.
    sBlock.append(4, '\xe4');
    return sBlock;
}

// Gives the 16 pixels of one 4 x 4 block. iPeriod must not exceed the size of the palette.
std::vector<uint32_t> RepeatPalette(const std::vector<uint32_t> &palette, int iPeriod) {
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 16; i++) {
        pixels.push_back(palette[i % iPeriod]);
    }
    return pixels;
}

TEST_F(ImageTest, DxtBlocksDecodeToTheirPalettes) {
    // The first colour is the greater number, which selects four colours in DXT1. Swapping the two
    // selects three colours and a transparent fourth, as one of the cases below does.
    const std::string sFourColors = MakeDxtColors(0xf800, 0x001f);
    // The colours between are thirds: 255 * 2 / 3 = 170 = 0xaa and 255 / 3 = 85 = 0x55.
    const std::vector<uint32_t> fourColors = {0xffff0000, 0xff0000ff, 0xffaa0055, 0xff5500aa};

    // DXT3: pixel i has alpha i * 17.
    std::string sDxt3 = "\x10\x32\x54\x76\x98\xba\xdc\xfe" + sFourColors;
    std::vector<uint32_t> dxt3 = RepeatPalette(fourColors, 4);
    for (int i = 0; i < 16; i++) {
        // Each alpha has four bits, the low half of a byte first, so byte 0x10 holds 0 for pixel 0
        // and 1 for pixel 1. Multiplying by 17 spreads 0..15 over 0..255: pixel 10 gets 170.
        dxt3[i] = (dxt3[i] & 0xffffff) | uint32_t(i * 17) << 24;
    }
    // DXT5: alphas 255 and 0 with six between; pixel i takes alpha index i % 8.
    std::string sDxt5 = "\xff";
    // Added on its own because a zero inside the literal would end the string there.
    sDxt5 += '\0';
    uint64_t uAlphaIndices = 0;
    for (int i = 0; i < 16; i++) {
        uAlphaIndices |= uint64_t(i % 8) << (3 * i);
    }
    // Sixteen indices of three bits fill 48 bits, so only the low six bytes of the number belong
    // to the block. Taking them from the front of the variable needs a little-endian host.
    sDxt5.append(reinterpret_cast<const char *>(&uAlphaIndices), 6);
    sDxt5 += sFourColors;
    // The first alpha is greater than the second, so indices 2 to 7 are steps of a seventh,
    // rounded down: 6 * 255 / 7 = 218, 5 * 255 / 7 = 182, and so on to 36.
    const uint32_t alphas[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    std::vector<uint32_t> dxt5 = RepeatPalette(fourColors, 4);
    for (int i = 0; i < 16; i++) {
        dxt5[i] = (dxt5[i] & 0xffffff) | alphas[i % 8] << 24;
    }

    const PixelCase cases[] = {
        {"four colours", MakeDdsHeader(ImageFormat::DXT1, 4, 4) + sFourColors, ImageFormat::DXT1, 4,
         RepeatPalette(fourColors, 4)},
        {"three colours and transparent",
         MakeDdsHeader(ImageFormat::DXT1, 4, 4) + MakeDxtColors(0x001f, 0xf800), ImageFormat::DXT1,
         4, RepeatPalette({0xff0000ff, 0xffff0000, 0xff7f007f, 0}, 4)},
        {"explicit alpha", MakeDdsHeader(ImageFormat::DXT3, 4, 4) + sDxt3, ImageFormat::DXT3, 4,
         dxt3},
        {"interpolated alpha", MakeDdsHeader(ImageFormat::DXT5, 4, 4) + sDxt5, ImageFormat::DXT5, 4,
         dxt5},
    };
    for (const PixelCase &test : cases) {
        SCOPED_TRACE(test.szName);
        EXPECT_EQ(plat::ReadImageInfo(AsBytes(test.sFile), "t")->format, test.fileFormat);
        const std::optional<Image> decoded = Load(test.sFile);
        ASSERT_TRUE(decoded) << s_Log;
        EXPECT_EQ(decoded->format, ImageFormat::A8R8G8B8);
        EXPECT_THAT(GetPixels(decoded->GetLevel(0, 0)), ElementsAreArray(test.expected));

        // With bKeepCompressed the blocks must stay as they are in the file: everything after the
        // 128 bytes of header, which is 8 bytes for DXT1 and 16 for DXT3 and DXT5.
        const std::optional<Image> kept =
            Load(test.sFile, {.bFullMipChain = false, .bKeepCompressed = true});
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->format, test.fileFormat);
        EXPECT_EQ(kept->GetLevel(0, 0).pixels.size(), test.sFile.size() - 128);
    }
}

// szReason is the text that must follow the file's name in the log.
struct RefusalCase {
    const char *szName;
    std::string sFile;
    const char *szReason;
};

// Drops bytes from the end; uBytes must not exceed the size of the file.
std::string Cut(std::string sFile, size_t uBytes) {
    sFile.resize(sFile.size() - uBytes);
    return sFile;
}

std::string WithByte(std::string sFile, size_t uOffset, char cValue) {
    sFile[uOffset] = cValue;
    return sFile;
}

TEST_F(ImageTest, DamagedFilesAreRefusedWithTheirReason) {
    const std::string sTga = Tga({.pixels = OPAQUE});
    const std::string sRle = Tga({.uKind = TGA_TRUE_COLOR | TGA_RLE, .iWidth = 4, .pixels = RUNS});
    const std::string sPalette = Tga({.uKind = TGA_PALETTE, .uBits = 8, .pixels = OPAQUE});
    const std::string sDds = Dds(ImageFormat::A8R8G8B8, OPAQUE);
    // A 2 x 2 level and a 1 x 1 level, whose only pixel is the last four bytes. Cutting one byte
    // therefore damages the second level and leaves the first whole.
    const std::string sMips = MakeDdsHeader(ImageFormat::A8R8G8B8, 2, 2, 2) +
                              EncodeDdsPixels(ImageFormat::A8R8G8B8, OPAQUE) + "\1\2\3\4";
    // Six faces of one pixel with one byte each, so a cut of one byte hits only the last face.
    const std::string sCube = MakeDdsHeader(ImageFormat::L8, 1, 1, 0, true) + "123456";
    std::string sVolume = sDds;
    // Offsets written as 4 + n count from the end of the four-byte magic. This sets bit 0x200000
    // of the second capability field, the mark of a volume texture.
    sVolume[4 + 110] = '\x20';

    // Each case spoils one thing in a file that is otherwise good. In a .tga the kind is at byte
    // 2, the width at 12 and 13, the height at 14 and 15 and the bits per pixel at 16; the palette
    // starts at 18, so 20 bytes leave two of its twelve. For the cube, 0xf6 in place of 0xfe
    // clears one face bit. A 2 x 2 picture has two levels at most, so a count of three is too
    // many.
    const RefusalCase cases[] = {
        {"tga header cut", sTga.substr(0, 10), "the header is cut short"},
        {"tga pixels cut", Cut(sTga, 1), "the pixels are cut short"},
        {"tga packet cut", Cut(sRle, 2), "the pixels are cut short"},
        {"tga palette cut", sPalette.substr(0, 20), "the palette is cut short"},
        {"tga width 0", WithByte(WithByte(sTga, 12, 0), 13, 0), "a side of the picture is 0"},
        {"tga height 0", WithByte(WithByte(sTga, 14, 0), 15, 0), "a side of the picture is 0"},
        {"tga unknown kind", WithByte(sTga, 2, 5), "an unknown kind of picture"},
        {"tga 12 bits", WithByte(sTga, 16, 12), "an unknown kind of picture"},
        {"dds header cut", sDds.substr(0, 100), "the header is cut short"},
        {"dds wrong header size", WithByte(sDds, 4, 100), "the header has the wrong size"},
        {"dds pixels cut", Cut(sDds, 1), "the pixels are cut short"},
        {"dds mip level cut", Cut(sMips, 1), "the pixels are cut short"},
        {"dds width 0", MakeDdsHeader(ImageFormat::A8R8G8B8, 0, 2) + sDds.substr(128),
         "a side of the picture is 0"},
        {"dds width 65536", MakeDdsHeader(ImageFormat::A8R8G8B8, 65536, 2) + sDds.substr(128),
         "a side of the picture is above 16384"},
        {"dds premultiplied DXT2", MakeDdsHeader(static_cast<ImageFormat>(0x32545844), 4, 4),
         "an unknown pixel format"},
        {"dds unknown masks", WithByte(sDds, 4 + 88, 0x0f), "an unknown pixel format"},
        {"dds too many mips", MakeDdsHeader(ImageFormat::A8R8G8B8, 2, 2, 3) + sMips.substr(128),
         "more mip levels than its size has"},
        {"dds cube of five faces", WithByte(sCube, 4 + 109, '\xf6'),
         "a cube texture without all six faces"},
        {"dds cube cut", Cut(sCube, 1), "the pixels are cut short"},
        {"dds volume", sVolume, "a volume texture"},
        {"bmp pixels cut", Cut(plat::EncodeBmp(2, 2, std::as_bytes(std::span(OPAQUE))), 1),
         "the pixels are cut short"},
    };
    for (const RefusalCase &test : cases) {
        SCOPED_TRACE(test.szName);
        // Without this a reason logged by an earlier case could satisfy the check.
        s_Log.clear();
        EXPECT_FALSE(plat::ReadImageInfo(AsBytes(test.sFile), "damaged.img"));
        EXPECT_FALSE(Load(test.sFile));
        // Only ReadImageInfo was given the name damaged.img, as Load passes another one. The match
        // thus shows that reading the information alone already finds the damage and logs it.
        EXPECT_THAT(s_Log, HasSubstr(std::string("damaged.img: ") + test.szReason));
    }
}

std::vector<uint32_t> Solid(uint32_t color, int iPixels) {
    return std::vector<uint32_t>(iPixels, color);
}

TEST_F(ImageTest, ACubeGivesItsSixFacesInOrder) {
    const uint32_t colors[6] = {0xffff0000, 0xff00ff00, 0xff0000ff,
                                0xffffff00, 0xff00ffff, 0xffff00ff};
    std::string sFile = MakeDdsHeader(ImageFormat::X8R8G8B8, 2, 2, 2, true);
    for (const uint32_t color : colors) {
        sFile += EncodeDdsPixels(ImageFormat::X8R8G8B8, Solid(color, 4));
        // The faces follow each other, each with all its levels. The small level is darker than an
        // average of the large one would be, which shows that it comes from the file.
        sFile += EncodeDdsPixels(ImageFormat::X8R8G8B8, Solid(color & 0xff7f7f7f, 1));
    }
    EXPECT_TRUE(plat::ReadImageInfo(AsBytes(sFile), "t")->bCube);
    const std::optional<Image> cube = Load(sFile);
    ASSERT_TRUE(cube) << s_Log;
    ASSERT_TRUE(cube->bCube);
    ASSERT_EQ(cube->iLevelCount, 2);
    for (int iFace = 0; iFace < 6; iFace++) {
        EXPECT_THAT(GetPixels(cube->GetLevel(iFace, 0)), ElementsAreArray(Solid(colors[iFace], 4)));
        EXPECT_THAT(GetPixels(cube->GetLevel(iFace, 1)), ElementsAre(colors[iFace] & 0xff7f7f7f));
    }

    // A cube asked for as a plane gives its first face with both levels.
    const std::optional<Image> plane = Load(sFile, {.shape = ImageShape::Plane});
    ASSERT_TRUE(plane);
    EXPECT_FALSE(plane->bCube);
    EXPECT_EQ(plane->levels.size(), 2u);
    EXPECT_THAT(GetPixels(plane->GetLevel(0, 0)), ElementsAreArray(Solid(colors[0], 4)));

    // The other way round, a flat picture is repeated on all six faces.
    const std::optional<Image> fromPlane =
        Load(Tga({.pixels = OPAQUE}), {.shape = ImageShape::Cube, .bFullMipChain = false});
    ASSERT_TRUE(fromPlane);
    ASSERT_TRUE(fromPlane->bCube);
    for (int iFace = 0; iFace < 6; iFace++) {
        EXPECT_THAT(GetPixels(fromPlane->GetLevel(iFace, 0)), ElementsAreArray(OPAQUE));
    }
}

// 16 x 8 with five levels, each of one colour: the level's number in blue.
std::string MakeMippedDds(int iLevels) {
    std::string sFile = MakeDdsHeader(ImageFormat::X8R8G8B8, 16, 8, iLevels);
    // Even a file without a level count holds its top level, so at least one is written.
    for (int iLevel = 0; iLevel < std::max(iLevels, 1); iLevel++) {
        // Each side is halved per level but never falls below 1. The levels have 128, 32, 8, 2 and
        // 1 pixels, the last two being 2 x 1 and 1 x 1.
        const int iPixels = std::max(1, 16 >> iLevel) * std::max(1, 8 >> iLevel);
        sFile += EncodeDdsPixels(ImageFormat::X8R8G8B8, Solid(0xff000000 | iLevel, iPixels));
    }
    return sFile;
}

TEST_F(ImageTest, SkippedMipLevelsLeaveTheRightTopLevel) {
    // topColor tells which level of the file became the top one. Skipping two of five leaves 16 >>
    // 2 by 8 >> 2, that is 4 x 2, three levels and blue 2. Skipping nine stops at the last level,
    // and a file with a single level keeps it whatever is asked.
    struct {
        const char *szName;
        std::string sFile;
        int iSkip;
        int iWidth, iHeight, iLevels;
        uint32_t topColor;
    } const cases[] = {
        {"two of five", MakeMippedDds(5), 2, 4, 2, 3, 0xff000002},
        {"more than there are", MakeMippedDds(5), 9, 1, 1, 1, 0xff000004},
        {"none", MakeMippedDds(5), 0, 16, 8, 5, 0xff000000},
        {"dds without levels", MakeMippedDds(0), 2, 16, 8, 1, 0xff000000},
        {"tga", Tga({.pixels = OPAQUE}), 2, 2, 2, 1, 0xffff0000},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        const std::optional<Image> image =
            Load(test.sFile, {.iSkipMipLevels = test.iSkip, .bFullMipChain = false});
        ASSERT_TRUE(image) << s_Log;
        EXPECT_EQ(image->GetWidth(), test.iWidth);
        EXPECT_EQ(image->GetHeight(), test.iHeight);
        EXPECT_EQ(image->iLevelCount, test.iLevels);
        EXPECT_EQ(GetPixels(image->GetLevel(0, 0))[0], test.topColor);
    }
}

TEST_F(ImageTest, MissingMipLevelsAreMadeByAveraging) {
    // Red on the left half, blue on the right, one transparent corner.
    std::vector<uint32_t> pixels = {0xffff0000, 0xffff0000, 0xff0000ff, 0xff0000ff,
                                    0xffff0000, 0xffff0000, 0xff0000ff, 0x000000ff};
    const std::optional<Image> image =
        Load(Tga({.uBits = 32, .iWidth = 4, .pixels = pixels}), {.bFullMipChain = true});
    ASSERT_TRUE(image);
    ASSERT_EQ(image->iLevelCount, 3);
    // The right pixel averages four blues, one with alpha 0: 3 * 255 / 4 gives 0xbf. Its blue
    // stays 0xff because the transparent pixel counts like the others.
    EXPECT_THAT(GetPixels(image->GetLevel(0, 1)), ElementsAre(0xffff0000, 0xbf0000ff));
    // Alpha is (255 + 191) / 2 = 223 = 0xdf. Red and blue are 127.5 each, rounded up to 0x80.
    EXPECT_THAT(GetPixels(image->GetLevel(0, 2)), ElementsAre(0xdf800080));

    // A compressed file keeps its format in the levels made for it.
    const std::string sDxt1 =
        MakeDdsHeader(ImageFormat::DXT1, 8, 8) + std::string(4 * 8, '\0'); // four black blocks
    const std::optional<Image> dxt = Load(sDxt1, {.bFullMipChain = true, .bKeepCompressed = true});
    ASSERT_TRUE(dxt) << s_Log;
    EXPECT_EQ(dxt->format, ImageFormat::DXT1);
    ASSERT_EQ(dxt->iLevelCount, 4);
    for (int iLevel = 0; iLevel < 4; iLevel++) {
        EXPECT_EQ(dxt->GetLevel(0, iLevel).iWidth, 8 >> iLevel);
        // The 8 x 8 level has four blocks of 8 bytes. The levels of 4, 2 and 1 pixels a side take
        // one whole block each, since a block cannot be split.
        EXPECT_EQ(dxt->GetLevel(0, iLevel).pixels.size(), iLevel == 0 ? 32u : 8u);
    }
}

TEST_F(ImageTest, ASurfaceIsKeyedAndScaledToItsSize) {
    const std::vector<uint32_t> pixels = {0xff000000, 0xffffffff, 0xffffffff, 0xff000000};
    plat::ImageInfo info;
    // The colour key 0xff000000 turns opaque black into 0, while white stays. The surface is
    // A8R8G8B8, yet info still describes the file, here R8G8B8.
    const std::optional<Image> same =
        plat::ReadSurface(AsBytes(Tga({.pixels = pixels})), "t", 2, 2, 0xff000000, &info);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->format, ImageFormat::A8R8G8B8);
    EXPECT_THAT(GetPixels(same->GetLevel(0, 0)), ElementsAre(0, 0xffffffff, 0xffffffff, 0));
    EXPECT_EQ(info.format, ImageFormat::R8G8B8);

    const std::string sBmp = plat::EncodeBmp(2, 2, std::as_bytes(std::span(pixels)));
    // Doubling each side keeps the corners: index 0 is the top left and index 3 the end of the
    // first row of four. A picture turned upside down would have them the other way round. info
    // keeps the width of the file, 2, not that of the surface.
    const std::optional<Image> scaled =
        plat::ReadSurface(AsBytes(sBmp), "t", 4, 4, 0xff000000, &info);
    ASSERT_TRUE(scaled) << s_Log;
    EXPECT_EQ(info.fileFormat, plat::ImageFileFormat::Bmp);
    EXPECT_EQ(info.iWidth, 2);
    const std::vector<uint32_t> scaledPixels = GetPixels(scaled->GetLevel(0, 0));
    ASSERT_EQ(scaledPixels.size(), 16u);
    EXPECT_EQ(scaledPixels[0], 0u);          // keyed black in the top left corner
    EXPECT_EQ(scaledPixels[3], 0xffffffffu); // white in the top right one

    // The same file was read above, so it is the width of 0 that is refused.
    EXPECT_FALSE(plat::ReadSurface(AsBytes(sBmp), "t", 0, 4, 0, nullptr));
}

class ImageFileTest : public SandboxTest {};

// The file is written in mixed case and asked for in lower case, so the lookup must ignore case
// and accept backslashes. A missing file must give an empty result.
TEST_F(ImageFileTest, FilesAreReadByTheirDataPaths) {
    WriteFile("Textures\\Grass.TGA", Tga({.pixels = OPAQUE}));
    const std::optional<plat::ImageInfo> info = plat::GetImageInfoFromFile("textures\\grass.tga");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->iWidth, 2);
    EXPECT_TRUE(plat::LoadImageFromFile("textures\\grass.tga", {}));
    EXPECT_FALSE(plat::LoadImageFromFile("textures\\missing.tga", {}));
}

} // namespace
