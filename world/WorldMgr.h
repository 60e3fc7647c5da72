// world/WorldMgr.h: reads a world file into the object table and the environment
//
// A world file (".w") is text with one "key values..." to a line, and has neither header nor
// comments. Keys are matched with exact case; a line with any other first word is ignored.
//
//     fog 8421504 5000 1000 1      a world key: acts on the environment or the camera
//     mesh prefabs\demo\crate.x    an object line ("mesh", "skinmesh", "light")
//     xpos 12.5                    a key of that object
//
// An object line makes its object the current one and opens it. Most object keys need it open, and
// some world keys close it; a few object keys reach the current object either way. The keys are
// listed in the tables of the WorldMgr_*Keys.cpp files.
#pragma once

#include <string_view>

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

class EWorldLine;

class EWorldMgr : plat::NoCopy {
public:
    // True once the file has been read, whatever its lines did. False, with nothing created, when
    // it is missing or empty.
    bool LoadWorld(const char *szFileName);

private:
    void ReadFileLine(std::string_view sText, const char *szFileName, int iLineNumber);
    void ReadLine(const EWorldLine &line);
    void ReadObjectLine(const EWorldLine &line);
    void ReadWorldKeys(const EWorldLine &line);

    // Each of these acts only when the line has one of its keys.
    static void ReadCurrentObjectKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadOpenObjectKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadActionKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadVehicleActionKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadDeathKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadLightControlKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadMeshLightControlKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadBezierMovingKeys(const EWorldLine &line, HOBJECT hObject);
    static void ReadBlinkingKey(const EWorldLine &line, HOBJECT hObject);
    static void ReadEffectKey(const EWorldLine &line, HOBJECT hObject);
    static void ReadMeshBlockKeys(const EWorldLine &line, HOBJECT hObject);

    // The state of one load
    HOBJECT m_hCurrentObject = nullptr;
    bool m_bObjectOpen = false;
};

extern EWorldMgr g_WorldMgr;
