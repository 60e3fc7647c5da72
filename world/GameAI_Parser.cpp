/*
 * Reads the AI script files line by line into linked records of levels, action steps and
 * variables, and frees them again. ParseFile gives one CScriptReader per file its trimmed lines;
 * ReadLine looks the first word up in KEYWORDS and calls the reader function found there. That
 * function asks the CScriptReader for the newest level or for the step to fill, then copies the
 * argument into the field. EGameAI owns the records and pushes new ones to the front of its lists,
 * so the order of lines and of files matters. Faulty lines are reported and reading goes on.
 */
#include "world/GameAI.h"

#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

namespace {

constexpr const char *SCRIPT_FOLDER = "scripts\\ai\\";
constexpr const char *SCRIPT_PATTERN = "scripts\\ai\\*.txt";

constexpr const char *FAULT_UNKNOWN = "no such keyword, line ignored";
constexpr const char *FAULT_NO_LEVEL = "no level record before it, line ignored";
constexpr const char *FAULT_NO_STEP = "no action before it, line ignored";
constexpr const char *FAULT_MISSING_WORDS = "words missing";
constexpr const char *FAULT_CUT = "text cut to the length of its field";

// FreeTracked must be given the same tag for the record, or the two calls to g_Debug no longer
// match.
template <class T>
T *NewTracked(const char *szTag) {
    g_Debug.AddAllocation(szTag);
    return new T();
}

template <class T>
void FreeTracked(T *pRecord, const char *szTag) {
    g_Debug.RemoveAllocation(szTag);
    delete pRecord;
}

// Expects a fresh record, whose m_pPrev is still null from its initialiser. Afterwards m_pNext
// leads to the older neighbour and m_pPrev to the newer one.
template <class T>
void PushFront(T **ppHead, T *pRecord) {
    pRecord->m_pNext = *ppHead;
    if (*ppHead) {
        (*ppHead)->m_pPrev = pRecord;
    }
    *ppHead = pRecord;
}

// find_first_not_of gives npos for empty or all-blank text, and substr would throw on it; the min
// turns that into an empty view. Tabs are not skipped.
std::string_view SkipBlanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// What follows the first word, as TextAfterFirstWord gives it of a whole line.
std::string_view AfterFirstWord(std::string_view text) {
    // The word's length is used as an offset, so the text has to start with the word. "  set  my
    // flag" yields "my flag", and blanks inside the rest are kept.
    text = SkipBlanks(text);
    return SkipBlanks(text.substr(LeadingWord(text).size()));
}

// The reading of one file: where its lines go, and what was wrong with them.
class CScriptReader {
public:
    CScriptReader(EGameAI &ai, const char *szPath) : m_AI(ai), m_sPath(szPath), m_Faults(szPath) {}

    void ReadLine(const char *szLine, int iLineNumber);

    // The argument of the line being read: all that follows its keyword.
    std::string_view Arg() const { return m_sArg; }
    std::string_view Word(int n) const { return NthWord(m_sArg, n); }
    std::string_view RestAfterWord() const { return AfterFirstWord(m_sArg); }
    float Float() const { return plat::ParseFloat(m_sArg.c_str()); }
    int Int() const { return plat::ParseInt(m_sArg.c_str()); }
    // ParseFloat takes a terminated string, which a view into the middle of m_sArg is not, hence
    // the copy.
    float FloatOfWord(int n) const { return plat::ParseFloat(std::string(Word(n)).c_str()); }

    void Fault(const char *szFault) const {
        ReportFaultyLine(m_sPath.c_str(), m_iLineNumber, szFault, m_szLine);
    }

    // N comes from the field itself, so each field is cut to its own size. The shortened text is
    // still stored; the fault merely reports it.
    template <size_t N>
    void Copy(char (&szField)[N], std::string_view text) {
        if (!CopyCut(szField, text)) {
            Fault(FAULT_CUT);
        }
    }

    strai *Level();            // the record the line is about; null (and a fault) without one
    strakcje *NewestStep();    // of that record
    strakcje *StepOfCommand(); // the step that a test or a command line fills
    strakcje *StepOfSubtitle();
    void EndAction() { m_pBuilding = nullptr; }

