// platform/d3dx/device/DeviceFont.h: a TrueType face drawn on the device through a glyph atlas
#pragma once

#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/d3dx/FontFace.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"

namespace plat {

constexpr uint32_t TEXT_CALCRECT = 0x400; // measure into the rectangle and draw nothing
constexpr uint32_t TEXT_NOCLIP = 0x100;   // texts are never clipped here; kept for callers

constexpr int FONT_ATLAS_SIDE = 1024;

// Glyphs go into one managed texture as they are first drawn, so a text costs one draw. The
// device's states are the same after a draw as before it.
class DeviceFont : NoCopy {
public:
    // Null, with a log line, when there is no face at all to be had.
    static std::unique_ptr<DeviceFont> Create(gfx::Device &device, const char *szFace, int iHeight,
                                              int iWeight);

    // The text's top left corner is the rectangle's; the result is the height of its lines.
    // With TEXT_CALCRECT the rectangle's right and bottom are set to fit the text.
    int DrawText(std::u32string_view text, gfx::Rect *pRect, uint32_t uFlags, gfx::Color color);

    FontFace &GetFace() { return *m_pFace; }

private:
    struct strAtlasCell {
        float fU0, fV0, fU1, fV1;
        bool bPlaced = false;
    };

    DeviceFont(gfx::Device &device, std::unique_ptr<FontFace> pFace);
    const strAtlasCell &PlaceGlyph(char32_t codePoint);
    void Upload();

    gfx::Device &m_Device;
    std::unique_ptr<FontFace> m_pFace;
    gfx::Ref<gfx::Texture> m_pAtlas;
    std::vector<uint32_t> m_AtlasPixels;
    std::unordered_map<char32_t, strAtlasCell> m_Cells;
    int m_iPenX = 0;
    int m_iPenY = 0;
    int m_iRowHeight = 0;
    bool m_bDirty = false;
    bool m_bFullReported = false;
};

} // namespace plat
