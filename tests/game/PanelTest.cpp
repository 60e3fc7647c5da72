// The HUD at known race states, seen through the recorder: which pictures are drawn where, and
// which texts; the floating labels; the track map painted along the demo's path and the minimap.
#include "game/Panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "platform/gfx/Texture.h"
#include "platform/os/Path.h"
#include "render/Camera.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/TTFontMgr.h"
#include "shell/Config.h"
#include "tests/support/Graphics.h"
#include "world/BezierMgr.h"

using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace {

// Draws go to a recording device and texts to m_Texts, so a test can render one frame and ask what
// appeared. States are passed in directly, except where a test checks how the HUD fills them from
// the game.
class PanelTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        CopyDemoData();
        // The layout's own size, so that its units are pixels.
        g_Config.screenwidth = 1024;
        g_Config.screenheight = 768;
        g_Config.ApplyInterfaceScale();
        g_Renderer.ScanTextures();
        // Both font systems append to the same vector, so the texts of a frame stand in the order
        // they were drawn, whichever font drew them.
        g_Font.m_pDrawnTexts = &m_Texts;
        g_TTFontMgr.m_pDrawnTexts = &m_Texts;
        // The scene stays open for the whole test, and TearDown closes it before it releases
        // anything that was drawn with.
        m_pDevice->BeginScene();
    }
    void TearDown() override {
        m_pDevice->EndScene();
        // The fonts are globals that outlive the fixture; without this they would keep pointers to
        // a vector that is destroyed with it.
        g_Font.m_pDrawnTexts = nullptr;
        g_TTFontMgr.m_pDrawnTexts = nullptr;
        g_Panel.Release();
        g_TTFontMgr.ReleaseFonts();
        g_TTFontMgr.RemoveFonts();
        g_BezierMgr.Clear();
        g_Renderer.Shutdown();
        GraphicsTest::TearDown();
    }

    // The pictures of the draws since the last call, by file name.
    std::vector<std::string> TakePictures() {
        std::vector<std::string> pictures;
        for (const gfx::Event &draw : m_pRecorder->GetDraws("")) {
            const std::string &sTexture = draw.textures[0];
            // Either slash may separate the folders. A texture name with no slash, such as that of
            // the painted track map, is kept whole.
            const size_t uSlash = sTexture.find_last_of("/\\");
            pictures.push_back(uSlash == std::string::npos ? sTexture
                                                           : sTexture.substr(uSlash + 1));
        }
        // Forgetting the draws here makes each call report only what came after the one before.
        m_pRecorder->Forget();
        return pictures;
    }

    // A frame of the HUD after the fade, with labels from the last update kept.
    void RenderFrame(const strHudRaceState &state) {
        m_Texts.clear();
        m_pRecorder->Forget();
        g_Panel.m_fFade = 0.0f;
        g_Panel.RenderState(state);
    }

    // A race with nothing unusual going on, from which the tests vary single fields. The knock is
    // one second old, recent enough for the money to show, and the progress of 10 is past the
    // stretch at the start where the wrong way arrow is held back.
    static strHudRaceState LapRace() {
        strHudRaceState state;
        state.bLaps = state.bWithOpponents = true;
        state.fRaceClock = 65.43f;
        state.iPlace = 2;
        state.iCompetitors = 4;
        state.iLap = 2;
        state.iMoney = 1500;
        state.fTimeSinceKnock = 1.0f;
        state.dPathProgress = 10.0;
        return state;
    }

    // From the origin with no rotation, a point on the +Z axis falls on the middle of the screen,
    // 512, 384. Both matrices are refreshed by hand because no game frame does it before the
    // labels are projected.
    static void LookAlongZ() {
        const DV vOrigin{};
        const EOrientation identity;
        g_Camera.SetPosition(&vOrigin);
        g_Camera.SetOrientation(&identity);
        g_Camera.UpdateViewMatrix();
        g_Camera.UpdateProjection();
    }

    std::vector<std::string> m_Texts;
};

// The whole file name must match, so "hud_start_1.tga" is not found through a longer name that
// contains it.
bool Drew(const std::vector<std::string> &pictures, const char *szPicture) {
    return std::ranges::find(pictures, szPicture) != pictures.end();
}

