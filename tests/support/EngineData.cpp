#include "tests/support/EngineData.h"

#include <gtest/gtest.h>

#include "platform/os/File.h"
#include "render/Renderer.h"
#include "tools/demo_assets/SkinnedModelWriter.h"
#include "tools/demo_assets/TextureWriter.h"

void WriteEngineTextures() {
    const std::string sWhite = EncodeTga(SolidPicture(4, 4, 0xffffffff));
    const plat::FilePtr pFile = plat::OpenFile(WHITE_TEXTURE, "wb");
    ASSERT_TRUE(pFile);
    std::fwrite(sWhite.data(), 1, sWhite.size(), pFile.get());
}

void WriteEngineModels() {
    const std::string sModel = EncodeSkinnedModel(MakeBoneTree(2, "Bone"));
    for (const char *szPath : {"prefabs\\box.x", "models\\farmer.x", "models\\man.x"}) {
        ASSERT_TRUE(plat::SaveFile(
            szPath, [&](FILE *pFile) { std::fwrite(sModel.data(), 1, sModel.size(), pFile); }));
    }
}
