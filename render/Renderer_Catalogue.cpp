// The catalogue of texture files, their descriptions, the substitutes and the two reports.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/File.h"
#include "platform/os/Path.h"
#include "render/Renderer.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Text.h"
#include "world/Engine.h"

namespace {

// The line limits count characters without the terminator: each line buffer below is declared one
// larger than the limit passed to ReadScriptLine.
constexpr int MAX_DESCRIPTION_LINE = 256;
constexpr int MAX_SUBSTITUTES_LINE = 255;
constexpr int MAX_LOOKUP_NAME = 255;
// Counts the dot, so ".tga" and ".dds" are both four characters. An extension of another length
// would break the name cutting in the whole catalogue.
constexpr int EXTENSION_LENGTH = 4;
constexpr int MAX_REPORT_LINE = 256;

// Compares just the last four characters. The size test comes first because substr would throw
// when the subtraction wrapped around on a shorter name.
bool HasExtension(std::string_view name, const char *szExtension) {
    return name.size() >= EXTENSION_LENGTH &&
           CompareNoCase(name.substr(name.size() - EXTENSION_LENGTH), szExtension) == 0;
}

// Names are looked up without their extension, whatever it is, on a copy of at most 255
// characters.
std::string_view WithoutExtension(const char *szName) {
    // The cut to 255 comes before the extension is removed, so a longer name loses the last four
    // characters of what was kept, not its real extension.
    std::string_view name = ViewOf(szName).substr(0, MAX_LOOKUP_NAME);
    // The name must hold at least four characters, which both callers check with strlen, since
    // removing more than a view holds is undefined. No dot is looked for: "wall.tga" gives "wall",
    // but "brick" gives "b".
    name.remove_suffix(EXTENSION_LENGTH);
    return name;
}

// Tells ApplyKey how to read the rest of a line and which pointer of the row to follow.
enum class EKeyKind {
    Flag,
    Float,
    Map,
    Frame,
    Surface,
    Water,
    WaterColor,
    Specular,
    AddWaterParam,
};

// One row of the key table: a word and the place its value goes. Only the pointer that suits the
// kind is set, and ApplyKey follows it without a null test, so rows are best built with the
// helpers below.
struct strDescriptionKey {
    const char *szKey;
    EKeyKind kind;
    bool strTextureDescription::*pFlag = nullptr;
    float strTextureDescription::*pValue = nullptr;
    std::string strtexturepaths::*pMap = nullptr;
    // Read only for the Surface kind; in other rows the default has no effect.
    int32_t iSurface = SURFACE_CEMENT;
};

constexpr strDescriptionKey Flag(const char *szKey, bool strTextureDescription::*pFlag) {
    return {szKey, EKeyKind::Flag, pFlag};
}
constexpr strDescriptionKey Number(const char *szKey, float strTextureDescription::*pValue) {
    return {szKey, EKeyKind::Float, nullptr, pValue};
}
strDescriptionKey MapName(const char *szKey, std::string strtexturepaths::*pMap) {
    return {szKey, EKeyKind::Map, nullptr, nullptr, pMap};
}
constexpr strDescriptionKey Surface(const char *szKey, int32_t iSurface) {
    return {szKey, EKeyKind::Surface, nullptr, nullptr, nullptr, iSurface};
}

using D = strTextureDescription;
using P = strtexturepaths;

// The rows are searched from the top and the first match ends the search. A plain new flag, number
// or map needs just a row here, while a value with its own format also needs a new kind and a case
// in ApplyKey.
const strDescriptionKey DESCRIPTION_KEYS[] = {
    {"animation_frame", EKeyKind::Frame},
    Number("animation_speed", &D::animation_speed),
    Flag("ray_of_light", &D::ray_of_light),
    Flag("priority", &D::priority),
    Number("appear_distance", &D::appear_distance),
    MapName("normal", &P::normal),
    MapName("Multitexture_R", &P::Multitexture_R),
    MapName("Multitexture_G", &P::Multitexture_G),
    MapName("Multitexture_B", &P::Multitexture_B),
    Number("Multitexture_Density_R", &D::Multitexture_Density_R),
    Number("Multitexture_Density_G", &D::Multitexture_Density_G),
    Number("Multitexture_Density_B", &D::Multitexture_Density_B),
    Flag("no_intersect", &D::no_intersect),
    Number("detail_density", &D::detail_density),
    Flag("detail_as_normal", &D::detail_as_normal),
    Number("normal_density", &D::normal_density),
    Flag("fully_bright_in_normal_mask", &D::fully_bright_in_normal_mask),
    Number("texture_density", &D::texture_density),
    Number("bump_height", &D::bump_height),
    MapName("lava", &P::lava),
    Number("lava_map_coef", &D::lava_map_coef),
    Number("lava_speed_down", &D::lava_speed_down),
    Number("lava_speed_up", &D::lava_speed_up),
    {"water", EKeyKind::Water},
    Number("water_height", &D::water_height),
    Number("water_transparent", &D::water_transparent),
    {"water_color", EKeyKind::WaterColor},
    MapName("add_water", &P::add_water),
    Number("add_water_height", &D::add_water_height),
    Number("add_water_density", &D::add_water_density),
    {"add_water_param", EKeyKind::AddWaterParam},
    Number("water_fog_far", &D::water_fog_far),
    Number("water_fog_near", &D::water_fog_near),
    Flag("transparent", &D::transparent),
    Flag("translucent", &D::translucent),
    Flag("additive", &D::additive),
    Flag("stain", &D::stain),
    Flag("2sided", &D::two_sided),
    Flag("2_sided", &D::two_sided),
    MapName("environmental", &P::environmental),
    {"specular", EKeyKind::Specular},
    Flag("Specular_In_Detail_Mask", &D::Specular_In_Detail_Mask),
    Flag("no_fog", &D::no_fog),
    Flag("no_light", &D::no_light),
    Flag("do_not_render", &D::do_not_render),
    Flag("do_not_cast_shadow", &D::do_not_cast_shadow),
    Surface("cement", SURFACE_CEMENT),
    Surface("metal", SURFACE_METAL),
    Surface("wood", SURFACE_WOOD),
    Surface("sand", SURFACE_SAND),
    Surface("snow", SURFACE_SNOW),
    Surface("coal", SURFACE_COAL),
    Surface("glass", SURFACE_GLASS),
    Surface("plastic", SURFACE_PLASTIC),
    MapName("detail", &P::detail),
    Flag("grass_texture", &D::grass_texture),
};

// "specular" alone keeps both numbers; one or two numbers replace them in order.
void ApplySpecular(const char *szLine, strTextureDescription *pDescription) {
    pDescription->specular = true;
    for (int i = 0; i < 2; ++i) {
        // Word 0 is the key itself, so the numbers are words 1 and 2. With "specular 0.5" the
        // first value becomes 0.5 and the second stays as it was.
        const std::string_view word = NthWord(ViewOf(szLine), i + 1);
        if (!word.empty()) {
            pDescription->specular_values[i] =
                static_cast<float>(std::atof(std::string(word).c_str()));
        }
    }
}

// Writes one parsed line into the entry. Repeated keys overwrite the earlier value, except
// animation frames, which add up. Numbers go through atof, so text that is not a number gives 0.
void ApplyKey(const strDescriptionKey &key, const char *szLine, strtexturepaths *pEntry) {
    strTextureDescription &description = pEntry->description;
    const char *szValue = TextAfterFirstWord(szLine);
    switch (key.kind) {
    case EKeyKind::Flag:
        // The word alone turns the flag on. The text after it is not read, and no key turns a flag
        // off again.
        description.*key.pFlag = true;
        break;
    case EKeyKind::Float:
        description.*key.pValue = static_cast<float>(std::atof(szValue));
        break;
    case EKeyKind::Map:
        pEntry->*key.pMap = szValue;
        break;
    case EKeyKind::Frame:
        // Frames play no part in overwriting: each line appends one, in file order, and those past
        // the limit are dropped without a message.
        if (pEntry->animation_frames.size() < MAX_ANIMATION_FRAMES) {
            pEntry->animation_frames.emplace_back(
                ViewOf(szValue).substr(0, MAX_ANIMATION_FRAME_NAME));
        }
        break;
    case EKeyKind::Surface:
        description.surface = key.iSurface;
        break;
    case EKeyKind::Water:
        // Water also sets the surface, so order matters: "water" followed by "metal" leaves the
        // water flag on but the surface metal.
        description.water = true;
        description.surface = SURFACE_WATER;
        break;
    case EKeyKind::WaterColor:
        // Turns three whole numbers from 0 to 255 into the range 0 to 1, so 51 becomes 0.2. A
        // missing word reads as an empty string, which atoi turns into 0.
        for (int i = 0; i < 3; ++i) {
            description.water_color[i] =
                static_cast<float>(std::atoi(std::string(NthWord(ViewOf(szLine), i + 1)).c_str())) /
                255.0f;
        }
        break;
    case EKeyKind::Specular:
        ApplySpecular(szLine, &description);
        break;
    case EKeyKind::AddWaterParam:
        // Shares its field with add_water_height, so the later of the two lines decides.
        description.add_water_height = static_cast<float>(std::atof(szValue));
        break;
    }
}

// Whatever a ".dds" file takes from the ".tga" file it stands in for.
void CopyPairedSettings(const strTextureDescription &from, strTextureDescription *pTo) {
    // The values are copied as they are, not merged, so a flag set on the target is cleared when
    // the source lacks it. Settings not listed here, such as densities and the surface, stay the
    // target's own.
    pTo->two_sided = from.two_sided;
    pTo->additive = from.additive;
    pTo->stain = from.stain;
    pTo->do_not_render = from.do_not_render;
    pTo->no_fog = from.no_fog;
    pTo->no_light = from.no_light;
    pTo->specular = from.specular;
    pTo->specular_values[0] = from.specular_values[0];
    pTo->specular_values[1] = from.specular_values[1];
    pTo->translucent = from.translucent;
    pTo->transparent = from.transparent;
}

} // namespace

