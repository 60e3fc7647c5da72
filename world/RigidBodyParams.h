// world/RigidBodyParams.h: how a mesh behaves as a rigid body
#pragma once

constexpr int RIGID_BODY_NONE = 0;
constexpr int RIGID_BODY_BOX = 1;
constexpr int RIGID_BODY_CYLINDER = 2;
constexpr int RIGID_BODY_SPHERE = 3;
constexpr int RIGID_BODY_PREFAB = 4; // rigid_body_physics_construction_prefab_filename

constexpr int MAX_DISABLED_COLLISIONS = 25;

// Every field has the name of the world-file key that fills it. A key with several words fills a
// group whose members stand in the order of the words; a member named after its word number is
// kept but means nothing to the engine.
struct strRigidBodyParams {
    struct {
        int iShape = RIGID_BODY_NONE;
        float fMass = 8.0f;
        bool bWord3 = true;
    } rigid_body_physics_general;
    bool rigid_body_physics_react_after_bullet_hit = true;
    bool rigid_body_physics_react_after_explosion = true;
    bool rigid_body_physics_not_important = false;
    float rigid_body_physics_friction_coef = 1.0f;

    // The joint to another body
    struct {
        bool bOn = false;
        float fWord2 = 1.0f;
    } rigid_body_physics_joint_general;
    char rigid_body_physics_joint_my_socket[32] = "";
    char rigid_body_physics_joint_to_object[32] = "";
    char rigid_body_physics_joint_object_socket[32] = "";

    // What the first push sets off
    char rigid_body_physics_give_action_to[32] = "";
    char rigid_body_physics_sound_filename[256] = "";
    struct {
        bool bWord1 = false;
        float fHalfRange = 0.0f; // the sound carries twice as far
    } rigid_body_physics_sound_params;

    // Collisions
    float rigid_body_physics_silence_between_sounds = 0.0f;
    struct {
        float fWord1 = 0.0f;
        char szFileName[256] = "";
    } rigid_body_physics_collision_sound;
    bool rigid_body_physics_disable_all_collisions = false;
    bool rigid_body_physics_disable_collisions_with_other_physics = false;
    char rigid_body_physics_disable_collision_with_list[MAX_DISABLED_COLLISIONS][32] = {};
    char rigid_body_physics_construction_prefab_filename[128] = "";
};
