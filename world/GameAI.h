// world/GameAI.h: the level scripts and their variables
//
// Every "scripts\ai\*.txt" is read once at game start. A script declares variables, opens one level
// record per world with `level`, and fills it with actions: named chains of steps, one step to a
// line, that run every frame of that world.
//
//     bool started                 a variable
//     level worlds\demo.w          a level record; the lines below belong to it
//     action_once arm              an action; its first step holds the name and the next line
//     if started                   a test: the chain goes on only while it passes
//     set t                        a command, run when the chain gets this far
//
// A step holds at most one decisive test; a step without one runs its commands. The keywords are in
// GameAI_Parser.cpp, what they do at run time in GameAI.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/NoCopy.h"
#include "world/ObjectHandle.h"

constexpr int MAX_SCRIPT_LINE = 510;
constexpr int MAX_SCRIPT_NAME = 64; // names of variables, actions and objects, terminator included
constexpr int MAX_SCRIPT_PATH = 128;
constexpr int MAX_SCRIPT_SOUND = 256;
constexpr int MAX_LEVEL_MUSIC = 259;
constexpr int MAX_HIT_NAMES = 32;
constexpr int MAX_NESTED_ACTIONS = 16; // actions that run from within the commands of others

// From these level frames on, actions may run by name, and the scripts run each frame.
constexpr uint32_t FIRST_FRAME_OF_NAMED_ACTIONS = 12;
constexpr uint32_t FIRST_FRAME_OF_SCRIPTS = 150;

constexpr const char *DEFAULT_LOADING_SCREEN = "misc\\loading\\loading1.bmp";
constexpr const char *VARIABLES_REPORT = "!variables.txt";

using ScriptName = char[MAX_SCRIPT_NAME];

// One line of an action: its name when it is the first, then its test or its commands.
struct strakcje {
    ScriptName m_szName = "";
    uint8_t m_bEditor = 0; // runs only by name
    uint8_t m_bOnce = 0;
    uint8_t m_bDone = 0; // an action_once that ran to its end; kept from world to world

    // Tests
    ScriptName m_szIfSet = "";
    ScriptName m_szIfNotSet = "";
    ScriptName m_szIfAlive = "";
    ScriptName m_szIfDead = "";
    ScriptName m_szIfShot = "";
    ScriptName m_szIfHit = "";
    ScriptName m_szIfAction = "";
    ScriptName m_szIfSeenBy = "";
    ScriptName m_szIfPlayerHas = "";
    ScriptName m_szIfPrimaryObjective = "";
    ScriptName m_szIfNotPrimaryObjective = "";
    ScriptName m_szIfSecondaryObjective = "";
    ScriptName m_szIfNotSecondaryObjective = "";
    ScriptName m_szIfObjectiveCompleted = "";
    ScriptName m_szIfObjectiveNotCompleted = "";
    uint8_t m_bIfActionHostile = 0;
    uint8_t m_bIfSeenByHostile = 0;
    uint8_t m_bIfWeaponDrawn = 0;
    uint8_t m_bIfWeaponHidden = 0;
    uint8_t m_bKillEmAll = 0;
    uint8_t m_bDeleteEmAll = 0;
    float m_fPlayerNearer = 0.0f;
    float m_fPlayerFarther = 0.0f;
    float m_fHostileNearer = 0.0f;
    ScriptName m_szPlayerDistanceObject = "";
    float m_fMeshNearer = 0.0f;
    float m_fMeshFarther = 0.0f;
    ScriptName m_szMeshName = "";
    float m_fCounterGreater = 0.0f;
    float m_fCounterLess = 0.0f;
    ScriptName m_szCounterName = "";
    int32_t m_iIntLess = 0;
    int32_t m_iIntGreater = 0;
    ScriptName m_szIntName = "";

    strakcje *m_pChain = nullptr; // the next step of the same action

    // Commands
    char m_szStartWorld[MAX_SCRIPT_PATH] = "";
    uint8_t m_bHostileAttack = 0;
    uint8_t m_bCutItems = 0;
    uint8_t m_bOutro = 0;
    ScriptName m_szSet = "";
    ScriptName m_szUnset = "";
    int32_t m_iIncAmount = 0;
    ScriptName m_szIncName = "";
    int32_t m_iDecAmount = 0;
    ScriptName m_szDecName = "";
    ScriptName m_szDeactivate = "";
    ScriptName m_szActivate = "";
    ScriptName m_szPhaseObject = "";
    ScriptName m_szPhase = "";
    ScriptName m_szAllPhaseObject = "";
    ScriptName m_szAllPhase = "";
    ScriptName m_szCutscene = "";
    char m_szPrint[MAX_SCRIPT_PATH] = "";
    float m_fHealth = 0.0f;
    ScriptName m_szAddPrimaryObjective = "";
    ScriptName m_szAddSecondaryObjective = "";
    ScriptName m_szAddHint = "";
    ScriptName m_szCompleteObjective = "";
    ScriptName m_szRemoveObjective = "";
    ScriptName m_szObjectAction = "";
    char m_szSound[MAX_SCRIPT_SOUND] = "";
    char m_szAmbientSound[MAX_SCRIPT_SOUND] = "";
    char m_szMusic[MAX_SCRIPT_SOUND] = "";
    ScriptName m_szKillObject = "";
    ScriptName m_szKillCharacter = "";
    ScriptName m_szCorpseObject = "";
    float m_fCorpseTime = 0.0f;
    char m_szSubtitle0[MAX_SCRIPT_PATH] = "";
    char m_szSubtitle1[MAX_SCRIPT_PATH] = "";
    ScriptName m_szAnimObject = "";
    ScriptName m_szAnimation = "";
    uint8_t m_bAnimLoop = 0;
    ScriptName m_szStopDialogue = "";
    ScriptName m_szRocket1 = "";
    ScriptName m_szRocket2 = "";
    float m_fRocketNumber = 0.0f;
    ScriptName m_szAttachObject = "";
    ScriptName m_szAttachTarget = "";
    ScriptName m_szAttachSocket = "";

