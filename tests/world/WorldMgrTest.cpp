/*
 * Writes short world texts to a file, loads them through g_WorldMgr and compares the resulting
 * engine state and logs with expected text. LoadAndDescribe is the centre: it dumps the world
 * before and after a load, then compares each loaded object with a fresh one of the same type and
 * file, so a case lists nothing but differences. ExpectCases runs tables of such cases and checks
 * the console log too. The engine, the managers, the config and the console are globals, so Load
 * starts with Reset, and object handles taken before it must not be used afterwards.
 */
#include "world/WorldMgr.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/Environment.h"
#include "render/PostProcess.h"
#include "render/Renderer.h"
#include "render/SkyShadowMaps.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "tests/support/EngineData.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"
#include "tests/world/WorldDump.h"
#include "world/ActionParams.h"
#include "world/BezierMoving.h"
#include "world/Blinking.h"
#include "world/DeathParams.h"
#include "world/Engine.h"
#include "world/LightControl.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr const char *WORLD = "worlds\\test.w";

// The line prefixes end with a newline so that a case can append its own keys directly. MESH comes
// first in most cases, which makes the case's own first line number 2 in console messages.
const std::string MESH = "mesh prefabs\\box.x\n";
const std::string SKINMESH = "skinmesh models\\farmer.x\n";
const std::string LIGHT = "light\n";
// A WITH_ prefix switches a block on, and the constant after it is the difference that this switch
// alone makes. Expected texts therefore start with that constant and add what the tested line
// changes.
const std::string WITH_ACTION = MESH + "action_general_opt 1\n";
const std::string ACTION_IS_ON = "action_general_opt.bOn: 0 -> 1\n";
const std::string WITH_DEATH = MESH + "death_params_1 1 0 0 0 0 1 1 1 1 0 1\n";
const std::string DEATH_IS_ON = "m_pParams->m_fHitPoints: 0 -> 1\ndeath_params_1.bOn: 0 -> 1\n";
const std::string WITH_LIGHTS = MESH + "object_light_control_params 1\n";
const std::string LIGHTS_ARE_ON = "object_light_control_params.bOn: 0 -> 1\n";
// Some keys log the field's name on a second line; those cases append it, as in TOO_LONG +
// "sounds_world_bank\n".
const std::string TOO_LONG = "ERROR: safe_string_copy() Source String Too Long!\n";

std::string Letters(size_t uCount) {
    return std::string(uCount, 'a');
}

// A file that cannot be opened gives an empty text, not an error. The tests still notice, because
// loading an empty world fails.
std::string ReadSource(const char *szPath) {
    std::ostringstream Text;
    Text << std::ifstream(SourcePath(szPath)).rdbuf();
    return Text.str();
}

// The order is that of the engine's table, not of the lines in the world file: lights have slots
// of their own, from FIRST_LIGHT_SLOT on. The handles point into that table.
std::vector<HOBJECT> WorldObjects() {
    std::vector<HOBJECT> Objects;
    for (strObject &Object : g_Engine.m_hObjects) {
        if (Object.m_bUsed && Object.m_bWorldObject) {
            Objects.push_back(&Object);
        }
    }
    return Objects;
}

// An object that was given no name contributes an empty string, so the list also shows how many
// objects there are.
std::vector<std::string> ObjectNames() {
    std::vector<std::string> Names;
    for (const HOBJECT hObject : WorldObjects()) {
        Names.push_back(hObject->m_pParams->m_szName);
    }
    return Names;
}

// How the object differs from a new one of its type and file, block by block.
std::string DescribeObject(HOBJECT hObject, bool bWithTitles) {
    // What the type and the model file set by themselves is the same in both objects and cancels
    // out, which leaves what the world's lines changed.
    const HOBJECT hNew = g_Engine.CreateObject(hObject->m_Type, hObject->m_pParams->m_szFileName,
                                               DEFAULT_OBJECT_FLAGS, 0, nullptr, nullptr);
    const std::vector<strDumpedBlock> Before = DumpObject(hNew);
    const std::vector<strDumpedBlock> After = DumpObject(hObject);
    // The dumps hold their own strings, so the reference object can go before they are compared.
    // It must go, or it would keep a slot in the table.
    g_Engine.DeleteObject(hNew);

    std::string sText;
    // Blocks are paired by index. That works because DumpObject also returns the blocks an object
    // lacks, filled with defaults, so both lists have the same length and order.
    for (size_t i = 0; i < After.size(); i++) {
        const std::string sChanges = DescribeChanges(Before[i], After[i]);
        if (bWithTitles && !sChanges.empty()) {
            sText += "\n["s + hObject->m_pParams->m_szName + ": " + After[i].sTitle + "]\n";
        }
        sText += sChanges;
    }
    return sText;
}

