// An object's action: the tests that let it run, then every effect of its block in one fixed
// order, and at the end the start of its motion.
#include "world/EngineObject.h"

#include <algorithm>

#include "audio/SoundMgr.h"
#include "physics/RigidBodyMgr.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "render/PostProcess.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "world/ActionParams.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/Engine.h"
#include "world/GameAI.h"
#include "world/VehicleMgr.h"

namespace {

// The speed of time changes only for values above this, so a block whose field is 0 leaves the
// clock alone. The test is strict: 0.01 itself changes nothing.
constexpr float MIN_GLOBAL_TIME_SPEED = 0.01f;
constexpr float SPEED_RAMP_SECONDS = 2.0f;
constexpr float VOICE_RANGE = 40960.0f;
constexpr float PUSH_LIFT = 0.1f;
// The level that g_Config.Debug must reach before ForceCamera prints its line; the other debug
// lines need only a nonzero value.
constexpr int DEBUG_CAMERA_LINES = 3;

// One run of an action: which object, which block and which way.
struct strActionRun {
    HOBJECT hObject;
    // A reference into the object, not a copy. It holds only while the object keeps this block,
    // which is why CarryOutAction compares addresses after each group of effects.
    const strActionParams &action;
    bool bFromProximity;
    // Taken once from m_bActionReturn before the first effect, so all groups of a run agree on the
    // direction even if an effect changes that flag meanwhile.
    bool bForward;
    const char *Name() const { return hObject->m_pParams->m_szName; }
};

// "Logged" lines are for whoever is debugging a world; "reported" ones are always shown.
void Logged(const char *szA, const char *szB = "", const char *szC = "") {
    if (g_Config.Debug) {
        g_Console.Print3(szA, szB, szC);
    }
}

// The result can be null when no object has the name, so code here that reaches into the object
// tests it first. RunActionOf searches with the flag false instead.
HOBJECT FindNamed(const char *szName) {
    return g_Engine.FindObject(szName, true);
}

bool IsVariableSet(const char *szName) {
    return g_GameAI.IsVariableSet(szName);
}

// The tests of the block itself: anything that fails them ends the run without a word.
bool MayRunAtAll(const strObject &object, bool bFromProximity) {
    const strObjectParams &params = *object.m_pParams;
    // m_bActionRunning is set by CarryOutAction after the last effect and blocks a new start until
    // it is cleared. The test for a block must stay ahead of the dereference below, and MayRunNow
    // relies on it too.
    if (params.m_bActionRunning || !object.m_pAction) {
        return false;
    }
    const strActionParams &action = *object.m_pAction;
    // A run from proximity needs the block's own permission, while other runs ignore that option.
    // With bOnlyOnce the first run passes, because m_bActionDone is still false, and later ones
    // fail for as long as that flag stays set.
    return action.action_general_opt.bOn &&
           (!bFromProximity || action.action_general_opt.bFromProximity) &&
           !(action.action_general_2.bOnlyOnce && params.m_bActionDone);
}

// The tests of the level's state and of time.
bool MayRunNow(const strObject &object) {
    const strActionParams &action = *object.m_pAction;
    // An empty name means no condition. When both conditions are filled in, both have to hold: the
    // first variable set and the second one not set.
    if (action.action_ifset[0] && !IsVariableSet(action.action_ifset)) {
        Logged("Jest ActionIf ", action.action_ifset, " a zmienna nie ustawiona, wychodze!");
        return false;
    }
    if (action.action_action_if_not_set[0] && IsVariableSet(action.action_action_if_not_set)) {
        Logged("Jest ActionIfNot ", action.action_action_if_not_set,
               " a zmienna ustawiona, wychodze!");
        return false;
    }
    const float fSince = object.m_pParams->m_fTimeSinceAction;
    // With a wait of 5 seconds, a run 3.2 seconds after the last one is refused and one at exactly
    // 5 passes. A wait of 0 or less switches the test off.
    if (action.action_next_run_after > 0.0f && fSince < action.action_next_run_after) {
        if (g_Config.Debug) {
            g_Console.Printf("Czas od ost. uruchomienia: %f; wymagany: %f", fSince,
                             action.action_next_run_after);
        }
        return false;
    }
    return true;
}

// Effects 1 to 5: level variables, the countdown, scripted vehicles, the game's end.
void RunLevelEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    // Many effects have a pair of fields: the forward run reads the "default" one and the return
    // run the "dest" one. An empty text means that the effect is not used in that direction.
    const char *szSet = run.bForward ? a.action_default_set : a.action_dest_set;
    const char *szUnset = run.bForward ? a.action_default_unset : a.action_dest_unset;
    if (szSet[0]) {
        g_GameAI.SetVariable(szSet, run.hObject);
    }
    // Comes after the set, so if both fields name the same variable the unset call has the last
    // word.
    if (szUnset[0]) {
        g_GameAI.UnsetVariable(szUnset, run.hObject);
    }
    if (a.action_countdown_turn_on) {
        Logged("Starting countdown with target ", a.action_countdown_action_on_finish);
    }
    if (a.action_countdown_turn_off) {
        Logged("Stopping countdown");
    }
    if (a.action_vehicles_vehicle_target_me) {
        g_Console.Print4("Vehicle ", a.action_vehicles_vehicle_object_name_target_me,
                         " sets target to ", run.Name());
        g_VehicleMgr.SetTarget(a.action_vehicles_vehicle_object_name_target_me, run.Name());
    }
    if (a.action_vehicles_vehicle_stop_targetting) {
        g_Console.Print3("Vehicle ", a.action_vehicles_vehicle_object_name_stop_targetting,
                         " disables targetting.");
        g_VehicleMgr.ClearTarget(a.action_vehicles_vehicle_object_name_stop_targetting);
    }
    if (a.action_end_game) {
        Logged("End game");
        // The run is not left here. The remaining effects still follow, unless CarryOutAction
        // finds after this group that the object's block is gone.
        g_pGame->EndGame();
    }
}

