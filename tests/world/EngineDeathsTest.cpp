/*
 * Kills objects through EEngineObject::HandleDeath and checks what their death blocks set off.
 * Start loads a script with two variables and a world of four meshes and a light; GiveDeath puts a
 * clean, switched-on death block on one of them, the test fills in effects, and Kill carries the
 * death out directly. Most effects can be checked right after Kill, while removal from the world
 * and timed effects need engine frames. GiveDeath keeps the dead object by default, so that its
 * state can still be read.
 */
#include <functional>
#include <string>

#include "shell/Console.h"
#include "shell/Text.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/GameAI.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char *WORLD = "worlds\\a.w";

class EngineDeathsTest : public RunningEngineTest {
protected:
    // Objects "a" to "d" along x, and a light "lamp", in a world with the variable "v".
    void Start() {
        // Both variables start unset, so finding one set shows that an effect of the death or a
        // follow-up action did it.
        WriteFile("scripts\\ai\\test.txt", "bool v\nbool w\nlevel worlds\\a.w\n");
        WriteFile(WORLD, "mesh prefabs\\box.x\nname a\n"
                         "mesh prefabs\\box.x\nname b\nxpos 10\n"
                         "mesh prefabs\\box.x\nname c\nxpos 20\n"
                         "mesh prefabs\\box.x\nname d\nxpos 30\n"
                         "light\nname lamp\nxpos 40\n");
        g_GameAI.Load();
        ASSERT_TRUE(g_Engine.StartWorld(WORLD));
        m_Game.m_dwFrame = FIRST_FRAME_OF_SCRIPTS;
        g_GameAI.m_bActive = true;
    }

    // Returns null for an object that is gone, which the tests on deletion rely on. Other callers
    // use the result unchecked and must name an object that exists.
    static HOBJECT Find(const char *szName) { return g_Engine.FindObject(szName, false); }

    static strDeathParams &GiveDeath(const char *szName) {
        strDeathParams &death = Find(szName)->m_pDeath.Ensure();
        // Starts from default settings, so a second call on the same object discards what an
        // earlier one had set.
        death = strDeathParams();
        death.death_params_1.bOn = true;
        death.death_params_1.bDeleteWhenDead = false;
        return death;
    }

    // False means either alive or missing, so a test that an object survived is complete only if
    // the object is known to be there.
    static bool IsDead(const char *szName) {
        const HOBJECT hObject = Find(szName);
        return hObject && hObject->m_pParams->m_bDead;
    }

    static void Kill(const char *szName) { g_EngineObject.HandleDeath(Find(szName), 0, 0); }

    GameStandIn m_Game;
};