// One load and its expected outcome. Empty sChanges means that the line must have no effect;
// sConsole is the whole log, so by default a case must also load silently.
struct strCase {
    std::string sWorld;
    std::string sChanges; // of the environment, then of every object
    std::string sConsole = "";
};

class WorldMgrTest : public SandboxTest {
protected:
    WorldMgrTest() {
        Reset();
        WriteEngineModels();
    }
    // Runs before the destructor of SandboxTest, so the files that Reset writes are written while
    // the base is still alive. It also keeps this test's globals from reaching the next one.
    ~WorldMgrTest() override { Reset(); }

    static void Reset() {
        // Objects are deleted first, while the managers are still as the load left them.
        g_Engine.DeleteWorldObjects(true);
        ResetManagers();
        g_Config = {};
        g_Console.FreeVariables();
        for (const char *szMesh : {"prefabs\\box.x", "prefabs\\sky.x", "visibility_blocker.x",
                                   "prefabs\\my_visibility_blocker.x"}) {
            WriteTestMesh(szMesh);
        }
        // The logs are emptied last, so that anything logged during the reset itself does not
        // count against a case.
        WriteFile(CONSOLE_LOG, "");
        WriteFile(ERROR_LOG, "");
    }

    // Takes a string_view because some worlds contain NUL bytes, which a plain C string would cut
    // off. The result is that of LoadWorld: false for an empty file, true for one whose lines are
    // merely ignored.
    static bool Load(std::string_view Bytes) {
        Reset();
        WriteFile(WORLD, Bytes);
        return g_WorldMgr.LoadWorld(WORLD);
    }

    static std::string LoadAndDescribe(std::string_view Bytes, bool bWithTitles = false) {
        // Load resets as well, but the dump on the next line is taken before that and must already
        // show defaults, not what the previous case left.
        Reset();
        const strDumpedBlock Before = DumpWorld();
        EXPECT_TRUE(Load(Bytes));

        std::string sText = bWithTitles ? "[world]\n" : "";
        sText += DescribeChanges(Before, DumpWorld());
        // The list of objects is built once, before DescribeObject creates its first reference
        // object, so the loop does not visit those.
        for (const HOBJECT hObject : WorldObjects()) {
            sText += DescribeObject(hObject, bWithTitles);
        }
        return sText;
    }

    static void ExpectCases(const std::vector<strCase> &Cases) {
        for (const strCase &Case : Cases) {
            SCOPED_TRACE(Case.sWorld);
            EXPECT_EQ(LoadAndDescribe(Case.sWorld), Case.sChanges);
            // Read after the description, so a message logged while the reference objects are
            // created would fail the case too.
            EXPECT_EQ(ConsoleLog(), Case.sConsole);
        }
    }
};

// The fixture moves every field off its default, so the dump shows both. A text in it is followed
// by "more", which only the keys that take the rest of the line may pick up. When a key is added,
// write its line of the dump by hand.
TEST_F(WorldMgrTest, EveryKeyFillsItsField) {
    EXPECT_EQ(LoadAndDescribe(ReadSource("tests/world/all_keys.w"), true),
              ReadSource("tests/world/all_keys.dump"));
    // An unknown key is ignored without a message, so this does not prove that the keys were
    // recognised; the dump above does. It shows that no value was refused or cut.
    EXPECT_EQ(ConsoleLog(), "");

    const strObjectId Id = {11, 22, 33};
    EXPECT_EQ(g_Engine.FindObjectById(&Id), WorldObjects().at(0));
}

