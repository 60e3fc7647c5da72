/*
 * Checks how environment settings are stored, limited and passed on to the camera, the console and
 * the engine. Most tests work on the fixture's own EEnvironment, while the sky mesh test uses the
 * global one together with the engine's object slots. The engine and camera are global too, so the
 * fixture puts them back at its end.
 */
#include "render/Environment.h"

#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/SkyShadowMaps.h"
#include "shell/Console.h"
#include "tests/support/EngineData.h"
#include "tests/support/Sandbox.h"
#include "world/Engine.h"

namespace {

class EnvironmentTest : public SandboxTest {
protected:
    // Runs before the sandbox base is destroyed.
    ~EnvironmentTest() override {
        g_Engine.DeleteWorldObjects(true);
        g_Camera.SetBackgroundColor(0);
    }

    EEnvironment m_Environment;
};

TEST_F(EnvironmentTest, AChannelWrapsKeepsTheOthersAndDropsTheAlpha) {
    m_Environment.SetFogColor(0xff102030, 0);
    // 300.7 is cut to 300 and wraps at 256 to 44, or 0x2c. Green and blue stay, and the alpha 0xff
    // set above reads back as 0.
    m_Environment.SetFogR(300.7f, 0);

    uint32_t dwColor = 0;
    m_Environment.GetFogColor(&dwColor, 0);
    EXPECT_EQ(dwColor, 0x2c2030u);
    EXPECT_EQ(g_Camera.GetBackgroundColor(), 0x2c2030u);
    EXPECT_EQ(g_Console.GetVariable("FogR"), 44.0f);

    m_Environment.SetSkyLightR(1.0f);
    // Negative values wrap too: -1 becomes 0xff.
    m_Environment.SetSkyLightG(-1.0f);
    m_Environment.SetSkyLightB(3.0f);
    m_Environment.GetSkyLightColor(&dwColor);
    EXPECT_EQ(dwColor, 0x01ff03u);
}

TEST_F(EnvironmentTest, ASkyShadowMapSizeTheDeviceCannotMakeIsRefused) {
    // The largest size is still accepted. The refused calls below must leave the width and factor
    // from this call in place as well as the size.
    m_Environment.SetSkyLightProjector(MAX_DEVICE_TEXTURE_SIZE, 100, 200, 0.5f);
    for (const int iSize : {0, -1, MAX_DEVICE_TEXTURE_SIZE + 1}) {
        m_Environment.SetSkyLightProjector(iSize, 1, 2, 3.0f);
        EXPECT_STREQ(g_Console.GetLine(0),
                     plat::Format("Sky light shadow map size %d is outside 1..%d, the old one is "
                                  "kept",
                                  iSize, MAX_DEVICE_TEXTURE_SIZE)
                         .c_str());
    }
    uint32_t dwSize = 0, dwWidth = 0, dwDepth = 0;
    float fFactor = 0.0f;
    m_Environment.GetSkyLightProjector(&dwSize, &dwWidth, &dwDepth, &fFactor);
    EXPECT_EQ(dwSize, static_cast<uint32_t>(MAX_DEVICE_TEXTURE_SIZE));
    EXPECT_EQ(dwWidth, 100u);
    EXPECT_EQ(fFactor, 0.5f);
}

TEST_F(EnvironmentTest, AnIndexThatDoesNotExistMeansZero) {
    for (const int iIndex : {-1, 4}) {
        // The value differs per round, 9 and then 14, so the second round cannot pass on what the
        // first one left at index 0.
        m_Environment.SetAmbientG(10.0f + iIndex, iIndex);
        float fGreen = 0.0f;
        m_Environment.GetAmbientG(&fGreen, 0);
        EXPECT_EQ(fGreen, 10.0f + iIndex);
        EXPECT_EQ(m_Environment.GetFogFar(nullptr, iIndex), 0);
    }
}

TEST_F(EnvironmentTest, OnlyTheFirstPresetHasItsDistancesPutInOrder) {
    for (const int iPreset : {0, 1}) {
        // Near is set beyond far on purpose. Update raises far to 900 for preset 0 and leaves
        // preset 1 at 100.
        m_Environment.SetFogNear(900.0f, iPreset);
        m_Environment.SetFogFar(100.0f, iPreset);
        m_Environment.Update();

        float fFar = 0.0f;
        m_Environment.GetFogFar(&fFar, iPreset);
        EXPECT_EQ(fFar, iPreset == 0 ? 900.0f : 100.0f);
    }
}

TEST_F(EnvironmentTest, ThereIsOneSkyAndItsSlotIsForgottenWithIt) {
    WriteTestMesh("prefabs\\day.x");
    WriteTestMesh("prefabs\\night.x");
    WriteTestBox();
    g_Environment.SetSkyMesh("prefabs\\day.x");
    // The second sky replaces the first, so one object remains.
    g_Environment.SetSkyMesh("prefabs\\night.x");
    EXPECT_EQ(g_Engine.GetObjectCount(), 1u);

    // Removes the sky behind the environment's back, freeing its slot for the box.
    g_Engine.WipeOut(1000.0f);
    const HOBJECT hInItsSlot =
        g_Engine.CreateObject(OT_MESH, "prefabs\\box.x", DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
    // Without this reuse of the slot the last check would prove nothing: DeleteSkyMesh must not
    // delete the box that now sits where the sky was.
    ASSERT_EQ(hInItsSlot->m_iSlot, FIRST_MESH_SLOT);
    g_Environment.DeleteSkyMesh();
    EXPECT_TRUE(hInItsSlot->m_bUsed);
}

} // namespace
