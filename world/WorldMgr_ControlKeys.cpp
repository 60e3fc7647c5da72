#include "world/WorldMgr.h"

#include "shell/Console.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/LightControl.h"
#include "world/WorldKeyTable.h"

namespace {

// Light control

bool ReadLightSwitches(const EWorldLine &Line, strLightControl &Control) {
    Line.ReadWords(Control.object_light_control_params.bOn,
                   Control.object_light_control_params.bWord2);
    return true;
}

bool ReadLightInSlot(const EWorldLine &Line, strLightControl &Control,
                     const char *szBadSlotMessage) {
    const int iSlot = Line.GetInt(1);
    if (iSlot < 0 || iSlot >= MAX_CONTROLLED_LIGHTS) {
        g_Console.Print(szBadSlotMessage);
        return false;
    }
    CopyToField(Line.GetKey(), Control.object_light_control2_light[iSlot], Line.GetWord(2));
    return true;
}

bool ReadObjectLight(const EWorldLine &Line, strLightControl &Control) {
    return ReadLightInSlot(Line, Control,
                           "ERROR: blad w pliku *.w, zly numer swiatla na obiekt...");
}

bool ReadMeshLight(const EWorldLine &Line, strLightControl &Control) {
    return ReadLightInSlot(Line, Control, "ERROR: blad w pliku *.w, zly numer swiatla na mesha...");
}

template <int iSlot>
bool ReadNumberedLight(const EWorldLine &Line, strLightControl &Control) {
    CopyToField(Line.GetKey(), Control.object_light_control2_light[iSlot], Line.GetRestOfLine());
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

bool ReadBezierParams0(const EWorldLine &Line, strBezierMoving &Moving) {
    auto &Group = Moving.bezier_moving_____params0;
    Line.ReadWords(Group.iLapLimit, Group.bOn, Group.dFirstStartPause, Group.dLaterStartPause);

    // Unlike other flags, these are off for every number but 1.
    Group.bStartAtWorldStart = Line.GetInt(5) == 1;
    Group.bWord6 = Line.GetInt(6) == 1;
    Group.bPassBlockersAtStart = Line.GetInt(7) == 1;
    return true;
}

constexpr strBlockKey<strBezierMoving> BEZIER_MOVING_KEYS[] = {
    KEY_REST_AS(bezier_moving_____start_node_name, 129, "start_bezier_node_name"),
    {"bezier_moving_____params0", ReadBezierParams0},
    KEY_GROUP(bezier_moving_____params1, Field.bKeepInitialOrientation,
              Field.bPlaceOnPathAtWorldStart),
};

// Blinking and the looping effect

void ReadBlinking(const EWorldLine &Line, HOBJECT hObject) {
    strBlinking Blinking;
    Line.ReadWords(Blinking.bOn, Blinking.Power[0].fBase, Blinking.Power[0].fRandomPart,
                   Blinking.Power[1].fBase, Blinking.Power[1].fRandomPart,
                   Blinking.PhaseLength.fBase, Blinking.PhaseLength.fRandomPart);
    g_Engine.SetBlinking(hObject, &Blinking);
}

void ReadEffect(const EWorldLine &Line, HOBJECT hObject) {
    char szEffect[255];
    Line.ReadRest<254>(szEffect, "");
    g_Engine.SetObjectEffect(hObject, szEffect);
}

constexpr strObjectKey BLINKING_KEYS[] = {{"blinking1", ReadBlinking}};
constexpr strObjectKey EFFECT_KEYS[] = {{"set_fx", ReadEffect}};

} // namespace

void EWorldMgr::ReadLightControlKeys(const EWorldLine &Line, HOBJECT hObject) {
    ReadOwnBlockKey<&strObject::m_pLightControl, &EEngine::SetLightControl>(LIGHT_CONTROL_KEYS,
                                                                            Line, hObject);
}

void EWorldMgr::ReadMeshLightControlKeys(const EWorldLine &Line, HOBJECT hObject) {
    ReadOwnBlockKey<&strObject::m_pLightControl, &EEngine::SetLightControl>(MESH_LIGHT_CONTROL_KEYS,
                                                                            Line, hObject);
}

void EWorldMgr::ReadBezierMovingKeys(const EWorldLine &Line, HOBJECT hObject) {
    ReadBlockKey<&EEngine::GetBezierMoving, &EEngine::SetBezierMoving>(BEZIER_MOVING_KEYS, Line,
                                                                       hObject);
}

void EWorldMgr::ReadBlinkingKey(const EWorldLine &Line, HOBJECT hObject) {
    ReadObjectKey(BLINKING_KEYS, Line, hObject);
}

void EWorldMgr::ReadEffectKey(const EWorldLine &Line, HOBJECT hObject) {
    ReadObjectKey(EFFECT_KEYS, Line, hObject);
}
