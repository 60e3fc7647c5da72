// world/FenceList.h: the fence prefabs laid along the road within an object's range
#pragma once

constexpr int FENCE_LEFT = 0;
constexpr int FENCE_RIGHT = 1;
constexpr int NUM_FENCE_SIDES = 2;
constexpr int MAX_FENCE_PREFABS = 10;

// The fields have the names of the world-file keys that fill them.
struct strFenceList {
    bool plotek_use[NUM_FENCE_SIDES] = {};
    char plotek_prefab[NUM_FENCE_SIDES][MAX_FENCE_PREFABS][256] = {}; // an empty name is unused
};
