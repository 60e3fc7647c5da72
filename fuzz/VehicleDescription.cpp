// Vehicle descriptions as the world start reads them: whatever a file holds, every name ends
// within its field and every number is one.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz/FuzzSandbox.h"
#include "platform/os/File.h"
#include "world/VehicleMgr.h"

namespace {

// Holds one set of wheels to what its readers rely on, and traps on the first breach so that the
// fuzzer keeps the input.
void CheckWheels(const strVehicleWheels &wheels) {
    // The count comes first because it bounds every array index in the loop.
    if (wheels.count > MAX_VEHICLE_WHEELS) {
        __builtin_trap();
    }
    for (uint32_t i = 0; i < wheels.count; i++) {
        // The finite test is needed beside the sign test, as a NaN compares false with "< 0". Mesh
        // and socket names must also not be empty; an effect name may be.
        if (!std::isfinite(wheels.spacing[i]) || wheels.spacing[i] < 0.0f ||
            !std::memchr(wheels.meshes[i], 0, MAX_VEHICLE_MESH) ||
            !std::memchr(wheels.sockets[i], 0, MAX_VEHICLE_SOCKET) ||
            !std::memchr(wheels.effects[i], 0, MAX_VEHICLE_EFFECT) || !wheels.meshes[i][0] ||
            !wheels.sockets[i][0]) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool s_bReady = [] {
        return EnterFuzzSandbox() && plat::MakeDirectory("scripts\\vehicles");
    }();
    if (!s_bReady) {
        return 0;
    }
    if (plat::FilePtr pFile = plat::OpenFile("scripts\\vehicles\\fuzz.txt", "wb")) {
        std::fwrite(data, 1, size, pFile.get());
    }
    static EVehicleMgr s_Vehicles;
    s_Vehicles.OnEnterWorld();
    // A null description means that there is nothing to check for this input.
    if (const strVehicleDesc *pDesc = s_Vehicles.GetDescription(0)) {
        CheckWheels(pDesc->wheels);
        CheckWheels(pDesc->leadWheels);
        // Compares pointers, not texts: looking up the description's name must lead back to this
        // same entry.
        if (!std::isfinite(pDesc->shakeScreen) || pDesc->shakeScreen < 0.0f ||
            s_Vehicles.FindDefinition(pDesc->name) != pDesc) {
            __builtin_trap();
        }
    }
    return 0;
}
