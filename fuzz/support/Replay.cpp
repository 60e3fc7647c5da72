// In place of libFuzzer's main in the test build: runs every file of the folders and files named
// on the command line through the target named first, once, so that the seed corpora are tested
// without clang.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

struct strFuzzTarget {
    const char *szName;
    int (*pfnTestOneInput)(const uint8_t *pData, size_t uSize);
};

} // namespace

// Every target of fuzz/, written by the build.
#include "FuzzTargets.inc"

namespace {

using FuzzEntry = int (*)(const uint8_t *pData, size_t uSize);

FuzzEntry FindTarget(std::string_view name) {
    for (const strFuzzTarget &target : FUZZ_TARGETS) {
        if (name == target.szName) {
            return target.pfnTestOneInput;
        }
    }
    return nullptr;
}

namespace fs = std::filesystem;

std::vector<fs::path> ListInputs(int argc, char **argv) {
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; i++) {
        std::error_code error;
        if (!fs::is_directory(argv[i], error)) {
            inputs.emplace_back(argv[i]);
            continue;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(argv[i], error)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::ranges::sort(files);
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

} // namespace

int main(int argc, char **argv) {
    // The readers need no screen or speaker, but nothing may reach for a real one either.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const FuzzEntry pfnTestOneInput = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (!pfnTestOneInput) {
        std::fprintf(stderr,
                     "Usage: fuzz_replay TARGET INPUT...: TARGET is a file name of fuzz/\n");
        return EXIT_FAILURE;
    }
    const std::vector<fs::path> inputs = ListInputs(argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "No inputs: a target needs a seed corpus\n");
        return EXIT_FAILURE;
    }
    for (const fs::path &input : inputs) {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "Cannot read %s\n", input.c_str());
            return EXIT_FAILURE;
        }
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        std::printf("%s\n", input.filename().c_str());
        pfnTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs ran\n", inputs.size());
    return EXIT_SUCCESS;
}