    EGameAI &m_AI;

private:
    std::string m_sPath;
    ELineFaults m_Faults;
    std::string m_sArg;
    // Points into the buffer of ParseFile and is valid while that line is being read.
    const char *m_szLine = "";
    int m_iLineNumber = 0;
    strakcje *m_pBuilding = nullptr; // the step that the next test or command extends
};

using KeywordReader = void (*)(CScriptReader &reader);

struct strKeyword {
    const char *aszNames[3];
    int iWords; // that the argument needs
    KeywordReader Read;
};

// Readers of the level record's fields

template <auto Field>
void LevelFlag(CScriptReader &reader) {
    // The pointer to member is a template argument, so one function body serves all level flags
    // and KEYWORDS can hold plain function pointers.
    if (strai *pLevel = reader.Level()) {
        pLevel->*Field = 1;
    }
}

// The array length travels with the type of Field, so m_szShootingDisplay is cut at 63 characters
// and m_szMap at 127.
template <auto Field>
void LevelText(CScriptReader &reader) {
    if (strai *pLevel = reader.Level()) {
        reader.Copy(pLevel->*Field, reader.Arg());
    }
}

template <auto Field>
void LevelFloat(CScriptReader &reader) {
    if (strai *pLevel = reader.Level()) {
        pLevel->*Field = reader.Float();
    }
}

// Readers of a step's fields

template <auto Field>
void StepText(CScriptReader &reader) {
    // Tests and commands alike take a step here. On null the fault has already been reported, so
    // the line is just dropped.
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->*Field, reader.Arg());
    }
}

template <auto Field>
void StepFirstWord(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->*Field, reader.Word(0));
    }
}

template <auto Field>
void StepFlag(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        pStep->*Field = 1;
    }
}

template <auto Field>
void StepFloat(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        pStep->*Field = reader.Float();
    }
}

// "X NAME": a number, then a name that may hold blanks.
template <auto Number, auto Name>
void StepNumberAndName(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        // decltype of a ->* expression is a reference here, for which is_integral_v is false;
        // without remove_reference_t the int fields would be read as floats too.
        if constexpr (std::is_integral_v<std::remove_reference_t<decltype(pStep->*Number)>>) {
            pStep->*Number = reader.Int();
        } else {
            pStep->*Number = reader.Float();
        }
        // From "5 my timer" the number is 5 and the name "my timer".
        reader.Copy(pStep->*Name, reader.RestAfterWord());
    }
}

// "NAME REST": a name cut at its first blank, then the rest.
template <auto Name, auto Rest>
void StepNameAndRest(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->*Name, reader.Word(0));
        reader.Copy(pStep->*Rest, reader.RestAfterWord());
    }
}

// Claims a step without filling a field of it, so the keyword is accepted and takes its place in
// the chain.
void StepNothing(CScriptReader &reader) {
    reader.StepOfCommand();
}

// "[N] NAME": the amount is 1 unless a second word follows it.
template <auto Amount, auto Name>
void StepAmountAndName(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        // "inc coins" stores 1 and "coins"; "inc 3 coins" stores 3 and "coins". A name with a
        // blank needs the amount written out, since its second word would otherwise turn the first
        // into the number.
        const bool bHasAmount = !reader.Word(1).empty();
        pStep->*Amount = bHasAmount ? reader.Int() : 1;
        reader.Copy(pStep->*Name, bHasAmount ? reader.RestAfterWord() : reader.Arg());
    }
}

template <bool bLoop>
void StepAnimation(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->m_szAnimObject, reader.Word(0));
        reader.Copy(pStep->m_szAnimation, reader.RestAfterWord());
        pStep->m_bAnimLoop = bLoop;
    }
}

// All three arguments are single words, so neither name can hold a blank.
void StepRocket(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->m_szRocket1, reader.Word(0));
        reader.Copy(pStep->m_szRocket2, reader.Word(1));
        pStep->m_fRocketNumber = reader.FloatOfWord(2);
    }
}

void StepAttach(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->m_szAttachObject, reader.Word(0));
        reader.Copy(pStep->m_szAttachTarget, reader.Word(1));
        reader.Copy(pStep->m_szAttachSocket, reader.Word(2));
    }
}

void StepCorpseTime(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfCommand()) {
        reader.Copy(pStep->m_szCorpseObject, reader.Word(0));
        pStep->m_fCorpseTime = reader.FloatOfWord(1);
    }
}

void StepSubtitle0(CScriptReader &reader) {
    if (strakcje *pStep = reader.StepOfSubtitle()) {
        reader.Copy(pStep->m_szSubtitle0, reader.Arg());
    }
}

// Takes the newest step without chaining a new one. That is the action's own step up to and
// including its first test or command; after a second one the flag lands on the chained step
// instead.
void MarkEditorOnly(CScriptReader &reader) {
    if (strakcje *pStep = reader.NewestStep()) {
        pStep->m_bEditor = 1;
    }
}