TEST_F(EngineDeathsTest, DeathBlocksSetOffWhatTheyName) {
    // followed is asked once, right after the death and before any engine frame, so it sees only
    // what happened inside HandleDeath.
    const struct {
        const char *szName;
        std::function<void(strDeathParams &)> setUp;
        std::function<bool()> followed;
    } CASES[] = {
        {"the console line and the variable",
         [](auto &d) {
             CopyCut(d.death_params_console_print, "a is no more");
             CopyCut(d.death_params_SetWhenDead, "w");
         },
         [] {
             return g_GameAI.TestVariable("w") &&
                    ConsoleLog().find("a is no more\n") != std::string::npos;
         }},
        {"dead and marked, not yet deleted", [](auto &) {},
         [] {
             // Dying and being deleted are separate steps: the object gets flag 0x80 at once but
             // is marked for deletion only when its block asks for it.
             return IsDead("a") && (Find("a")->m_dwFlags & 0x80) && !Find("a")->m_bDeleteAtFrameEnd;
         }},
        {"deleted at the frame end", [](auto &d) { d.death_params_1.bDeleteWhenDead = true; },
         [] { return Find("a")->m_bDeleteAtFrameEnd; }},
        {"another object's action",
         [](auto &d) {
             // The action of b sets v and nothing else in this case does, so v shows that b's
             // action ran.
             d.death_params_1.bActivateObject = true;
             CopyCut(d.death_params_ActivateObjectName, "b");
             strActionParams &action = Find("b")->m_pAction.Ensure();
             action.action_general_opt.bOn = true;
             CopyCut(action.action_default_set, "v");
         },
         [] { return g_GameAI.TestVariable("v"); }},
        {"another object killed at once",
         [](auto &d) {
             // Naming b is not enough to kill it; it needs a death block too, which GiveDeath
             // provides.
             d.death_params_1.bDestroyObject = true;
             CopyCut(d.death_params_DestroyObjectName, "b");
             GiveDeath("b");
         },
         [] { return IsDead("b"); }},
        {"another object killed after a pause",
         [](auto &d) {
             // With a pause, b is left alive with a countdown of 1.5 and dies in a later frame
             // instead of inside this call.
             d.death_params_1.bDestroyObject = true;
             CopyCut(d.death_params_DestroyObjectName, "b");
             d.death_params_DestroyOtherPause = 1.5f;
             GiveDeath("b");
         },
         [] { return !IsDead("b") && Find("b")->m_pParams->m_fDeathCountdown == 1.5f; }},
        {"a named mesh left in its place",
         [](auto &d) {
             CopyCut(d.death_params_CreateMeshOnDeath, "prefabs\\box.x");
             CopyCut(d.death_params_created_mesh_name, "a_broken");
             // An extra flag is set on a before the death, so the comparison below shows that
             // flags are really handed on to the new mesh.
             Find("a")->m_dwFlags |= 0x4;
         },
         [] {
             // The new mesh takes the flags of a except for the mark of the dead, 0x80.
             // Subtracting works because a is known to carry that bit by now; if a has 0x84, the
             // mesh must have 0x4.
             const HOBJECT hBroken = Find("a_broken");
             return hBroken && hBroken->m_vPosition == Find("a")->m_vPosition &&
                    hBroken->m_dwFlags == Find("a")->m_dwFlags - 0x80 && hBroken->m_bWorldObject;
         }},
        {"falling asked for without a mesh adds no physics",
         [](auto &d) { d.death_params_2.bCreatedMeshFalls = true; },
         [] { return ConsoleLog().find("Ustawiam opadanie z fizyka") == std::string::npos; }},
        {"a mesh name too long for a file name is refused",
         [](auto &d) { std::fill_n(d.death_params_CreateMeshOnDeath, 200, 'x'); },
         [] { return g_Console.GetLine(0) == std::string("!!! 6") && IsDead("a"); }},
        {"a land mine gives its laser back",
         [](auto &) {
             // The slot number is just a value different from NO_LASER_SLOT, so that giving it
             // back can be noticed.
             Find("a")->m_pParams->land_mine = true;
             Find("a")->m_pParams->m_byLaserSlot = 7;
         },
         [] { return Find("a")->m_pParams->m_byLaserSlot == NO_LASER_SLOT; }},
        {"a missing effect is named",
         [](auto &d) { CopyCut(d.death_params_FX_On_Death, "no_such_effect"); },
         [] {
             return ConsoleLog().find("No effect for a death: no_such_effect") != std::string::npos;
         }},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szName);
        Start();
        test.setUp(GiveDeath("a"));
        Kill("a");
        // This holds for each case, the refused mesh name and the missing effect included: an
        // effect that fails does not stop the death itself.
        EXPECT_TRUE(IsDead("a"));
        EXPECT_TRUE(test.followed());
        g_Engine.EndWorld();
    }
}

TEST_F(EngineDeathsTest, SomeObjectsDoNotDie) {
    Start();
    // The comma operator kills first and then asks, so both happen within one expectation.
    EXPECT_FALSE((Kill("a"), IsDead("a"))) << "without a death block";

    // The condition is read at the moment of each Kill, so the same block refuses while v is unset
    // and goes through after v is set.
    CopyCut(GiveDeath("a").death_params_HandleDeathIf, "v");
    Kill("a");
    EXPECT_FALSE(IsDead("a")) << "while its variable is unset";
    g_GameAI.SetVariable("v", nullptr);
    Kill("a");
    EXPECT_TRUE(IsDead("a")) << "once it is set";

    // The block is complete and switched on, so the hero flag is the only thing that can keep b
    // alive.
    GiveDeath("b");
    Find("b")->m_dwFlags |= FLAG_HERO;
    Kill("b");
    EXPECT_FALSE(IsDead("b"));
    EXPECT_STREQ(g_Console.GetLine(0), "FATAL! Cannot kill HeroStick! Operation aborted for b");
}

TEST_F(EngineDeathsTest, ChainedDeathsEndOnceEachHasDied) {
    Start();
    // The first name is repeated at the end so that RING[i + 1] closes the ring: a kills b, b
    // kills c and c names a again.
    const char *const RING[] = {"a", "b", "c", "a"};
    for (int i = 0; i < 3; i++) {
        strDeathParams &death = GiveDeath(RING[i]);
        death.death_params_1.bDestroyObject = true;
        death.death_params_1.bDeleteWhenDead = true;
        CopyCut(death.death_params_DestroyObjectName, RING[i + 1]);
        CopyCut(death.death_params_console_print, RING[i]);
    }
    Kill("a");
    // Each object prints its own name once as it dies, so the log shows the order. The second
    // check would find another a if the ring went round again.
    EXPECT_THAT(ConsoleLog(), HasSubstr("\na\nb\nc\n"));
    EXPECT_THAT(ConsoleLog(), Not(HasSubstr("\na\nb\nc\na\n")));

    // Deletion waits for the end of the frame, so the objects of the ring are still in the table
    // until this call. Object d is outside the ring and must remain.
    UpdateEngine();
    EXPECT_EQ(Find("a"), nullptr);
    EXPECT_EQ(Find("c"), nullptr);
    EXPECT_NE(Find("d"), nullptr);
}

