// render/FXTemplate.h: the description of one kind of effect, as ".afx" files and code give it
//
// "afx\boom.afx" holds the template boom. Each line is a key, named as the field it sets, and its
// value: "Scale 64 64 64", "Move true" (only "true" is true), "Color 0 255 0 0" (key 0 of the
// dwColor declared before it), "After 0.5 smoke 0.25" (start smoke half a second after, plus up
// to a quarter more), "Every 0.2 smoke". A later line replaces an earlier one, but Filename, After
// and Every add to a list. Any other line is a comment, and a field no line names is 0.
#pragma once

#include <cstdint>

#include "shell/DV.h"
#include "shell/Orientation.h"

constexpr int MAX_FX_NAME = 256;
constexpr int MAX_FX_FILES = 8;    // a file stores at most MAX_FX_FILES - 1 of them
constexpr int MAX_FX_KEYS = 8;     // colour and alpha keys
constexpr int MAX_FX_CHILDREN = 8; // After and Every children each

enum FXType : int32_t {
    FX_NONE = 0,
    FX_SPRITE = 1,
    FX_MESH = 2,
    FX_SPARK = 4,
    FX_BLOOD_DROP = 5,
};

// One child line of a template: a delay or a period with its random addition.
struct strFXChild {
    float fTime = 0.0f;
    float fSpread = 0.0f;
    char szName[MAX_FX_NAME] = {};
    const struct strFXTemplate *pLink = nullptr; // into the template cache, null when absent
};

struct strFXTemplate {
    // The values of code-filled templates, with the identity orientation.
    strFXTemplate() { Reset(); }

    // Everything to its code-filled value but the orientation.
    void Reset();
    // Everything 0, the orientation too: how a template read from a file starts.
    void Zero();

    char name[MAX_FX_NAME];
    int32_t Type;
    char Filename[MAX_FX_FILES][MAX_FX_NAME];
    uint32_t dwFiles;
    char DistortionNormal[MAX_FX_NAME];
    DV Pos, Pos_Rand;
    DV Scale, Scale_Rand;
    bool Move;
    DV Vel, Vel_Rand;
    DV Color[MAX_FX_KEYS]; // 0..255 per component
    float Alpha[MAX_FX_KEYS];
    float Color_Time[MAX_FX_KEYS]; // fractions of the life
    float Alpha_Time[MAX_FX_KEYS];
    uint32_t dwColor;
    uint32_t dwAlpha;
    EOrientation m_Orientation;
    bool Use_Rotation;
    bool Spinning_Sprite;
    float Spinning_Speed; // degrees per second
    float Spinning_Speed_Rand;
    float Accelerate_After;
    float Accelerate_Coef; // speed lost per second
    float Accelerate_For;
    float Life_Time; // negative is endless
    float Life_Time_Rand;
    float Gravity;
    float Grow;
    float Disappear_Distance;
    float Hurt_Player; // kept, read by nothing
    float Explosion_Power;
    bool Additive;
    bool Multiply;
    bool Light_Sprite;
    bool Apply_Physics_To_Mesh;
    bool Animated_Sprite_Texture;
    float Animated_Sprite_FPS;
    bool m_bBomb; // only code sets it
    bool Flat_Rotation;
    strFXChild After[MAX_FX_CHILDREN];
    uint32_t dwAfter;
    strFXChild Every[MAX_FX_CHILDREN];
    uint32_t dwEvery;
};
