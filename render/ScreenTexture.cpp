/*
 * Loads screen textures on first request and hands them out by pointer or by number. A map keyed
 * by name owns them, and a list in loading order gives each its number, its position plus one. The
 * two are filled and cleared together, so each listed pointer has its owner in the map.
 */
#include "render/ScreenTexture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx/device/DeviceTexture.h"
#include "platform/os/Ascii.h"
#include "render/D3DMain.h"
#include "shell/Console.h"
#include "shell/FileIO.h"

namespace {

// By lower-case name, so one picture asked for in two spellings loads once.
std::map<std::string, gfx::Ref<gfx::Texture>> &Loaded() {
    static std::map<std::string, gfx::Ref<gfx::Texture>> s_loaded;
    return s_loaded;
}

std::string Lowered(const char *szText) {
    std::string s(szText);
    for (char &c : s) {
        c = plat::ToLowerAscii(c);
    }
    return s;
}

std::vector<gfx::Texture *> &Numbered() {
    static std::vector<gfx::Texture *> s_numbered;
    return s_numbered;
}

} // namespace

// A failed load is not remembered, so the next request for that name tries the file and prints the
// line again.
gfx::Texture *FindScreenTexture(const char *szFileName) {
    if (!g_pD3DInterface || !szFileName || szFileName[0] == '\0') {
        return nullptr;
    }
    const std::string sKey = Lowered(szFileName);
    const auto found = Loaded().find(sKey);
    if (found != Loaded().end()) {
        return found->second.Get();
    }
    const std::string sInFolder = std::string("textures\\") + szFileName;
    // The name as given wins; only if no such file exists is it looked for under the textures
    // folder.
    const char *szPath = FileExists(szFileName) ? szFileName : sInFolder.c_str();
    plat::ImageLoadOptions options;
    gfx::Ref<gfx::Texture> pTexture =
        plat::CreateTextureFromFile(*g_pD3DInterface, szPath, options);
    if (!pTexture) {
        g_Console.Printf("Texture %s cannot be loaded", szFileName);
        return nullptr;
    }
    // The raw pointer is taken first because the move below empties pTexture.
    gfx::Texture *pResult = pTexture.Get();
    Loaded()[sKey] = std::move(pTexture);
    Numbered().push_back(pResult);
    return pResult;
}

// Pointers and numbers handed out earlier must not be used after this: numbering starts again at
// 1, so an old number may come to mean another picture.
void ReleaseScreenTextures() {
    Numbered().clear();
    Loaded().clear();
}

TextureID FindScreenTextureID(const char *szFileName) {
    const gfx::Texture *pTexture = FindScreenTexture(szFileName);
    if (!pTexture) {
        return NO_TEXTURE;
    }
    const auto found = std::ranges::find(Numbered(), pTexture);
    return static_cast<TextureID>(found - Numbered().begin()) + 1;
}

gfx::Texture *GetScreenTexture(TextureID id) {
    // With three textures loaded, 3 gives the last one and 4 gives null.
    return id != NO_TEXTURE && id <= Numbered().size() ? Numbered()[id - 1] : nullptr;
}
