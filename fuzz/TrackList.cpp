// Feeds "scripts\trasy.txt" to the track list, and holds every row to its table.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/FuzzSandbox.h"
#include "game/TrackList.h"
#include "platform/os/File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        return EnterFuzzSandbox() && plat::MakeDirectory("scripts");
    }();
    if (!s_bReady) {
        return 0;
    }
    if (plat::FilePtr pFile = plat::OpenFile(TRACK_LIST_FILE, "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    g_TrackList.Load();
    // Checked before the loop, since this count is what bounds the index into m_Tracks.
    if (g_TrackList.m_dwTrasy > MAX_TRACKS) {
        std::abort();
    }
    for (uint32_t i = 0; i < g_TrackList.m_dwTrasy; ++i) {
        const strTrack &row = g_TrackList.m_Tracks[i];
        // Both ends of the kind range are allowed. The world name needs a NUL inside its own
        // field, or reading it as a C string would run on into what follows. Aborting is what
        // makes the fuzzer report the input.
        if (row.iKind < TRACK_RACE || row.iKind > TRACK_ARENA ||
            std::memchr(row.szWorld, '\0', sizeof(row.szWorld)) == nullptr) {
            std::abort();
        }
    }
    return 0;
}
