// world/ObjectFlags.h: the bits of an object's flags, flags2 and kind words
#pragma once

#include <cstdint>

// World files store these words as numbers, so no value here may change.

constexpr uint32_t ALL_BITS = 0xffffffff;

constexpr uint32_t FLAG_VISIBLE = 0x1;
constexpr uint32_t FLAG_COLLIDES = 0x4;
constexpr uint32_t FLAG_CASTS_SHADOW = 0x10;   // lights
constexpr uint32_t FLAG_NOT_IMPORTANT = 0x40;  // dropped while DrawNotImportant is off
constexpr uint32_t FLAG_NO_INTERSECT = 0x80;   // ordinary segment queries pass through
constexpr uint32_t FLAG_BOX_COLLISION = 0x200; // triangle queries see only its box
constexpr uint32_t FLAG_NO_UPDATE = 0x400;     // the object pass skips it
constexpr uint32_t FLAG_KNOCKABLE = 0x1000;
constexpr uint32_t FLAG_HERO = 0x2000;
constexpr uint32_t FLAG_NOT_IN_WATER = 0x100000; // neither reflected nor refracted
constexpr uint32_t FLAG_ALWAYS_SEEN = 0x200000; // the render occluder counts it seen from anywhere
constexpr uint32_t FLAG_IN_REFLECTION = 0x400000; // mirrored in the water
constexpr uint32_t FLAG_IN_REFRACTION = 0x800000; // seen through the water
constexpr uint32_t FLAG_MOVABLE = 0x1000000;
constexpr uint32_t FLAG_PHYSICAL_SURFACES = 0x1c000000; // one bit for each road material
constexpr uint32_t FLAG_NO_FRESNEL = 0x80000; // skinned meshes
constexpr uint32_t FLAG_MENU_SCENE = 0x20000000;

constexpr uint32_t DEFAULT_OBJECT_FLAGS = 13;

constexpr uint32_t FLAG2_NO_SKY_LIGHT = 0x8;
constexpr uint32_t FLAG2_ALWAYS_IN_VIEW = 0x20;
constexpr uint32_t FLAG2_SEE_THROUGH = 0x1000;
constexpr uint32_t FLAG2_NEVER_INTERSECT = 0x10000;
constexpr uint32_t FLAG2_NO_FOG = 0x40000;
constexpr uint32_t FLAG2_NO_LIGHT_SHADOW = 0x8000000; // casts into no lamp's cube map
constexpr uint32_t FLAG2_NO_SKY_SHADOW = 0x10000000;
constexpr uint32_t FLAG2_LIT_BY_GROUND = 0x20000000; // takes the lights of what it stands on

constexpr uint32_t KIND_INVISIBLE_IN_GAME = 0x20000;
constexpr uint32_t KIND_INVISIBLE_IN_EDITOR = 0x80000;
