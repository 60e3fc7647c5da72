/*
 * Turns the level scripts held by g_GameAI into text that a test can compare. Two tables list the
 * members of a step and of a level, each entry pairing a member's name with a function that reads
 * it as text. DumpFields walks such a table and prints the entries whose text differs from that of
 * a new record. DumpLevels builds on this for the levels and their steps and adds the links
 * between steps as numbers, while DumpVariables prints the variables directly. The records are
 * read and not changed.
 */
#include "tests/world/ScriptDump.h"

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "platform/os/Number.h"
#include "world/GameAI.h"

namespace {

// One table entry. The reader hides the member's type, so texts, flags and numbers can stand in
// the same table.
template <class Record>
struct strField {
    const char *szName;
    std::function<std::string(const Record &)> Value; // empty for the default
};

// Works for a char array of any size, as N is deduced from the member. The array must be
// zero-terminated, since the string is read up to its terminator.
template <class Record, size_t N>
strField<Record> Text(const char *szName, char (Record::*Field)[N]) {
    return {szName, [Field](const Record &record) { return std::string(record.*Field); }};
}

// The number is compared with that of a new record rather than with 0, so a member whose default
// is not 0 still shows when it is set to 0. The %g format keeps six significant digits: 1234567
// prints as 1.23457e+06, and a flag that is set prints as 1.
template <class Record, class Number>
strField<Record> Value(const char *szName, Number Record::*Field) {
    return {szName, [Field](const Record &record) {
                const Number fresh = Record().*Field;
                return record.*Field == fresh ? std::string()
                                              : plat::Format("%g", double(record.*Field));
            }};
}

// The printed name is the member's own spelling, so renaming a member changes the dump and any
// text it is compared with.
#define TEXT(field) Text(#field, &strakcje::field)
#define VALUE(field) Value(#field, &strakcje::field)

// The order here is the order in the output. A new member of strakcje has to be entered by hand or
// the dump passes over it. The table is filled during static initialisation, so the dump functions
// must not be called from another source file's initialisers.
const std::vector<strField<strakcje>> STEP_FIELDS = {
    TEXT(m_szName),
    VALUE(m_bEditor),
    VALUE(m_bOnce),
    VALUE(m_bDone),
    TEXT(m_szIfSet),
    TEXT(m_szIfNotSet),
    TEXT(m_szIfAlive),
    TEXT(m_szIfDead),
    TEXT(m_szIfShot),
    TEXT(m_szIfHit),
    TEXT(m_szIfAction),
    TEXT(m_szIfSeenBy),
    TEXT(m_szIfPlayerHas),
    TEXT(m_szIfPrimaryObjective),
    TEXT(m_szIfNotPrimaryObjective),
    TEXT(m_szIfSecondaryObjective),
    TEXT(m_szIfNotSecondaryObjective),
    TEXT(m_szIfObjectiveCompleted),
    TEXT(m_szIfObjectiveNotCompleted),
    VALUE(m_bIfActionHostile),
    VALUE(m_bIfSeenByHostile),
    VALUE(m_bIfWeaponDrawn),
    VALUE(m_bIfWeaponHidden),
    VALUE(m_bKillEmAll),
    VALUE(m_bDeleteEmAll),
    VALUE(m_fPlayerNearer),
    VALUE(m_fPlayerFarther),
    VALUE(m_fHostileNearer),
    TEXT(m_szPlayerDistanceObject),
    VALUE(m_fMeshNearer),
    VALUE(m_fMeshFarther),
    TEXT(m_szMeshName),
    VALUE(m_fCounterGreater),
    VALUE(m_fCounterLess),
    TEXT(m_szCounterName),
    VALUE(m_iIntLess),
    VALUE(m_iIntGreater),
    TEXT(m_szIntName),
    TEXT(m_szStartWorld),
    VALUE(m_bHostileAttack),
    VALUE(m_bCutItems),
    VALUE(m_bOutro),
    TEXT(m_szSet),
    TEXT(m_szUnset),
    VALUE(m_iIncAmount),
    TEXT(m_szIncName),
    VALUE(m_iDecAmount),
    TEXT(m_szDecName),
    TEXT(m_szDeactivate),
    TEXT(m_szActivate),
    TEXT(m_szPhaseObject),
    TEXT(m_szPhase),
    TEXT(m_szAllPhaseObject),
    TEXT(m_szAllPhase),
    TEXT(m_szCutscene),
    TEXT(m_szPrint),
    VALUE(m_fHealth),
    TEXT(m_szAddPrimaryObjective),
    TEXT(m_szAddSecondaryObjective),
    TEXT(m_szAddHint),
    TEXT(m_szCompleteObjective),
    TEXT(m_szRemoveObjective),
    TEXT(m_szObjectAction),
    TEXT(m_szSound),
    TEXT(m_szAmbientSound),
    TEXT(m_szMusic),
    TEXT(m_szKillObject),
    TEXT(m_szKillCharacter),
    TEXT(m_szCorpseObject),
    VALUE(m_fCorpseTime),
    TEXT(m_szSubtitle0),
    TEXT(m_szSubtitle1),
    TEXT(m_szAnimObject),
    TEXT(m_szAnimation),
    VALUE(m_bAnimLoop),
    TEXT(m_szStopDialogue),
    TEXT(m_szRocket1),
    TEXT(m_szRocket2),
    VALUE(m_fRocketNumber),
    TEXT(m_szAttachObject),
    TEXT(m_szAttachTarget),
    TEXT(m_szAttachSocket),
};

#undef TEXT
#undef VALUE
// The same two macros again, now bound to strai; they are undefined first because their
// replacement text differs.
#define TEXT(field) Text(#field, &strai::field)
#define VALUE(field) Value(#field, &strai::field)

const std::vector<strField<strai>> LEVEL_FIELDS = {
    TEXT(m_szLoadingScreen),
    VALUE(m_bExIntro),
    TEXT(m_szLevelDescription),
    TEXT(m_szLensFlare),
    TEXT(m_szLevelMusic),
    TEXT(m_szShootingDisplay),
    VALUE(m_bNoClip),
    VALUE(m_bNoStats),
    VALUE(m_bClearWeapons),
    VALUE(m_bHighAutoMap),
    VALUE(m_fCharacterViewMultiplier),
    VALUE(m_bReverb),
    VALUE(m_bNoWaterSpecular),
    TEXT(m_szMap),
    VALUE(m_fLightPowerMultiplier),
    VALUE(m_bWinter),
    VALUE(m_bRain),
};

template <class Record>
std::string DumpFields(const Record &record, const std::vector<strField<Record>> &fields,
                       const Record &fresh) {
    std::string sText;
    for (const strField<Record> &field : fields) {
        const std::string sValue = field.Value(record);
        // The comparison is with the new record's text, not with an empty one. That matters for a
        // text with a default of its own: a level whose loading screen was emptied prints
        // "m_szLoadingScreen=".
        if (sValue != field.Value(fresh)) {
            sText += (sText.empty() ? "" : " ") + std::string(field.szName) + "=" + sValue;
        }
    }
    return sText;
}

} // namespace