TEST_F(PanelTest, TheStatusPanelShowsTheClockThePlaceTheLapsAndTheMoney) {
    g_Panel.Init();
    struct strCase {
        const char *szName;
        strHudRaceState state;
        std::vector<std::string> texts;
        std::vector<const char *> drawn, notDrawn;
    };
    strHudRaceState arena;
    arena.bArena = arena.bTimeLimited = true;
    arena.fRaceClock = 12.0f;
    // 299.5 seconds are 4 minutes and 59.5 seconds, drawn as the three pieces "04", ":59" and
    // ".50". The race clock of 12 seconds must not appear, because the time is limited.
    arena.fTimeLeft = 299.5f;
    arena.iBirdsScared = 7;
    arena.iMoney = 1500;
    arena.fTimeSinceKnock = 5.0f; // the money went away with its fifth second
    strHudRaceState broke = LapRace();
    // The knock is still recent in this state, so it is the zero alone that hides the counter and
    // its icon.
    broke.iMoney = 0;
    const strCase cases[] = {
        {"lap race",
         LapRace(),
         {"01", ":05", ".43", "2 / 4", "2 / 3", "1500"},
         {"hud_ico_czas.tga", "hud_ico_miejsce.tga", "hud_ico_okrazenia.tga", "hud_ico_pkty.tga",
          "hud_predkosciomierz.tga", "hud_wskazowka_predkosc.tga"},
         {"hud_ico_kury.tga", "hud_ico_kierunek.tga", "hud_r_forbidden.tga"}},
        {"arena counts the time left and the birds",
         arena,
         {"04", ":59", ".50", "7 / 20"},
         {"hud_ico_czas.tga", "hud_ico_kury.tga"},
         {"hud_ico_miejsce.tga", "hud_ico_okrazenia.tga", "hud_ico_pkty.tga"}},
        {"no money, no counter",
         broke,
         {"01", ":05", ".43", "2 / 4", "2 / 3"},
         {"hud_ico_miejsce.tga"},
         {"hud_ico_pkty.tga"}},
    };
    for (const strCase &c : cases) {
        SCOPED_TRACE(c.szName);
        RenderFrame(c.state);
        // The complete list is compared in order, so a text too many fails as surely as a missing
        // one. That is how the absent money and place are checked.
        EXPECT_THAT(m_Texts, ElementsAreArray(c.texts));
        const std::vector<std::string> pictures = TakePictures();
        for (const char *szPicture : c.drawn) {
            EXPECT_TRUE(Drew(pictures, szPicture)) << szPicture;
        }
        for (const char *szPicture : c.notDrawn) {
            EXPECT_FALSE(Drew(pictures, szPicture)) << szPicture;
        }
    }
}

TEST_F(PanelTest, TheHudReadsThePlayerTheTrackAndTheProfile) {
    g_Panel.Init();
    // Render collects its state from the globals, unlike RenderState, so the test fills in the
    // track list, the player and the profile. "1 / 3" is the lap; no place is expected in this
    // race.
    g_TrackList.m_dwTrasy = 1;
    g_TrackList.m_iCurrent = 0;
    g_TrackList.m_Tracks[0].bLaps = true;
    g_Player.m_fRaceClock = 65.43f;
    g_Player.m_fTimeSinceKnock = 1.0f;
    g_Player.m_iCountdown = 1;
    g_Player.m_fCountdownTimer = 0.5f;
    g_Player.m_fSecondBoost = 2.0f;
    g_ProfileMgr.GetCurrentProfile().m_iMoney = 1500;
    g_Panel.m_fFade = 0.0f;
    g_Panel.Render();
    EXPECT_THAT(m_Texts, ElementsAre("01", ":05", ".43", "1 / 3", "1500"));
    const std::vector<std::string> pictures = TakePictures();
    EXPECT_TRUE(Drew(pictures, "hud_start_1.tga"));
    // The picture fades as its second passes: half of 255, cut to a whole number, is 127, or 7f in
    // the alpha byte.
    EXPECT_EQ(g_Panel.GetStartPicture(0).m_dwColor, 0x7fff0000u) << "half way through its second";
    EXPECT_TRUE(Drew(pictures, "ico_pwrup_dung.tga")) << "the second boost";
    g_Player.m_fSecondBoost = g_Player.m_fCountdownTimer = 0.0f;

    // Once the race is over the result screen has the screen to itself.
    m_Texts.clear();
    // The clock and the money are still set from above, so the empty screen can only come from the
    // race being over.
    g_Player.m_bRaceOver = true;
    g_Panel.Render();
    EXPECT_THAT(m_Texts, IsEmpty());
    EXPECT_THAT(TakePictures(), IsEmpty());
}

TEST_F(PanelTest, TheCountdownPickupsAndRefusedResetShowTheirPictures) {
    g_Panel.Init();
    strHudRaceState state = LapRace();
    state.iCountdown = 3;
    state.fCountdownFraction = 0.5f;
    // Two of the five timers are running, so exactly two pickup icons may appear and the other
    // three are checked as hidden.
    state.fPowerUps = {0.5f, 0.0f, 0.01f, 2.0f, 0.0f}; // a timer at 0.01 is run out
    state.fRespawnCooldown = 3.0f;
    RenderFrame(state);
    const std::vector<std::string> pictures = TakePictures();
    EXPECT_TRUE(Drew(pictures, "hud_start_3.tga"));
    EXPECT_TRUE(Drew(pictures, "ico_pwrup_barrel.tga"));
    EXPECT_TRUE(Drew(pictures, "ico_pwrup_dung.tga"));
    EXPECT_TRUE(Drew(pictures, "hud_r_forbidden.tga"));
    for (const char *szHidden : {"hud_start_1.tga", "hud_start_flag.tga", "ico_pwrup_bean.tga",
                                 "ico_pwrup_bottle.tga", "ico_pwrup_rocket.tga"}) {
        EXPECT_FALSE(Drew(pictures, szHidden)) << szHidden;
    }

    // Half way through its second, 3 is 128 units from its centre each way, half faded.
    const ERect &three = g_Panel.GetStartPicture(2);
    // The pictures are indexed from the digit 1, so index 2 is the 3 and index 3 is the flag. The
    // centre lies at 512, 280.
    EXPECT_FLOAT_EQ(three.m_fLeft, 512.0f - 128.0f);
    EXPECT_FLOAT_EQ(three.m_fBottom, 280.0f + 128.0f);
    EXPECT_EQ(three.m_dwColor, 0x7fff0000u);

    // Each pickup has a fixed column 64 units wide, starting at 400. Icon 3 therefore stands at
    // 592 even though icons 1 and 2 are not shown; the row does not close up.
    EXPECT_FLOAT_EQ(g_Panel.GetPickupIcon(3).m_fLeft, 400.0f + 3 * 64.0f);
    EXPECT_FLOAT_EQ(g_Panel.GetPickupIcon(3).m_fTop, 634.0f);

    state.iCountdown = 0;
    state.fCountdownFraction = 0.0f;
    // The low row moves the icons from 634 down to 680. The same frame shows the flag, fully
    // opaque and green, because its fraction is still zero.
    state.bPickupRowLow = true;
    RenderFrame(state);
    EXPECT_TRUE(Drew(TakePictures(), "hud_start_flag.tga"));
    EXPECT_FLOAT_EQ(g_Panel.GetPickupIcon(3).m_fTop, 680.0f);
    EXPECT_EQ(g_Panel.GetStartPicture(3).m_dwColor, 0xff00ff00u);
}

