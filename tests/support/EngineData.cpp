/*
 * Writes small generated textures and models under the paths the engine and the tests' objects
 * name, and counts the allocations that objects own. The pictures and shapes come from the demo
 * asset writers, so no asset has to be copied. Files are saved through plat::SaveFile, and a
 * failed save fails the test.
 */
#include "tests/support/EngineData.h"

#include <gtest/gtest.h>

#include "platform/os/File.h"
#include "render/Renderer.h"
#include "shell/Debug.h"
#include "tools/demo_assets/MeshShapes.h"
#include "tools/demo_assets/SkinnedModelWriter.h"
#include "tools/demo_assets/TextureWriter.h"

namespace {

void Write(const char *szPath, const std::string &sBytes) {
    ASSERT_TRUE(plat::SaveFile(szPath, [&](FILE *pFile) {
        std::fwrite(sBytes.data(), 1, sBytes.size(), pFile);
    })) << szPath;
}

} // namespace

void WriteEngineTextures() {
    Write(WHITE_TEXTURE, EncodeTga(SolidPicture(4, 4, 0xffffffff)));
}

void WriteTestMesh(const char *szPath) {
    Write("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
    Write(szPath, WriteShapeX(MakeBox({-1, -1, -1}, {1, 1, 1}, "box.tga")));
}

void WriteTestBox() {
    WriteTestMesh("prefabs\\box.x");
}

// Takes the tags of world-long allocations off the tracker's total. A new kind that lives until
// the world ends needs its tag here too, or it counts as owned by an object.
int CountObjectAllocations() {
    // Sprite blocks, like textures, live until the world ends.
    return g_Debug.GetTotalAllocationCount() - g_Debug.GetAllocationCount("strtexture") -
           g_Debug.GetAllocationCount("Texture") - g_Debug.GetAllocationCount("strmesh") -
           g_Debug.GetAllocationCount("strSprites") - g_Debug.GetAllocationCount("NormalVB") -
           g_Debug.GetAllocationCount("AdditiveVB") - g_Debug.GetAllocationCount("MultiplyVB");
}

void WriteEngineModels() {
    Write("box.tga", EncodeTga(SolidPicture(4, 4, 0xff806040)));
    strSkinnedModel model = MakeBoneTree(2, "Bone");
    model.sTexture = "box.tga";
    const std::string sModel = EncodeSkinnedModel(model);
    for (const char *szPath : {"prefabs\\box.x", "models\\farmer.x", "models\\man.x"}) {
        // Asserted here rather than through Write, so a failed save leaves this function and skips
        // the remaining models.
        ASSERT_TRUE(plat::SaveFile(
            szPath, [&](FILE *pFile) { std::fwrite(sModel.data(), 1, sModel.size(), pFile); }));
    }
}
