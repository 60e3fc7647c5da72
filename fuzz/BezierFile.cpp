// Reads a bezier file, then asks every query of every named node.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "world/BezierMgr.h"

namespace {

constexpr const char *PATHS = "fuzz.bzr";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = EnterFuzzSandbox();
    if (!s_bReady) {
        return 0;
    }

    // The file pointer lives only in this statement, so the file is closed and complete before
    // LoadFile opens it.
    if (const plat::FilePtr pFile = plat::OpenFile(PATHS, "wb")) {
        WriteBytes(pFile.get(), data, static_cast<int>(size));
    }
    g_BezierMgr.LoadFile(PATHS);

    const DV vPoint(10.0f, 20.0f, 30.0f);
    for (const strBezierNode *pNode = g_BezierMgr.GetNodes(); pNode; pNode = pNode->pListNext) {
        DV vPosition, vDirection, vNearest;
        double dAlong = 0.0;
        const double dLength = g_BezierMgr.GetPathLength(pNode->name);
        // Covers a distance before the start, both ends, the middle and beyond the end: a path of
        // length 10 is asked at -1, 0, 5, 10, 31 and 1e30.
        for (const double dDistance : {-1.0, 0.0, dLength / 2, dLength, 3 * dLength + 1, 1e30}) {
            g_BezierMgr.GetPointAtDistance(pNode->name, dDistance, &vPosition, &vDirection);
        }
        g_BezierMgr.FindNearestPoint(pNode->name, &vPoint, &vNearest, &dAlong);
    }
    // The nodes are dropped so that the next input starts with an empty list.
    g_BezierMgr.Clear();
    plat::RemoveFile(CONSOLE_LOG);
    plat::RemoveFile(ERROR_LOG);
    return 0;
}