// With all its flags set at once, the dump cannot tell two flags of one key apart.
TEST_F(WorldMgrTest, EachWordOfAKeyReachesOnlyItsOwnMember) {
    // A single 1 is moved through eleven word positions, and the dump must show it at the same
    // position among the key's members. Members that were swapped or read from the wrong word
    // would show it elsewhere.
    for (const std::string sKey :
         {"action_general_2", "action_general_3", "action_camera_positioning",
          "action_render_params_states", "action_player_move_and_view_fades",
          "action_player_move_and_view_motion_blur", "action_player_move_and_view_mouse_inertia",
          "death_params_1", "death_params_6", "death_params_pane_crash_params",
          "bezier_moving_____params0"}) {
        for (int iWord = 1; iWord <= 11; iWord++) {
            // The block of "death_params_1" lasts only while that key's first word is set.
            std::string sWords;
            for (int i = 1; i <= 11; i++) {
                // For iWord 3 this gives " 0 0 1 0 ...", and for "death_params_1" it gives " 1 0 1
                // 0 ...".
                sWords += i == iWord || (i == 1 && sKey == "death_params_1") ? " 1" : " 0";
            }
            // The first lines create the death and action blocks that most of these keys need. The
            // tested key comes last, so for "death_params_1" its words replace those of
            // WITH_DEATH.
            ASSERT_TRUE(Load(WITH_DEATH + "action_general_opt 1\n" + sKey + sWords));

            // Built in the same form as sWords, a space before each value, so that the two can be
            // compared as text. The dot in the prefix keeps out keys whose names merely begin
            // alike.
            std::string sMembers;
            for (const strDumpedBlock &Block : DumpObject(WorldObjects().at(0))) {
                for (const strDumpedField &Field : Block.Fields) {
                    // That member is a key of its own.
                    if (Field.sName.starts_with(sKey + '.') && !Field.sName.ends_with("_blur")) {
                        sMembers += ' ' + Field.sValue;
                    }
                }
            }
            // Every text starts with an empty one, so without this check a misspelt key or a
            // renamed dump field would pass unnoticed.
            ASSERT_NE(sMembers, "");
            // A key may have fewer than eleven members; the words beyond its last one are not
            // compared. With three members and iWord 2, " 0 1 0" must begin " 0 1 0 0 ...".
            EXPECT_THAT(sWords, testing::StartsWith(sMembers)) << sKey;
        }
    }
}

TEST_F(WorldMgrTest, LinesEndAtCrLfOrLfOrCr) {
    // Covers the three line ends, a mixture of them with blank lines between, and a last line
    // without an end. A line end that was missed would join a name to the next key.
    for (const char *szBytes : {
             "light\r\nname a\r\nlight\r\nname b\r\n",
             "light\nname a\nlight\nname b\n",
             "light\rname a\rlight\rname b\r",
             "light\rname a\nlight\r\n\n\r\rname b\n",
             "light\r\nname a\r\nlight\r\nname b",
         }) {
        ASSERT_TRUE(Load(szBytes));
        EXPECT_THAT(ObjectNames(), ElementsAre("a", "b")) << testing::PrintToString(szBytes);
    }
}

TEST_F(WorldMgrTest, WordsAndNumbers) {
    // Runs of blanks and tabs separate words, and a text is rejoined with single spaces. Keys must
    // match in full and in case. Numbers are decimal and stop at the first foreign character, so
    // "0x10" is 0 and "12abc" is 12. Missing numbers count as 0: "scaling_axis 2" gives (2 0 0).
    // Flags take the whole part, so 0.9 is off and -3 is on. Unsigned fields wrap, -1 becoming
    // 4294967295, while 1e30 is held at the largest int.
    ExpectCases({
        {MESH + " \t set_fx\t a\tb \t", "effect: \"\" -> \"a b\"\n"},
        {MESH + "Flags 1\nflag 1\nflags1\nno_such_key 1\n\n   \n", ""},
        {MESH + "flags 0x10", "m_dwFlags: 13 -> 0\n"},
        {MESH + "flag2 -1", "m_dwFlags2: 0 -> 4294967295\n"},
        {MESH + "disappear_range 12abc 7", "m_pParams->m_iDisappearRange: 0 -> 12\n"},
        {MESH + "scaling_axis 2", "scale: (1 1 1) -> (2 0 0)\n"},
        {MESH + "is_it_tree 0.9\nitem_dropped -3", "item_dropped: 0 -> 1\n"},
        {WITH_ACTION + "action_respawn_params nan 1e30",
         ACTION_IS_ON + "action_respawn_params.iWord2: 1 -> 2147483647\n"},
        {MESH + "bezier_moving_____params0 0 2 0 0 2 2 1",
         "bezier_moving_____params0.bOn: 0 -> 1\n"
         "bezier_moving_____params0.bStartAtWorldStart: 1 -> 0\n"},
        {WITH_DEATH + "death_params_2 1 0 1 0 1", DEATH_IS_ON + "death_params_2.bWord5: 0 -> 1\n"},
        {WITH_DEATH + "death_params_2 1 0 1 1 0", DEATH_IS_ON + "death_params_2.bWord4: 0 -> 1\n"},
        {MESH + "texture_paint_subset_used 1 3\ntexture_paint_subset_used 0 1\n"
                "texture_paint_subset_used 1 5",
         "texture_paint_subset_used: {} -> {0: 1, 16: 1, 18: 1}\n"},
    });
}

