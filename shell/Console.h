// shell/Console.h: the message channel of the program and the interpreter of its configuration
#pragma once

#include <atomic>
#include <cstdint>
#include <forward_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "platform/os/StringMap.h"
#include "render/Rect.h"
#include "render/ScreenPicture.h"
#include "shell/DV.h"

namespace gfx {
class VertexBuffer;
} // namespace gfx

constexpr const char *CONSOLE_LOG = "!console.txt";
constexpr const char *CONFIG_FILE = "px.cfg";

constexpr int MAX_CONSOLE_LINES = 128;
constexpr int MAX_CONSOLE_LINE = 80;
constexpr int MAX_VARIABLE_NAME = 128;

constexpr const char *DEFAULT_LOADING_PICTURE = "misc\\loading\\loading1.bmp";
constexpr const char *PROGRESS_BAR_TEXTURE = "hud_progress_bar.tga";
constexpr int LOADING_BASE_TOTAL = 321; // progress units of a world without meshes
constexpr double LOADING_REDRAW_SECONDS = 0.5;
constexpr uint32_t LOADING_LAST_FRAME = 199; // the level frame from which the game draws

struct strConsoleVariable {
    char szName[MAX_VARIABLE_NAME] = "";
    float fValue = 0.0f;
};

// Main thread only, but for the printing: a line printed on another thread waits in a queue
// until the main thread prints, or calls PrintQueuedLines.
class EConsole : plat::NoCopy {
public:
    EConsole();
    ~EConsole();

    // Clears the scroll-back and takes over the log lines of the platform layers, which go to
    // stderr until then. Writes no file itself. The thread that calls it is the main thread.
    void Init();

    // Shows the text and appends it to the console log. Never fails.
    void Print(const char *szText);
    void PrintQueuedLines();

    void Printf(const char *szFormat, ...) __attribute__((format(printf, 2, 3)));

    // For serious problems: the line goes to the error log as well.
    void PrintError(const char *szFormat, ...) __attribute__((format(printf, 2, 3)));

    void Print2(const char *szA, const char *szB);
    void Print3(const char *szA, const char *szB, const char *szC);
    void Print4(const char *szA, const char *szB, const char *szC, const char *szD);
    void PrintVector(const char *szLabel, const DV *pvValue);
    void PrintFloat(const char *szLabel, float fValue);
    void PrintDouble(const char *szLabel, double dValue);
    void PrintIntAsFloat(const char *szLabel, int iValue);
    void PrintDword(const char *szLabel, uint32_t uValue);
    void PrintInt(const char *szLabel, int iValue);
    void Print2Int(const char *szA, const char *szB, int iValue);

    // A line of the scroll-back: 0 is the newest; empty beyond the oldest.
    const char *GetLine(int iAge) const;

    // With BackupConsole on, both move the log to a dated copy. With it off, the start deletes
    // the previous log and the exit leaves this one. Lines printed after the exit's copy go to
    // that copy, so that no new log is begun.
    void BackupLogAtStart() const;
    void BackupLogAtExit();

    // Every name that was ever interpreted is kept with the number its value began with.
    strConsoleVariable *SetVariable(const char *szName, float fValue);
    strConsoleVariable *FindVariable(const char *szName);
    float GetVariable(const char *szName) const; // 0 when it was never set
    void FreeVariables();

    // A value acts once, here; nothing applies it again later.
    void Interpret(const char *szName, const char *szValue, bool bFromConfig);
    void ExecCommand(const char *szLine);
    void ExecFile(const char *szPath);
    void RunScript(const char *szPath);

    // The newest lines over the game, and the loading screen's caption before the first frame.
    void Render();
    void DrawLoadingCaption();

    // The loading screen, which draws and presents by itself at most twice a second while the
    // world loads.
    void Reset();
    // The picture is the world's level's own, or null or empty for the default one.
    void BeginLoadingScreen(const char *szWorld, const char *szPicture = nullptr);
    void DrawLoadingScreen();
    void AddLoadingProgress(int iUnits);
    void AdvanceLoadingStep();
    void EndLoadingScreen();
    void ReleaseLoadingPicture();
    void DrawLoadingPicture();
    void DrawProgressBar(); // inside a scene, while the loading screen is up

    bool m_bLoadingActive = false;
    double m_dLastRedraw = 0.0; // seconds of the absolute timer
    int m_iRedrawCounter = 255; // 0..7, one step for each redraw
    int m_iProgress = 0;
    uint32_t m_uTotal = LOADING_BASE_TOTAL;
    int m_iMeshLines = 0;
    int m_iMeshesLoaded = 0;
    int m_iStep = -1;
    EScreenPicture m_LoadingPicture;
    ERect m_ProgressBar;

private:
    struct strQueuedLine {
        std::string sText;
        bool bError;
    };

    bool IsOtherThread() const;
    void Queue(std::string sText, bool bError);
    void AppendToLog(const char *szText) const;
    void AddLine(std::string_view line);
    bool IsBackupOn() const;
    strConsoleVariable *AddVariableNode();
    strConsoleVariable *FindIndexed(std::string_view name) const;
    void InterpretLine(const char *szLine, bool bFromConfig);
    void CountMeshLines(const char *szWorld);
    void PlaceLoadingPicture(const char *szPicture);
    void CreateProgressFrame();

    gfx::Ref<gfx::VertexBuffer> m_pProgressFrame;

    char m_szLines[MAX_CONSOLE_LINES][MAX_CONSOLE_LINE] = {}; // a ring
    int m_iNewestLine = 0;
    std::string m_sLogFile = CONSOLE_LOG;

    std::thread::id m_MainThread; // none before Init
    std::mutex m_QueueMutex;
    std::vector<strQueuedLine> m_QueuedLines;
    std::atomic<bool> m_bLinesQueued = false;

    std::forward_list<strConsoleVariable> m_Variables; // newest first
    // Each stored name, case folded, once: SetVariable never adds a name a second time.
    plat::StringMap<strConsoleVariable *> m_VariableIndex;
};

extern EConsole g_Console;
