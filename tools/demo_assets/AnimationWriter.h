// tools/demo_assets/AnimationWriter.h: skeletal animations in the "BINA" layout
//
// Used by the demo's assets and by the tests' fixtures.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx/Quaternion.h"
#include "platform/d3dx/Vector.h"

struct strBinaTrack {
    std::string sNodeName; // at most 127 characters are kept
    std::vector<float> translationTimes;
    std::vector<plat::Vec3> translations;
    std::vector<float> rotationTimes;
    std::vector<plat::Quat> rotations;
    std::vector<float> scaleTimes;
    std::vector<plat::Vec3> scales;
};

struct strBinaAnimation {
    double dKeyRate = 30.0; // key units per second
    double dLength = 1.0;   // seconds
    std::vector<strBinaTrack> tracks;
};

// Version 2, little-endian. A value list longer than its times is cut to them.
std::string EncodeBinaAnimation(const strBinaAnimation &animation);