TEST_F(WorldMgrTest, TextKeysAreReplacedAndCannotOverflowTheLine) {
    WriteFile(TEXT_KEYS_FILE, ">Barn red barn\n>Long " + Letters(400) + '\n');
    // Reads the file just written. The keys have to survive the Reset inside Load, since they are
    // replaced while the world is read.
    g_TextMgr.Init();

    // A hundred keys of 400 letters would make over 40000 characters, far beyond the 2999 that a
    // line may hold. The key is unknown, so the line must have no effect except to leave the next
    // one intact.
    std::string sGrowing = "unknown";
    for (int i = 0; i < 100; i++) {
        sGrowing += " >Long";
    }
    ASSERT_TRUE(Load(LIGHT + sGrowing + "\nname big >Barn >None"));
    // A text key that is not defined stays in the text as it was written.
    EXPECT_THAT(ObjectNames(), ElementsAre("big red barn >None"));
}

// "is_it_tree" needs an object that is still open, while "sector_idx" reaches the current object
// even after it was closed. Some world keys close it, such as "farz", and others do not, such as
// "fog_in_game" or "sky_mesh". With no object before them, neither key has an effect.
TEST_F(WorldMgrTest, KeysReachTheOpenObjectOrTheCurrentOne) {
    const std::string sBothKinds = "is_it_tree 1\nsector_idx 5\n";
    const std::string sCurrentOnly = "m_bySector: 0 -> 5\n";
    const std::string sBoth = sCurrentOnly + "is_it_tree: 0 -> 1\n";
    ExpectCases({
        {sBothKinds + MESH, ""},
        {MESH + "fog_in_game 0\nlensflare_script a\n" + sBothKinds, sBoth},
        {MESH + "world_general_properties\n" + sBothKinds, sCurrentOnly},
        {MESH + "ambient_occlusion_depth 1\n" + sBothKinds, sCurrentOnly},
        {MESH + "farz 1\n" + sBothKinds, "far plane: 10240 -> 1\n" + sCurrentOnly},
        {MESH + "mesh x\n" + sBothKinds, sCurrentOnly},
        {MESH + "sky_mesh prefabs\\sky.x\n" + sBothKinds,
         "sky mesh: \"\" -> \"prefabs\\sky.x\"\n" + sBoth},

        // Each type has its own keys.
        {MESH + "power 5\nlight_linear_scatter 1\nskinmesh_sound_range_and_filename 1 a", ""},
        {SKINMESH + "is_it_tree 1\nplotek_use 1 1\nmesh_light_control_params 1 1", ""},
        {LIGHT + "rotation_angles 9 9 9\ninvisible_in_game 1\nsound_for_mesh 1 a", ""},
    });

    // Nothing is carried from one load into the next.
    ASSERT_TRUE(Load(MESH));
    WriteFile("worlds\\next.w", sBothKinds);
    // Calls LoadWorld directly, because Load would delete the mesh of the first world. That mesh
    // must stay unchanged although the second file has keys but no object.
    ASSERT_TRUE(g_WorldMgr.LoadWorld("worlds\\next.w"));
    EXPECT_EQ(DescribeObject(WorldObjects().at(0), false), "");
}