// The order matters. The lists are emptied first because scanning appends, descriptions can only
// attach to paths already scanned, and linking comes last because it copies settings out of the
// finished descriptions.
void ERenderer::ScanTextures() {
    FreeCatalogue();
    LoadTextureSubstitutes();
    ScanTextureFolder(".", 0);
    ReadAllTextureDescriptions();
    LinkTextureFormats();
}

// The find methods and pDds give out pointers to entries of these lists, so none of them may be
// kept across this call.
void ERenderer::FreeCatalogue() {
    m_TexturePaths.clear();
    m_Substitutes.clear();
}

// Links to folders are not followed, so a folder that holds itself cannot keep the walk going.
void ERenderer::ScanTextureFolder(const std::string &sPath, int iDepth) {
    // A folder whose path is too long is left out with everything below it, and nothing is
    // reported.
    if (sPath.size() > MAX_SCANNED_FOLDER_PATH) {
        return;
    }
    for (const plat::DirectoryEntry &entry : plat::FindFiles((sPath + "\\*.*").c_str())) {
        // Leaves out "." and "..", which would lead the walk back into the same folder or its
        // parent, along with other names that begin with a dot.
        if (entry.sName.starts_with('.')) {
            continue;
        }
        const std::string sEntry = sPath + "\\" + entry.sName;
        if (entry.bDirectory && entry.bLink) {
            g_Console.Printf("%s is a link to a folder; its textures are left out", sEntry.c_str());
        } else if (entry.bDirectory) {
            ScanTextureFolder(sEntry, iDepth + 1);
        } else {
            AddTexturePath(sEntry);
        }
    }
}