// Effects 6 to 10: the post-process switches, a sector's deletion, the camera's target and view.
void RunViewEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    if (a.action_player_move_and_view_turn_on_monochromatic) {
        g_PostProcess.m_bMonochrome = true;
    }
    // Tested after the switch-on, so a block with both switches set ends in colour.
    if (a.action_player_move_and_view_turn_off_monochromatic) {
        g_PostProcess.m_bMonochrome = false;
    }
    // Called without a test, since an unused field holds 0 and sector 0 is no sector and cannot be
    // deleted.
    g_EngineObject.DeleteSector(a.action_render_params_delete_sector);

    if (a.action_player_move_and_view_turn_on_look_at) {
        g_Camera.SetLookAt(a.action_player_move_and_view_object_to_look_at,
                           a.action_player_move_and_view_look_at_angle_degrees);
    }
    if (a.action_player_move_and_view_turn_off_look_at) {
        g_Camera.SetLookAt(nullptr, 0.0f);
    }
    if (a.action_player_move_and_view_turn_on_bw_postprocess) {
        // The list starts afresh unless the effect is already both on and locked. In that state
        // the objects that earlier actions added stay, so several actions can build up one list.
        // The clearing has to come before AddBWObject below, or it would drop the object this very
        // action adds.
        if (!(g_PostProcess.m_bBW && g_PostProcess.m_bBWLock)) {
            g_PostProcess.ClearBWObjects();
        }
        g_PostProcess.TurnOnBW(true);
    }
    if (a.action_player_move_and_view_turn_off_bw_postprocess) {
        g_PostProcess.TurnOffBW(true);
    }
    if (a.action_player_move_and_view_add_object_to_bw_postprocess[0]) {
        g_PostProcess.AddBWObject(
            FindNamed(a.action_player_move_and_view_add_object_to_bw_postprocess));
    }
    // A multiplier of 0 or less counts as unused and keeps the current value.
    if (a.action_fov_multiplier > 0.0f) {
        FOVMultiplier = a.action_fov_multiplier;
    }
}

// A pair of switches of one drawing option: the first clears it, the second sets it.
void SwitchDrawing(bool *pbValue, bool bClear, bool bSet) {
    // With both switches set the option ends up true, because the set comes last; with neither,
    // the value stays as it was.
    if (bClear) {
        *pbValue = false;
    }
    if (bSet) {
        *pbValue = true;
    }
}

// Effects 11 to 13: the ambient sound, the render parameters, the speed of time.
void RunRenderEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    // An empty field means no change here. It must not be passed on, because SetAmbientSound takes
    // an empty name as a request for silence.
    if (a.action_sound_ambient_sound[0]) {
        Logged("Ambient Sound ", a.action_sound_ambient_sound);
        g_EngineObject.SetAmbientSound(a.action_sound_ambient_sound,
                                       a.action_sound_volume_ambient_sound);
    }
    // Guards everything down to the sector lists: without this flag their fields are ignored even
    // when filled in. The ambient sound above and the speed of time below do not depend on it.
    if (a.action_render_params_use_render_params) {
        const auto &states = a.action_render_params_states;
        // 0 keeps the camera's present far distance.
        if (a.action_render_params_farz != 0.0f) {
            g_Camera.SetFarZ(a.action_render_params_farz);
        }
        SwitchDrawing(&g_Config.DrawWater, states.bHideWater, states.bShowWater);
        SwitchDrawing(&g_Config.DrawAmbientLitObjects, states.bHideAmbientLitObjects,
                      states.bShowAmbientLitObjects);
        if (states.bHideAmbientLitObjects) {
            Logged(run.Name(), " wylacza render obiektow Shadowcasted");
        }
        if (states.bShowAmbientLitObjects) {
            Logged(run.Name(), " wlacza render obiektow Shadowcasted");
        }
        SwitchDrawing(&g_Config.DrawSkylightLitObjects, states.bHideSkylightLitObjects,
                      states.bShowSkylightLitObjects);
        if (states.bHideSkylightLitObjects) {
            Logged(run.Name(), " wylacza render obiektow SkyLight");
        }
        if (states.bShowSkylightLitObjects) {
            Logged(run.Name(), " wlacza render obiektow Skylight");
        }
        // The first entry decides whether a list is used at all, so sectors must be entered from
        // the front: a list of 0, 7 is passed over whole.
        if (a.action_render_params_show_sectors[0]) {
            g_EngineObject.ShowSectors(a.action_render_params_show_sectors);
        }
        // Hiding follows showing, so a sector that stands in both lists ends up hidden.
        if (a.action_render_params_hide_sectors[0]) {
            g_EngineObject.HideSectors(a.action_render_params_hide_sectors);
        }
    }
    if (a.action_global_time_speed > MIN_GLOBAL_TIME_SPEED) {
        if (g_Config.Debug) {
            g_Console.PrintFloat("Setting GlobalTimeSpeed to ", a.action_global_time_speed);
        }
        // The value goes to the configuration, and to the console under the variable's name as
        // well; change both together so that they keep agreeing.
        g_Config.GlobalTimeSpeed = a.action_global_time_speed;
        g_Console.SetVariable("GlobalTimeSpeed", a.action_global_time_speed);
    }
}

