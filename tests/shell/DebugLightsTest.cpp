/*
 * Checks the debug texts about the object the camera looks at and the lights that reach it. The
 * fixture turns the camera along +z, the tests put a crate 30 units ahead, and light state is set
 * by hand in place of a rendered frame. FindViewedObject picks the crate, and its handle is then
 * passed to the functions that describe it.
 */
#include <gmock/gmock.h>

#include "render/Camera.h"
#include "shell/Debug.h"
#include "shell/Text.h"
#include "tests/support/RunningEngine.h"
#include "world/Object.h"

using testing::ElementsAre;

namespace {

class DebugLightsTest : public RunningEngineTest {
protected:
    DebugLightsTest() {
        const DV vForward(0, 0, 1);
        g_Camera.SetOrientation(&EOrientation().InitFromForward(&vForward));
    }
    static HOBJECT AddLight(const char *szName, float fRange) {
        const HOBJECT h = Add(OT_LIGHT, szName);
        h->m_fRange = fRange;
        return h;
    }
};

TEST_F(DebugLightsTest, ThePageListsTheLightsOfTheObjectInTheMiddleOfTheView) {
    EXPECT_EQ(g_Debug.FindViewedObject(), nullptr);
    const HOBJECT hCrate = Add(OT_MESH, "crate", DV(-1.0f, -0.5f, 30.0f)); // a cube on the view
    const HOBJECT hLamp = AddLight("lamp", 40.0f);
    const HOBJECT hShadow = AddLight("shadow", 12.5f);
    g_Engine.SetObjectFlags(hShadow, FLAG_CASTS_SHADOW, FLAG_CASTS_SHADOW);
    // These three flags make the lamp count as rendered. The shadow light gets none of them, so
    // the total is 1 and its line reads "NOT rendered !bRender".
    hLamp->m_bInView = true;
    hLamp->m_pParams->m_bApproved = true;
    hLamp->m_pParams->m_bLitThisFrame = true;
    const HOBJECT lights[] = {hLamp, hShadow};
    g_Engine.SetObjectLights(hCrate, lights);

    EXPECT_THAT(g_Debug.GetLightsPage(),
                ElementsAre("Total FX rendered: 0", "Total lights rendered: 1"));
    ASSERT_EQ(g_Debug.FindViewedObject(), hCrate);
    EXPECT_THAT(g_Debug.GetObjectDetail(hCrate),
                ElementsAre(testing::StartsWith("Name: crate (radius == "), "prefabs\\box.x",
                            testing::StartsWith("LOD set: -1, displayed faces: "),
                            "Sector enabled!", "FLAG_VISIBLE on!"));
    // Lines come in the order the lights were attached. The radius is shown without its fraction,
    // 12.5 as 12.
    EXPECT_THAT(g_Debug.GetObjectLightLines(hCrate),
                ElementsAre("lamp (radius == 40) Rendered   No depth buffer",
                            "shadow (radius == 12, shadowcaster) NOT rendered !bRender No depth "
                            "buffer"));
    g_Debug.CheckParticularMesh(hCrate);
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("CheckParticularMesh crate"));

    // An object excluded from intersection must still be found by the view search; only deleting
    // it brings the result back to null.
    g_Engine.SetObjectFlags(hCrate, FLAG_NO_INTERSECT, FLAG_NO_INTERSECT); // see-through only
    EXPECT_EQ(g_Debug.FindViewedObject(), hCrate);
    g_Engine.DeleteObject(hCrate);
    EXPECT_EQ(g_Debug.FindViewedObject(), nullptr);
}

TEST_F(DebugLightsTest, AnObjectLitByTheGroundLooksForItsLightsAgainAndMarksWhereItLooked) {
    const HOBJECT hCrate = Add(OT_MESH, "crate", DV(-1.0f, -0.5f, 30.0f));
    hCrate->m_dwFlags2 |= FLAG2_LIT_BY_GROUND;
    // Pretends an earlier probe has finished. CheckParticularMesh must clear the flag, so that the
    // lights are looked for again.
    hCrate->m_pParams->m_bProbeDone = true;
    hCrate->m_pParams->m_vLastProbePos = DV(-1.0f, -5.0f, 30.0f);

    g_Debug.CheckParticularMesh(hCrate);
    EXPECT_FALSE(hCrate->m_pParams->m_bProbeDone);
    // The probe position is marked with an effect that is not available here, so the complaint in
    // the log is the evidence that marking was tried.
    EXPECT_THAT(ConsoleLog(), testing::HasSubstr("Effect iskra_test not found"));
    EXPECT_THAT(g_Debug.GetObjectDetail(hCrate),
                testing::Contains(testing::StartsWith("AutomaticLightSource. Ambient == ")));
}

} // namespace