void ERenderer::AddTexturePath(const std::string &sPath) {
    // Five characters are an extension and at least one character before it. Other file types are
    // passed over silently.
    if (sPath.size() < 5 || !(HasExtension(sPath, ".tga") || HasExtension(sPath, ".dds"))) {
        return;
    }
    // A forbidden name is recorded, reported and ends the program through Quit. The return keeps
    // the file out of the catalogue meanwhile.
    if (!IsValidFileName(sPath.c_str())) {
        AppendLineToFile(sPath.c_str());
        std::fprintf(stderr, "Texture file with a forbidden character in its name: %s\n",
                     sPath.c_str());
        g_Engine.Quit();
        return;
    }
    strtexturepaths &entry = m_TexturePaths.emplace_back().Ensure();
    CopyToField("texture path", entry.path, sPath);
    // If there were no backslash, rfind would give npos and npos + 1 wraps to 0, so the whole path
    // would be taken as the file name.
    const size_t uSlash = sPath.rfind('\\');
    const std::string_view fileName = std::string_view(sPath).substr(uSlash + 1);
    CopyToField("texture file name", entry.file_name, fileName);
    // For ".\maps\wall.tga" the file name is "wall.tga" and the base name "wall". The folder is
    // not part of it, so files of the same name in different folders share one key for lookups.
    CopyCut(entry.base_name,
            std::string_view(entry.file_name, std::strlen(entry.file_name) - EXTENSION_LENGTH));
    // Starts as the file's real type, but LinkTextureFormats also sets it on a ".dds" file that
    // has been paired. Afterwards only the path tells the two apart.
    entry.tga = HasExtension(sPath, ".tga");
}