// A wreck set to vanish after 3 s is still there at 2.5 s and deleted by 3.5 s; a wreck not set
// to vanish stays.
TEST_F(EngineDeathsTest, AWreckSetToDisappearGoesWhenItsTimeIsUp) {
    Start();
    const struct {
        const char *szDying;
        const char *szWreck;
        bool bDisappears;
    } WRECKS[] = {{"a", "a_wreck", true}, {"b", "b_wreck", false}};
    for (const auto &wreck : WRECKS) {
        strDeathParams &death = GiveDeath(wreck.szDying);
        CopyCut(death.death_params_CreateMeshOnDeath, "prefabs\\box.x");
        CopyCut(death.death_params_created_mesh_name, wreck.szWreck);
        death.death_params_created_mesh_disappears = wreck.bDisappears;
        // Both wrecks get the same 3 seconds, so the disappears switch alone makes the difference.
        death.death_params_time_to_disappear_created_mesh = 3.0f;
        Kill(wreck.szDying);
    }
    // Runs frames of 0.1 seconds, because the engine cuts a frame to 0.5 seconds and one long step
    // would lose time. The 0.5 rounds to the nearest count: 2.5 seconds are 25 frames and 1 second
    // is 10.
    const auto runFor = [this](double dSeconds) {
        for (int i = 0; i < static_cast<int>(dSeconds * 10.0 + 0.5); i++) {
            UpdateEngine(0.1);
        }
    };
    runFor(2.5);
    ASSERT_NE(Find("a_wreck"), nullptr) << "at 2.5 s";
    // Being in the table is not enough here, since an object marked for deletion could still be
    // found; the mark must be absent too.
    EXPECT_FALSE(Find("a_wreck")->m_bDeleteAtFrameEnd);
    runFor(1.0);
    EXPECT_EQ(Find("a_wreck"), nullptr) << "at 3.5 s";
    EXPECT_NE(Find("b_wreck"), nullptr);
}

TEST_F(EngineDeathsTest, ListedObjectsAreBroughtOrCopiedToThePlaceOfTheDeath) {
    Start();
    strDeathParams &death = GiveDeath("a");
    death.death_params_teleport_objects_here_use = true;
    CopyCut(death.death_params_teleport_objects_here_list[0], "b");
    // The missing name stands between two real ones, so c arriving shows that the list is worked
    // through past it.
    CopyCut(death.death_params_teleport_objects_here_list[1], "ghost");
    CopyCut(death.death_params_teleport_objects_here_list[2], "c");
    const DV vHere(1.0f, 2.0f, 3.0f);
    // Moves a to a spot where no other object stands, and before its death, so that positions
    // equal to vHere can only come from this effect.
    g_Engine.SetObjectPosition(Find("a"), &vHere, false);
    Kill("a");

    EXPECT_EQ(Find("b")->m_vPosition, vHere);
    EXPECT_EQ(Find("c")->m_vPosition, vHere);
    EXPECT_TRUE(Find("c")->m_bInView);
    EXPECT_THAT(ConsoleLog(), HasSubstr("TeleportObjectHereOnDeath from a can't find ghost\n"));

    strDeathParams &copying = GiveDeath("d");
    copying.death_params_teleport_objects_here_use = true;
    copying.death_params_teleport_objects_here_copy = true;
    CopyCut(copying.death_params_teleport_objects_here_list[0], "lamp");
    CopyCut(copying.death_params_teleport_objects_here_list[1], "b");
    // Gives b something besides its mesh, so that the copy can be checked for the action block as
    // well.
    Find("b")->m_pAction.Ensure().action_general_opt.bOn = true;
    const uint32_t dwCount = g_Engine.GetObjectCount();
    Kill("d");
    EXPECT_THAT(ConsoleLog(), HasSubstr("Copy object failed!\n"));
    // The lamp cannot be copied and adds nothing, while b adds one object, so the count grows by
    // exactly one. This is required before the search below, whose result is used without a check
    // for nothing found.
    ASSERT_EQ(g_Engine.GetObjectCount(), dwCount + 1);
    // The copy has no known name, so it is found by its place: d stands at x = 30 and b was moved
    // to vHere earlier, which leaves the copy as the other object there.
    const HOBJECT hCopy = &*std::ranges::find_if(g_Engine.m_hObjects, [&](const strObject &o) {
        return o.m_bUsed && o.m_vPosition == Find("d")->m_vPosition && &o != Find("d");
    });
    EXPECT_TRUE(hCopy->m_pAction && hCopy->m_pAction->action_general_opt.bOn);
    // The copy must not share b's name, or a lookup of b could return either of them.
    EXPECT_STRNE(hCopy->m_pParams->m_szName, "b");
}

} // namespace