// Flips one flag of the named object. The member pointer picks the flag, which lets the green and
// the red point share this code; a missing object is logged for the green one only.
void SwitchPoint(const char *szName, bool strObjectParams::*pbPoint, const char *szWhat) {
    const HOBJECT hTarget = FindNamed(szName);
    if (!hTarget) {
        if (pbPoint == &strObjectParams::m_bGreenPoint) {
            Logged("Przelaczanie green point dla ", szName, " FAILED - nie ma obiektu!");
        }
        return;
    }
    bool &bPoint = hTarget->m_pParams->*pbPoint;
    if (g_Config.Debug) {
        // Printed before the flip, so the text is chosen from the old value: a point that is on
        // now is announced as "OFF.".
        g_Console.Printf("Przelaczam %s point dla %s w pozycje %s", szWhat, szName,
                         bPoint ? "OFF." : "ON.");
    }
    bPoint = !bPoint;
}

void SwitchBlinking(HOBJECT hObject) {
    if (!hObject->m_pBlinking) {
        return;
    }
    strBlinking &blinking = *hObject->m_pBlinking;
    blinking.bOn = !blinking.bOn;
    // Switching off also puts the light back to its steady state: intensity and range both return
    // to power, and the colour of a running effect to all bits set. Otherwise the light would keep
    // whatever values it had at that moment. Switching on changes only the flag.
    if (!blinking.bOn) {
        hObject->m_pParams->m_fLightIntensity = hObject->m_pParams->power;
        g_Engine.SetLightRange(hObject, hObject->m_pParams->power);
        if (HasLiveEffect(*hObject)) {
            hObject->m_pFX->m_dwColor = 0xffffffffu;
        }
    }
}

// Brings the named object to the one that runs the action, not the other way round.
void TeleportHere(const strActionRun &run) {
    const strActionParams &a = run.action;
    Logged("Chce teleportowac tu obiekt ", a.action_teleport_object_here);
    const HOBJECT hTarget = FindNamed(a.action_teleport_object_here);
    if (!hTarget) {
        Logged("Nie ma obiektu do teleportacji!");
        return;
    }
    Logged("Obiekt znaleziony");
    // The path is stopped before the new position is set, so that path movement does not carry the
    // object away from it again.
    g_Engine.StopBezierMoving(hTarget);
    g_Engine.SetObjectPosition(hTarget, &run.hObject->m_vPosition, false);
    // Without this option the target keeps the orientation it had.
    if (a.action_teleport_with_my_rotation) {
        g_Engine.SetObjectOrientation(hTarget, &run.hObject->m_Orientation);
    }
}

// Effects 14 to 20: points, lights, the direction pointer, voices and a teleport.
void RunObjectEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    if (a.action_switch_green_point_for[0]) {
        SwitchPoint(a.action_switch_green_point_for, &strObjectParams::m_bGreenPoint, "green");
    }
    if (a.action_switch_red_point_for[0]) {
        SwitchPoint(a.action_switch_red_point_for, &strObjectParams::m_bRedPoint, "red");
    }
    // Only a light reacts. A running effect is shown or hidden to match the new state, so lamp and
    // effect do not drift apart.
    if (a.action_switch_light && run.hObject->m_bIsLight) {
        run.hObject->m_bLightOn = !run.hObject->m_bLightOn;
        if (HasLiveEffect(*run.hObject)) {
            run.hObject->m_pFX->m_bShown = run.hObject->m_bLightOn;
        }
    }
    if (a.action_switch_blinking) {
        SwitchBlinking(run.hObject);
    }
    if (a.action_direction_pointer_to[0]) {
        g_EngineObject.SetDirectionPointer(a.action_direction_pointer_to);
    }
    // One filled field of the four is enough. PlayVoice reads the block again itself and decides
    // which of them is spoken.
    if (a.action_voice_hero0[0] || a.action_voice_hero1[0] || a.action_voice_other[0] ||
        a.action_voice_enemy[0]) {
        g_EngineObject.PlayVoice(run.hObject);
    }
    if (a.action_teleport_object_here[0]) {
        TeleportHere(run);
    }
}