// The main file is read first, so the files found by the pattern can override its values for the
// same texture.
void ERenderer::ReadAllTextureDescriptions() {
    ReadTextureDescriptions(TEXTURE_DESCRIPTIONS_FILE);
    for (const plat::DirectoryEntry &entry : plat::FindFiles(TEXTURE_DESCRIPTIONS_PATTERN)) {
        if (!entry.bDirectory && !entry.sName.starts_with('.')) {
            ReadTextureDescriptions(("scripts\\textures\\" + entry.sName).c_str());
        }
    }
}

// Reads one file as sections: a "texture" line picks the entry, and the lines after it apply to
// that entry until the next one. A file that cannot be opened is skipped without a message.
void ERenderer::ReadTextureDescriptions(const char *szFile) {
    const plat::FilePtr pFile = plat::OpenFile(szFile, "rt");
    if (!pFile) {
        return;
    }
    char szLine[MAX_DESCRIPTION_LINE + 1];
    strtexturepaths *pEntry = nullptr;
    while (ReadScriptLine(pFile.get(), szLine, MAX_DESCRIPTION_LINE)) {
        if (FirstWordIs(szLine, "texture")) {
            const char *szName = TextAfterFirstWord(szLine);
            pEntry = FindTexturePath(szName);
            if (!pEntry) {
                g_Console.Printf("%s - tekstury nie ma, a jest opis!", szName);
                // An unknown texture ends the reading of this whole file, so the sections below it
                // are not applied either.
                return;
            }
            // A second section for the same texture is reported but still applied on top of the
            // first, and keys it does not mention keep their earlier values.
            if (pEntry->described) {
                g_Console.Printf("%s - Kolejny wpis (%s)", pEntry->file_name, szFile);
            }
            pEntry->described = true;
            continue;
        }
        // Lines before the first "texture" line have no entry to go to.
        if (!pEntry) {
            continue;
        }
        for (const strDescriptionKey &key : DESCRIPTION_KEYS) {
            if (FirstWordIs(szLine, key.szKey)) {
                ApplyKey(key, szLine, pEntry);
                break;
            }
        }
    }
}

// A ".tga" file with a ".dds" file of the same base name scanned before it stands for that file.
void ERenderer::LinkTextureFormats() {
    // With "wall.dds" at 0 and "wall.tga" at 1, i = 1 finds j = 0 and links the two; i = 0 is then
    // passed over by its extension.
    for (size_t i = m_TexturePaths.size(); i-- > 0;) {
        strtexturepaths &tga = *m_TexturePaths[i];
        // Tests the path rather than the tga flag, because paired ".dds" entries carry that flag
        // too.
        if (!HasExtension(tga.path, ".tga")) {
            continue;
        }
        for (size_t j = i; j-- > 0;) {
            strtexturepaths &other = *m_TexturePaths[j];
            // The flag is still false only for a ".dds" file not yet taken, so each one is paired
            // with at most one ".tga" file.
            if (!other.tga && CompareNoCase(other.base_name, tga.base_name) == 0) {
                tga.pDds = &other;
                CopyPairedSettings(tga.description, &other.description);
                other.tga = true;
                break;
            }
        }
    }
}

// Searches from the end, so of several entries with one base name the last scanned wins. The
// extension asked for does not matter: "wall.tga" and "wall.dds" find the same entry.
strtexturepaths *ERenderer::FindTexturePath(const char *szName) const {
    if (!szName || std::strlen(szName) < EXTENSION_LENGTH) {
        return nullptr;
    }
    const std::string_view base = WithoutExtension(szName);
    for (size_t i = m_TexturePaths.size(); i-- > 0;) {
        strtexturepaths *pEntry = m_TexturePaths[i].Get();
        if (CompareNoCase(pEntry->base_name, base) == 0) {
            // A linked ".tga" entry is answered with its ".dds" partner. While descriptions are
            // read no links exist yet, so they land on the entry found itself.
            return pEntry->tga && pEntry->pDds ? pEntry->pDds : pEntry;
        }
    }
    return nullptr;
}

bool ERenderer::IsTextureOnDisk(const char *szFileName) const {
    if (!szFileName || !*szFileName) {
        return false;
    }
    const std::string sName = GetTextureFileName(szFileName);
    const strtexturepaths *pEntry = FindTexturePath(sName.c_str());
    // Being in the catalogue is not enough: the file is looked for on disk at each call. A name
    // the catalogue does not know is tried as a path of its own.
    return FileExists(plat::InStartDirectory(pEntry ? pEntry->path : sName.c_str()).c_str());
}

