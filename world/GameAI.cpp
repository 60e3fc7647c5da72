/*
 * Runs the scripted actions of the current level and keeps the variables they test and change.
 * SelectLevel picks the level whose world is loaded, PrepareActions preloads its sounds, and
 * Update then advances the counters and tries the level's named steps. A step leads a chain:
 * WalkChain asks TestOf about each link, and a link without a test has its commands run. Those
 * commands change variables, sounds and objects, and so decide what later tests see.
 * RunActionByName enters the same chains from outside Update, which is why running chains are
 * tracked.
 */
#include "world/GameAI.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "audio/SoundMgr.h"
#include "platform/os/Ascii.h"
#include "platform/os/Number.h"
#include "render/Camera.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/GameSeam.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

EGameAI g_GameAI;

namespace {

constexpr const char *STOP_MARK = "*";

// Below these a test counts as not written: the fields hold 0 unless a line filled them.
constexpr float MIN_DISTANCE_TEST = 1.0f;
constexpr float MIN_COUNTER_TEST = 0.001f;

// Gives an empty name for a handle that is no longer live, so a report can name the object behind
// a change without reading its freed parameters.
const char *NameOf(HOBJECT hObject) {
    return IsLive(hObject) ? hObject->m_pParams->m_szName : "";
}

bool IsMusicOverride(const char *szName) {
    return CompareNoCase(szName, "wymus_muzyke") == 0 ||
           CompareNoCase(szName, "zabron_muzyke") == 0;
}

// The two outputs are independent: Debug sends the change to the console, RaportVariables appends
// it to the report file. A null hBy means that no object is behind the change, as when a script
// step makes it.
void ReportChange(const char *szName, HOBJECT hBy, bool bSet) {
    const char *szVerb = bSet ? "set" : "unset";
    if (g_Config.Debug) {
        if (hBy) {
            g_Console.Printf("zmienna %s %s by %s", szName, szVerb, NameOf(hBy));
        } else {
            g_Console.Printf("zmienna %s %s!", szName, szVerb);
        }
    }
    if (g_Config.RaportVariables) {
        const std::string sLine =
            hBy ? plat::Format("zmienna %s %s by %s", szName, szVerb, NameOf(hBy))
                : plat::Format("zmienna %s %s", szName, szVerb);
        AppendLineToFile(sLine.c_str(), VARIABLES_REPORT);
    }
}

uint32_t LevelFrame() {
    return g_pGame->GetLevelFrame();
}

// A count held at the ends of an int by a script that runs away.
int32_t AddWithinInt(int32_t iValue, double dAmount) {
    // The sum is formed in double, which holds every 32-bit int exactly, so 2147483647 + 1 does
    // not overflow before the conversion.
    return plat::TruncateToInt(iValue + dAmount);
}

// Absent is not the same as Pass: WalkChain runs the commands of a step whose test is Absent, but
// on Pass it only moves on to the next link.
enum class TestResult { Absent, Pass, Fail };

TestResult Passes(bool bPass) {
    return bPass ? TestResult::Pass : TestResult::Fail;
}

float CameraDistance(HOBJECT hObject) {
    DV vPos{};
    g_Engine.GetObjectPosition(hObject, &vPos);
    return plat::Distance(vPos, g_Camera.GetPosition());
}

const strzmienne *FindIfNamed(EGameAI &ai, const char *szName) {
    return szName[0] ? ai.FindVariable(szName) : nullptr;
}

// The first test that the step holds decides, and only that one.
TestResult TestOf(EGameAI &ai, const strakcje &step) {
    // The order of these blocks is the priority of the tests. A step with both m_szIfSet and
    // m_fMeshNearer written is judged by the variable alone, and the distance is not looked at.
    if (step.m_szIfSet[0]) {
        const strzmienne *pVariable = ai.FindVariable(step.m_szIfSet);
        return Passes(pVariable && pVariable->m_bSet);
    }
    if (step.m_szIfNotSet[0]) {
        const strzmienne *pVariable = ai.FindVariable(step.m_szIfNotSet);
        // The variable must exist to pass. One that was never created fails this test just as it
        // fails the one above, while UnsetVariable creates it and so makes this test pass.
        return Passes(pVariable && !pVariable->m_bSet);
    }
    // Nothing in this game is hostile.
    if (step.m_bIfSeenByHostile || step.m_bIfActionHostile ||
        step.m_fHostileNearer > MIN_DISTANCE_TEST) {
        return TestResult::Fail;
    }
    if (step.m_fMeshNearer > MIN_DISTANCE_TEST) {
        return Passes(ai.IsMeshNearer(step.m_fMeshNearer, step.m_szMeshName));
    }
    if (step.m_fMeshFarther > MIN_DISTANCE_TEST) {
        return Passes(ai.IsMeshFarther(step.m_fMeshFarther, step.m_szMeshName));
    }
    // A bound of 0 reads as no test. With a bound of 3 a value of 4 passes and 3 fails, and a
    // variable that does not exist fails too, unlike the counters below.
    if (step.m_iIntGreater != 0) {
        const strzmienne *pVariable = FindIfNamed(ai, step.m_szIntName);
        return Passes(pVariable && pVariable->m_iValue > step.m_iIntGreater);
    }
    if (step.m_iIntLess != 0) {
        const strzmienne *pVariable = FindIfNamed(ai, step.m_szIntName);
        return Passes(pVariable && pVariable->m_iValue < step.m_iIntLess);
    }
    // A counter that does not exist makes no test at all, so the step runs its commands.
    const strzmienne *pCounter = FindIfNamed(ai, step.m_szCounterName);
    if (step.m_fCounterGreater > MIN_COUNTER_TEST && pCounter) {
        return Passes(pCounter->m_fCounter > step.m_fCounterGreater);
    }
    if (step.m_fCounterLess > MIN_COUNTER_TEST && pCounter) {
        return Passes(pCounter->m_fCounter < step.m_fCounterLess);
    }
    // Neither sight, inventory, characters nor action states of the player exist to pass these.
    if (step.m_szIfSeenBy[0] || step.m_szIfPlayerHas[0] || step.m_szIfDead[0] ||
        step.m_szIfShot[0]) {
        return TestResult::Fail;
    }
    if (step.m_szIfHit[0]) {
        return Passes(ai.WasHit(step.m_szIfHit));
    }
    // An action test can't be met here, so it fails. Absent is reached only when none of the tests
    // above applied.
    return step.m_szIfAction[0] ? TestResult::Fail : TestResult::Absent;
}

} // namespace