void Shake(const strActionRun &run) {
    const strActionParams &a = run.action;
    // A reference to the engine's own member, so the assignment at the end is remembered for the
    // next run.
    HOBJECT &hLastShaker = g_EngineObject.m_hLastShaker;
    // Runs of objects A, A, B, A shake on the first, third and fourth. The same object gets its
    // turn again once another has shaken, or after ResetActionState has cleared the memory.
    if (run.hObject == hLastShaker) {
        return;
    }
    Logged(run.Name(), " ustawia shake screen.");
    if (a.action_constant_shake_screen) {
        g_Camera.SetConstantShake(&a.action_constant_shake_params, a.action_constant_shake_range,
                                  run.hObject);
    }
    if (a.action_short_shake_screen) {
        g_Camera.ShakeScreen(&a.action_short_shake_params, &run.hObject->m_vPosition);
    }
    hLastShaker = run.hObject;
}

void SetAnimationFor(const strActionRun &run) {
    const strActionParams &a = run.action;
    const HOBJECT hTarget = FindNamed(a.action_set_anim_for_object_name);
    if (!hTarget) {
        g_Console.Print3("SetAnimFor ", a.action_set_anim_for_object_name, " nie ma obiektu!");
    } else if (hTarget->m_Type != OT_SKINMESH) {
        g_Console.Print3("SetAnimFor ", a.action_set_anim_for_object_name,
                         " - obiekt nie jest skinmeshem!");
    } else {
        g_Engine.SetAnimation(hTarget, a.action_set_anim_for_animation_name, a.action_loop_anim_for,
                              0.0f);
    }
}

// Effects 21 to 26: camera moves and shakes, joints, animations.
void RunCameraEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    if (a.action_move_camera_to_object_name[0]) {
        Logged("Camera.MoveToObject ", a.action_move_camera_to_object_name);
        g_Camera.MoveToObject(a.action_move_camera_to_object_name,
                              a.action_move_camera_to_object_time);
    }
    // Both the object and the socket must be named; either one alone does nothing.
    if (a.action_camera_look_from_object[0] && a.action_camera_look_from_socket[0]) {
        if (g_Config.Debug) {
            g_Console.Print4("Camera.LookFromObject ", a.action_camera_look_from_object,
                             ", socket ", a.action_camera_look_from_socket);
        }
        g_Camera.LookFromObject(a.action_camera_look_from_object, a.action_camera_look_from_socket,
                                a.action_camera_look_from_time);
    }
    if (a.action_shake_screen) {
        Shake(run);
    }
    if (a.action_remove_joints_for[0]) {
        g_RigidBodyMgr.DetachJoints(FindNamed(a.action_remove_joints_for));
    }
    const char *szAnimation =
        run.bForward ? a.action_default_set_animation : a.action_destination_set_animation;
    // The object's own animation is skipped silently for other types, whereas SetAnimationFor
    // prints why it refuses a named target.
    if (szAnimation[0] && run.hObject->m_Type == OT_SKINMESH) {
        const bool bLoop = run.bForward ? a.action_set_default_animation_loop
                                        : a.action_set_destination_animation_loop;
        g_Engine.SetAnimation(run.hObject, szAnimation, bLoop, 0.0f);
    }
    if (a.action_set_anim_for_object_name[0]) {
        SetAnimationFor(run);
    }
}

// Gives an object a new start node (and a lap limit, when asked) and starts it on its path, which
// only an object whose movement is switched on obeys.
void StartOnPath(HOBJECT hTarget, const char *szNode, const int *piLapLimit) {
    // The present settings are read first and written back whole, so everything but the start
    // node, and the lap limit if given, survives. They must be stored before the start, which
    // receives only the object.
    strBezierMoving moving;
    g_Engine.GetBezierMoving(hTarget, &moving);
    CopyToField("bezier node", moving.bezier_moving_____start_node_name, szNode);
    if (piLapLimit) {
        moving.bezier_moving_____params0.iLapLimit = *piLapLimit;
    }
    g_Engine.SetBezierMoving(hTarget, &moving);
    g_Engine.StartBezierMoving(hTarget);
}