TEST_F(WorldMgrTest, TheOrderOfLinesMatters) {
    // A key whose block does not exist yet is dropped, not remembered. Clearing the switch
    // discards the block, so later keys of it are dropped too. The "ifset" of a sound needs a
    // sound before it, and then outlives the change from "a" to "b". "set_fx" or "sound_for_mesh"
    // without a text removes what was set. After "invisible_in_game" 1 and then 0 the flags are
    // 12, not 13: the second line does not undo the first.
    ExpectCases({
        // A block exists only from its own switch on, and until that is cleared.
        {MESH + "action_kill_object a\naction_general_opt 1", ACTION_IS_ON},
        {WITH_ACTION + "action_kill_object a\naction_general_opt 0 1\naction_ladder 1", ""},
        {MESH + "death_params_SoundName a\ndeath_params_1 1 0 0 0 0 1 1 1 1 0 1", DEATH_IS_ON},
        {MESH + "object_light_control2_light 5 a\nobject_light_control_params 1", LIGHTS_ARE_ON},

        {WITH_ACTION + "action_camera1_positioning_motion_blur 1\n"
                       "action_camera_positioning 0 1.1 0 1 0 0 6",
         ACTION_IS_ON},
        {MESH + "sound_for_mes_ifset on\nsound_for_mesh 9 a",
         "sound: \"\" 0 \"\" -> \"a\" 9 \"\"\n"},
        {SKINMESH + "skinmesh_sound_range_and_filename 1 a\nskinmesh_sound_ifset on\n"
                    "skinmesh_sound_range_and_filename 2 b",
         "sound: \"\" 0 \"\" -> \"b\" 2 \"on\"\n"},
        {MESH + "set_fx smoke\nset_fx\nsound_for_mesh 9 a\nsound_for_mesh 9", ""},
        {MESH + "invisible_in_game 1\ninvisible_in_game 0", "m_dwFlags: 13 -> 12\n"},
    });

    // An empty name, unlike an empty effect, leaves the earlier one in place.
    ASSERT_TRUE(Load(LIGHT + "name kept\nname"));
    EXPECT_THAT(ObjectNames(), ElementsAre("kept"));
}

// Those whose effect another line of the full fixture hides.
TEST_F(WorldMgrTest, OverlappingWorldKeys) {
    // "fog0 0 9 1" gives the range 1..9, so the far end comes before the near one. The fog colour
    // also becomes the background once fog is on. A lone 255 fills the last component, (0 0 255),
    // and a pitch of 90 turns the lens flare straight down.
    ExpectCases({
        {"fog0 0 9 1", "fog 0: 000000 0..0 -> 000000 1..9\n"},
        {"fog 0 0 0 1\nfog 0 0 0 0", ""},
        {"fog_in_game 1\nfog1 255 0 0",
         "fog on: 0 -> 1\nfog 1: 000000 0..0 -> 0000ff 0..0\nbackground: 000000 -> 0000ff\n"},
        {"global_ambient_light0 255", "ambient 0: (0 0 0) -> (0 0 255)\n"},
        {"lens_flare_direction 90",
         "lens flare: (-1 -0.5 0.5) -> (0 -1 0)\nLensFlarePitch: 0 -> 90\n"},
    });
}

TEST_F(WorldMgrTest, TextsThatAreTooLongAreRefusedOrCut) {
    // Builds the message for a text that is shortened. iLength is the number of characters kept,
    // and all the texts here consist of one letter, so the kept part can be rebuilt from its
    // length.
    const auto Cut = [](const char *szField, int iLength) {
        return plat::Format("Text too long for %s, cut to %d characters: %s\n", szField, iLength,
                            Letters(iLength).c_str());
    };
    // Two rules are told apart. A refused text is not stored at all, and "action_shoot_weapon"
    // even loses its default "ColtM4". A cut text keeps its beginning, such as 31 of 32 letters.
    // The limits differ by key: 31 letters fit "action_kill_object" but not "action_shoot_weapon".
    ExpectCases({
        {WITH_ACTION + "action_kill_object " + Letters(31),
         ACTION_IS_ON + "action_kill_object: \"\" -> \"" + Letters(31) + "\"\n"},
        {WITH_ACTION + "action_kill_object " + Letters(32), ACTION_IS_ON, TOO_LONG},
        {WITH_ACTION + "action_shoot_weapon " + Letters(31),
         ACTION_IS_ON + "action_shoot_weapon: \"ColtM4\" -> \"\"\n",
         TOO_LONG + "action_shoot_weapon\n"},
        {MESH + "plotek_prefab 0 0 " + Letters(254), "", TOO_LONG + "Plotek.Prefab.Lewy\n"},
        {"sounds_world_bank " + Letters(260), "", TOO_LONG + "sounds_world_bank\n"},

        {WITH_LIGHTS + "mesh_light_control_light3 " + Letters(32),
         LIGHTS_ARE_ON + "object_light_control2_light: {} -> {3: \"" + Letters(31) + "\"}\n",
         Cut("mesh_light_control_light3", 31)},
        {MESH + "set_fx " + Letters(254), "effect: \"\" -> \"" + Letters(63) + "\"\n",
         Cut("set_fx", 63)},
    });

    // One key can do both: a file name of 200 letters is cut to 127, one of 256 is refused. The
    // log may hold other messages about these meshes, hence the search for parts of it.
    ASSERT_TRUE(Load("mesh " + Letters(200) + "\nmesh " + Letters(256)));
    EXPECT_THAT(ErrorLog(), HasSubstr(Cut("mesh file name", 127)));
    EXPECT_THAT(ErrorLog(), HasSubstr(TOO_LONG + "mesh file name\n"));
}