bool IsSameVariableName(const char *szA, const char *szB) {
    return szA && szB && szA[0] == szB[0] && CompareNoCase(szA, szB) == 0;
}

// Folds the case of all but the first letter, which keeps its own, to agree with
// IsSameVariableName. "Door" and "DOOR" share a key, while "door" has another. The two functions
// must change together.
std::string VariableKey(const char *szName) {
    std::string sKey = plat::FoldCase(szName);
    if (!sKey.empty()) {
        sKey[0] = szName[0];
    }
    return sKey;
}

// Variables

void EGameAI::SetVariable(const char *szName, HOBJECT hBy) {
    ChangeVariable(szName, hBy, true);
}

void EGameAI::UnsetVariable(const char *szName, HOBJECT hBy) {
    ChangeVariable(szName, hBy, false);
}

// Creates the variable when it is not there yet, even for an unset, so a name that was unset can
// be told from one never mentioned. Null and empty names and names that begin with a space are
// ignored.
void EGameAI::ChangeVariable(const char *szName, HOBJECT hBy, bool bSet) {
    if (!szName || !szName[0] || szName[0] == ' ') {
        return;
    }
    // Changes that an object makes to these names are printed even when Debug is off.
    if (hBy && IsMusicOverride(szName)) {
        g_Console.Printf("%s %s by %s", szName, bSet ? "SET" : "UNSET", NameOf(hBy));
    }

    strzmienne *pVariable = FindVariable(szName);
    if (!pVariable) {
        pVariable = NewVariable(szName, VARIABLE_BOOL);
    }
    // Both restart a counter or an int.
    pVariable->m_bSet = bSet;
    // The values are cleared on every call, even if m_bSet does not change: setting a counter that
    // has reached 12.5 starts it again from 0.
    pVariable->m_fCounter = 0.0f;
    pVariable->m_iValue = 0;
    (bSet ? pVariable->m_hSetter : pVariable->m_hUnsetter) = hBy;

    ReportChange(pVariable->m_szName, hBy, bSet);
}

