#include "tests/support/EngineData.h"

#include <gtest/gtest.h>

#include "platform/os/File.h"
#include "render/Renderer.h"
#include "tools/demo_assets/TextureWriter.h"

void WriteEngineTextures() {
    const std::string sWhite = EncodeTga(SolidPicture(4, 4, 0xffffffff));
    const plat::FilePtr pFile = plat::OpenFile(WHITE_TEXTURE, "wb");
    ASSERT_TRUE(pFile);
    std::fwrite(sWhite.data(), 1, sWhite.size(), pFile.get());
}
