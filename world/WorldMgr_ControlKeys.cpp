/*
 * Reads the keys for an object's light control, its movement along a bezier path, its blinking and
 * its looping effect. Light control and bezier moving are blocks that build up over several lines:
 * a reader changes some fields and its result tells whether the block is to be stored. Blinking
 * and the effect take a single line each, so their readers pass the finished value straight to the
 * engine. The object and mesh light keys have separate tables but fill the same light control
 * block, so a later line of either kind can replace what the other has set.
 */
#include "world/WorldMgr.h"

#include "shell/LineFaults.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/LightControl.h"
#include "world/WorldKeyTable.h"

namespace {

// Light control

bool ReadLightSwitches(const EWorldLine &line, strLightControl &control) {
    line.ReadWords(control.object_light_control_params.bOn,
                   control.object_light_control_params.bWord2);
    return true;
}

// Word 1 is the slot and word 2 the name of the light: "mesh_light_control2_light 2 lamp" puts
// "lamp" in slot 2. The slot is checked before the array is touched, and a bad one changes
// nothing. The fault is left to the callers, whose messages differ for objects and meshes.
bool ReadLightInSlot(const EWorldLine &line, strLightControl &control) {
    const int iSlot = line.GetInt(1);
    if (iSlot < 0 || iSlot >= MAX_CONTROLLED_LIGHTS) {
        return false;
    }
    CopyToField(line.GetKey(), control.object_light_control2_light[iSlot], line.GetWord(2));
    return true;
}

bool ReadObjectLight(const EWorldLine &line, strLightControl &control) {
    if (!ReadLightInSlot(line, control)) {
        ReportLineFault("ERROR: blad w pliku *.w, zly numer swiatla na obiekt...");
        return false;
    }
    return true;
}

bool ReadMeshLight(const EWorldLine &line, strLightControl &control) {
    if (!ReadLightInSlot(line, control)) {
        ReportLineFault("ERROR: blad w pliku *.w, zly numer swiatla na mesha...");
        return false;
    }
    return true;
}

// The slot is part of the key here, so the light's name starts at word 1 and takes the rest of the
// line. The index is fixed at compile time and has no check at run time; the table uses 0 to 6, so
// the array needs at least seven entries.
template <int iSlot>
bool ReadNumberedLight(const EWorldLine &line, strLightControl &control) {
    CopyToField(line.GetKey(), control.object_light_control2_light[iSlot], line.GetRestOfLine());
    return true;
}

constexpr strBlockKey<strLightControl> LIGHT_CONTROL_KEYS[] = {
    {"object_light_control_params", ReadLightSwitches},
    {"object_light_control2_light", ReadObjectLight},
};

constexpr strBlockKey<strLightControl> MESH_LIGHT_CONTROL_KEYS[] = {
    {"mesh_light_control_params", ReadLightSwitches},
    {"mesh_light_control2_light", ReadMeshLight},
    {"mesh_light_control_light0", ReadNumberedLight<0>},
    {"mesh_light_control_light1", ReadNumberedLight<1>},
    {"mesh_light_control_light2", ReadNumberedLight<2>},
    {"mesh_light_control_light3", ReadNumberedLight<3>},
    {"mesh_light_control_light4", ReadNumberedLight<4>},
    {"mesh_light_control_light5", ReadNumberedLight<5>},
    {"mesh_light_control_light6", ReadNumberedLight<6>},
};

// Bezier moving

bool ReadBezierParams0(const EWorldLine &line, strBezierMoving &moving) {
    auto &group = moving.bezier_moving_____params0;
    line.ReadWords(group.iLapLimit, group.bOn, group.dFirstStartPause, group.dLaterStartPause);

    // Unlike other flags, these are off for every number but 1.
    group.bStartAtWorldStart = line.GetInt(5) == 1;
    // ReadWords has taken words 1 to 4, so these start at word 5. A 2 in word 6 leaves bWord6 off.
    group.bWord6 = line.GetInt(6) == 1;
    group.bPassBlockersAtStart = line.GetInt(7) == 1;
    return true;
}

constexpr strBlockKey<strBezierMoving> BEZIER_MOVING_KEYS[] = {
    KEY_REST_AS(bezier_moving_____start_node_name, 129, "start_bezier_node_name"),
    {"bezier_moving_____params0", ReadBezierParams0},
    KEY_GROUP(bezier_moving_____params1, field.bKeepInitialOrientation,
              field.bPlaceOnPathAtWorldStart),
};

// Blinking and the looping effect

void ReadBlinking(const EWorldLine &line, HOBJECT hObject) {
    // Starts afresh for each line, so a second "blinking1" line replaces the first as a whole.
    // After the switch, the words come in pairs of a base and a random part.
    strBlinking blinking;
    line.ReadWords(blinking.bOn, blinking.Power[0].fBase, blinking.Power[0].fRandomPart,
                   blinking.Power[1].fBase, blinking.Power[1].fRandomPart,
                   blinking.PhaseLength.fBase, blinking.PhaseLength.fRandomPart);
    g_Engine.SetBlinking(hObject, &blinking);
}

void ReadEffect(const EWorldLine &line, HOBJECT hObject) {
    // One more than the limit given to ReadRest, for the terminator.
    char szEffect[255];
    line.ReadRest<254>(szEffect, "");
    g_Engine.SetObjectEffect(hObject, szEffect);
}

constexpr strObjectKey BLINKING_KEYS[] = {{"blinking1", ReadBlinking}};
constexpr strObjectKey EFFECT_KEYS[] = {{"set_fx", ReadEffect}};

} // namespace

void EWorldMgr::ReadLightControlKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadOwnBlockKey<&strObject::m_pLightControl, &EEngine::SetLightControl>(LIGHT_CONTROL_KEYS,
                                                                            line, hObject);
}

void EWorldMgr::ReadMeshLightControlKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadOwnBlockKey<&strObject::m_pLightControl, &EEngine::SetLightControl>(MESH_LIGHT_CONTROL_KEYS,
                                                                            line, hObject);
}

// Unlike light control, this block is reached through a getter of the engine and not through a
// member of strObject, hence ReadBlockKey.
void EWorldMgr::ReadBezierMovingKeys(const EWorldLine &line, HOBJECT hObject) {
    ReadBlockKey<&EEngine::GetBezierMoving, &EEngine::SetBezierMoving>(BEZIER_MOVING_KEYS, line,
                                                                       hObject);
}

void EWorldMgr::ReadBlinkingKey(const EWorldLine &line, HOBJECT hObject) {
    ReadObjectKey(BLINKING_KEYS, line, hObject);
}

void EWorldMgr::ReadEffectKey(const EWorldLine &line, HOBJECT hObject) {
    ReadObjectKey(EFFECT_KEYS, line, hObject);
}