// Writes *phSetter only when the result is true. The handle can still be null then, because script
// steps set variables without an object.
bool EGameAI::IsVariableSet(const char *szName, HOBJECT *phSetter) {
    if (!szName || !szName[0]) {
        return false;
    }
    const strzmienne *pVariable = FindVariable(szName);
    if (!pVariable || !pVariable->m_bSet) {
        return false;
    }
    if (phSetter) {
        *phSetter = pVariable->m_hSetter;
    }
    return true;
}

bool EGameAI::TestVariable(const char *szName) {
    const strzmienne *pVariable = szName ? FindVariable(szName) : nullptr;
    return pVariable && pVariable->m_bSet;
}

strzmienne *EGameAI::FindVariable(const char *szName) {
    if (!szName) {
        return nullptr;
    }
    const auto itFound = m_VariablesByKey.find(VariableKey(szName));
    return itFound != m_VariablesByKey.end() ? itFound->second : nullptr;
}

// Clears the values but keeps the variables themselves, so pointers to them and the entries of
// m_VariablesByKey stay valid.
void EGameAI::ResetVariables() {
    for (strzmienne *pVariable = m_pVariables; pVariable; pVariable = pVariable->m_pNext) {
        pVariable->m_bSet = 0;
        pVariable->m_fCounter = 0.0f;
        pVariable->m_iValue = 0;
        pVariable->m_hSetter = pVariable->m_hUnsetter = nullptr;
    }
}

// The world cycle

void EGameAI::SelectLevel() {
    // The first level whose world matches wins. Without a match there is no current level, Update
    // and RunActionByName do nothing, and the winter flag and the settings below keep their
    // previous values.
    m_pCurrentLevel = nullptr;
    for (strai *pLevel = m_pLevels; pLevel && !m_pCurrentLevel; pLevel = pLevel->m_pNext) {
        if (CompareNoCase(pLevel->m_szWorld, g_Engine.GetLoadedWorld()) == 0) {
            m_pCurrentLevel = pLevel;
        }
    }
    if (m_pCurrentLevel) {
        CopyToField("runworld", g_Config.runworld, m_pCurrentLevel->m_szWorld);
        m_bWinter = m_pCurrentLevel->m_bWinter;
        g_Config.LightPowerMultiplier = m_pCurrentLevel->m_fLightPowerMultiplier;
    }

    // A name given to two action_once of a level is a slip in the script: say so.
    for (const strai *pLevel = m_pLevels; pLevel; pLevel = pLevel->m_pNext) {
        // Compares each pair once by starting pB after pA, so a name used three times is reported
        // three times. This covers all levels, not just the current one.
        for (const strakcje *pA = pLevel->m_pFirstStep; pA; pA = pA->m_pNext) {
            if (!pA->m_szName[0] || !pA->m_bOnce) {
                continue;
            }
            for (const strakcje *pB = pA->m_pNext; pB; pB = pB->m_pNext) {
                if (pB->m_szName[0] && pB->m_bOnce &&
                    CompareNoCase(pA->m_szName, pB->m_szName) == 0) {
                    g_Console.Print2("Swiat: ", pLevel->m_szWorld);
                    g_Console.Print4("Porownuje ", pA->m_szName, " z ", pB->m_szName);
                    g_Console.Print(" *** Identyczne!");
                }
            }
        }
    }
}

