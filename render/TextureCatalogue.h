// render/TextureCatalogue.h: the texture files found on disk, and the texture substitutes
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/TextureDescription.h"

constexpr int MAX_TEXTURE_NAME = 256;
constexpr int MAX_TEXTURE_PATH = 1024;
constexpr int MAX_ANIMATION_FRAMES = 127;
constexpr int MAX_ANIMATION_FRAME_NAME = 127;
constexpr int MAX_SCANNED_FOLDER_PATH = 768; // longer folders are not entered

// One ".tga" or ".dds" file of the start directory with what the descriptions say of it.
struct strtexturepaths {
    char file_name[MAX_TEXTURE_NAME] = {}; // after the last backslash
    char path[MAX_TEXTURE_PATH] = {};      // as found, beginning with ".\"
    char base_name[MAX_TEXTURE_NAME] = {}; // the file name without its last four characters

    strTextureDescription description = DefaultTextureDescription();

    // The maps that a description links to the texture; empty for none.
    std::string normal;
    std::string detail;
    std::string lava;
    std::string environmental;
    std::string add_water;
    std::string Multitexture_R;
    std::string Multitexture_G;
    std::string Multitexture_B;

    std::vector<std::string> animation_frames; // at most MAX_ANIMATION_FRAMES

    bool tga = false;                // ends in ".tga", or is the ".dds" partner of such a file
    bool described = false;          // a description names this file
    strtexturepaths *pDds = nullptr; // the ".dds" file of the same base name
};

constexpr int MAX_SUBSTITUTES = 31;
constexpr int MAX_SUBSTITUTE_NAME = 64;

// Textures that a skinned mesh may wear in place of the one its file names.
struct strtexturesubstitutes {
    char name[MAX_SUBSTITUTE_NAME] = {}; // without its extension
    char substitutes[MAX_SUBSTITUTES][MAX_SUBSTITUTE_NAME] = {};
    uint32_t count = 0;
};
