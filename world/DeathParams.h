// world/DeathParams.h: how an object takes hits and what its death sets off
#pragma once

#include "shell/DV.h"

constexpr int MAX_DEATH_TELEPORTS = 10;

// Every field has the name of the world-file key that fills it. A key with several words fills a
// group whose members stand in the order of the words; a member named after its word number is
// kept but means nothing to the engine.
struct strDeathParams {
    struct {
        bool bOn = false;             // an object keeps its block only while this is set
        bool bActivateObject = false; // run the action of death_params_ActivateObjectName
        bool bPlayDeadAnim = false;
        bool bPlayHitAnim = false;
        bool bDestroyObject = false; // kill death_params_DestroyObjectName
        bool bDeleteWhenDead = true;
        bool bHurtByExplosions = true;
        bool bWord8 = true;
        bool bWord9 = true;
        bool bPlaySound = false;
        float fHitPoints = 1.0f;
    } death_params_1;

    // Conditions and level-script variables
    char death_params_HandleDeathIf[32] = "";
    float death_params_kill_if_player_closer_than = 0.0f;
    char death_params_SetWhenHit[32] = "";
    char death_params_UnsetWhenHit[32] = "";
    char death_params_SetWhenDead[32] = "";
    char death_params_UnsetWhenDead[32] = "";

    // The object itself, and the objects its death reaches
    bool death_params_remove_joints_when_dead = false;
    char death_params_SoundName[256] = "";
    char death_params_HitAnimName[32] = "";
    char death_params_DeadAnimName[32] = "";
    char death_params_ActivateObjectName[32] = "";
    char death_params_DestroyObjectName[32] = "";
    float death_params_DestroyOtherPause = 0.0f;
    float death_params_ExplosionPowerCoef = 1.0f;

    // The mesh left in the object's place
    struct {
        bool bCreatedMeshFalls = false; // word 2; words 1 and 3 are not read
        bool bWord4 = false;
        bool bWord5 = false;
    } death_params_2;
    char death_params_CreateMeshOnDeath[256] = "";
    char death_params_CreateMeshOnGroundHit[256] = "";
    bool death_params_4 = false;
    DV death_params_AddSpeed = {0.0f, 64.0f, 0.0f};
    bool death_params_5 = false;
    struct {
        bool bWord1 = false;
        bool bWord2 = false;
        float fWord3 = 0.0f;
        float fWord4 = 0.0f;
        float fWord5 = 0.0f;
    } death_params_6;
    char death_params_created_mesh_name[32] = "";
    bool death_params_created_mesh_disappears = false;
    float death_params_time_to_disappear_created_mesh = 0.0f;

    // Messages, effects and hits
    char death_params_console_print[256] = "";
    char death_params_FX_On_Hit[32] = "";
    char death_params_FX_On_Death[32] = "";
    char death_params_FX_On_GroundHit[32] = "";
    char death_params_FX_In_HighestPoint[32] = "";
    char death_params_kill_other_object_if_hp_less_than_object[64] = "";
    float death_params_kill_other_object_if_hp_less_than_hp = 0.0f;
    bool death_params_sound_when_hit = false;
    char death_params_sound_name_when_hit[256] = "";
    char death_params_activate_object_on_hit[32] = "";
    bool death_params_shake_screen = false;

    // Objects moved or copied to the place of the death
    bool death_params_teleport_objects_here_use = false;
    char death_params_teleport_objects_here_list[MAX_DEATH_TELEPORTS][64] = {};
    bool death_params_teleport_objects_here_copy = false;
    bool death_params_physics_hit_teleported_objects_on = false;
    DV death_params_physics_hit_teleported_objects_hit_force = {0.0f, 0.0f, 0.0f};

    // Glass panes
    bool death_params_pane_crash_on = false;
    struct {
        int iWord1 = 0;
        bool bWord2 = true;
        bool bWord3 = true;
        float fWord4 = 1.2f;
        float fWord5 = 1.0f;
        float fWord6 = 1.8f;
        float fWord7 = 1.0f;
        float fWord8 = 0.2f;
    } death_params_pane_crash_params;
    struct {
        int iWord1 = 8;
        int iWord2 = 24;
    } death_params_pane_crash_parameters2;

    char death_params_move_to_object_before_death_object[64] = "";
    float death_params_move_to_object_before_death_speed = 0.0f;
};