// Works on the level that SelectLevel chose, so it has to come after it. It leaves the scripts
// inactive, and Update does nothing until m_bActive is set.
void EGameAI::PrepareActions() {
    if (m_pCurrentLevel) {
        for (const strakcje *pStep = m_pCurrentLevel->m_pFirstStep; pStep; pStep = pStep->m_pNext) {
            // Music is preloaded only if its name contains ".wav". A name that starts with an
            // asterisk is passed over, as the bare mark is the command to stop the music.
            if (ContainsNoCase(pStep->m_szMusic, ".wav") && pStep->m_szMusic[0] != '*') {
                g_Engine.Preload(pStep->m_szMusic, PRELOAD_SOUND);
            }
            if (pStep->m_szSound[0]) {
                g_Engine.Preload(pStep->m_szSound, PRELOAD_SOUND);
            }
        }
        for (const strakcje *pA = m_pCurrentLevel->m_pFirstStep; pA; pA = pA->m_pNext) {
            // Unlike the check in SelectLevel, this one also covers names of steps that may run
            // repeatedly. A pA without a name ends the inner loop at once.
            for (const strakcje *pB = pA->m_pNext; pA->m_szName[0] && pB; pB = pB->m_pNext) {
                if (CompareNoCase(pA->m_szName, pB->m_szName) == 0) {
                    g_Console.Print2("*** Error! Repeated AI action name ", pA->m_szName);
                }
            }
        }
    }
    m_bActive = false;
}

void EGameAI::Update() {
    if (!m_bActive || !m_pCurrentLevel || LevelFrame() < FIRST_FRAME_OF_SCRIPTS) {
        return;
    }
    m_fFrameTime = g_Engine.GetFrameTime();
    // Counters move before any step is tested, so the tests of this pass already see the current
    // frame's time.
    for (strzmienne *pCounter : m_Counters) {
        pCounter->m_fCounter += m_fFrameTime;
    }

    for (strakcje *pStep = m_pCurrentLevel->m_pFirstStep; pStep; pStep = pStep->m_pNext) {
        // A once action counts as done only when its chain ran to the end. If a test fails,
        // m_bDone stays false and the action is tried again at the next Update. Other actions are
        // tried at every Update, whatever m_bDone holds.
        if (pStep->m_szName[0] && !pStep->m_bEditor && (!pStep->m_bOnce || !pStep->m_bDone)) {
            pStep->m_bDone = RunActionChain(pStep);
        }
    }
    // A hit name lasts until the end of the pass that could test it. Clearing comes after the loop
    // so that every step of the pass sees the same hits, and the early return above leaves the
    // names for a later pass.
    for (ScriptName &szHit : m_szHitNames) {
        szHit[0] = '\0';
    }
}

// Runs every step with this name, not just the first. It ignores m_bOnce, m_bDone and m_bEditor
// and does not record the result, so a once action started here can still run from Update.
void EGameAI::RunActionByName(const char *szName) {
    if (!m_pCurrentLevel || LevelFrame() < FIRST_FRAME_OF_NAMED_ACTIONS || !szName) {
        return;
    }
    for (strakcje *pStep = m_pCurrentLevel->m_pFirstStep; pStep; pStep = pStep->m_pNext) {
        if (pStep->m_szName[0] && CompareNoCase(pStep->m_szName, szName) == 0) {
            RunActionChain(pStep);
        }
    }
}

// Running an action

bool EGameAI::RunActionChain(strakcje *pStep) {
    if (!pStep) {
        return true;
    }
    // A command may kill an object whose death runs this very action again, and so on for ever.
    const std::span<const strakcje *const> running(m_apRunning, m_iRunning);
    // m_apRunning is a stack whose first m_iRunning entries are the chains now being walked,
    // outermost first. The size check also keeps the push below inside the array. Refusing returns
    // false, so the caller does not take the action as finished.
    if (std::ranges::find(running, pStep) != running.end() || m_iRunning == MAX_NESTED_ACTIONS) {
        g_Console.Printf("Action %s is running already, not run again", pStep->m_szName);
        return false;
    }
    m_apRunning[m_iRunning++] = pStep;
    const bool bRanToEnd = WalkChain(pStep);
    m_iRunning--;
    return bRanToEnd;
}