TEST_F(PanelTest, TheNeedleTurnsWithTheSpeedAndTremblesAtItsStop) {
    g_Panel.Init();
    struct strCase {
        float fKmh;
        float fLowest, fHighest; // radians
    };
    // At rest the needle points 126 degrees back from level. 50 km/h adds 0.9 pi, about 2.8274,
    // and reversing at 50 must give the same angle. At 120 the needle is held near 3.3, and the
    // width of the accepted range leaves room for the trembling.
    constexpr float REST = -0.7f * std::numbers::pi_v<float>;
    for (const strCase &c :
         {strCase{0.0f, REST, REST}, strCase{50.0f, REST + 2.8274f, REST + 2.8275f},
          strCase{-50.0f, REST + 2.8274f, REST + 2.8275f}, strCase{120.0f, 3.28f, 3.33f}}) {
        strHudRaceState state = LapRace();
        // The HUD takes metres per second, so the case's km/h are divided by 3.6: 50 becomes about
        // 13.9.
        state.fSpeed = c.fKmh / 3.6f;
        RenderFrame(state);
        const strRectVertex *pV = g_Panel.GetSpeedNeedle().GetVertices();
        // Vertex 0 is the top left and vertex 4 the top right: the top edge turns with the needle.
        float fAngle = std::atan2(pV[4].fY - pV[0].fY, pV[4].fX - pV[0].fX);
        // atan2 returns at most pi, so a needle at 3.3 comes back as about -2.98. Adding a full
        // turn makes it comparable with the limits, but only for the case whose limits lie beyond
        // pi.
        if (fAngle < 0.0f && c.fLowest > std::numbers::pi_v<float>) {
            fAngle += 2.0f * std::numbers::pi_v<float>;
        }
        EXPECT_GE(fAngle, c.fLowest - 1e-4f) << c.fKmh;
        EXPECT_LE(fAngle, c.fHighest + 1e-4f) << c.fKmh;
        // Vertices 0 and 2 are opposite corners, so their midpoint is the pivot, which must stay
        // in place at whatever angle the needle has.
        EXPECT_NEAR((pV[0].fX + pV[2].fX) / 2.0f, 908.0f, 1e-3f);
        EXPECT_NEAR((pV[0].fY + pV[2].fY) / 2.0f, 672.0f, 1e-3f);
    }
}

TEST_F(PanelTest, TheWrongWayArrowComesAfterASecondOfDrivingBack) {
    g_Panel.Init();
    // Four frames of a quarter second make the full second: the first three reach 0.75 and must
    // not show the arrow, the fourth may.
    g_Panel.m_fFrameTime = 0.25f;
    strHudRaceState state = LapRace();
    state.vTrackDirection = DV(0.0f, 0.0f, 3.0f); // not yet normalised
    // The arrow needs a heading between 104 and 105 degrees or more away from the track's
    // direction. The cases use the cosine as z and the square root of 1 - z * z as x, which gives
    // vectors of length 1 at exactly those angles.
    const float fAt104 = std::cos(104.0f / 180.0f * std::numbers::pi_v<float>);
    const float fAt105 = std::cos(105.0f / 180.0f * std::numbers::pi_v<float>);
    struct strCase {
        DV vForward;
        double dProgress;
        bool bShown;
    } cases[] = {
        {{0.0f, 0.0f, -1.0f}, 10.0, true},
        {{std::sqrt(1.0f - fAt105 * fAt105), 0.0f, fAt105}, 10.0, true},
        {{std::sqrt(1.0f - fAt104 * fAt104), 0.0f, fAt104}, 10.0, false},
        {{0.0f, 0.0f, -1.0f}, 3.9, false}, // still at the start
    };
    for (const strCase &c : cases) {
        state.vForward = c.vForward;
        state.dPathProgress = c.dProgress;
        // The time spent driving the wrong way is kept between frames, so without this reset a
        // case would inherit the second its predecessor had gathered.
        g_Panel.m_fWrongWayTime = 0.0f;
        bool bBeforeASecond = false;
        for (int i = 0; i < 3; ++i) {
            RenderFrame(state);
            bBeforeASecond = bBeforeASecond || Drew(TakePictures(), "hud_ico_kierunek.tga");
        }
        RenderFrame(state);
        EXPECT_FALSE(bBeforeASecond);
        EXPECT_EQ(Drew(TakePictures(), "hud_ico_kierunek.tga"), c.bShown) << c.vForward.z;
    }
}

