// world/PathGenerationParams.h: the values a mesh keeps for generating paths over it
#pragma once

// The words of the world-file key "path_generation", in their order. The engine only keeps them.
struct strPathGenerationParams {
    bool bOn = false;
    float fWord2 = 96.0f;
    float fWord3 = 32.0f;
    float fWord4 = 1536.0f;
    int iWord5 = 2000;
};