// Returns false at the first failing test and true when the chain ends or starts a world. Take a
// link that tests variable V, followed by one that prints: while V is unset the walk stops at the
// first link and nothing is printed. Once V is set the first link passes, the second has no test,
// and its text is printed.
bool EGameAI::WalkChain(strakcje *pStep) {
    for (; pStep; pStep = pStep->m_pChain) {
        const TestResult result = TestOf(*this, *pStep);
        if (result == TestResult::Fail) {
            return false;
        }
        if (result == TestResult::Pass) {
            continue;
        }
        if (pStep->m_szStartWorld[0]) {
            // This only records the name and marks the change as pending, so the current world is
            // still there while the walk unwinds. The step's other commands and the rest of the
            // chain are dropped.
            g_Engine.SetWorldToStart(pStep->m_szStartWorld);
            return true;
        }
        RunCommands(*pStep);
    }
    return true;
}

// The order of the commands counts. A step that sets and unsets the same variable leaves it unset,
// and one that deactivates and activates the same object leaves it active. Setting clears the int
// before the increment, so a set with an increment of 5 on one variable ends at 5.
void EGameAI::RunCommands(const strakcje &step) {
    if (step.m_szSet[0]) {
        SetVariable(step.m_szSet, nullptr);
    }
    if (step.m_szUnset[0]) {
        UnsetVariable(step.m_szUnset, nullptr);
    }
    if (step.m_szDeactivate[0]) {
        Deactivate(step.m_szDeactivate);
    }
    if (step.m_szActivate[0]) {
        Activate(step.m_szActivate);
    }
    RunAnimationCommand(step);
    if (step.m_iIncAmount != 0) {
        // Only a variable that already exists is changed; an unknown name is skipped without a
        // message. m_bSet is not touched.
        if (strzmienne *pVariable = FindVariable(step.m_szIncName)) {
            if (g_Config.Debug >= 2) {
                g_Console.Printf("%s zwiekszam o %d", step.m_szIncName, step.m_iIncAmount);
            }
            pVariable->m_iValue = AddWithinInt(pVariable->m_iValue, step.m_iIncAmount);
        }
    }
    if (step.m_iDecAmount != 0) {
        if (strzmienne *pVariable = FindVariable(step.m_szDecName)) {
            // The amount becomes a double before it is negated, so the most negative int can be
            // negated without overflow.
            pVariable->m_iValue = AddWithinInt(pVariable->m_iValue, -double(step.m_iDecAmount));
        }
    }
    RunSoundCommands(step);
    if (step.m_szPrint[0]) {
        g_Console.Print(step.m_szPrint);
    }
    // Last, because killing an object can start other actions: these then find the variables and
    // sounds of this step already changed.
    RunObjectCommands(step);
}

void EGameAI::RunAnimationCommand(const strakcje &step) {
    if (!step.m_szAnimObject[0] || !step.m_szAnimation[0]) {
        return;
    }
    const HOBJECT hObject = g_Engine.FindObject(step.m_szAnimObject, false);
    if (!hObject) {
        g_Console.Print3("Object to set anim ", step.m_szAnimObject, " NOT found!");
    } else if (hObject->m_Type != OT_SKINMESH) {
        g_Console.Print3("Object to set anim ", step.m_szAnimObject, " is NOT a skinmesh!");
    } else {
        g_Engine.SetAnimation(hObject, step.m_szAnimation, step.m_bAnimLoop, 0.0f);
        if (g_Config.Debug >= 2) {
            g_Console.Print4("Anim ", step.m_szAnimation, " set to ", step.m_szAnimObject);
        }
    }
}