// Declarations, levels and actions

template <VariableKind Kind>
void Declare(CScriptReader &reader) {
    // Cut before the lookup, so that FindVariable sees the same name the record will hold: at most
    // 63 characters and the terminator. A name of 64 is already reported.
    const std::string sName(reader.Arg().substr(0, MAX_SCRIPT_NAME - 1));
    if (reader.Arg().size() >= MAX_SCRIPT_NAME) {
        reader.Fault(FAULT_CUT);
    }
    // Only a bool is made once: counters and ints of the same name stack, the last one counting.
    if (Kind != VARIABLE_BOOL || !reader.m_AI.FindVariable(sName.c_str())) {
        reader.m_AI.NewVariable(sName.c_str(), Kind);
    }
}

void StartLevel(CScriptReader &reader) {
    strai *pLevel = reader.m_AI.NewLevelRecord();
    reader.Copy(pLevel->m_szWorld, reader.Arg());
    // Without this the next command would chain a step of the new level to the last action of the
    // previous one.
    reader.EndAction();
}

template <auto Flag>
void StartAction(CScriptReader &reader) {
    strakcje *pStep = reader.m_AI.NewStep();
    // NewStep gives null exactly when no level record exists; the action line is then dropped, and
    // the commands after it are reported by Level.
    if (!pStep) {
        reader.Fault(FAULT_NO_LEVEL);
        return;
    }
    reader.Copy(pStep->m_szName, reader.Arg());
    // With nullptr as Flag the branch is discarded at compile time; pStep->*nullptr would not
    // compile.
    if constexpr (Flag != nullptr) {
        pStep->*Flag = 1;
    }
    // Leaves the new step open, so the next test or command goes into the step that holds the
    // name.
    reader.EndAction();
}

void SetCharacterFlashes(CScriptReader &reader) {
    reader.m_AI.m_bCharacterFlashes = 1;
}

using S = strakcje;
using L = strai;

