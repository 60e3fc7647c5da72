// The template cache of the effect manager: ".afx" files, child links, the blend report and the
// blood-drop lists.
#include "render/FXMgr.h"

#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "render/Renderer.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Text.h"

namespace {

// Fills the fixed array m_Templates from the effect files, then joins templates to their children
// and reads two lists of blood-drop texture names. An empty name marks a free entry: loading takes
// the first such entry and searching passes over them. Linking has to wait until all files are
// read, since a child may be in a later one. Each line of a file runs through ApplyLine, which
// writes the field its first word names. The blend report only reads the finished cache.
constexpr int MAX_AFX_LINE = 256;
constexpr const char *AFX_PATTERN = "afx\\*.afx";
constexpr const char *BLEND_REPORT = "!fx_bugs.txt";
constexpr const char *BLOOD_DROPS = "scripts\\BloodDrops.txt";
constexpr const char *BLOOD_DROPS_OF = "scripts\\BloodDropsOF.txt";

// A number that is not finite reads as 0, like text that is no number: no later sum, distance or
// timer then turns into NaN.
float Finite(float fValue) {
    return std::isfinite(fValue) ? fValue : 0.0f;
}

float ReadFloat(const char *szText) {
    return Finite(plat::ParseFloat(szText));
}

// Each component is checked by itself, so one bad number does not cost the other two.
void ReadVector(const char *szText, DV *pvOut) {
    ParseVector(szText, pvOut);
    pvOut->x = Finite(pvOut->x);
    pvOut->y = Finite(pvOut->y);
    pvOut->z = Finite(pvOut->z);
}

// Letter case does not matter, but other words such as "yes" or "1" read as false.
bool ReadBool(const char *szText) {
    return CompareNoCase(szText, "true") == 0;
}

// An unknown name leaves the type unchanged, which is FX_NONE for a template just zeroed.
void ReadType(const char *szValue, int32_t *piType) {
    static constexpr struct {
        const char *szName;
        FXType type;
    } TYPES[] = {{"Sprite", FX_SPRITE},
                 {"Mesh", FX_MESH},
                 {"Spark", FX_SPARK},
                 {"BloodDrop", FX_BLOOD_DROP}};
    for (const auto &entry : TYPES) {
        if (CompareNoCase(szValue, entry.szName) == 0) {
            *piType = entry.type;
        }
    }
}

// The index of a key line, when it is below the count declared so far and inside the arrays.
bool ReadKeyIndex(const char *szLine, uint32_t dwCount, unsigned *puIndex) {
    // A negative index turns into a huge unsigned one and fails the tests below: -1 becomes
    // 4294967295.
    const auto uIndex = static_cast<unsigned>(plat::ParseInt(GetWord(szLine, 1)));
    *puIndex = uIndex;
    // The count must come earlier in the file than its keys. After "dwColor 3" indexes 0 to 2
    // pass; with no count declared every key is dropped. The second test holds when the declared
    // count is larger than the array. The index is written even on failure, so callers must look
    // at the result first.
    return uIndex < dwCount && uIndex < MAX_FX_KEYS;
}

// "t name x": a delay or period, the child's name and a random addition.
void AppendChild(const char *szValue, strFXChild (&children)[MAX_FX_CHILDREN], uint32_t *pdwCount) {
    // Children beyond the eighth are dropped without a message.
    if (*pdwCount >= MAX_FX_CHILDREN) {
        return;
    }
    const std::string sValue = szValue; // GetWord reuses one buffer
    strFXChild &child = children[(*pdwCount)++];
    child.fTime = ReadFloat(GetWord(sValue.c_str(), 0));
    // The name is copied out before the next GetWord call overwrites the shared buffer.
    CopyCut(child.szName, GetWord(sValue.c_str(), 1));
    child.fSpread = ReadFloat(GetWord(sValue.c_str(), 2));
}

// This only reports; the negative value stays in the template.
void PrintIfNegative(float fValue, const char *szMessage, const char *szName) {
    if (fValue < 0.0f) {
        g_Console.Print2(szMessage, szName);
    }
}

// Every key in the order of the format; a line that names none of them is a comment.
void ApplyLine(const char *szLine, strFXTemplate *t) {
    // The tests below are separate rather than an else chain, so a line passes all of them. The
    // value is kept in a string of its own because later GetWord calls reuse their buffer.
    const std::string sValue = TextAfterFirstWord(szLine);
    const char *szValue = sValue.c_str();
    const auto is = [szLine](const char *szKey) { return FirstWordIs(szLine, szKey); };
    unsigned uIndex = 0;

    if (is("Type")) {
        ReadType(szValue, &t->Type);
    }
    // Stops at seven names, so the last entry of the array stays empty.
    if (is("Filename") && t->dwFiles < MAX_FX_FILES - 1) {
        CopyCut(t->Filename[t->dwFiles++], sValue);
    }
    if (is("DistortionNormal")) {
        CopyCut(t->DistortionNormal, sValue);
    }
    // Each row ties a key to a member pointer, so a further vector field needs only a new row. The
    // float and bool tables below work the same way.
    static constexpr struct {
        const char *szKey;
        DV strFXTemplate::*pVector;
    } VECTORS[] = {{"Scale", &strFXTemplate::Scale}, {"Scale_Rand", &strFXTemplate::Scale_Rand},
                   {"Pos", &strFXTemplate::Pos},     {"Pos_Rand", &strFXTemplate::Pos_Rand},
                   {"Vel", &strFXTemplate::Vel},     {"Vel_Rand", &strFXTemplate::Vel_Rand}};
    for (const auto &entry : VECTORS) {
        if (is(entry.szKey)) {
            ReadVector(szValue, &(t->*entry.pVector));
        }
    }
    if (is("dwColor")) {
        t->dwColor = static_cast<uint32_t>(plat::ParseInt(szValue));
    }
    if (is("dwAlpha")) {
        t->dwAlpha = static_cast<uint32_t>(plat::ParseInt(szValue));
    }
    // Word 0 is the key and word 1 the index, so the components start at word 2. "Color 1 255 128
    // 0" sets Color[1], provided dwColor is at least 2.
    if (is("Color") && ReadKeyIndex(szLine, t->dwColor, &uIndex)) {
        t->Color[uIndex] = DV(ReadFloat(GetWord(szLine, 2)), ReadFloat(GetWord(szLine, 3)),
                              ReadFloat(GetWord(szLine, 4)));
    }
    if (is("Alpha") && ReadKeyIndex(szLine, t->dwAlpha, &uIndex)) {
        t->Alpha[uIndex] = ReadFloat(GetWord(szLine, 2));
    }
    // Times have no count of their own: colour times are checked against dwColor and alpha times
    // against dwAlpha.
    if (is("Color_Time") && ReadKeyIndex(szLine, t->dwColor, &uIndex)) {
        t->Color_Time[uIndex] = ReadFloat(GetWord(szLine, 2));
    }
    if (is("Alpha_Time") && ReadKeyIndex(szLine, t->dwAlpha, &uIndex)) {
        t->Alpha_Time[uIndex] = ReadFloat(GetWord(szLine, 2));
    }
    if (is("Hurt_Player")) {
        t->Hurt_Player = ReadFloat(szValue);
        PrintIfNegative(t->Hurt_Player, "Ujemny hurt_player dla ", t->name);
    }
    if (is("Explosion_Power")) {
        t->Explosion_Power = ReadFloat(szValue);
        PrintIfNegative(t->Explosion_Power, "Ujemny explosion_power dla ", t->name);
    }

    static constexpr struct {
        const char *szKey;
        float strFXTemplate::*pFloat;
    } FLOATS[] = {{"Life_Time", &strFXTemplate::Life_Time},
                  {"Life_Time_Rand", &strFXTemplate::Life_Time_Rand},
                  {"Gravity", &strFXTemplate::Gravity},
                  {"Grow", &strFXTemplate::Grow},
                  {"Disappear_Distance", &strFXTemplate::Disappear_Distance}};
    for (const auto &entry : FLOATS) {
        if (is(entry.szKey)) {
            t->*entry.pFloat = ReadFloat(szValue);
        }
    }
    if (is("Spinning_Sprite")) {
        t->Spinning_Sprite = ReadBool(szValue);
    }
    static constexpr struct {
        const char *szKey;
        float strFXTemplate::*pFloat;
    } MOTION[] = {{"Spinning_Speed", &strFXTemplate::Spinning_Speed},
                  {"Spinning_Speed_Rand", &strFXTemplate::Spinning_Speed_Rand},
                  {"Accelerate_After", &strFXTemplate::Accelerate_After},
                  {"Accelerate_Coef", &strFXTemplate::Accelerate_Coef},
                  {"Accelerate_For", &strFXTemplate::Accelerate_For}};
    for (const auto &entry : MOTION) {
        if (is(entry.szKey)) {
            t->*entry.pFloat = ReadFloat(szValue);
        }
    }
    static constexpr struct {
        const char *szKey;
        bool strFXTemplate::*pBool;
    } BOOLS[] = {{"Move", &strFXTemplate::Move},
                 {"Additive", &strFXTemplate::Additive},
                 {"Multiply", &strFXTemplate::Multiply},
                 {"Light_Sprite", &strFXTemplate::Light_Sprite},
                 {"Use_Rotation", &strFXTemplate::Use_Rotation},
                 {"Flat_Rotation", &strFXTemplate::Flat_Rotation},
                 {"Apply_Physics_To_Mesh", &strFXTemplate::Apply_Physics_To_Mesh},
                 {"Animated_Sprite_Texture", &strFXTemplate::Animated_Sprite_Texture}};
    for (const auto &entry : BOOLS) {
        if (is(entry.szKey)) {
            t->*entry.pBool = ReadBool(szValue);
        }
    }
    if (is("Animated_Sprite_FPS")) {
        t->Animated_Sprite_FPS = ReadFloat(szValue);
    }
    // The list's counter is passed along with it, so After and Every fill up independently, each
    // to its own limit.
    if (is("After")) {
        AppendChild(szValue, t->After, &t->dwAfter);
    }
    if (is("Every")) {
        AppendChild(szValue, t->Every, &t->dwEvery);
    }
}

// "afx\boom.afx" names the template boom.
void NameFromPath(const char *szPath, char (&szName)[MAX_FX_NAME]) {
    std::string_view name = szPath;
    if (const size_t uSlash = name.rfind('\\'); uSlash != std::string_view::npos) {
        name.remove_prefix(uSlash + 1);
    }
    // Cuts the last four characters, whatever they are, as the extension. A name of four
    // characters or fewer is kept whole rather than left empty, since an empty name would mark the
    // entry as free.
    if (name.size() > 4) {
        name.remove_suffix(4);
    }
    CopyCut(szName, name);
}

// One name a line; blank lines and "//" comments are skipped, and names are cut to their entry.
int ReadNameList(const char *szPath, char (&szNames)[MAX_BLOOD_DROPS][MAX_BLOOD_DROP_NAME]) {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        // -1 sets a missing file apart from a file that holds no names, which gives 0.
        // LoadBloodDrops relies on the difference.
        return -1;
    }
    int iCount = 0;
    char szLine[MAX_AFX_LINE + 1];
    // The count is tested first, so a full list stops before another line is read or an entry past
    // the end is written.
    while (iCount < MAX_BLOOD_DROPS && ReadScriptLine(pFile.get(), szLine, MAX_AFX_LINE)) {
        TrimRight(szLine);
        if (szLine[0] == '\0' || LeadingWord(szLine) == "//" || ViewOf(szLine) == " ") {
            continue;
        }
        CopyToField("BloodDrop", szNames[iCount++], szLine);
    }
    return iCount;
}

} // namespace

