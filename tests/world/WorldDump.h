// tests/world/WorldDump.h: all that a world file can set, as text to compare
#pragma once

#include <string>
#include <vector>

#include "world/ObjectHandle.h"

struct strDumpedField {
    std::string sName;
    std::string sValue;
};

struct strDumpedBlock {
    std::string sTitle;
    std::vector<strDumpedField> Fields; // the members of a group in the order of its key's words
};

// The environment, the camera and the console values that world keys reach.
strDumpedBlock DumpWorld();

// The object's record, then each of its blocks; one that it does not have shows its defaults.
std::vector<strDumpedBlock> DumpObject(HOBJECT hObject);

// A line "name: before -> after" for each field that differs.
std::string DescribeChanges(const strDumpedBlock &Before, const strDumpedBlock &After);