TEST_F(WorldMgrTest, IndexesOutsideTheirTablesAreRefused) {
    // iCount is the size of the table, so valid indexes run from 0 to iCount - 1. A new key with
    // an index needs a row here.
    const struct {
        const char *szLine; // with %d for the index
        int iCount;
        bool bStoresFenceList = false; // a bad side changes nothing, but the list is stored
    } TABLES[] = {
        {"action_render_params_show_sectors %d 1", 32},
        {"action_render_params_hide_sectors %d 1", 32},
        {"death_params_teleport_objects_here_list %d a", 10},
        {"plotek_prefab %d 0 a", 2, true},
        {"plotek_prefab 1 %d a", 10},
        {"texture_paint_slot_used %d 1", 3},
        {"texture_paint_texture_name %d a", 3},
        {"texture_paint_texture_additional_color %d 0 0 0", 3},
        {"texture_paint_subset_used %d 1", 16},
        {"rigid_body_physics_disable_collision_with_list %d a", 25},
    };
    const std::string sObject = WITH_DEATH + "action_general_opt 1\n";
    // Taken from a load without the tested line, since the two switches in sObject already make
    // differences of their own.
    const std::string sUnchanged = LoadAndDescribe(sObject);

    for (const auto &Table : TABLES) {
        // These are the nearest values on either side of the valid range. For a table of 32 they
        // are -1 and 32, and the message names 0..31.
        for (const int iIndex : {-1, Table.iCount}) {
            const std::string sLine = plat::Format(Table.szLine, iIndex);
            const std::string sKey = sLine.substr(0, sLine.find(' '));
            ExpectCases({{sObject + sLine, sUnchanged,
                          plat::Format("%s(4): %s: index %d is outside 0..%d, line ignored\n",
                                       WORLD, sKey.c_str(), iIndex, Table.iCount - 1)}});
            // A refused line must not leave an empty block behind, which a dump could not show
            // because a missing block looks like one with defaults.
            EXPECT_FALSE(WorldObjects().at(0)->m_pTexturePaint) << sLine;
            EXPECT_EQ(static_cast<bool>(WorldObjects().at(0)->m_pFenceList), Table.bStoresFenceList)
                << sLine;
        }
    }

    // Light numbers have messages of their own, one for each of the two spellings of the key. The
    // ambient light and fog indexes are not refused but reduced to 0..3: -1 becomes 3 and 258
    // becomes 2.
    ExpectCases({
        {WITH_LIGHTS + "object_light_control2_light -1 a\nmesh_light_control2_light 32 a",
         LIGHTS_ARE_ON,
         "ERROR: blad w pliku *.w, zly numer swiatla na obiekt...\n"
         "ERROR: blad w pliku *.w, zly numer swiatla na mesha...\n"},
        {MESH + "ambient_light_idx -1\nfog_idx 258",
         "ambient_light_idx: 0 -> 3\nfog_idx: 0 -> 2\n"},
    });
}

TEST_F(WorldMgrTest, TheLinesOfAnObjectThatFailsReachNoOther) {
    // One of these keys needs an open object and the other a current one, so together they show
    // that a failed object leaves neither behind. Otherwise "a" would be renamed to "lost" or get
    // the sector.
    const std::string sItsLines = "name lost\nsector_idx 5\n";
    for (const char *szLine : {"mesh ..\\outside.x\n", "skinmesh C:\\outside.x\n"}) {
        EXPECT_EQ(LoadAndDescribe(MESH + "name a\n" + szLine + sItsLines + MESH + "name b"), "");
        EXPECT_THAT(ObjectNames(), ElementsAre("a", "b"));
        EXPECT_THAT(ConsoleLog(), HasSubstr("Path refused"));
    }

    std::string sTooManyLights;
    // The <= is deliberate: it makes one light more than there are light slots, so the last one
    // fails and sItsLines follow it.
    for (int i = FIRST_LIGHT_SLOT; i <= FIRST_SPRITE_SLOT; i++) {
        sTooManyLights += LIGHT;
    }
    ASSERT_TRUE(Load(sTooManyLights + sItsLines));
    // A vector of that many empty strings: all light slots are used and no light took the name
    // "lost".
    EXPECT_EQ(ObjectNames(), std::vector<std::string>(FIRST_SPRITE_SLOT - FIRST_LIGHT_SLOT));
    EXPECT_EQ(ConsoleLog(), "*** Over Objects Limit!\n");
}