void ERenderer::LoadTextureSubstitutes() {
    // Cleared here as well, so a call outside ScanTextures replaces the list instead of adding to
    // it. If the file cannot be opened, the list stays empty.
    m_Substitutes.clear();
    const plat::FilePtr pFile = plat::OpenFile(TEXTURE_SUBSTITUTES_FILE, "rt");
    if (!pFile) {
        return;
    }
    char szLine[MAX_SUBSTITUTES_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_SUBSTITUTES_LINE)) {
        const std::string_view value = TextAfterFirstWord(szLine);
        if (FirstWordIs(szLine, "texture")) {
            strtexturesubstitutes &entry = m_Substitutes.emplace_back().Ensure();
            // The key is stored without its extension because FindTextureSubstitutes compares base
            // names. A value of four characters or fewer is kept whole.
            CopyToField("texture substitute", entry.name,
                        value.size() > EXTENSION_LENGTH
                            ? value.substr(0, value.size() - EXTENSION_LENGTH)
                            : value);
        } else if (FirstWordIs(szLine, "substitute") && !m_Substitutes.empty()) {
            strtexturesubstitutes &entry = *m_Substitutes.back();
            // A substitute belongs to the last "texture" line and keeps its extension. Those past
            // the limit are dropped, which keeps count within the array.
            if (entry.count < MAX_SUBSTITUTES) {
                CopyToField("texture substitute", entry.substitutes[entry.count++], value);
            }
        }
    }
}

const strtexturesubstitutes *ERenderer::FindTextureSubstitutes(const char *szName) const {
    if (!szName || std::strlen(szName) < EXTENSION_LENGTH) {
        return nullptr;
    }
    const std::string_view base = WithoutExtension(szName);
    // Searched from the end, so when the file lists a texture twice, the later list is used and
    // the two are not joined.
    for (size_t i = m_Substitutes.size(); i-- > 0;) {
        if (CompareNoCase(m_Substitutes[i]->name, base) == 0) {
            return m_Substitutes[i].Get();
        }
    }
    return nullptr;
}

void ERenderer::WriteUndefinedTextures() {
    const plat::FilePtr pFile = plat::OpenFile("UndefinedTextures.txt", "wt");
    if (!pFile) {
        return;
    }
    WriteTextLine(pFile.get(), "Textures not defined in scripts:", MAX_REPORT_LINE);
    WriteTextLine(pFile.get(), " ", MAX_REPORT_LINE);
    // Lists the paths from last scanned to first. The described mark is set while descriptions are
    // read, so before that step every file would be listed.
    for (size_t i = m_TexturePaths.size(); i-- > 0;) {
        if (!m_TexturePaths[i]->described) {
            WriteTextLine(pFile.get(), m_TexturePaths[i]->path, MAX_REPORT_LINE);
        }
    }
    // Clears the request once the report is written. If the file could not be opened, the early
    // return leaves the request set.
    g_Config.RaportUndefinedTextures = false;
}

// Each group is headed by its own number, counted from 0.
void ERenderer::WriteDoubleTextures() {
    const plat::FilePtr pFile = plat::OpenFile("DoubleTextures.txt", "wt");
    if (!pFile) {
        return;
    }
    WriteTextLine(pFile.get(), "Duplicated textures:", MAX_REPORT_LINE);
    WriteTextLine(pFile.get(), " ", MAX_REPORT_LINE);
    int iGroup = 0;
    for (size_t i = m_TexturePaths.size(); i-- > 0;) {
        const strtexturepaths &entry = *m_TexturePaths[i];
        bool bHeaded = false;
        // Compares with entries at lower indexes only, so no pair is met twice. Three files of one
        // name at 0, 1 and 2 still give two groups: 2, 1, 0 and then 1, 0.
        for (size_t j = i; j-- > 0;) {
            const strtexturepaths &later = *m_TexturePaths[j];
            if (CompareNoCase(later.base_name, entry.base_name) != 0) {
                continue;
            }
            // The heading waits for the first match, so names that occur once leave nothing in the
            // report and use up no number.
            if (!bHeaded) {
                WriteTextLine(pFile.get(), " ", MAX_REPORT_LINE);
                char szHeader[64];
                std::snprintf(szHeader, sizeof szHeader, "%i: Found duplicated texture:", iGroup++);
                WriteTextLine(pFile.get(), szHeader, MAX_REPORT_LINE);
                WriteTextLine(pFile.get(), entry.path, MAX_REPORT_LINE);
                bHeaded = true;
            }
            WriteTextLine(pFile.get(), later.path, MAX_REPORT_LINE);
        }
    }
    g_Config.RaportDoubleTextures = false;
}
