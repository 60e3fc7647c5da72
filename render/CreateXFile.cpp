/*
 * Writes a simplified mesh to disk as text: the stored header, or nothing when it is missing, goes
 * into the converter.
 */
#include "render/CreateXFile.h"

#include <cstdio>

#include "platform/os/File.h"

void EDITOR_CreateXFile::CreateXFile(const char *szFile, const plat::XLodMesh &mesh) {
    const plat::FilePtr pFile = plat::OpenFile(szFile, "wt");
    if (!pFile) {
        return;
    }
    const std::string sText =
        plat::WriteLodXText(mesh, plat::ReadWholeFile(X_FILE_HEADER).value_or(""));
    std::fwrite(sText.data(), 1, sText.size(), pFile.get());
}
