#include "platform/os/File.h"
#include "render/EffectMgr.h"
#include "tests/support/Graphics.h"

namespace {

class SceneEffectsTest : public GraphicsTest {
protected:
    void TearDown() override {
        g_EffectMgr.Release();
        GraphicsTest::TearDown();
    }
};

// Compiles every technique of every shipped effect, so a slip in any one of them, in a pass that a
// frame of the demo may not reach, still shows.
TEST_F(SceneEffectsTest, EveryShippedEffectLoadsAndEveryTechniqueLinks) {
    CopyDemoData();
    const std::vector<plat::DirectoryEntry> files = plat::FindFiles("fx\\*.fxc");
    ASSERT_GE(files.size(), 6u);
    for (const plat::DirectoryEntry &entry : files) {
        std::unique_ptr<fx::Effect> pEffect;
        std::string sError;
        const std::string sPath = "fx\\" + entry.sName;
        ASSERT_EQ(fx::Effect::CreateFromFile(m_pDevice.get(), sPath.c_str(), &pEffect, &sError),
                  gfx::Result::Ok)
            << sPath << ": " << sError;
        for (const fx::Technique &technique : pEffect->GetTechniques()) {
            EXPECT_TRUE(pEffect->ValidateTechnique(&technique))
                << sPath << " " << technique.sName << "\n"
                << ConsoleLog();
        }
    }
}

} // namespace