// Effects 27 to 29: paths and the door.
void RunPathEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    if (a.action_start_moving_on_different_bezier[0]) {
        Logged("StartMovingOnDifferentBezier ", a.action_start_moving_on_different_bezier);
        // The null pointer leaves the object's own lap limit untouched.
        StartOnPath(run.hObject, a.action_start_moving_on_different_bezier, nullptr);
    }
    if (a.action_make_object_move_on_bezier_object_name[0]) {
        const HOBJECT hTarget = FindNamed(a.action_make_object_move_on_bezier_object_name);
        if (!hTarget) {
            g_Console.Print2("Zmuszenie obiektu do ruchu na bezierze failed - nie ma obiektu!",
                             a.action_make_object_move_on_bezier_object_name);
        } else {
            // This value always replaces the target's lap limit: 0 when the block asks for a loop,
            // otherwise 1, a single lap.
            const int iLapLimit = a.action_make_object_move_on_bezier_loop ? 0 : 1;
            StartOnPath(hTarget, a.action_make_object_move_on_bezier_bezier_name, &iLapLimit);
        }
    }
    if (a.action_door.bOn) {
        // Only begins the door's movement; UpdateDoor carries it on frame by frame.
        g_EngineObject.StartDoor(run.hObject);
    }
}

void Push(const strActionRun &run) {
    const strActionParams &a = run.action;
    const HOBJECT hTarget = FindNamed(a.action_push_object);
    if (!hTarget) {
        g_Console.Print3(run.Name(), " nie znalazl obiektu do kopniecia ", a.action_push_object);
        return;
    }
    Logged("Kopie obiekt ", a.action_push_object);
    // Only plain meshes are pushed; a target of another type is found, logged and then left alone.
    if (hTarget->m_Type != OT_MESH) {
        return;
    }
    DV vForce = run.hObject->m_Orientation.m_vForward;
    const float fLength = plat::Length(vForce);
    // The forward vector is brought to length 1, so that the push depends on the block's force and
    // not on the object's scale. A zero vector is divided by 1 and stays zero, which avoids a
    // division by zero and leaves only the lift.
    vForce = vForce / (fLength > 0.0f ? fLength : 1.0f);
    // The lift is added before scaling and so grows with the force. A forward of (0, 0, 2) with
    // force 50 becomes (0, 0, 1), then (0, 0.1, 1), and in the end (0, 5, 50).
    vForce.y += PUSH_LIFT;
    vForce = vForce * a.action_push_obj_force;
    PutForceToObject(hTarget, &vForce, true);
}

void Kill(const strActionRun &run) {
    const strActionParams &a = run.action;
    const HOBJECT hTarget = FindNamed(a.action_kill_object);
    // A delay of 0 or less handles the death inside this call, in the middle of the run. A
    // positive delay only sets the countdown on the target, replacing one that was already there.
    if (a.action_kill_delay <= 0.0f) {
        Logged("Zabijam obiekt ", a.action_kill_object);
        g_EngineObject.HandleDeath(hTarget, 0, 0);
    } else if (hTarget) {
        Logged("Wlaczam oczekiwanie na smierc dla ", a.action_kill_object);
        hTarget->m_pParams->m_fDeathCountdown = a.action_kill_delay;
    }
}

// Effects 30 to 34: the console, pushes and kills, and the forward run's fresh pose.
void RunConsoleEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    if (a.action_console_print[0]) {
        g_Console.Print(a.action_console_print);
    }
    if (a.action_run_script[0]) {
        Logged("RunScript ", a.action_run_script);
        g_Console.RunScript(a.action_run_script);
    }
    if (a.action_push_object[0]) {
        Push(run);
    }
    if (a.action_kill_object[0]) {
        Kill(run);
    }
    // A forward run starts its movement from zero rotation, offset and distance. The return run
    // skips this and keeps the values the object has reached. It has to happen before
    // CarryOutAction sets m_bActionRunning.
    if (run.bForward) {
        strObjectParams &params = *run.hObject->m_pParams;
        std::fill(std::begin(params.m_fRotation), std::end(params.m_fRotation), 0.0f);
        params.m_vMoveOffset = DV();
        params.m_fMoveDistance = 0.0f;
    }
}

// Effects 35 to 40: the bound effect, sounds, music, worlds, level-script actions, respawns.
void RunWorldEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    // Despite its name, the "unset" field is not a plain switch-off: it names the effect that the
    // return run sets, through the same call as the forward one.
    const char *szEffect = run.bForward ? a.action_default_set_fx : a.action_default_unset_fx;
    if (szEffect[0]) {
        g_Engine.SetObjectEffect(run.hObject, szEffect);
    }
    const char *szSound = run.bForward ? a.action_sounds_activate : a.action_sounds_deactivate;
    if (szSound[0]) {
        g_SoundMgr.PlayOneShot3D(szSound, &run.hObject->m_vPosition, a.action_sounds_range);
    }
    if (a.action_play_music[0]) {
        g_pGame->StartMusic(a.action_play_music);
    }
    if (a.action_start_world[0]) {
        Logged("Dodaje Engine.m_WorldToStart ", a.action_start_world);
        g_Engine.SetWorldToStart(a.action_start_world);
    }
    if (a.action_activate_ai_action[0]) {
        Logged("ActivateAIAction ", a.action_activate_ai_action);
        g_GameAI.RunActionByName(a.action_activate_ai_action);
    }
    if (a.action_respawn_character_name[0]) {
        Logged("Respawnuje postac z id ", a.action_respawn_character_name);
        g_EngineObject.RespawnCharacter(run.hObject);
    }
}