void EFXMgr::LoadTemplates() {
    // Zeroing also empties the names and so frees every entry. It replaces the constructor's
    // defaults, such as a scale of 1, with 0.
    for (strFXTemplate &t : m_Templates) {
        t.Zero();
    }
    for (const plat::DirectoryEntry &entry : plat::FindFiles(AFX_PATTERN)) {
        if (entry.bDirectory || entry.sName.starts_with('.')) {
            continue;
        }
        // The directory entry holds only the file's name, so the folder is put back in front.
        LoadTemplate(("afx\\" + entry.sName).c_str());
    }
    // Runs once the cache is complete; linking file by file would miss children that are read
    // later.
    LinkChildTemplates();
    LoadBloodDrops();
}

void EFXMgr::LoadTemplate(const char *szPath) {
    if (!szPath || !szPath[0]) {
        return;
    }
    // Opened before an entry is looked for, so a file that cannot be read uses none up.
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        return;
    }
    strFXTemplate *t = nullptr;
    for (strFXTemplate &slot : m_Templates) {
        if (!slot.name[0]) {
            t = &slot;
            break;
        }
    }
    if (!t) {
        // With no free entry the file is left out, and templates already loaded stay as they are.
        g_Console.Print("MAX_FXCACHE exceeded!");
        return;
    }
    // The name is set before any line is read: it claims the entry, and the messages of ApplyLine
    // print it.
    NameFromPath(szPath, t->name);
    char szLine[MAX_AFX_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_AFX_LINE)) {
        ApplyLine(szLine, t);
    }
}

