// render/CreateXFile.h: writes simplified meshes as text ".x" files
#pragma once

#include "platform/d3dx/XLodText.h"

constexpr const char *X_FILE_HEADER = "prefabs\\x_file_header.x";

class EDITOR_CreateXFile {
public:
    // "prefabs\x_file_header.x" first, when it exists; nothing happens when the file cannot be
    // created.
    static void CreateXFile(const char *szFile, const plat::XLodMesh &mesh);
};