// Serves both directions. The caller handles the allowing field first, so an object named in both
// fields ends with passing forbidden.
void PassBlockers(const char *szName, bool bAllow) {
    const HOBJECT hTarget = FindNamed(szName);
    if (!hTarget) {
        Logged(bAllow ? "Chce wlaczyc PassingThroughBlockers dla "
                      : "Chce wylaczyc PassingThroughBlockers dla ",
               szName, " ale nie ma obiektu!");
        return;
    }
    Logged(bAllow ? "Wlaczam PassingThroughBlockers dla " : "Wylaczam PassingThroughBlockers dla ",
           szName);
    g_Engine.AllowPassingBlockers(hTarget, bAllow);
}

void GiveAction(const strActionRun &run) {
    const strActionParams &a = run.action;
    strObjectParams &params = *run.hObject->m_pParams;
    // With no delay the other object's action runs here, nested inside this one. If it hands
    // control back, m_bInAction of this object is still set and RunAction refuses, which ends the
    // ring.
    if (a.action_give_action_to___delay == 0.0f) {
        Logged("Mesh wola przekazanie akcji na ", a.action_give_action_to___mesh);
        g_Engine.RunObjectAction(a.action_give_action_to___mesh);
        return;
    }
    Logged("Mesh wola spauzowane przekazanie akcji na ", a.action_give_action_to___mesh);
    if (g_Config.Debug) {
        g_Console.PrintFloat("Pauza: ", params.m_fGiveActionTime);
    }
    // The clock restarts before the hand-over is marked as pending, so time left from an earlier
    // one does not shorten the wait. Nothing is run here: this only leaves the request on the
    // object.
    params.m_fGiveActionTime = 0.0f;
    params.m_bGiveActionPending = true;
}

void ForceCamera(const strActionRun &run) {
    const auto &mesh = run.action.action_camera_position_mesh;
    if (g_Config.Debug >= DEBUG_CAMERA_LINES) {
        g_Console.Print2("bUseCameraPositioning ", mesh.szLookFromObject);
    }
    const HOBJECT hFrom = FindNamed(mesh.szLookFromObject);
    if (!hFrom) {
        g_Console.Print2("No object for camera positioning: ", mesh.szLookFromObject);
        return;
    }
    // The view goes from the named object to the one running the action, so both must exist; the
    // flag below is set only when this call was made.
    g_Engine.ForceCameraToLook(hFrom, run.hObject);
    run.hObject->m_pParams->m_bCameraForced = true;
}

// Effects 41 to 45: the object's own path, blockers, handing the action on, the camera.
void RunHandOverEffects(const strActionRun &run) {
    const strActionParams &a = run.action;
    // A toggle: a moving object slows down over two seconds, one that is not moving speeds up over
    // the same time. Runs from proximity are left out, so coming near does not flip the movement.
    if (a.action_switch_moving_on_action && !run.bFromProximity) {
        if (g_Engine.IsBezierMoving(run.hObject)) {
            g_Engine.SlowDownBezierMoving(run.hObject, SPEED_RAMP_SECONDS);
        } else {
            g_Engine.SpeedUpBezierMoving(run.hObject, SPEED_RAMP_SECONDS);
        }
    }
    if (a.action_allow_passing_blockers[0]) {
        PassBlockers(a.action_allow_passing_blockers, true);
    }
    if (a.action_forbid_passing_blockers[0]) {
        PassBlockers(a.action_forbid_passing_blockers, false);
    }
    if (a.action_give_action_to___mesh[0]) {
        GiveAction(run);
    }
    // Cleared on each run, also when the block has no camera part, so that the flag tells whether
    // the latest run forced the camera.
    run.hObject->m_pParams->m_bCameraForced = false;
    if (a.action_camera_position_mesh.bOn) {
        ForceCamera(run);
    }
    // Comes after ForceCamera because the positioning lives only as long as a forced look:
    // UpdateCameraPositioning ends it in the first frame that finds none active.
    if (a.action_camera_positioning.bOn) {
        g_EngineObject.StartCameraPositioning(run.hObject);
    }
}

using EffectGroup = void (*)(const strActionRun &);
// The order of this table is the order of the effects, so a new group's place matters. The
// hand-over group stands last, which lets an action passed on without delay see the results of all
// the groups before it. CarryOutAction checks the block between groups, not between the effects
// inside one.
constexpr EffectGroup EFFECT_GROUPS[] = {
    RunLevelEffects, RunViewEffects,    RunRenderEffects, RunObjectEffects,   RunCameraEffects,
    RunPathEffects,  RunConsoleEffects, RunWorldEffects,  RunHandOverEffects,
};

} // namespace