// In the order that the original tests them; a line matches one keyword at most.
const strKeyword KEYWORDS[] = {
    {{"blyski_postaci"}, 0, SetCharacterFlashes},
    {{"bool"}, 1, Declare<VARIABLE_BOOL>},
    {{"licznik", "counter"}, 1, Declare<VARIABLE_COUNTER>},
    {{"int"}, 1, Declare<VARIABLE_INT>},
    {{"level"}, 1, StartLevel},

    {{"no_water_specular"}, 0, LevelFlag<&L::m_bNoWaterSpecular>},
    {{"no_stats"}, 0, LevelFlag<&L::m_bNoStats>},
    {{"no_clip"}, 0, LevelFlag<&L::m_bNoClip>},
    {{"wyswietlacz_strzelania"}, 1, LevelText<&L::m_szShootingDisplay>},
    {{"level_music"}, 1, LevelText<&L::m_szLevelMusic>},
    {{"clear_weapons"}, 0, LevelFlag<&L::m_bClearWeapons>},
    {{"High_Auto_Map"}, 0, LevelFlag<&L::m_bHighAutoMap>},
    {{"MnoznikWidzeniaPostaci", "Mnoznik_Widzenia_Postaci"},
     1,
     LevelFloat<&L::m_fCharacterViewMultiplier>},
    {{"Light_Power_Multiplier"}, 1, LevelFloat<&L::m_fLightPowerMultiplier>},
    {{"loading_screen"}, 1, LevelText<&L::m_szLoadingScreen>},
    {{"ex_intro"}, 0, LevelFlag<&L::m_bExIntro>},
    {{"poglos"}, 0, LevelFlag<&L::m_bReverb>},
    {{"lensflare"}, 1, LevelText<&L::m_szLensFlare>},

    {{"action"}, 1, StartAction<nullptr>},
    {{"action_once"}, 1, StartAction<&S::m_bOnce>},
    {{"editor_action"}, 1, StartAction<&S::m_bEditor>},
    {{"level_d"}, 1, LevelText<&L::m_szLevelDescription>},
    {{"winter"}, 0, LevelFlag<&L::m_bWinter>},
    {{"rain"}, 0, LevelFlag<&L::m_bRain>},
    {{"map"}, 1, LevelText<&L::m_szMap>},
    {{"na_edytor"}, 0, MarkEditorOnly},

    {{"if", "if_set"}, 1, StepText<&S::m_szIfSet>},
    {{"ifnot", "if_not", "if_not_set"}, 1, StepText<&S::m_szIfNotSet>},
    {{"ifactionhostile", "if_action_hostile"}, 0, StepFlag<&S::m_bIfActionHostile>},
    {{"ifseenbyhostile", "if_seen_by_hostile"}, 0, StepFlag<&S::m_bIfSeenByHostile>},
    {{"ifplayerseenby", "if_player_seen_by"}, 1, StepText<&S::m_szIfSeenBy>},
    {{"if_lost_primary_weapon", "iflostprimaryweapon"}, 0, StepNothing},
    {{"ifplayerhas", "if_player_has"}, 1, StepText<&S::m_szIfPlayerHas>},
    {{"ifweapondrawn", "if_weapon_drawn"}, 0, StepFlag<&S::m_bIfWeaponDrawn>},
    {{"ifweaponhidden", "if_weapon_hidden"}, 0, StepFlag<&S::m_bIfWeaponHidden>},
    {{"ifalive", "if_alive"}, 1, StepText<&S::m_szIfAlive>},
    {{"ifdead", "if_dead"}, 1, StepText<&S::m_szIfDead>},
    {{"if_postrzal"}, 1, StepText<&S::m_szIfShot>},
    {{"if_hit"}, 1, StepText<&S::m_szIfHit>},
    {{"ifaction", "if_action"}, 1, StepText<&S::m_szIfAction>},
    {{"ifmeshblizejniz", "if_mesh_blizej_niz"},
     2,
     StepNumberAndName<&S::m_fMeshNearer, &S::m_szMeshName>},
    {{"ifmeshdalejniz", "if_mesh_dalej_niz"},
     2,
     StepNumberAndName<&S::m_fMeshFarther, &S::m_szMeshName>},
    {{"if_int_greater"}, 2, StepNumberAndName<&S::m_iIntGreater, &S::m_szIntName>},
    {{"if_int_less"}, 2, StepNumberAndName<&S::m_iIntLess, &S::m_szIntName>},

    {{"inc"}, 1, StepAmountAndName<&S::m_iIncAmount, &S::m_szIncName>},
    {{"dec"}, 1, StepAmountAndName<&S::m_iDecAmount, &S::m_szDecName>},

    {{"iflicznikwiekszyniz", "if_licznik_wiekszy_niz", "if_counter_greater"},
     2,
     StepNumberAndName<&S::m_fCounterGreater, &S::m_szCounterName>},
    {{"iflicznikmniejszyniz", "if_licznik_mniejszy_niz", "if_counter_less"},
     2,
     StepNumberAndName<&S::m_fCounterLess, &S::m_szCounterName>},
    {{"ifgraczblizejniz", "if_gracz_blizej_niz"},
     2,
     StepNumberAndName<&S::m_fPlayerNearer, &S::m_szPlayerDistanceObject>},
    {{"ifgraczdalejniz", "if_gracz_dalej_niz"},
     2,
     StepNumberAndName<&S::m_fPlayerFarther, &S::m_szPlayerDistanceObject>},
    {{"ifhostileblizejniz", "if_hostile_blizej_niz"}, 1, StepFloat<&S::m_fHostileNearer>},

    {{"if_objective_completed"}, 1, StepText<&S::m_szIfObjectiveCompleted>},
    {{"if_objective_not_completed"}, 1, StepText<&S::m_szIfObjectiveNotCompleted>},
    {{"if_is_primary_objective"}, 1, StepText<&S::m_szIfPrimaryObjective>},
    {{"if_is_not_primary_objective"}, 1, StepText<&S::m_szIfNotPrimaryObjective>},
    {{"if_is_secondary_objective"}, 1, StepText<&S::m_szIfSecondaryObjective>},
    {{"if_is_not_secondary_objective"}, 1, StepText<&S::m_szIfNotSecondaryObjective>},
    {{"add_primary_objective"}, 1, StepText<&S::m_szAddPrimaryObjective>},
    {{"add_secondary_objective"}, 1, StepText<&S::m_szAddSecondaryObjective>},
    {{"add_hint"}, 1, StepText<&S::m_szAddHint>},
    {{"complete_objective"}, 1, StepText<&S::m_szCompleteObjective>},
    {{"remove_objective"}, 1, StepText<&S::m_szRemoveObjective>},
    {{"object_action"}, 1, StepText<&S::m_szObjectAction>},

    {{"deactivate"}, 1, StepText<&S::m_szDeactivate>},
    {{"activate"}, 1, StepText<&S::m_szActivate>},

    {{"rocket"}, 3, StepRocket},
    {{"attach_object"}, 3, StepAttach},
    {{"stop_dialogue"}, 1, StepText<&S::m_szStopDialogue>},
    {{"set_anim"}, 2, StepAnimation<false>},
    {{"set_anim_loop"}, 2, StepAnimation<true>},

    {{"kill_object"}, 1, StepText<&S::m_szKillObject>},
    {{"kill_character"}, 1, StepText<&S::m_szKillCharacter>},
    {{"startlevel", "start_level", "start_world"}, 1, StepText<&S::m_szStartWorld>},
    {{"cutscene"}, 1, StepText<&S::m_szCutscene>},
    {{"hostileattack", "hostile_attack"}, 0, StepFlag<&S::m_bHostileAttack>},
    {{"tnijitems", "tnij_items"}, 0, StepFlag<&S::m_bCutItems>},
    {{"outro"}, 0, StepFlag<&S::m_bOutro>},
    {{"set"}, 1, StepText<&S::m_szSet>},
    {{"unset"}, 1, StepText<&S::m_szUnset>},
    {{"subtitle0"}, 1, StepSubtitle0},
    {{"subtitle1"}, 1, StepText<&S::m_szSubtitle1>},

    {{"set_corpse_disappear_time"}, 2, StepCorpseTime},
    {{"setfaza", "set_faza"}, 2, StepNameAndRest<&S::m_szPhaseObject, &S::m_szPhase>},
    {{"setallfaza", "set_all_faza"}, 2, StepNameAndRest<&S::m_szAllPhaseObject, &S::m_szAllPhase>},

    {{"music"}, 1, StepText<&S::m_szMusic>},
    {{"sound"}, 1, StepText<&S::m_szSound>},
    {{"ambient_sound"}, 1, StepText<&S::m_szAmbientSound>},
    {{"print"}, 1, StepText<&S::m_szPrint>},
    {{"kill_em_all", "kill_them_all"}, 0, StepFlag<&S::m_bKillEmAll>},
    {{"delete_em_all", "delete_them_all"}, 0, StepFlag<&S::m_bDeleteEmAll>},
    {{"zdrowie"}, 1, StepFloat<&S::m_fHealth>},
};