std::string DumpStep(const strakcje &step) {
    return DumpFields(step, STEP_FIELDS, strakcje());
}

std::string DumpLevelFields(const strai &level) {
    // A level's loading screen counts as default when it is DEFAULT_LOADING_SCREEN, so that name
    // is put into the record compared against and such a level prints nothing for it.
    strai fresh;
    std::snprintf(fresh.m_szLoadingScreen, sizeof(fresh.m_szLoadingScreen), "%s",
                  DEFAULT_LOADING_SCREEN);
    return DumpFields(level, LEVEL_FIELDS, fresh);
}

std::string DumpLevels() {
    std::string sText;
    for (const strai *pLevel = g_GameAI.GetLevels(); pLevel; pLevel = pLevel->m_pNext) {
        const std::string sFields = DumpLevelFields(*pLevel);
        sText += std::string("level ") + pLevel->m_szWorld + (sFields.empty() ? "" : " ") +
                 sFields + "\n";
        std::map<const strakcje *, int> numbers;
        // The steps are numbered in a pass of their own because a chain may point to a step
        // further down the list. The size is taken before the insertion, so the first step gets 0.
        for (const strakcje *pStep = pLevel->m_pFirstStep; pStep; pStep = pStep->m_pNext) {
            numbers.emplace(pStep, static_cast<int>(numbers.size()));
        }
        for (const strakcje *pStep = pLevel->m_pFirstStep; pStep; pStep = pStep->m_pNext) {
            const std::string sStep = DumpStep(*pStep);
            // The blank is left out when no field differs, so such a step prints as "  #2" without
            // a trailing blank.
            sText +=
                plat::Format("  #%d%s%s", numbers[pStep], sStep.empty() ? "" : " ", sStep.c_str());
            if (pStep->m_pChain) {
                // The number is looked up among the steps of this level, so a chain is expected to
                // lead to a step in the same list.
                sText += plat::Format(" chain=#%d", numbers[pStep->m_pChain]);
            }
            sText += "\n";
        }
    }
    return sText;
}

std::string DumpVariables() {
    // Indexed by m_iKind, so the order must match the kinds' values 0, 1 and 2.
    static const char *const KINDS[] = {"bool", "counter", "int"};
    std::string sText;
    for (const strzmienne *pVariable = g_GameAI.GetVariables(); pVariable;
         pVariable = pVariable->m_pNext) {
        sText += plat::Format("%s %s", KINDS[pVariable->m_iKind], pVariable->m_szName);
        // The three values are printed whatever the kind, so a value that landed in the wrong
        // member shows up in the text.
        if (pVariable->m_bSet) {
            sText += " set";
        }
        if (pVariable->m_fCounter != 0.0f) {
            sText += plat::Format(" %g", double(pVariable->m_fCounter));
        }
        if (pVariable->m_iValue != 0) {
            sText += plat::Format(" %d", pVariable->m_iValue);
        }
        sText += "\n";
    }
    return sText;
}