// The tests go from the cheapest to the level's state, and liveness has to come first because the
// others read the object. A refusal at any of them returns before the object is changed.
void EEngineObject::RunAction(HOBJECT hObject, bool bFromProximity) {
    if (!IsLive(hObject) || !MayRunAtAll(*hObject, bFromProximity)) {
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    // Actions that hand control round in a ring would otherwise call each other for ever.
    if (params.m_bInAction) {
        g_Console.Print3("Action of ", params.m_szName, " is running already, not run again");
        return;
    }
    if (!MayRunNow(*hObject)) {
        return;
    }
    Logged(params.m_szName, " w srodku, uruchamiam akcje");
    // Set only after every test has passed, so a refused run neither uses up an only-once action
    // nor restarts the wait of action_next_run_after. They also precede the effects, so the wait
    // counts from the start of the run.
    params.m_bActionDone = true;
    params.m_fMoveTime = 0.0f;
    params.m_fTimeSinceAction = 0.0f;

    // An effect may delete this very object: it is then dead at once, but its block waits.
    const EEngine::DeferredDeletion deferral;
    // Covers just the time in which the effects are carried out. The movement that follows is
    // marked by m_bActionRunning, which MayRunAtAll tests separately.
    params.m_bInAction = true;
    CarryOutAction(hObject, bFromProximity);
    params.m_bInAction = false;
}

// Runs the groups in table order, and marks the action as running only if the object has outlived
// them all. RunAction must have checked m_pAction beforehand, as it is dereferenced at once.
void EEngineObject::CarryOutAction(HOBJECT hObject, bool bFromProximity) {
    const strActionRun run{hObject, *hObject->m_pAction, bFromProximity,
                           !hObject->m_pParams->m_bActionReturn};
    for (const EffectGroup runGroup : EFFECT_GROUPS) {
        runGroup(run);
        // A deleted object's block waits for the frame end, so its effects still run, but a
        // world that ended took the block with it.
        if (hObject->m_pAction.Get() != &run.action) {
            return;
        }
    }
    // The effects may have deleted the object while its block still waits; a dead object must not
    // begin to move.
    if (!IsLive(hObject)) {
        return;
    }
    hObject->m_pParams->m_bActionRunning = true;
    Logged(run.Name(), " - wychodze z uruchomienia akcji OK.");
}

// A null or empty name does nothing. The run counts as not coming from proximity, so it needs no
// proximity permission in the block and may toggle path movement.
void EEngineObject::RunActionOf(const char *szName) {
    if (szName && szName[0]) {
        RunAction(g_Engine.FindObject(szName, false), false);
    }
}

// Skips unused entries wherever they stand in the list. Unlike ShowSectors it asks for no new
// visibility test.
void EEngineObject::HideSectors(const int *piSectors) {
    for (int i = 0; i < MAX_ACTION_SECTORS; i++) {
        if (piSectors[i]) {
            SetSectorHidden(piSectors[i], true);
        }
    }
}

void EEngineObject::ShowSectors(const int *piSectors) {
    for (int i = 0; i < MAX_ACTION_SECTORS; i++) {
        if (piSectors[i]) {
            SetSectorHidden(piSectors[i], false);
        }
    }
    m_bRecheckVisibility = true;
}

// Keeps handle and name in step: either both describe the object found, or the handle is null and
// the name empty. A failed search therefore also drops the previous target.
void EEngineObject::SetDirectionPointer(const char *szName) {
    Logged("Setting direction pointer to ", szName);
    m_hDirectionPointer = FindNamed(szName);
    if (m_hDirectionPointer) {
        Logged("Object found and set as target.");
        CopyCut(m_szDirectionPointer, szName);
    } else {
        Logged("Object not found, resetting direction pointer.");
        m_szDirectionPointer[0] = '\0';
    }
}

void EEngineObject::PlayVoice(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pAction) {
        return;
    }
    const strActionParams &a = *hObject->m_pAction;
    const char *const szVoices[] = {a.action_voice_hero0, a.action_voice_hero1,
                                    a.action_voice_other, a.action_voice_enemy};
    // The first filled field wins, in the order of the array. Its index then tells who speaks: 0
    // and 1 are the heroes, 2 and 3 the others, so the array's order must not be changed on its
    // own.
    const auto pFirst = std::ranges::find_if(szVoices, [](const char *sz) { return sz[0]; });
    if (pFirst == std::end(szVoices)) {
        g_Console.Print("Nie ma klucza");
        return;
    }
    char szPath[MAX_SOUND_FILE_NAME];
    // With "guard1" as the voice this gives voices\Dialogues\guard1.wav. A name too long for the
    // buffer is cut instead of running past its end.
    snprintf(szPath, sizeof(szPath), "voices\\Dialogues\\%s.wav", *pFirst);
    if (!FileExists(szPath)) {
        g_Console.Print2(szPath, " nie istnieje!");
        return;
    }
    // The heroes' lines are the dialogue's to speak; the others are heard where they stand.
    const bool bHero = pFirst - std::begin(szVoices) < 2;
    if (!bHero) {
        g_SoundMgr.PlayOneShot3D(szPath, &hObject->m_vPosition, VOICE_RANGE);
    }
}