// A linear search in table order, where the first match wins. The null check skips spelling slots
// that the table leaves empty.
const strKeyword *FindKeyword(const char *szLine) {
    for (const strKeyword &keyword : KEYWORDS) {
        for (const char *szName : keyword.aszNames) {
            if (szName && FirstWordIs(szLine, szName)) {
                return &keyword;
            }
        }
    }
    return nullptr;
}

void CScriptReader::ReadLine(const char *szLine, int iLineNumber) {
    m_szLine = szLine;
    m_iLineNumber = iLineNumber;
    if (!*szLine) {
        return;
    }
    const strKeyword *pKeyword = FindKeyword(szLine);
    if (!pKeyword) {
        Fault(FAULT_UNKNOWN);
        return;
    }
    // A copy rather than a view, because the number parsers need it terminated. Arg and Word hand
    // out views into it, which go stale with the next line.
    m_sArg = AfterFirstWord(szLine);
    // Words count from 0: "rocket" needs 3, so Word(2) has to exist. A short line is reported but
    // still read, which keeps an "action" without a name from adding its commands to the action
    // before it.
    if (pKeyword->iWords > 0 && Word(pKeyword->iWords - 1).empty()) {
        Fault(FAULT_MISSING_WORDS);
    }
    pKeyword->Read(*this);
}

// The newest record of any file read so far, since the list outlives the reader. A file without a
// level line of its own goes on filling the last one.
strai *CScriptReader::Level() {
    strai *pLevel = m_AI.GetLevels();
    if (!pLevel) {
        Fault(FAULT_NO_LEVEL);
    }
    return pLevel;
}

strakcje *CScriptReader::NewestStep() {
    strai *pLevel = Level();
    strakcje *pStep = pLevel ? pLevel->m_pFirstStep : nullptr;
    if (pLevel && !pStep) {
        Fault(FAULT_NO_STEP);
    }
    return pStep;
}