    strakcje *m_pPrev = nullptr; // the level's step list, newest first
    strakcje *m_pNext = nullptr;
};

// What a script says about one world.
struct strai {
    char m_szWorld[MAX_SCRIPT_PATH] = "";
    char m_szLoadingScreen[MAX_SCRIPT_PATH] = "";
    uint8_t m_bExIntro = 0;
    char m_szLevelDescription[MAX_SCRIPT_PATH] = ""; // a text key
    char m_szLensFlare[MAX_SCRIPT_PATH] = "";
    char m_szLevelMusic[MAX_LEVEL_MUSIC] = "";
    strakcje *m_pFirstStep = nullptr; // the newest
    char m_szShootingDisplay[64] = "";
    uint8_t m_bNoClip = 0;
    uint8_t m_bNoStats = 0;
    uint8_t m_bClearWeapons = 0;
    uint8_t m_bHighAutoMap = 0;
    float m_fCharacterViewMultiplier = 1.0f;
    uint8_t m_bReverb = 0;
    uint8_t m_bNoWaterSpecular = 0;
    char m_szMap[MAX_SCRIPT_PATH] = "";
    float m_fLightPowerMultiplier = 1.0f;
    uint8_t m_bWinter = 0;
    uint8_t m_bRain = 0;

    strai *m_pPrev = nullptr; // the level list, newest first
    strai *m_pNext = nullptr;
};

enum VariableKind : int32_t {
    VARIABLE_BOOL = 0,
    VARIABLE_COUNTER = 1, // grows by the frame time while the scripts run
    VARIABLE_INT = 2,
};

struct strzmienne {
    ScriptName m_szName = "";
    int32_t m_iKind = VARIABLE_BOOL;
    uint8_t m_bSet = 0;
    float m_fCounter = 0.0f;
    int32_t m_iValue = 0;
    HOBJECT m_hSetter = nullptr;
    HOBJECT m_hUnsetter = nullptr;

    strzmienne *m_pNext = nullptr; // newest first
    strzmienne *m_pPrev = nullptr;
};

// Variable names match when their first characters are equal and the rest equals but for case.
bool IsSameVariableName(const char *szA, const char *szB);
// Equal for two names exactly when IsSameVariableName holds.
std::string VariableKey(const char *szName);

class EGameAI : plat::NoCopy {
public:
    ~EGameAI();

    // Scripts (GameAI_Parser.cpp). Load forgets all that was read before.
    void Load();
    void LoadAll();
    void ParseFile(const char *szPath); // a file that does not open is skipped
    void FreeAll();

    strai *NewLevelRecord();
    strakcje *NewStep(); // for the newest level record; null without one
    strzmienne *NewVariable(const char *szName, VariableKind kind);

    // Variables (GameAI.cpp). A null setter means the scripts themselves.
    void SetVariable(const char *szName, HOBJECT hBy);
    void UnsetVariable(const char *szName, HOBJECT hBy);
    bool IsVariableSet(const char *szName, HOBJECT *phSetter = nullptr); // and gives its setter
    bool TestVariable(const char *szName);
    strzmienne *FindVariable(const char *szName);
    void ResetVariables();

    // The world cycle
    void SelectLevel();    // before the world file is read
    void PrepareActions(); // after it
    void Update();

    void RunActionByName(const char *szName);
    // True when the action ran to its end. An action does not run from within itself.
    bool RunActionChain(strakcje *pStep);

    void Activate(const char *szObject);
    void Deactivate(const char *szObject);
    bool IsMeshNearer(float fDistance, const char *szObject);
    bool IsMeshFarther(float fDistance, const char *szObject);
    bool WasHit(const char *szName) const;

    strzmienne *GetVariables() const { return m_pVariables; }
    strai *GetLevels() const { return m_pLevels; }
    strai *GetCurrentLevel() const { return m_pCurrentLevel; }

    bool m_bActive = false; // the scripts are evaluated only while it is set
    uint8_t m_bCharacterFlashes = 0;
    uint8_t m_bWinter = 0;

private:
    void ChangeVariable(const char *szName, HOBJECT hBy, bool bSet);
    bool WalkChain(strakcje *pStep);
    void RunCommands(const strakcje &step);
    void RunAnimationCommand(const strakcje &step);
    void RunObjectCommands(const strakcje &step);
    void RunSoundCommands(const strakcje &step);

    strzmienne *m_pVariables = nullptr;
    std::unordered_map<std::string, strzmienne *> m_VariablesByKey; // the newest of each name
    std::vector<strzmienne *> m_Counters;

    strai *m_pLevels = nullptr;
    strai *m_pCurrentLevel = nullptr;
    ScriptName m_szHitNames[MAX_HIT_NAMES] = {};
    float m_fFrameTime = 0.0f;

    const strakcje *m_apRunning[MAX_NESTED_ACTIONS] = {};
    int m_iRunning = 0;
};

extern EGameAI g_GameAI;
