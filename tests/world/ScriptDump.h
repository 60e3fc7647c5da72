// tests/world/ScriptDump.h: the level records and variables of the scripts as text
#pragma once

#include <string>

struct strai;
struct strakcje;

// The fields that differ from a new step's, as "name=value" parted by blanks.
std::string DumpStep(const strakcje &step);
std::string DumpLevelFields(const strai &level);

// Every level record in list order, each with its steps numbered in list order and the chain
// given by number:
//
//     level worlds\a.w
//       #0 m_szSet=x
//       #1 m_szName=a m_szIfSet=y chain=#0
std::string DumpLevels();

// In list order: "kind name" with the value when it is not the default.
std::string DumpVariables();