// Ignores letter case and returns the first match, so of two equal names the earlier entry is
// found. An empty name gives null instead of matching a free entry.
strFXTemplate *EFXMgr::FindTemplate(const char *szName) {
    if (!szName || !szName[0]) {
        return nullptr;
    }
    for (strFXTemplate &t : m_Templates) {
        if (t.name[0] && CompareNoCase(t.name, szName) == 0) {
            return &t;
        }
    }
    return nullptr;
}

void EFXMgr::LinkChildTemplates() {
    for (strFXTemplate &t : m_Templates) {
        for (int i = 0; i < MAX_FX_CHILDREN; i++) {
            // An unused or unknown child gets a null link, and nothing is printed for it. The
            // links are addresses inside m_Templates, so they hold only while those entries keep
            // their contents.
            t.After[i].pLink = FindTemplate(t.After[i].szName);
            t.Every[i].pLink = FindTemplate(t.Every[i].szName);
        }
    }
}

// Sprites of one texture are drawn in one blend mode, so a texture that is additive in one
// template and normal in another is drawn wrong in one of them.
void EFXMgr::WriteBlendReport() const {
    // Set by the write lambda and read after the inner block. That block exists to close the file
    // before it may be removed.
    bool bWritten = false;
    {
        const plat::FilePtr pFile = plat::OpenFile(BLEND_REPORT, "wt");
        if (!pFile) {
            return;
        }
        const auto write = [&](const char *szFormat, const char *szText) {
            char szLine[MAX_AFX_LINE + 64];
            // A text too long for the buffer is cut off here, not written past its end.
            std::snprintf(szLine, sizeof(szLine), szFormat, szText);
            WriteTextLine(pFile.get(), szLine, MAX_AFX_LINE);
            bWritten = true;
        };
        const auto writeUse = [&](const strFXTemplate &t) {
            write(t.Additive ? "Jako additive w %s" : "Jako normal w %s", t.name);
        };
        const auto isSprite = [](const strFXTemplate &t) {
            return t.name[0] && t.Type == FX_SPRITE;
        };
        for (int a = 0; a < MAX_FXCACHE; a++) {
            const strFXTemplate &first = m_Templates[a];
            if (!isSprite(first)) {
                continue;
            }
            bool bHeaderWritten = false;
            // Starting after a compares each pair once. A texture can still get two headers: used
            // as additive, normal, additive by templates 1, 2 and 3, it is reported for 1 with 2
            // and again for 2 with 3.
            for (int b = a + 1; b < MAX_FXCACHE; b++) {
                const strFXTemplate &other = m_Templates[b];
                // Only the first file name of each template is compared, so textures further down
                // a list do not count.
                if (!isSprite(other) || other.Additive == first.Additive ||
                    CompareNoCase(other.Filename[0], first.Filename[0]) != 0) {
                    continue;
                }
                if (!bHeaderWritten) {
                    write("*** tekstura %s uzyta jako Additive i Normal!", first.Filename[0]);
                    writeUse(first);
                    bHeaderWritten = true;
                }
                writeUse(other);
            }
        }
    }
    // No clash was found, so the empty file is taken away, and with it the report of an earlier
    // run.
    if (!bWritten) {
        plat::RemoveFile(BLEND_REPORT);
    }
}