void EEngineObject::RespawnCharacter(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pAction) {
        return;
    }
    const strActionParams &a = *hObject->m_pAction;
    // RunWorldEffects tests the name before it calls, so this message is for other callers.
    if (!a.action_respawn_character_name[0]) {
        g_Console.Print("EEngineObject::RespawnCharacter nie ma name!");
        return;
    }
    Logged("EngineObject.RespawnCharacter ", a.action_respawn_character_name);
    const char *szPhase = plat::Random() % 2 == 0 ? a.action_respawn_character_phase0
                                                  : a.action_respawn_character_phase1;
    Logged("Respawn phase randomised to ", szPhase);
    ++hObject->m_pParams->m_iRespawnCount;
}

void EEngineObject::StartCameraPositioning(HOBJECT hObject) {
    if (!IsLive(hObject) || !hObject->m_pAction) {
        return;
    }
    // Copied by value, so the camera movement goes on even if the object and its block are
    // deleted.
    m_CameraPositioning = hObject->m_pAction->action_camera_positioning;
    // The movement starts from the reset field of view, and the projection is updated afterwards
    // so that it takes in the change.
    g_Camera.ResetFOV();
    g_Camera.UpdateProjection();
    m_bCameraPositioning = true;
}

namespace {

// Toward the target at the speed per second, never past it; a speed of 0 jumps.
float Approach(float fValue, float fTarget, float fSpeed, float fSeconds) {
    // Without this case a speed of 0 would give a step of 0 and the target would never be reached.
    if (fSpeed == 0.0f) {
        return fTarget;
    }
    const float fStep = fSpeed * fSeconds;
    // From 0 toward 10 at speed 4, half a second gives 2; from 9 the same step would give 11 and
    // is held at 10. Going down works alike with max. The speed has to be positive in both
    // directions, because the sign comes from the comparison.
    return fValue < fTarget ? std::min(fValue + fStep, fTarget) : std::max(fValue - fStep, fTarget);
}

} // namespace

// Three cases: positioning on without a forced look undoes the camera changes and ends it; on with
// a forced look moves roll and field of view one step; off does nothing, forced look or not.
void EEngineObject::UpdateCameraPositioning() {
    const bool bForced = g_Engine.IsForcedLookActive();
    if (m_bCameraPositioning && !bForced) {
        g_Camera.ResetFOV();
        g_Camera.UpdateProjection();
        m_fCameraRoll = 0.0f;
        g_PostProcess.SetMaxCoC(2.0f);
        // Cleared so that the camera is put back once; later frames leave through the second test
        // and do not reset what others set.
        m_bCameraPositioning = false;
        m_CameraPositioning.action_camera1_positioning_motion_blur = false;
        return;
    }
    if (!m_bCameraPositioning || !bForced) {
        return;
    }
    const float fSeconds = m_fFrameTime;
    const strCameraPositioning &p = m_CameraPositioning;
    m_fCameraRoll = Approach(m_fCameraRoll, p.fTargetRoll, p.fRollSpeed, fSeconds);
    // Each step begins from the camera's present field of view, and the roll from m_fCameraRoll,
    // so the movement carries over from frame to frame without a stored start value.
    g_Camera.SetCurrentFOV(Approach(g_Camera.GetFOV(), p.fTargetFOV, p.fFOVSpeed, fSeconds));
    g_Camera.UpdateProjection();
}

// Handles from the previous world must not survive into the new one, where a comparison or a
// lookup through them would concern objects that no longer exist.
void EEngineObject::ResetActionState() {
    m_hLastShaker = nullptr;
    m_hDirectionPointer = nullptr;
    m_szDirectionPointer[0] = '\0';
    m_bCameraPositioning = false;
    m_CameraPositioning = strCameraPositioning();
    m_fCameraRoll = 0.0f;
    m_bRecheckVisibility = false;
}

// Each handle kept from an action has to be dropped here; add a line when a new one is introduced.
// The camera positioning needs none, since it holds a copy of the settings.
void EEngineObject::OnDeleteObject(HOBJECT hObject) {
    if (hObject == m_hLastShaker) {
        m_hLastShaker = nullptr;
    }
    if (hObject == m_hDirectionPointer) {
        // The name goes with the handle, keeping the pairing that SetDirectionPointer sets up.
        m_hDirectionPointer = nullptr;
        m_szDirectionPointer[0] = '\0';
    }
}
