// Visibility sets ("<world file>.pvs"), read against a grid and a stamp. Both are taken from the
// input itself where it is long enough, so that its cells are read and not refused at once.
#include <cstring>

#include "fuzz/support/FuzzFiles.h"
#include "render/PVS.h"

namespace {

constexpr size_t HEADER_BYTES = 52;
constexpr size_t STAMP_BYTES = 12;

template <typename T>
T Field(const uint8_t *pData, size_t uOffset) {
    T value;
    std::memcpy(&value, pData + uOffset, sizeof(value));
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;

    strPVSGrid grid;
    strPVSStamp stamp;
    if (uSize >= HEADER_BYTES) {
        grid.vMarkerPos = {Field<float>(pData, 0), Field<float>(pData, 4), Field<float>(pData, 8)};
        grid.vBoxMin = {Field<float>(pData, 12), Field<float>(pData, 16), Field<float>(pData, 20)};
        grid.vBoxMax = {Field<float>(pData, 24), Field<float>(pData, 28), Field<float>(pData, 32)};
        grid.dwX = Field<uint32_t>(pData, 40);
        grid.dwY = Field<uint32_t>(pData, 44);
        grid.dwZ = Field<uint32_t>(pData, 48);
    }
    if (uSize >= HEADER_BYTES + STAMP_BYTES) {
        stamp.dwSize = Field<uint32_t>(pData, uSize - STAMP_BYTES);
        stamp.uHash = Field<uint64_t>(pData, uSize - 8);
    }
    WriteInput("worlds\\fuzz.w.pvs", pData, uSize);
    EPVS pvs;
    pvs.LoadFor("worlds\\fuzz.w.pvs", grid, stamp);
    for (uint32_t i = 0; i < pvs.GetCellCount(); ++i) {
        (void)pvs.GetCell(i, 0, 0);
    }
    return 0;
}