void EFXMgr::LoadBloodDrops() {
    // Both counts are cleared first, so a missing main list leaves both at 0 and the second list
    // is not even read.
    m_iBloodDrops = 0;
    m_iBloodDropsOF = 0;
    const int iCount = ReadNameList(BLOOD_DROPS, m_szBloodDrops);
    if (iCount < 0) {
        return;
    }
    m_iBloodDrops = iCount;
    // A missing second list returns -1, which must become 0: the count is later cast to size_t,
    // where -1 would be enormous.
    m_iBloodDropsOF = std::max(0, ReadNameList(BLOOD_DROPS_OF, m_szBloodDropsOF));
}

void EFXMgr::PreloadBloodDropTextures() {
    const auto preload = [](std::span<const char[MAX_BLOOD_DROP_NAME]> names) {
        for (const char *szName : names) {
            if (szName[0]) {
                // The returned id is not kept; TakeTexture asks for it again by name when a blood
                // drop starts.
                g_Renderer.GetTextureID(szName);
            }
        }
    };
    // The spans cover only the names that were read, so entries beyond the count, perhaps left
    // from an earlier load, are not touched.
    preload({m_szBloodDrops, static_cast<size_t>(m_iBloodDrops)});
    preload({m_szBloodDropsOF, static_cast<size_t>(m_iBloodDropsOF)});
}
