/*
 * Feeds small scripts to the global g_GameAI and compares the records and messages it leaves with
 * expected text. Parse empties g_GameAI, writes one file and reads it with ParseFile; the last
 * test uses Load instead, which picks its files from the scripts folder. Levels, steps and
 * variables go at the head of their lists, so an expected dump runs from newest to oldest, the
 * reverse of the script. Ignored and cut lines show in ConsoleLog, which counts lines from 1.
 */
#include <string>

#include "shell/Console.h"
#include "tests/support/Managers.h"
#include "tests/support/Sandbox.h"
#include "tests/world/ScriptDump.h"
#include "world/GameAI.h"

namespace {

using testing::HasSubstr;

// g_GameAI outlives each test, so the fixture frees its records at the end, even after an
// assertion that left the body early. Parse frees them too, which lets a loop parse case after
// case.
class GameAIParserTest : public SandboxTest {
protected:
    ~GameAIParserTest() override { g_GameAI.FreeAll(); }

    static void Parse(const std::string &sScript, const char *szPath = "scripts\\ai\\test.txt") {
        g_GameAI.FreeAll();
        WriteFile(szPath, sScript);
        g_GameAI.ParseFile(szPath);
    }

    // What the line leaves in the one step of an action.
    static std::string StepOf(const std::string &sLine) {
        // A command needs a level and an action above it or it is ignored. As the first line below
        // its action, the tested line fills the step the action itself made and opens no other.
        Parse("level w\naction a\n" + sLine + "\n");
        const strakcje *pStep = g_GameAI.GetLevels()->m_pFirstStep;
        // A second step behind the head means the line opened one; the text returned then matches
        // no expected dump, so the comparison fails.
        return pStep->m_pNext ? "more than one step" : DumpStep(*pStep);
    }
};

// szFields is the dump of what the line sets. It is empty for a keyword that leaves nothing to
// print, such as if_lost_primary_weapon.
struct strKeywordCase {
    const char *szLine;
    const char *szFields; // beside the action's name
};

TEST_F(GameAIParserTest, EveryTestAndCommandKeywordFillsItsFields) {
    // Rows with unusual arguments pin the reading rules. A mesh name, objective or phase at the
    // end of a line takes all the words left (300 big box gives big box), while attach_object a b
    // c d drops d. Numbers stop at the limit of their type: inc 99999999999 gives 2147483647,
    // printed with six digits as 2.14748e+09, and 1e999 gives the largest float. Without an
    // amount, inc and dec use 1.
    const strKeywordCase CASES[] = {
        {"if x", "m_szIfSet=x"},
        {"IF_SET Big x", "m_szIfSet=Big x"},
        {"ifnot x", "m_szIfNotSet=x"},
        {"if_not x", "m_szIfNotSet=x"},
        {"if_not_set x", "m_szIfNotSet=x"},
        {"ifactionhostile", "m_bIfActionHostile=1"},
        {"if_action_hostile", "m_bIfActionHostile=1"},
        {"ifseenbyhostile", "m_bIfSeenByHostile=1"},
        {"if_seen_by_hostile", "m_bIfSeenByHostile=1"},
        {"ifplayerseenby guard", "m_szIfSeenBy=guard"},
        {"if_player_seen_by guard", "m_szIfSeenBy=guard"},
        {"if_lost_primary_weapon", ""},
        {"iflostprimaryweapon", ""},
        {"ifplayerhas key", "m_szIfPlayerHas=key"},
        {"if_player_has key", "m_szIfPlayerHas=key"},
        {"ifweapondrawn", "m_bIfWeaponDrawn=1"},
        {"if_weapon_drawn", "m_bIfWeaponDrawn=1"},
        {"ifweaponhidden", "m_bIfWeaponHidden=1"},
        {"if_weapon_hidden", "m_bIfWeaponHidden=1"},
        {"ifalive o", "m_szIfAlive=o"},
        {"if_alive o", "m_szIfAlive=o"},
        {"ifdead o", "m_szIfDead=o"},
        {"if_dead o", "m_szIfDead=o"},
        {"if_postrzal o", "m_szIfShot=o"},
        {"if_hit o", "m_szIfHit=o"},
        {"ifaction o", "m_szIfAction=o"},
        {"if_action o", "m_szIfAction=o"},
        {"ifmeshblizejniz 300 big box", "m_fMeshNearer=300 m_szMeshName=big box"},
        {"if_mesh_blizej_niz 300 box", "m_fMeshNearer=300 m_szMeshName=box"},
        {"ifmeshdalejniz 2.5 box", "m_fMeshFarther=2.5 m_szMeshName=box"},
        {"if_mesh_dalej_niz 2.5 box", "m_fMeshFarther=2.5 m_szMeshName=box"},
        {"if_int_greater 3 laps", "m_iIntGreater=3 m_szIntName=laps"},
        {"if_int_less -2 laps", "m_iIntLess=-2 m_szIntName=laps"},
        {"if_int_less 2147483647 laps", "m_iIntLess=2.14748e+09 m_szIntName=laps"},
        {"inc 3 laps", "m_iIncAmount=3 m_szIncName=laps"},
        {"inc laps", "m_iIncAmount=1 m_szIncName=laps"},
        {"inc 99999999999 laps", "m_iIncAmount=2.14748e+09 m_szIncName=laps"},
        {"dec 2 laps", "m_iDecAmount=2 m_szDecName=laps"},
        {"dec laps", "m_iDecAmount=1 m_szDecName=laps"},
        {"iflicznikwiekszyniz 5 t", "m_fCounterGreater=5 m_szCounterName=t"},
        {"if_licznik_wiekszy_niz 5 t", "m_fCounterGreater=5 m_szCounterName=t"},
        {"if_counter_greater 5 t", "m_fCounterGreater=5 m_szCounterName=t"},
        {"iflicznikmniejszyniz 5 t", "m_fCounterLess=5 m_szCounterName=t"},
        {"if_licznik_mniejszy_niz 5 t", "m_fCounterLess=5 m_szCounterName=t"},
        {"if_counter_less 1e999 t", "m_fCounterLess=3.40282e+38 m_szCounterName=t"},
        {"ifgraczblizejniz 10 tree", "m_fPlayerNearer=10 m_szPlayerDistanceObject=tree"},
        {"if_gracz_blizej_niz 10 tree", "m_fPlayerNearer=10 m_szPlayerDistanceObject=tree"},
        {"ifgraczdalejniz 10 tree", "m_fPlayerFarther=10 m_szPlayerDistanceObject=tree"},
        {"if_gracz_dalej_niz 10 tree", "m_fPlayerFarther=10 m_szPlayerDistanceObject=tree"},
        {"ifhostileblizejniz 7", "m_fHostileNearer=7"},
        {"if_hostile_blizej_niz 7", "m_fHostileNearer=7"},
        {"if_objective_completed a b", "m_szIfObjectiveCompleted=a b"},
        {"if_objective_not_completed o", "m_szIfObjectiveNotCompleted=o"},
        {"if_is_primary_objective o", "m_szIfPrimaryObjective=o"},
        {"if_is_not_primary_objective o", "m_szIfNotPrimaryObjective=o"},
        {"if_is_secondary_objective o", "m_szIfSecondaryObjective=o"},
        {"if_is_not_secondary_objective o", "m_szIfNotSecondaryObjective=o"},
        {"add_primary_objective o", "m_szAddPrimaryObjective=o"},
        {"add_secondary_objective o", "m_szAddSecondaryObjective=o"},
        {"add_hint o", "m_szAddHint=o"},
        {"complete_objective o", "m_szCompleteObjective=o"},
        {"remove_objective o", "m_szRemoveObjective=o"},
        {"object_action o", "m_szObjectAction=o"},
        {"deactivate o", "m_szDeactivate=o"},
        {"activate o", "m_szActivate=o"},
        {"rocket a b 2.5 d", "m_szRocket1=a m_szRocket2=b m_fRocketNumber=2.5"},
        {"attach_object a b c d", "m_szAttachObject=a m_szAttachTarget=b m_szAttachSocket=c"},
        {"stop_dialogue d", "m_szStopDialogue=d"},
        {"set_anim o walk fast", "m_szAnimObject=o m_szAnimation=walk fast"},
        {"set_anim_loop o run", "m_szAnimObject=o m_szAnimation=run m_bAnimLoop=1"},
        {"kill_object o", "m_szKillObject=o"},
        {"kill_character c", "m_szKillCharacter=c"},
        {"startlevel worlds\\b.w", "m_szStartWorld=worlds\\b.w"},
        {"start_level worlds\\b.w", "m_szStartWorld=worlds\\b.w"},
        {"start_world worlds\\b.w", "m_szStartWorld=worlds\\b.w"},
        {"cutscene c", "m_szCutscene=c"},
        {"hostileattack", "m_bHostileAttack=1"},
        {"hostile_attack", "m_bHostileAttack=1"},
        {"tnijitems", "m_bCutItems=1"},
        {"tnij_items", "m_bCutItems=1"},
        {"outro", "m_bOutro=1"},
        {"set x", "m_szSet=x"},
        {"unset x", "m_szUnset=x"},
        {"subtitle0 Hello there", "m_szSubtitle0=Hello there"},
        {"subtitle1 Bye", "m_szSubtitle1=Bye"},
        {"set_corpse_disappear_time body 4 5", "m_szCorpseObject=body m_fCorpseTime=4"},
        {"setfaza door open wide", "m_szPhaseObject=door m_szPhase=open wide"},
        {"set_faza door open", "m_szPhaseObject=door m_szPhase=open"},
        {"setallfaza door open", "m_szAllPhaseObject=door m_szAllPhase=open"},
        {"set_all_faza door open", "m_szAllPhaseObject=door m_szAllPhase=open"},
        {"music sounds\\m.wav", "m_szMusic=sounds\\m.wav"},
        {"sound sounds\\s.wav", "m_szSound=sounds\\s.wav"},
        {"ambient_sound *", "m_szAmbientSound=*"},
        {"print Hello,\tworld", "m_szPrint=Hello, world"},
        {"kill_em_all", "m_bKillEmAll=1"},
        {"kill_them_all", "m_bKillEmAll=1"},
        {"delete_em_all", "m_bDeleteEmAll=1"},
        {"delete_them_all", "m_bDeleteEmAll=1"},
        {"zdrowie 50", "m_fHealth=50"},
    };
    for (const strKeywordCase &test : CASES) {
        SCOPED_TRACE(test.szLine);
        // The name a comes from the action line. *test.szFields is the first character, zero for
        // an empty text, so no stray space is expected then.
        EXPECT_EQ(StepOf(test.szLine),
                  "m_szName=a" + std::string(*test.szFields ? " " : "") + test.szFields);
    }
}

TEST_F(GameAIParserTest, LevelKeywordsFillTheNewestRecordAndNeedOne) {
    const strKeywordCase CASES[] = {
        {"no_water_specular", "m_bNoWaterSpecular=1"},
        {"no_stats", "m_bNoStats=1"},
        {"no_clip", "m_bNoClip=1"},
        {"wyswietlacz_strzelania ammo left", "m_szShootingDisplay=ammo left"},
        {"level_music music\\a.ogg", "m_szLevelMusic=music\\a.ogg"},
        {"clear_weapons", "m_bClearWeapons=1"},
        {"HIGH_AUTO_MAP", "m_bHighAutoMap=1"},
        {"MnoznikWidzeniaPostaci 2.5", "m_fCharacterViewMultiplier=2.5"},
        {"Mnoznik_Widzenia_Postaci 0.5", "m_fCharacterViewMultiplier=0.5"},
        {"Light_Power_Multiplier 1.5", "m_fLightPowerMultiplier=1.5"},
        {"loading_screen misc\\b.bmp", "m_szLoadingScreen=misc\\b.bmp"},
        {"ex_intro", "m_bExIntro=1"},
        {"poglos", "m_bReverb=1"},
        {"lensflare sun", "m_szLensFlare=sun"},
        {"level_d DemoName", "m_szLevelDescription=DemoName"},
        {"winter", "m_bWinter=1"},
        {"rain", "m_bRain=1"},
        {"map maps\\m.bmp", "m_szMap=maps\\m.bmp"},
    };
    for (const strKeywordCase &test : CASES) {
        SCOPED_TRACE(test.szLine);
        Parse(std::string(test.szLine) + "\nlevel old\nlevel new\n" + test.szLine + "\n");
        EXPECT_EQ(DumpLevels(), "level new " + std::string(test.szFields) + "\nlevel old\n");
    }
    EXPECT_THAT(ConsoleLog(), HasSubstr("scripts\\ai\\test.txt(1): no level record before it"));
}

// Records and steps go at the head of their lists, and each line after an action's first extends
// its chain.
TEST_F(GameAIParserTest, ActionsBecomeChainsOfSteps) {
    // The messages checked below name lines by number: if orphan is 7, set orphan 9, the indented
    // level 16 and unknown words 26. A line added or removed here shifts them. The blanks, tab and
    // \r after set s must not become part of the name.
    Parse("blyski_postaci\n"
          "counter t\n"
          "licznik t\n"
          "bool b\n"
          "bool b\n"
          "int laps\n"
          "if orphan\n"
          "level worlds\\a.w\n"
          "set orphan\n"
          "action_once first\n"
          "if x\n"
          "if y\n"
          "set z\n"
          "ACTION_ONCE first\n"
          "inc 3 laps\n"
          "  level worlds\\indented.w\n"
          "action sub\n"
          "if v\n"
          "subtitle0 hello\n"
          "if_set w\n"
          "na_edytor\n"
          "editor_action ed\n"
          "Level worlds\\b.w\n"
          "action second\n"
          "set s \t \r\n"
          "unknown words\n");

    // A step's number is its place from the head, so chains lead to lower numbers: if x, if y and
    // set z are #6, #5 and #4. A repeated action name still gets its own step, #3. The if_set w
    // after subtitle0 hello joins that same step #1, and na_edytor marks this step alone, not #2
    // where the action begins.
    EXPECT_EQ(DumpLevels(), "level worlds\\b.w\n"
                            "  #0 m_szName=second m_szSet=s\n"
                            "level worlds\\a.w\n"
                            "  #0 m_szName=ed m_bEditor=1\n"
                            "  #1 m_bEditor=1 m_szIfSet=w m_szSubtitle0=hello\n"
                            "  #2 m_szName=sub m_szIfSet=v chain=#1\n"
                            "  #3 m_szName=first m_bOnce=1 m_iIncAmount=3 m_szIncName=laps\n"
                            "  #4 m_szSet=z\n"
                            "  #5 m_szIfSet=y chain=#4\n"
                            "  #6 m_szName=first m_bOnce=1 m_szIfSet=x chain=#5\n");
    // A bool declared twice is made once, but counter t and licznik t make two counters of one
    // name.
    EXPECT_EQ(DumpVariables(), "int laps\nbool b\ncounter t\ncounter t\n");
    EXPECT_EQ(g_GameAI.m_bCharacterFlashes, 1);

    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("test.txt(7): no level record before it, line ignored: \"if "
                                "orphan\""));
    EXPECT_THAT(sLog, HasSubstr("test.txt(9): no action before it, line ignored: \"set orphan\""));
    // Leading blanks are not skipped, so the indented level is an unknown word and opens no
    // record.
    EXPECT_THAT(sLog, HasSubstr("test.txt(16): no such keyword, line ignored: \"  level "
                                "worlds\\indented.w\"\n"));
    EXPECT_THAT(sLog, HasSubstr("test.txt: 1 more like line 16: "));
}

