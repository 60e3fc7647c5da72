// render/TextMgr.h: every text shown to the player, by its key (">GameName")
#pragma once

#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/NoCopy.h"
#include "platform/os/StringMap.h"

constexpr const char *TEXT_KEYS_FILE = "scripts\\text_keys.txt";

class ETextMgr : plat::NoCopy {
public:
    // Reads the texts and writes nothing: the game's name is needed to find out whether another
    // copy is running, and a second copy must leave the first one's logs alone.
    void Init();

    // Logs what Init found wrong with the file. Call once this is known to be the only copy.
    void ReportProblems();

    void Shutdown();

    // Ignores case; empty for an unknown key. The text stays valid until Shutdown.
    const char *GetText(const char *szKey) const;

    // Replaces the keys in the terminated line, here by exact case. A result that does not fit
    // the buffer is cut and reported.
    void ReplaceKeys(std::span<char> line) const;

private:
    struct strtext {
        std::string sKey;
        std::string sText;
    };

    struct strProblem {
        std::string sLine;
        const char *szLog;
    };

    void AddDefinition(const char *szLine);
    const strtext *FindIgnoringCase(std::string_view key) const;
    const strtext *FindExact(std::string_view key) const;

    std::forward_list<strtext> m_Texts; // newest first, so the last definition wins
    // The newest entry of each key as written, and of each key case folded.
    plat::StringMap<const strtext *> m_ByKey;
    plat::StringMap<const strtext *> m_ByFoldedKey;
    std::vector<strProblem> m_Problems;
};

extern ETextMgr g_TextMgr;