// For "action arm", "if started", "set t" the first step gets the name arm and the test started,
// and a second step, linked through m_pChain, gets t.
strakcje *CScriptReader::StepOfCommand() {
    // The first line after `action` fills the action's own step; each later one gets a step of
    // its own, chained to the one before.
    if (m_pBuilding) {
        m_pBuilding->m_pChain = m_AI.NewStep();
    }
    // NewStep put its record at the front of the list, so this finds the step just chained or,
    // with nothing being built, the one left open before.
    m_pBuilding = NewestStep();
    return m_pBuilding;
}

// Chains a step like StepOfCommand, but leaves it open: the following command finds m_pBuilding
// null and fills the same step. Thus "subtitle0 A" and "subtitle1 B" end up as one step with both
// texts.
strakcje *CScriptReader::StepOfSubtitle() {
    if (m_pBuilding) {
        m_pBuilding->m_pChain = m_AI.NewStep();
    }
    m_pBuilding = nullptr;
    return NewestStep();
}

} // namespace

// FreeAll reports to g_Debug, which therefore has to outlive an EGameAI.
EGameAI::~EGameAI() {
    FreeAll();
}

void EGameAI::Load() {
    // LoadAll just adds to the lists, so the old records must go first.
    FreeAll();
    LoadAll();
    m_bActive = false;
}

void EGameAI::LoadAll() {
    for (const plat::DirectoryEntry &entry : plat::FindFiles(SCRIPT_PATTERN)) {
        if (!entry.bDirectory && !entry.sName.starts_with('.')) {
            ParseFile((SCRIPT_FOLDER + entry.sName).c_str());
        }
    }
}

void EGameAI::ParseFile(const char *szPath) {
    const plat::FilePtr pFile = plat::OpenFile(szPath, "rt");
    if (!pFile) {
        return;
    }
    // A new reader per file, so m_pBuilding and the line numbers start over while the level list
    // carries on.
    CScriptReader reader(*this, szPath);
    char szLine[MAX_SCRIPT_LINE + 1];
    for (int iLine = 1; ReadScriptLine(pFile.get(), szLine, MAX_SCRIPT_LINE); iLine++) {
        // Has to come before ReadLine: an argument runs to the end of the line, so a trailing
        // blank would become part of a name and it would no longer match.
        TrimRight(szLine);
        reader.ReadLine(szLine, iLine);
    }
}

strai *EGameAI::NewLevelRecord() {
    strai *pLevel = NewTracked<strai>("strai");
    CopyCut(pLevel->m_szLoadingScreen, DEFAULT_LOADING_SCREEN);
    PushFront(&m_pLevels, pLevel);
    return pLevel;
}

// Attaches the step to the newest level, not to the current one; linking it into an action's chain
// is left to the caller.
strakcje *EGameAI::NewStep() {
    if (!m_pLevels) {
        return nullptr;
    }
    strakcje *pStep = NewTracked<strakcje>("strakcje");
    PushFront(&m_pLevels->m_pFirstStep, pStep);
    return pStep;
}

strzmienne *EGameAI::NewVariable(const char *szName, VariableKind kind) {
    strzmienne *pVariable = NewTracked<strzmienne>("strzmienne");
    // The key is later built from this cut name, not from szName, so a record and its map entry
    // agree.
    CopyCut(pVariable->m_szName, ViewOf(szName));
    pVariable->m_iKind = kind;
    PushFront(&m_pVariables, pVariable);
    // The newest variable of a name is the one that counts.
    m_VariablesByKey.insert_or_assign(VariableKey(pVariable->m_szName), pVariable);
    // A counter stays in this list even when a newer variable of its name replaces it in the map.
    if (kind == VARIABLE_COUNTER) {
        m_Counters.push_back(pVariable);
    }
    return pVariable;
}

void EGameAI::FreeAll() {
    for (strai *pLevel = std::exchange(m_pLevels, nullptr); pLevel;) {
        // Walks m_pNext alone: chained steps are in this list too, so following m_pChain as well
        // would delete them twice.
        for (strakcje *pStep = pLevel->m_pFirstStep; pStep;) {
            FreeTracked(std::exchange(pStep, pStep->m_pNext), "strakcje");
        }
        FreeTracked(std::exchange(pLevel, pLevel->m_pNext), "strai");
    }
    for (strzmienne *pVariable = std::exchange(m_pVariables, nullptr); pVariable;) {
        FreeTracked(std::exchange(pVariable, pVariable->m_pNext), "strzmienne");
    }
    // The map and the counter list hold bare pointers to the variables just freed, and
    // m_pCurrentLevel one to a level, so they must be emptied together with the lists.
    m_VariablesByKey.clear();
    m_Counters.clear();
    m_pCurrentLevel = nullptr;
}
