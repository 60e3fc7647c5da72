// The text readers against a plain read of the same lines: their cost must grow with the file,
// not with its square. The argument is the number of lines, each with a name of its own.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/TempStartDirectory.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"
#include "platform/os/Number.h"
#include "render/TextMgr.h"
#include "shell/Console.h"
#include "shell/FileIO.h"

namespace {

constexpr int MAX_LINE = 256;

void WriteLines(const char *szPath, const char *szFormat, int iCount) {
    plat::SaveFile(szPath, [szFormat, iCount](FILE *pFile) {
        for (int i = 0; i < iCount; i++) {
            std::fprintf(pFile, szFormat, i);
        }
    });
}

// The baseline: what reading the lines alone costs.
void ReadEveryLine(const char *szPath) {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    char szLine[MAX_LINE + 1];
    while (ReadScriptLine(pFile.get(), szLine, MAX_LINE)) {
        benchmark::DoNotOptimize(szLine);
    }
}

template <typename Read>
void MeasureReading(benchmark::State &state, const char *szPath, const char *szFormat, Read read,
                    bool bWithTextKeys = false) {
    const TempStartDirectory directory;
    g_Console.Init();
    const int iLines = static_cast<int>(state.range(0));
    WriteLines(szPath, szFormat, iLines);
    if (bWithTextKeys) {
        g_TextMgr.Init();
    }
    for (auto _ : state) {
        read(szPath);
    }
    state.SetItemsProcessed(state.iterations() * iLines);
    g_Console.FreeVariables();
    g_TextMgr.Shutdown();
    plat::SetLogHandler(nullptr);
}

constexpr const char *CONFIG_LINE = "Setting%d 1.5\n";
constexpr const char *TEXT_KEY_LINE = ">Key%d The text of a key\n";

void ReadConfigLines(benchmark::State &state) {
    MeasureReading(state, CONFIG_FILE, CONFIG_LINE, ReadEveryLine);
}

void ExecConfigFile(benchmark::State &state) {
    MeasureReading(state, CONFIG_FILE, CONFIG_LINE, [](const char *szPath) {
        g_Console.ExecFile(szPath);
        g_Console.FreeVariables();
    });
}

void ReadTextKeyLines(benchmark::State &state) {
    MeasureReading(state, TEXT_KEYS_FILE, TEXT_KEY_LINE, ReadEveryLine);
}

void LoadTextKeys(benchmark::State &state) {
    MeasureReading(state, TEXT_KEYS_FILE, TEXT_KEY_LINE, [](const char *) { g_TextMgr.Init(); });
}

// The lines of the file itself, once its keys are known: every line is one lookup.
void ReplaceKeysInLines(benchmark::State &state) {
    MeasureReading(state, TEXT_KEYS_FILE, TEXT_KEY_LINE, ReadEveryLine, true);
}

} // namespace

BENCHMARK(ReadConfigLines)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ExecConfigFile)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTextKeyLines)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTextKeys)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceKeysInLines)->Arg(40'000)->Unit(benchmark::kMillisecond);