TEST_F(WorldMgrTest, AFileThatCannotBeReadCreatesNothing) {
    EXPECT_FALSE(Load(""));
    EXPECT_FALSE(g_WorldMgr.LoadWorld("worlds\\missing.w"));
    // A directory exists but cannot be read as a world, which must fail like a missing file.
    EXPECT_FALSE(g_WorldMgr.LoadWorld("worlds"));

    // The file must exist, so that the next load fails because of its path and not because nothing
    // is there.
    WriteFile(WORLD, LIGHT);
    EXPECT_FALSE(g_WorldMgr.LoadWorld("..\\start\\worlds\\test.w"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("it leaves the start directory"));
    EXPECT_EQ(g_Engine.GetObjectCount(), 0u);
}

TEST_F(WorldMgrTest, BlockerMarkersAreDeletedAfterTheLastLine) {
    // A skinmesh with the marker's file name shows that the type counts too, not just the name. It
    // is a copy of a real model so that it loads.
    WriteFile("models\\visibility_blocker.x", ReadFile("models\\farmer.x"));
    ASSERT_TRUE(Load("mesh prefabs\\Visibility_Blocker.X\nname a\n"
                     "mesh visibility_blocker.x\nname b\n"
                     "mesh prefabs\\my_visibility_blocker.x\nname c\n"
                     "skinmesh models\\visibility_blocker.x\nname d\n"));
    // "a" and "b" are markers whatever their folder or letter case. "c" stays because its file
    // name only ends like the marker's, and "d" because it is a skinmesh.
    EXPECT_THAT(ObjectNames(), ElementsAre("c", "d"));
}

TEST_F(WorldMgrTest, LongLinesAreSplitAndNulBytesEndALine) {
    const std::string sSplit = WORLD + "(2): line longer than 2999 characters, read as several\n"s;
    ExpectCases({
        {MESH + Letters(2999) + "\r\nflag2 1", "m_dwFlags2: 0 -> 1\n"},
        {MESH + Letters(2999) + "flag2 1", "m_dwFlags2: 0 -> 1\n", sSplit},
        {MESH + "set_fx " + Letters(100000) + "\nflag2 1", "m_dwFlags2: 0 -> 1\n",
         sSplit + TOO_LONG},
        {MESH + "flag2 1\0 2 flags 3\n\0flags 4"s, "m_dwFlags2: 0 -> 1\n",
         WORLD + "(2): NUL byte in a text file, rest of the line ignored\n"s + WORLD +
             ": 1 more like line 2: " + WORLD +
             "(2): NUL byte in a text file, rest of the line ignored\n"},
    });
}

// The sanitizers do most of the checking here.
TEST_F(WorldMgrTest, DamagedFilesKeepWhatWasReadBeforeTheDamage) {
    // The light at the end takes over as the current object, so keys in the damaged part that have
    // no object of their own reach it and not "first".
    const std::string sFirst = MESH + "name first\nflag2 7\n" + LIGHT;
    const std::string sAllKeys = ReadSource("tests/world/all_keys.w");
    // A fixed seed gives the same damage in every run, so a failure can be repeated.
    std::mt19937 Random(1);

    std::vector<std::string> Damaged;
    for (int i = 0; i < 20; i++) {
        // Cuts the fixture at any byte, so it may end inside a key, a number or a text.
        Damaged.push_back(sAllKeys.substr(0, Random() % sAllKeys.size()));
    }
    Damaged.emplace_back(65536, ' ');
    std::ranges::generate(Damaged.back(), [&] { return static_cast<char>(Random()); });

    // Every key of every type of object, with the worst of values.
    for (const std::string &sValue :
         {""s, "-2147483649"s, "1e999"s, "1"s + Letters(300), "\xff>"s}) {
        // The reference stays valid while this world is filled, because nothing is added to
        // Damaged until the next round.
        std::string &sWorld = Damaged.emplace_back();
        std::istringstream Lines(sAllKeys);
        for (std::string sLine; std::getline(Lines, sLine);) {
            const std::string sKey = sLine.substr(0, sLine.find(' '));
            // Lines that create a mesh or skinmesh keep their real file name, or the keys after
            // them would have no object to reach.
            sWorld += sKey == "mesh" || sKey == "skinmesh" ? sLine : sKey;
            for (int i = 0; i < 8; i++) {
                sWorld += ' ' + sValue;
            }
            sWorld += '\n';
        }
    }

    for (const std::string &sRest : Damaged) {
        ASSERT_TRUE(Load(sFirst + sRest));
        // The object is looked up by name because the damaged part may add others. Its one
        // difference must be the flag set before the damage.
        EXPECT_EQ(DescribeObject(g_Engine.FindObject("first", true), false),
                  "m_dwFlags2: 0 -> 7\n");
        for (const HOBJECT hObject : WorldObjects()) {
            // The result is not needed: building the dump reads the object's fields, which lets
            // the sanitizers see a bad one.
            DumpObject(hObject);
        }
    }
}

TEST_F(WorldMgrTest, TheDemoWorldLoads) {
    CopyDemoData();
    // Has to follow CopyDemoData, as the scan can find just the files that are already there.
    g_Renderer.ScanTextures(); // the demo keeps its textures in folders
    ASSERT_TRUE(g_WorldMgr.LoadWorld("worlds\\demo.w"));
    ASSERT_THAT(ObjectNames(),
                ElementsAre("ground", "level_start", "gate_trigger", "gate", "gate_knob", "lift",
                            "crate", "cart", "cart_flag", "barrel", "ramp", "knock_box_1",
                            "knock_box_2", "knock_box_3", "verge_left", "verge_right", "wagon",
                            "camera_eye", "fence", "window_glass", "water", "crate_stack_a",
                            "crate_stack_b", "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8",
                            "r9", "road_finish", "stacja_paliw", "birdhouse", "birdhouse_pole",
                            "road_race_loop", "road_farm", "road_yard", "road_traffic",
                            "road_traffic_back", "road_field_loop", "traffic_finish", "Blokada0",
                            "edge_north", "edge_south", "edge_east", "edge_west", "pvs", "shed",
                            "shed_tools", "farmer", "farmhand", "lamp", "cart_lamp", "yard_light"));
    EXPECT_EQ(ErrorLog(), "");
    EXPECT_TRUE(g_Environment.IsFogOn());

    const auto Find = [](const char *szName) { return g_Engine.FindObject(szName, true); };
    EXPECT_TRUE(Find("ground")->m_dwFlags & FLAG_PHYSICAL_SURFACES);
    EXPECT_FALSE(Find("ground")->m_pAction || Find("ground")->m_pDeath);

    EXPECT_FALSE(Find("level_start")->m_bVisible);
    EXPECT_STREQ(Find("level_start")->m_pAction->action_default_set, "started");
    // Actions refer to other objects by name. Looking the stored name up again proves that it was
    // read whole and that its target exists in this world.
    EXPECT_EQ(Find(Find("gate_trigger")->m_pAction->action_give_action_to___mesh), Find("gate"));
    EXPECT_TRUE(Find("gate")->m_pAction->action_door.bOn);
    EXPECT_EQ(Find("lift")->m_pAction->action_moving.vDirection, plat::AXIS_Y);

    EXPECT_EQ(Find("crate")->m_pParams->m_fHitPoints, 100.0f);
    EXPECT_STREQ(Find("crate")->m_pDeath->death_params_SetWhenDead, "crate_dead");
    EXPECT_EQ(Find(Find("crate")->m_pLightControl->object_light_control2_light[0]), Find("lamp"));
    EXPECT_TRUE(Find("cart")->m_pBezierMoving->bezier_moving_____params0.bOn);

    // The first light that is loaded gets the first light slot, which is also why the lights stand
    // at the end of the list of names.
    EXPECT_EQ(Find("lamp")->m_iSlot, FIRST_LIGHT_SLOT);
    EXPECT_EQ(Find("lamp")->m_vPosition, DV(10.0f, 9.0f, 15.0f));
    EXPECT_TRUE(Find("lamp")->m_pBlinking->bOn);
}

} // namespace
