// The demo's tractor, its four wheels, its steering wheel, the farmer's hats and the ramp the
// tractor can roll down. The tractor faces -x with
// its right at +z; its wheel sockets are in data/demo/scripts/mesh_sockets/artus.txt, each wheel
// file centred on its axle.
#include <cstdio>
#include <string>

#include "platform/os/File.h"
#include "tools/demo_assets/Assets.h"
#include "tools/demo_assets/MeshShapes.h"

namespace {

constexpr float FRONT_WHEEL_RADIUS = 0.4f;
constexpr float REAR_WHEEL_RADIUS = 0.6f;
constexpr int WHEEL_SEGMENTS = 16;

bool Write(const char *szPath, const strMeshShape &shape) {
    const std::string sBytes = WriteShapeX(shape);
    return plat::SaveFile(
        szPath, [&](FILE *pFile) { std::fwrite(sBytes.data(), 1, sBytes.size(), pFile); });
}

// The frame, the hood and the mudguards wear the base texture of tractor 0's paints, which the
// garage swaps for the chosen one.
strMeshShape MakeTractorBody() {
    constexpr const char *PAINTED = "ursus.tga";
    strMeshShape body = MakeBox({-1.7f, 0.3f, -0.4f}, {1.0f, 0.8f, 0.4f}, PAINTED);    // frame
    AppendShape(&body, MakeBox({-1.6f, 0.8f, -0.35f}, {0.1f, 1.3f, 0.35f}, PAINTED));  // hood
    AppendShape(&body, MakeBox({0.1f, 0.8f, -0.55f}, {1.1f, 2.1f, 0.55f}, "box.tga")); // cab
    for (const float fSide : {-1.0f, 1.0f}) { // mudguards over the rear wheels
        const float z0 = fSide < 0 ? -1.15f : 0.55f;
        AppendShape(&body, MakeBox({0.1f, 1.25f, z0}, {1.3f, 1.35f, z0 + 0.6f}, PAINTED));
    }
    return body;
}

} // namespace

bool WriteDemoDrivingMeshes() {
    const strMeshShape front = MakeWheel(FRONT_WHEEL_RADIUS, 0.3f, WHEEL_SEGMENTS, "road.tga");
    const strMeshShape rear = MakeWheel(REAR_WHEEL_RADIUS, 0.5f, WHEEL_SEGMENTS, "road.tga");
    bool bWritten = true;
    // The opponents and the traffic take any of five models: here one body under five names.
    for (const char *szModel : {"artus", "lens", "metz", "jim", "fort"}) {
        const std::string sPath = std::string("prefabs\\traktory\\") + szModel + "_nocenter.x";
        bWritten = Write(sPath.c_str(), MakeTractorBody()) && bWritten;
    }
    // The steering wheel, and the hats that the drivers of the other tractors wear.
    bWritten = Write("prefabs\\traktory\\kierownica_nocenter.x",
                     MakeWheel(0.2f, 0.05f, WHEEL_SEGMENTS, "box.tga")) &&
               bWritten;
    bWritten = Write("prefabs\\obiekty\\beret_nocenter.x",
                     MakeBox({-0.15f, 0.0f, -0.15f}, {0.15f, 0.06f, 0.15f}, "flag.tga")) &&
               bWritten;
    bWritten = Write("prefabs\\obiekty\\kapelusz_nocenter.x",
                     MakeBox({-0.2f, 0.0f, -0.2f}, {0.2f, 0.15f, 0.2f}, "box.tga")) &&
               bWritten;
    bWritten = Write("prefabs\\obiekty\\uszatka_nocenter.x",
                     MakeBox({-0.14f, 0.0f, -0.16f}, {0.14f, 0.2f, 0.16f}, "road.tga")) &&
               bWritten;
    bWritten = Write("prefabs\\traktory\\kolo_przod_lewe_nocenter.x", front) && bWritten;
    bWritten = Write("prefabs\\traktory\\kolo_przod_prawe_nocenter.x", front) && bWritten;
    bWritten = Write("prefabs\\traktory\\kolo_tyl_lewe_nocenter.x", rear) && bWritten;
    bWritten = Write("prefabs\\traktory\\kolo_tyl_prawe_nocenter.x", rear) && bWritten;
    bWritten = Write("prefabs\\traktory\\kierownica_nocenter.x",
                     MakeWheel(0.2f, 0.04f, WHEEL_SEGMENTS, "road.tga")) &&
               bWritten;
    // The farmer's hats: a beret, a hat with a brim and an ear-flap cap, each about a head wide.
    bWritten = Write("prefabs\\obiekty\\beret_nocenter.x",
                     MakeBox({-0.13f, 0.0f, -0.13f}, {0.13f, 0.06f, 0.13f}, "flag.tga")) &&
               bWritten;
    strMeshShape hat = MakeBox({-0.22f, 0.0f, -0.22f}, {0.22f, 0.02f, 0.22f}, "box.tga");
    AppendShape(&hat, MakeBox({-0.11f, 0.02f, -0.11f}, {0.11f, 0.16f, 0.11f}, "box.tga"));
    bWritten = Write("prefabs\\obiekty\\kapelusz_nocenter.x", hat) && bWritten;
    strMeshShape cap = MakeBox({-0.12f, 0.0f, -0.12f}, {0.12f, 0.12f, 0.12f}, "crate.tga");
    AppendShape(&cap, MakeBox({-0.15f, -0.12f, -0.06f}, {-0.12f, 0.05f, 0.06f}, "crate.tga"));
    AppendShape(&cap, MakeBox({0.12f, -0.12f, -0.06f}, {0.15f, 0.05f, 0.06f}, "crate.tga"));
    bWritten = Write("prefabs\\obiekty\\uszatka_nocenter.x", cap) && bWritten;
    // About 9.5 degrees: the tractor rolls down it on its own.
    return Write("prefabs\\demo\\ramp_nocenter.x", MakeRamp(24.0f, 4.0f, 8.0f, "box.tga")) &&
           bWritten;
}