TEST_F(PanelTest, LabelsStandWhereThePointIsAndNeverBesideOrBehindTheCamera) {
    g_Panel.Init();
    LookAlongZ();
    const struct {
        DV vPoint;
        bool bShown;
    } points[] = {
        {{0.0f, 0.0f, 10.0f}, true},  {{2.0f, 1.0f, 10.0f}, true},   {{4.0f, 2.0f, 20.0f}, true},
        {{10.0f, 0.0f, 0.0f}, false}, {{0.0f, 0.0f, -10.0f}, false}, {{5.0f, 5.0f, -0.01f}, false},
    };
    // The visible points come first in the list, so they take slots 0 to 2 in order; the checks
    // below rely on that. The last point is only 0.01 behind the camera, where dividing by its
    // depth would throw it far across the screen.
    for (const auto &point : points) {
        g_Panel.CreateLabel("ico_pkty_010.tga", &point.vPoint);
    }
    int iUsed = 0;
    for (int i = 0; i < MAX_HUD_LABELS; ++i) {
        iUsed += g_Panel.GetLabel(i).bUsed;
    }
    ASSERT_EQ(iUsed, 3);
    EXPECT_FLOAT_EQ(g_Panel.GetLabel(0).fX, 512.0f);
    EXPECT_FLOAT_EQ(g_Panel.GetLabel(0).fY, 384.0f);
    EXPECT_FLOAT_EQ(g_Panel.GetLabel(0).rect.m_fLeft, 512.0f - 24.0f); // opaque and small at first
    EXPECT_EQ(g_Panel.GetLabel(0).rect.m_dwColor, 0xffffffffu);
    // Two points on one line of sight share their place on the screen.
    EXPECT_GT(g_Panel.GetLabel(1).fX, 512.0f);
    // Screen y grows downwards, so a point above the line of sight has a smaller y than the
    // middle.
    EXPECT_LT(g_Panel.GetLabel(1).fY, 384.0f);
    EXPECT_NEAR(g_Panel.GetLabel(1).fX, g_Panel.GetLabel(2).fX, 1e-3f);
    EXPECT_NEAR(g_Panel.GetLabel(1).fY, g_Panel.GetLabel(2).fY, 1e-3f);

    // A label lives two thirds of a second, so this frame time is half its life and a second
    // update ends it. Half way, the half size has grown from 24 to 72 and the alpha has dropped
    // from 255 to 127.
    g_Panel.m_fFrameTime = 1.0f / 3.0f;
    g_Panel.UpdateLabels();
    // Half its life: 72 units each way, half faded.
    const strHudLabel &label = g_Panel.GetLabel(0);
    EXPECT_NEAR(label.rect.m_fLeft, 512.0f - 72.0f, 1e-3f);
    EXPECT_NEAR(label.rect.m_fBottom, 384.0f + 72.0f, 1e-3f);
    EXPECT_EQ(label.rect.m_dwColor >> 24, 127u);
    RenderFrame(LapRace());
    EXPECT_EQ(std::ranges::count(TakePictures(), "ico_pkty_010.tga"), 3);

    g_Panel.UpdateLabels(); // two thirds of a second
    EXPECT_FALSE(g_Panel.GetLabel(0).bUsed);
    RenderFrame(LapRace());
    EXPECT_FALSE(Drew(TakePictures(), "ico_pkty_010.tga"));
}

TEST_F(PanelTest, ASixtyFifthLabelIsDroppedAndAMissingPictureTakesNoSlot) {
    g_Panel.Init();
    LookAlongZ();
    const DV vAhead(0.0f, 0.0f, 10.0f);
    // The failed label must leave slot 0 free and name its file on the console; otherwise the loop
    // below would run out of slots one label early.
    g_Panel.CreateLabel("no_such_label.tga", &vAhead);
    EXPECT_FALSE(g_Panel.GetLabel(0).bUsed);
    EXPECT_THAT(ConsoleLog(), HasSubstr("no_such_label.tga"));
    // The comparison with <= is deliberate: it makes one call more than there are slots, and the
    // last call must do nothing.
    for (int i = 0; i <= MAX_HUD_LABELS; ++i) {
        const DV vPoint(0.0f, 0.0f, 10.0f + static_cast<float>(i));
        g_Panel.CreateLabel("ico_pkty_100.tga", &vPoint);
    }
    for (int i = 0; i < MAX_HUD_LABELS; ++i) {
        EXPECT_TRUE(g_Panel.GetLabel(i).bUsed);
    }
    EXPECT_FLOAT_EQ(g_Panel.GetLabel(MAX_HUD_LABELS - 1).fY, 384.0f);
}

