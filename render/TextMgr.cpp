/*
 * Loads the keyed texts and puts them in place of their keys, singly or inside a line. Init
 * empties the tables and passes each line that begins with '>' to AddDefinition, which stores the
 * entry once and points two maps at it, one by the key as written and one by the folded key.
 * GetText searches the folded map and ReplaceKeys the exact one. Problems found while loading wait
 * in a queue until ReportProblems writes them.
 */
#include "render/TextMgr.h"

#include <cstring>

#include "platform/os/Ascii.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

ETextMgr g_TextMgr;

namespace {

constexpr const char *LABELS_LOG = "!labels.txt";

constexpr char KEY_MARK = '>';
constexpr size_t MAX_DEFINITION = 511;
constexpr size_t MAX_KEY = 255;
constexpr size_t MAX_KEY_IN_LINE = 127;

// What word processors put for an apostrophe; the fonts do not have it.
constexpr char CURLY_APOSTROPHE = '\x92';
constexpr std::string_view PUNCTUATION = "?!.,;:";

// A leading '=' lets a text begin with blanks.
std::string CleanText(std::string_view text) {
    if (text.starts_with('=')) {
        text.remove_prefix(1);
    }

    std::string sClean;
    for (size_t i = 0; i < text.size(); i++) {
        // Only the blank directly before a mark goes: "Stop  !" with two blanks keeps the first,
        // since another blank follows it, and becomes "Stop !".
        const bool bBeforeMark = i + 1 < text.size() && PUNCTUATION.find(text[i + 1]) != text.npos;
        if (text[i] != ' ' || !bBeforeMark) {
            sClean += text[i] == CURLY_APOSTROPHE ? '\'' : text[i];
        }
    }
    return sClean;
}

} // namespace

void ETextMgr::Init() {
    Shutdown();

    const plat::FilePtr pFile = plat::OpenRequiredFile(TEXT_KEYS_FILE, "rt");
    ELineFaults faults(TEXT_KEYS_FILE);
    std::string sLine;
    for (faults.NextLine(); pFile && plat::ReadWholeLine(pFile.get(), &sLine); faults.NextLine()) {
        if (!sLine.starts_with(KEY_MARK)) {
            continue;
        }
        // Cut before the problem text is built, so the report shows exactly what is kept.
        if (sLine.size() > MAX_DEFINITION) {
            sLine.resize(MAX_DEFINITION);
            const std::string sProblem = "Text too long, cut: " + sLine;
            if (faults.Count("cut", sProblem, true)) {
                m_Problems.push_back({sProblem, ERROR_LOG});
            }
        }
        AddDefinition(sLine.c_str());
    }
    for (ELineFaults::strSummary &summary : faults.TakeSummaries()) {
        m_Problems.push_back({std::move(summary.sText), ERROR_LOG});
    }
}

void ETextMgr::ReportProblems() {
    for (const strProblem &problem : m_Problems) {
        AppendLineToFile(problem.sLine.c_str(), problem.szLog);
    }
    m_Problems.clear();
}

void ETextMgr::Shutdown() {
    // The maps point into m_Texts, so they are emptied before the entries go.
    m_ByKey.clear();
    m_ByFoldedKey.clear();
    m_Texts.clear();
    m_Problems.clear();
}

const char *ETextMgr::GetText(const char *szKey) const {
    const strtext *pText = szKey ? FindIgnoringCase(szKey) : nullptr;
    return pText ? pText->sText.c_str() : "";
}

void ETextMgr::ReplaceKeys(std::span<char> line) const {
    std::string_view rest(line.data(), strnlen(line.data(), line.size()));
    if (rest.find(KEY_MARK) == rest.npos) {
        return;
    }

    std::string sReplaced;
    while (!rest.empty()) {
        // At most 127 characters are compared, so a longer stored key is not replaced here. A '>'
        // that starts no known key is copied like any other character.
        const strtext *pText =
            rest[0] == KEY_MARK ? FindExact(LeadingWord(rest.substr(0, MAX_KEY_IN_LINE))) : nullptr;
        sReplaced += pText ? std::string_view(pText->sText) : rest.substr(0, 1);
        // Steps over the key in the source line only. The inserted text is not searched again, so
        // keys inside it stay as they are.
        rest.remove_prefix(pText ? pText->sKey.size() : 1);
    }
    CopyToField("a line with its text keys replaced", line, sReplaced);
}

void ETextMgr::AddDefinition(const char *szLine) {
    const std::string sKey(LeadingWord(szLine).substr(0, MAX_KEY));
    // Has to come before the insertion, or each key would find itself.
    if (FindIgnoringCase(sKey)) {
        m_Problems.push_back({plat::Format("Duplicate label %s", sKey.c_str()), LABELS_LOG});
    }
    // List entries do not move, so the maps' pointers and the texts handed out by GetText survive
    // later definitions, even of the same key. After ">Name" and ">NAME" the exact map holds both,
    // while the folded one leads to the second.
    const strtext &text = m_Texts.emplace_front(sKey, CleanText(TextAfterFirstWord(szLine)));
    m_ByKey.insert_or_assign(sKey, &text);
    m_ByFoldedKey.insert_or_assign(plat::FoldCase(sKey), &text);
}

const ETextMgr::strtext *ETextMgr::FindIgnoringCase(std::string_view key) const {
    const auto it = m_ByFoldedKey.find(plat::FoldCase(key));
    return it != m_ByFoldedKey.end() ? it->second : nullptr;
}

const ETextMgr::strtext *ETextMgr::FindExact(std::string_view key) const {
    const auto it = m_ByKey.find(key);
    return it != m_ByKey.end() ? it->second : nullptr;
}
