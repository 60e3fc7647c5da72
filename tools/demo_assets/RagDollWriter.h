// tools/demo_assets/RagDollWriter.h: a biped skeleton and the rag-doll files that go with it
//
// The biped has every bone the rag doll places and writes (the 27 a rag doll needs), in the
// proportions of a person of 1.95 at scale 1. The rag-doll files name the 122 particles the rag
// doll needs, hold each body part together as a rigid block, tie the joints to the parts on
// both sides, and keep the limbs from stretching.
#pragma once

#include <string>

#include "tools/demo_assets/SkinnedModelWriter.h"

strSkinnedModel MakeBiped(float fScale);

struct strRagDollFiles {
    std::string sParticles;      // "particles.txt"
    std::string sDistances;      // "distance_constraints.txt"
    std::string sSelfCollisions; // "selfcollision_constraints.txt"
};

strRagDollFiles MakeRagDollFiles();