void EGameAI::RunSoundCommands(const strakcje &step) {
    if (step.m_szMusic[0]) {
        // The view makes this a comparison of text; two plain char pointers would be compared by
        // address.
        g_pGame->StartMusic(std::string_view(step.m_szMusic) == STOP_MARK ? nullptr
                                                                          : step.m_szMusic);
    }
    if (step.m_szSound[0]) {
        g_SoundMgr.PlayOneShot2D(step.m_szSound, 1.0f, 0.0f);
    }
    if (step.m_szAmbientSound[0]) {
        if (std::string_view(step.m_szAmbientSound) == STOP_MARK) {
            g_EngineObject.SetAmbientSound("", 0.0f);
        } else {
            g_EngineObject.SetAmbientSound(step.m_szAmbientSound, 1.0f);
        }
    }
}

void EGameAI::RunObjectCommands(const strakcje &step) {
    if (step.m_szAttachObject[0]) {
        if (g_Config.Debug) {
            g_Console.Printf("Attachuje %s do %s na sokecie %s", step.m_szAttachObject,
                             step.m_szAttachTarget, step.m_szAttachSocket);
        }
        if (const HOBJECT hObject = g_Engine.FindObject(step.m_szAttachObject, false)) {
            g_Engine.Tie(hObject, true, step.m_szAttachTarget, step.m_szAttachSocket);
        } else {
            g_Console.Print("Nie znaleziono obiektu do attachowania!");
        }
    }
    if (step.m_szKillObject[0]) {
        g_EngineObject.HandleDeath(g_Engine.FindObject(step.m_szKillObject, false), 0, 0);
    }
}

// Objects and tests

void EGameAI::Deactivate(const char *szObject) {
    // An empty name is simply no command, while a name that finds no object is reported.
    if (!szObject || !szObject[0]) {
        return;
    }
    const HOBJECT hObject = g_Engine.FindObject(szObject, false);
    if (!hObject) {
        g_Console.Print2("GameAI.Deactivate can't find object ", szObject);
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    // The flags are saved only on the first call. A second save would store the hidden state over
    // the real flags, and Activate would then bring back a hidden object.
    if (!params.m_bDeactivated) {
        params.m_dwSavedFlags = hObject->m_dwFlags;
        // Hidden and out of every segment query until it is activated again.
        g_Engine.SetObjectFlags(hObject, FLAG_NO_INTERSECT, ALL_BITS);
        hObject->m_bInView = false;
        params.m_bDeactivated = true;
    }
}

void EGameAI::Activate(const char *szObject) {
    const HOBJECT hObject = g_Engine.FindObject(szObject, false);
    if (!hObject) {
        g_Console.Print2("GameAI.Activate can't find object ", ViewOf(szObject).data());
        return;
    }
    strObjectParams &params = *hObject->m_pParams;
    // Does nothing to an object that was not deactivated, since m_dwSavedFlags holds its flags
    // only after Deactivate. All flags go back to the saved ones, so changes made to them in
    // between are lost.
    if (params.m_bDeactivated) {
        g_Engine.SetObjectFlags(hObject, params.m_dwSavedFlags, ALL_BITS);
        hObject->m_bInView = true;
        params.m_bDeactivated = false;
    }
}

// An object that is not found is neither nearer nor farther, so both tests fail for it. The same
// holds at exactly fDistance, as both comparisons are strict.
bool EGameAI::IsMeshNearer(float fDistance, const char *szObject) {
    const HOBJECT hObject = g_Engine.FindObject(szObject, false);
    return hObject && fDistance > CameraDistance(hObject);
}

bool EGameAI::IsMeshFarther(float fDistance, const char *szObject) {
    const HOBJECT hObject = g_Engine.FindObject(szObject, false);
    return hObject && fDistance < CameraDistance(hObject);
}

bool EGameAI::WasHit(const char *szName) const {
    // Cleared entries of m_szHitNames are empty strings, so an empty name would match them and
    // count as a hit.
    if (!szName || !szName[0]) {
        return false;
    }
    const bool bHit = std::ranges::any_of(m_szHitNames, [szName](const ScriptName &szHit) {
        return CompareNoCase(szHit, szName) == 0;
    });
    if (bHit && g_Config.Debug >= 3) {
        g_Console.Print3("Sprawdzono postrzal obiektu ", szName, " - TRUE!");
    }
    return bHit;
}
