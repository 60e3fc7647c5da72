// The console's named values and the files and lines that set them.
#include "shell/Console.h"

#include <string>

#include "platform/os/Ascii.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Config.h"
#include "shell/ConsoleCommands.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

namespace {

constexpr int MAX_CONFIG_LINE = 256;
constexpr const char *VARIABLE_TAG = "zmienna konsoli";

// A name that was cut when it was stored must still find its value.
std::string IndexKey(std::string_view name) {
    return plat::FoldCase(name.substr(0, MAX_VARIABLE_NAME - 1));
}

} // namespace

strConsoleVariable *EConsole::SetVariable(const char *szName, float fValue) {
    strConsoleVariable *pVariable = FindVariable(szName);
    if (!pVariable) {
        pVariable = AddVariableNode();
        CopyToField("console value name", pVariable->szName, ViewOf(szName));
        m_VariableIndex.emplace(IndexKey(pVariable->szName), pVariable);
    }
    pVariable->fValue = fValue;
    return pVariable;
}

strConsoleVariable *EConsole::FindVariable(const char *szName) {
    return FindIndexed(ViewOf(szName));
}

float EConsole::GetVariable(const char *szName) const {
    const strConsoleVariable *pVariable = FindIndexed(ViewOf(szName));
    return pVariable ? pVariable->fValue : 0.0f;
}

void EConsole::FreeVariables() {
    m_VariableIndex.clear();
    for (; !m_Variables.empty(); m_Variables.pop_front()) {
        g_Debug.RemoveAllocation(VARIABLE_TAG);
    }
}

strConsoleVariable *EConsole::AddVariableNode() {
    g_Debug.AddAllocation(VARIABLE_TAG);
    return &m_Variables.emplace_front();
}

strConsoleVariable *EConsole::FindIndexed(std::string_view name) const {
    const auto it = m_VariableIndex.find(IndexKey(name));
    return it != m_VariableIndex.end() ? it->second : nullptr;
}

void EConsole::Interpret(const char *szName, const char *szValue, bool bFromConfig) {
    if (szName && CompareNoCase(szName, "DropDebug") == 0) {
        Print("............");
        g_Debug.PrintAllocations();
        return;
    }
    if (!szName || !szValue) {
        return;
    }

    SetVariable(szName, plat::ParseFloat(szValue));
    if (ApplyConsoleName(szName, szValue, bFromConfig) == AfterCommand::Stop) {
        return;
    }

    // These take three numbers, so the one that was stored means nothing.
    for (const char *szColor : {"Fog", "Ambient", "SkyLight"}) {
        SetVariable(szColor, 0.0f);
    }
}

void EConsole::ExecCommand(const char *szLine) {
    if (szLine) {
        InterpretLine(szLine, false);
    }
}

void EConsole::ExecFile(const char *szPath) {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        // Not a console line: those show over the game, and the file is optional.
        std::fprintf(stderr, "No console file \"%s\": nothing was set.\n", szPath ? szPath : "");
        return;
    }

    const bool bFromConfig = CompareNoCase(szPath, CONFIG_FILE) == 0;
    ELineFaults faults(szPath);
    char szLine[MAX_CONFIG_LINE + 1];
    for (faults.NextLine(); ReadScriptLine(pFile.get(), szLine, MAX_CONFIG_LINE);
         faults.NextLine()) {
        TrimRight(szLine);
        InterpretLine(szLine, bFromConfig);
    }
    g_Config.ApplyScreenSize();
}

void EConsole::RunScript(const char *szPath) {
    if (szPath && *szPath) {
        ExecFile(szPath);
    }
}

void EConsole::InterpretLine(const char *szLine, bool bFromConfig) {
    // Copies, because a command may split lines of its own and reuse the static buffer.
    const std::string sName(LeadingWord(szLine));
    const std::string sValue = TextAfterFirstWord(szLine);
    Interpret(sName.c_str(), sValue.c_str(), bFromConfig);
}