TEST_F(GameAIParserTest, TooLongTextsAreCutAndToldOncePerFile) {
    const std::string sLong(70, 'n');
    Parse("bool " + sLong + "\nlevel w\naction " + sLong + "\nif " + sLong + "\nif\n");

    const std::string sCut(MAX_SCRIPT_NAME - 1, 'n');
    EXPECT_EQ(DumpVariables(), "bool " + sCut + "\n");
    EXPECT_EQ(DumpLevels(),
              "level w\n  #0\n  #1 m_szName=" + sCut + " m_szIfSet=" + sCut + " chain=#0\n");
    const std::string sLog = ConsoleLog();
    EXPECT_THAT(sLog, HasSubstr("test.txt(1): text cut to the length of its field: \"bool nnn"));
    EXPECT_THAT(sLog, HasSubstr("test.txt: 2 more like line 1: "));
    EXPECT_THAT(sLog, HasSubstr("test.txt(5): words missing: \"if\""));
}

TEST_F(GameAIParserTest, DamagedFilesAreReadAsFarAsTheyMakeSense) {
    using namespace std::string_literals;
    // The s suffix builds a std::string that keeps the zero byte; a plain literal would end the
    // script at level w. The last if has no line end and must still be read.
    Parse("level w\0hidden\naction \xff\xfe\n"s + std::string(600, 'x') +
          "\nset after_long\n"
          "inc 1e99\nif");

    // The zero byte ends the level's name. The overlong line opens no step, so set after_long
    // fills the action's own step #2. A single word after inc is the name even if it looks like a
    // number, hence amount 1 and name 1e99.
    EXPECT_EQ(DumpLevels(), "level w\n"
                            "  #0\n"
                            "  #1 m_iIncAmount=1 m_szIncName=1e99 chain=#0\n"
                            "  #2 m_szName=\xff\xfe m_szSet=after_long chain=#1\n");
    EXPECT_THAT(ConsoleLog(), HasSubstr("Line too long"));
}

TEST_F(GameAIParserTest, ScriptFilesAreReadInNameOrderWithAnyLineEnd) {
    // Written first but read second, so its record ends up at the head. Together the two files
    // cover \r\n, a bare \r and a last line without an end.
    WriteFile("scripts\\ai\\b.txt", "level worlds\\same.w\r\naction from_b\r\nset b");
    WriteFile("scripts\\ai\\A.txt", "level WORLDS\\SAME.W\rloading_screen a.bmp\r");
    // This file and the next two must be passed over: a leading dot, a folder whose name ends in
    // .txt, and another extension.
    WriteFile("scripts\\ai\\.hidden.txt", "level hidden\n");
    WriteFile("scripts\\ai\\folder.txt\\c.txt", "level folder\n");
    WriteFile("scripts\\ai\\notes.doc", "level notes\n");
    g_GameAI.Load();

    // Two spellings of one world stay separate records; reading does not merge them.
    EXPECT_EQ(DumpLevels(), "level worlds\\same.w\n"
                            "  #0 m_szName=from_b m_szSet=b\n"
                            "level WORLDS\\SAME.W m_szLoadingScreen=a.bmp\n");
}

} // namespace