TEST_F(PanelTest, WithoutItsPicturesTheHudSaysSoAndDrawsWhatItHas) {
    // The folder goes before the new scan and before Init, so the renderer no longer lists the
    // pictures when the HUD asks for them.
    std::filesystem::remove_all(std::filesystem::path(plat::StartDirectory()) / "textures" / "hud");
    g_Renderer.ScanTextures();
    g_Panel.Init();
    EXPECT_THAT(ConsoleLog(), HasSubstr("HUD: hud_predkosciomierz.tga is missing; it is left out"));
    // A missing picture is reported on the console only; it does not count as an error.
    EXPECT_THAT(ErrorLog(), Not(HasSubstr("hud_predkosciomierz")));
    strHudRaceState state = LapRace();
    // The minimap and the countdown are switched on so that their pictures are asked for as well
    // and must be left out quietly.
    state.bMinimap = true;
    state.iCountdown = 2;
    RenderFrame(state);
    EXPECT_THAT(TakePictures(), IsEmpty());
    EXPECT_THAT(m_Texts, Contains("2 / 4")); // the texts need no pictures
}

TEST_F(PanelTest, TheFadeDarkensTheScreenAndFallsWithTheFrameTime) {
    g_Panel.Init();
    g_Panel.m_fFrameTime = 0.25f;
    g_Panel.m_fFade = 1.0f;
    // White shows how strong the fade is. The picture is drawn with the old value and only then
    // lowered, so the first draw is fully black and leaves 0.75. The second lets a quarter of the
    // white through, 255 * 0.25, about 64 or 40 in hex.
    m_pDevice->Clear(gfx::CLEAR_TARGET, WHITE);
    g_Panel.DrawFade();
    EXPECT_THAT(ReadPixel(10, 10), IsColor(BLACK));
    EXPECT_FLOAT_EQ(g_Panel.m_fFade, 0.75f);
    m_pDevice->Clear(gfx::CLEAR_TARGET, WHITE);
    g_Panel.DrawFade();
    EXPECT_THAT(ReadPixel(10, 10), IsColor(0xff404040));
    // Less is left than one frame takes away: 0.1 - 0.25 would be negative, and the fade has to
    // stop at exactly zero.
    g_Panel.m_fFade = 0.1f;
    g_Panel.DrawFade();
    EXPECT_EQ(g_Panel.m_fFade, 0.0f);
}

TEST_F(PanelTest, TheGraphDrawsItsSamplesOnceOneIsAboveNothing) {
    g_TTFontMgr.InstallFonts();
    ASSERT_TRUE(g_TTFontMgr.CreateFonts());
    g_Panel.Init();
    RenderFrame(LapRace());
    EXPECT_THAT(m_Texts, Not(Contains("60.000000")));
    // Before these samples the graph is absent, label and all. Three are enough to bring it up,
    // yet the line count below is GRAPH_SAMPLES, because the graph draws its whole width however
    // few samples were pushed.
    for (int i = 0; i < 3; ++i) {
        g_Panel.PushGraphSample(60.0f);
    }
    RenderFrame(LapRace());
    EXPECT_THAT(m_Texts, Contains("60.000000"));
    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("");
    const auto itLines = std::ranges::find(draws, gfx::Primitive::LineList, &gfx::Event::primitive);
    ASSERT_NE(itLines, draws.end());
    EXPECT_EQ(itLines->iPrimitives, GRAPH_SAMPLES);
}

// The map: '#' a texel of road, '+' of its edge, '.' the background.
char TexelMark(uint32_t dwTexel) {
    switch (dwTexel) {
    case TRACK_MAP_ROAD:
        return '#';
    case TRACK_MAP_ROAD_EDGE:
        return '+';
    case TRACK_MAP_BACKGROUND:
        return '.';
    // A colour that is none of the three shows up as a question mark, so an unexpected blend
    // between road and background is visible in the failed picture.
    default:
        return '?';
    }
}

uint32_t MapTexel(const gfx::Texture &map, int iRow, int iColumn) {
    // The row comes first in this function, but GetPixel wants the column first. The const_cast is
    // there because the surface is fetched through a non-const reference; the texel is only read.
    return GetPixel(const_cast<gfx::Texture &>(map).GetSurface(0)[0], iColumn, iRow);
}

// One character for each block of 4 x 4 texels: road when any is road, else edge when any is.
std::vector<std::string> MapPicture(const gfx::Texture &map, int iLeft, int iTop, int iColumns,
                                    int iRows) {
    std::vector<std::string> picture;
    for (int iRow = 0; iRow < iRows; ++iRow) {
        std::string sRow;
        for (int iColumn = 0; iColumn < iColumns; ++iColumn) {
            char cMark = '.';
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    const char c =
                        TexelMark(MapTexel(map, iTop + iRow * 4 + y, iLeft + iColumn * 4 + x));
                    // Road outranks edge and edge outranks the rest, whatever the order of the
                    // texels: once a block holds '#' nothing replaces it, and '+' gives way only
                    // to '#'. A road one texel wide therefore still shows.
                    cMark = c == '#' || cMark == '#' ? '#' : c == '+' || cMark == '+' ? '+' : c;
                }
            }
            sRow += cMark;
        }
        picture.push_back(sRow);
    }
    return picture;
}

class TrackMapTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        ASSERT_TRUE(g_BezierMgr.LoadFile("worlds\\demo.bzr"));
        // The map builder looks at the current track to learn whether it is an arena, so one track
        // has to exist and be selected before RaceOn sets its flag.
        g_TrackList.m_dwTrasy = 1;
        g_TrackList.m_iCurrent = 0;
    }
    static void RaceOn(const char *szPath, bool bArena) {
        g_TrackList.m_Tracks[0].bArena = bArena;
        // The builder finds its path by the name stored in the player, so the name must be copied
        // before the map is built. A name too long for the field would be cut but still
        // terminated.
        std::snprintf(g_Player.m_szStartPath, sizeof(g_Player.m_szStartPath), "%s", szPath);
        g_Panel.BuildTrackMap();
    }
};

TEST_F(TrackMapTest, TheDemoLoopIsPaintedAsABandWithItsEdges) {
    RaceOn("loop_a", false);
    const gfx::Texture *pMap = g_Panel.GetTrackMap();
    ASSERT_NE(pMap, nullptr) << ConsoleLog();
    EXPECT_EQ(pMap->GetDesc().iWidth, TRACK_MAP_SIZE);
    EXPECT_EQ(pMap->GetDesc().format, gfx::Format::A8R8G8B8);
    EXPECT_EQ(pMap->GetDesc().iLevels, 1);
    // The loop runs up x = 25 from z = 0 to 30, along z = 30 to x = 43 and back down the
    // diagonal: texels 528 to 539 and 512 to 531.
    // Where two stretches cross, the later one's edge lies over the earlier one's road.
    EXPECT_THAT(MapPicture(*pMap, 516, 500, 10, 10),
                ElementsAre("..........", //
                            "...#......", // the start, where the path turns in
                            "...##.....", //
                            ".####+....", //
                            ".#####....", //
                            ".#####+...", //
                            ".######...", //
                            ".######+..", //
                            "..####....", //
                            "..++++...."));
    // Across the first stretch, 16 units at 1.5625 a texel.
    std::string sAcross;
    // The row runs through texels 519 to 536. The ten road marks in a row, texels 525 to 534, are
    // the band itself: 16 / 1.5625 is 10.24 texels.
    for (int iColumn = 519; iColumn < 537; ++iColumn) {
        sAcross += TexelMark(MapTexel(*pMap, 515, iColumn));
    }
    EXPECT_EQ(sAcross, "...+#+##########++");
    EXPECT_EQ(MapTexel(*pMap, 0, 0), TRACK_MAP_BACKGROUND);
    EXPECT_EQ(MapTexel(*pMap, 1023, 1023), TRACK_MAP_BACKGROUND);
}

TEST_F(TrackMapTest, AnArenaIsADarkSquareAndNoPathIsNoMap) {
    RaceOn("", true);
    const gfx::Texture *pMap = g_Panel.GetTrackMap();
    ASSERT_NE(pMap, nullptr);
    // The pixels are plain bytes, four to a texel. Copying them with memcpy reads each texel
    // without assuming that the bytes are aligned for a 32-bit value.
    const std::span<const std::byte> pixels = pMap->GetSurfaces()[0].GetPixels();
    bool bUniform = true;
    for (size_t u = 0; u < pixels.size(); u += 4) {
        uint32_t dwTexel = 0;
        std::memcpy(&dwTexel, &pixels[u], 4);
        bUniform = bUniform && dwTexel == TRACK_MAP_BACKGROUND;
    }
    EXPECT_TRUE(bUniform);

    // An unknown path must also take away the arena's map built just before, so that no race shows
    // the map of another.
    RaceOn("no_such_path", false);
    EXPECT_EQ(g_Panel.GetTrackMap(), nullptr);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Nie ma Beziera"));
}

TEST_F(TrackMapTest, PathsOffTheMapAreClampedToItsLowBorderAndDroppedAtItsHighOne) {
    // Two short paths run along z at x = -1700 and 1700. Their texels would be -1700 / 1.5625 +
    // 512 = -576 and 1600, both well outside the 1024 columns.
    WriteFile("worlds\\far.bzr",
              "bezier_node west\nnr 901\npos -1700 0 -20\nksztalt1 -1700 0 -10\n"
              "ksztalt2 -1700 0 0\nnext_in_path_nr 902\n\nbezier_node west_end\nnr 902\n"
              "pos -1700 0 10\n\n"
              "bezier_node east\nnr 903\npos 1700 0 -20\nksztalt1 1700 0 -10\n"
              "ksztalt2 1700 0 0\nnext_in_path_nr 904\n\nbezier_node east_end\nnr 904\n"
              "pos 1700 0 10\n");
    ASSERT_TRUE(g_BezierMgr.LoadFile("worlds\\far.bzr"));
    RaceOn("west", false);
    ASSERT_NE(g_Panel.GetTrackMap(), nullptr);
    // Row 512 is z = 0, which the path crosses. The clamped road leaves its edge in column 1,
    // while column 0 keeps the background.
    EXPECT_EQ(MapTexel(*g_Panel.GetTrackMap(), 512, 1), TRACK_MAP_ROAD_EDGE);
    EXPECT_EQ(MapTexel(*g_Panel.GetTrackMap(), 512, 0), TRACK_MAP_BACKGROUND);

    RaceOn("east", false);
    // On the high side nothing is pulled back in, so the last four columns stay empty where the
    // low side showed an edge.
    for (int iColumn = 1020; iColumn < TRACK_MAP_SIZE; ++iColumn) {
        EXPECT_EQ(MapTexel(*g_Panel.GetTrackMap(), 512, iColumn), TRACK_MAP_BACKGROUND) << iColumn;
    }
}

TEST_F(TrackMapTest, TheMinimapTurnsWithTheTractorAndMarksWhatIsInReach) {
    g_Panel.Init();
    RaceOn("loop_a", false);
    strHudRaceState state = LapRace();
    state.bMinimap = true;
    state.vPosition = DV(160.0f, 0.0f, -320.0f);
    // The top left corner of the map's square, (-10, 558), turns about (100, 668).
    const struct {
        DV vForward;
        float fX, fY;
    } headings[] = {
        {{0.0f, 0.0f, -1.0f}, -10.0f, 558.0f},
        {{0.0f, 0.0f, 1.0f}, 210.0f, 778.0f},
        {{1.0f, 0.0f, 0.0f}, 210.0f, 558.0f},
        {{-2.0f, 0.5f, 0.0f}, -10.0f, 778.0f}, // flattened and normalised first
    };
    // The corner lies 110 left of and 110 above the centre, half the square's 220. Facing -Z the
    // square is not turned at all; facing +Z it makes half a turn, and the same corner ends up at
    // 210, 778.
    for (const auto &heading : headings) {
        state.vForward = heading.vForward;
        RenderFrame(state);
        const strRectVertex *pV = g_Panel.GetMinimap().GetVertices();
        EXPECT_NEAR(pV[0].fX, heading.fX, 1e-3f) << heading.vForward.x;
        EXPECT_NEAR(pV[0].fY, heading.fY, 1e-3f) << heading.vForward.x;
    }
    // 320 world units round the player, east on the left.
    const strRectVertex *pV = g_Panel.GetMinimap().GetVertices();
    // The map spans 1600 units, 1024 texels of 1.5625, with the world's origin in the middle. The
    // player is at u = 0.5 + 160 / 1600 = 0.6 and v = 0.5 - 320 / 1600 = 0.3, and 160 units to
    // each side add or take 0.1. The larger u belongs to the left edge.
    EXPECT_NEAR(pV[0].fU, 0.7f, 1e-6f);
    EXPECT_NEAR(pV[4].fU, 0.5f, 1e-6f);
    EXPECT_NEAR(pV[0].fV, 0.2f, 1e-6f);
    EXPECT_NEAR(pV[1].fV, 0.4f, 1e-6f);

    const std::vector<gfx::Event> draws = m_pRecorder->GetDraws("");
    const auto itMap = std::ranges::find_if(
        draws, [](const gfx::Event &draw) { return draw.textures[0] == "Panel track map"; });
    ASSERT_NE(itMap, draws.end());
    // The viewport is centred on the same point, 22 + 78 = 100 and 590 + 78 = 668, but is only 156
    // wide, so it cuts off the outer parts of the 220 wide square as it turns.
    EXPECT_EQ(itMap->viewport.iX, 22);
    EXPECT_EQ(itMap->viewport.iY, 590);
    EXPECT_EQ(itMap->viewport.iWidth, 156);
    EXPECT_EQ(itMap->viewport.iHeight, 156);

    // A car 100 units away on the screen is marked; one a little further is not, and birds only
    // on an arena. The map's square is 220 units across for 320 world units.
    state.opponents[0] = {160.0f, -320.0f + 145.45f};
    // On the screen 145.45 units are 145.45 * 220 / 320 = 99.997, just within reach, and 145.6 are
    // 100.1, just outside.
    state.opponents[1] = {160.0f, -320.0f + 145.6f};
    state.iOpponents = 2;
    // The bird is about 22 units away, well within reach, so only the arena flag decides whether
    // it is drawn.
    state.birds[0] = {150.0f, -300.0f};
    state.iBirds = 1;
    RenderFrame(state);
    std::vector<std::string> pictures = TakePictures();
    EXPECT_EQ(std::ranges::count(pictures, "hud_car_wrog.tga"), 2); // with the player's
    EXPECT_EQ(std::ranges::count(pictures, "hud_ico_zwierzak.tga"), 0);
    EXPECT_TRUE(Drew(pictures, "hud_ramka_gps.tga"));
    state.bArena = true;
    RenderFrame(state);
    pictures = TakePictures();
    EXPECT_EQ(std::ranges::count(pictures, "hud_ico_zwierzak.tga"), 1);

    state.bMinimap = false;
    RenderFrame(state);
    EXPECT_FALSE(Drew(TakePictures(), "hud_ramka_gps.tga"));
}

// The texel of the map under a point of the screen, through the map's quad as it was drawn: its
// first triangle's corners and their texture coordinates.
std::pair<float, float> MapTexelUnder(const strRectVertex *pQuad, float fX, float fY) {
    const float ax = pQuad[1].fX - pQuad[0].fX, ay = pQuad[1].fY - pQuad[0].fY;
    const float bx = pQuad[2].fX - pQuad[0].fX, by = pQuad[2].fY - pQuad[0].fY;
    const float px = fX - pQuad[0].fX, py = fY - pQuad[0].fY;
    // The point is written as corner 0 plus a times one side plus b times the other, and solved by
    // Cramer's rule. The determinant is twice the triangle's area, so the quad must not have
    // collapsed to a line.
    const float fDet = ax * by - ay * bx;
    const float a = (px * by - py * bx) / fDet, b = (ax * py - ay * px) / fDet;
    const float fU =
        pQuad[0].fU + a * (pQuad[1].fU - pQuad[0].fU) + b * (pQuad[2].fU - pQuad[0].fU);
    const float fV =
        pQuad[0].fV + a * (pQuad[1].fV - pQuad[0].fV) + b * (pQuad[2].fV - pQuad[0].fV);
    return {fU * TRACK_MAP_SIZE, fV * TRACK_MAP_SIZE};
}

// Whatever the heading, a car ahead is marked above the player, one behind below, one on his left
// to the left, and each over the map's texel of its own point.
TEST_F(TrackMapTest, AMarkerLiesOverTheMapsTexelOfItsCar) {
    g_Panel.Init();
    RaceOn("loop_a", false);
    strHudRaceState state = LapRace();
    state.bMinimap = true;
    state.vPosition = DV(30.0f, 0.0f, 10.0f);
    state.iOpponents = 1;
    const float fCentreX = 100.0f, fCentreY = 668.0f, fAway = 60.0f;
    // The headings have length 1, the slanted one included, because the cars are placed by
    // multiplying them with a distance; a longer heading would move the car further off.
    const DV headings[] = {
        {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {-0.6f, 0.0f, 0.8f}};
    const struct {
        const char *szWhere;
        float fAhead, fRight;     // of the car from the player, along his axes
        float fScreenX, fScreenY; // which way from the map's centre its marker lies
    } cars[] = {
        {"ahead", 1.0f, 0.0f, 0.0f, -1.0f},
        {"behind", -1.0f, 0.0f, 0.0f, 1.0f},
        {"left", 0.0f, -1.0f, -1.0f, 0.0f},
        {"right", 0.0f, 1.0f, 1.0f, 0.0f},
    };
    for (const DV &vForward : headings) {
        // Left-handed with +y up: the right of a heading is its forward turned a quarter clockwise
        // seen from above.
        const DV vRight(vForward.z, 0.0f, -vForward.x);
        for (const auto &car : cars) {
            SCOPED_TRACE(testing::Message()
                         << car.szWhere << " heading " << vForward.x << " " << vForward.z);
            // The car's place is built from the player's own axes, so the expected spot on the
            // screen is the same for every heading. Facing +Z, a car ahead stands at z = 10 + 60 =
            // 70.
            const DV vCar =
                state.vPosition + vForward * (car.fAhead * fAway) + vRight * (car.fRight * fAway);
            state.vForward = vForward;
            state.opponents[0] = {vCar.x, vCar.z};
            RenderFrame(state);
            const strRectVertex *pMarker = g_Panel.GetEnemyMarker().GetVertices();
            ASSERT_NE(pMarker, nullptr);
            // Halfway between its top left and bottom right corners.
            const float fX = (pMarker[0].fX + pMarker[2].fX) / 2.0f;
            const float fY = (pMarker[0].fY + pMarker[2].fY) / 2.0f;
            // 60 units are 41.25 on the screen, so a car ahead is expected at 100, 626.75.
            const float fOnScreen = fAway * 220.0f / 320.0f;
            EXPECT_NEAR(fX, fCentreX + car.fScreenX * fOnScreen, 0.01f);
            EXPECT_NEAR(fY, fCentreY + car.fScreenY * fOnScreen, 0.01f);
            const auto [fColumn, fRow] = MapTexelUnder(g_Panel.GetMinimap().GetVertices(), fX, fY);
            // The second half of the check is independent of the screen position: the texel found
            // under the marker must be that of the car's world position. For a car at z = 70 that
            // is row 70 / 1.5625 + 512 = 556.8.
            EXPECT_NEAR(fColumn, vCar.x / TRACK_MAP_UNITS_PER_TEXEL + 512.0f, 0.5f);
            EXPECT_NEAR(fRow, vCar.z / TRACK_MAP_UNITS_PER_TEXEL + 512.0f, 0.5f);
        }
    }
}

TEST(RaceTimeTest, TheClockIsMinutesSecondsAndHundredths) {
    // A negative time reads as zero. 6001.5 seconds are 100 minutes and 1.5 seconds, so the
    // minutes may grow to three digits, and the buffer needs room for those nine characters and
    // the terminator.
    const struct {
        float fSeconds;
        const char *szText;
    } cases[] = {
        {65.43f, "01:05.43"}, {5.0f, "00:05.00"},  {600.0f, "10:00.00"},
        {0.0f, "00:00.00"},   {-3.0f, "00:00.00"}, {6001.5f, "100:01.50"},
    };
    for (const auto &c : cases) {
        char szTime[RACE_TIME_TEXT];
        FormatRaceTime(c.fSeconds, szTime);
        EXPECT_STREQ(szTime, c.szText) << c.fSeconds;
    }
}

} // namespace
