// The reader of the vehicle descriptions.
#include "world/VehicleMgr.h"

#include <string>

#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/LineFaults.h"
#include "shell/Text.h"

namespace {

// The texts ending in "line ignored" mean that the line changed nothing; after FAULT_CUT the line
// still counts.
constexpr const char *FAULT_UNKNOWN = "no such key, line ignored";
constexpr const char *FAULT_MESH_AND_SOCKET = "a mesh and a socket are needed, line ignored";
constexpr const char *FAULT_TOO_MANY = "MAX_VEHICLE_WHEELS exceeded, line ignored";
constexpr const char *FAULT_NO_WHEEL = "no wheel before it, line ignored";
constexpr const char *FAULT_EFFECT = "an effect and a spacing of 0 or more are needed, "
                                     "line ignored";
constexpr const char *FAULT_NUMBER = "a number of 0 or more is needed, line ignored";
constexpr const char *FAULT_CUT = "text cut to the length of its field";

// One line of a description, its words numbered from 1 after the key.
class CDescLine {
public:
    // Keeps the pointers, not copies, so the line buffer and the file name must outlive the
    // object. ReadDescription makes a new one for each line.
    CDescLine(const char *szLine, const char *szFile, int iLine)
        : m_szLine(szLine), m_szFile(szFile), m_iLine(iLine) {}

    // In "wheel prefabs\demo\wheel.x wheel_fl" word 1 is the mesh and word 2 the socket; word 0
    // would be the key.
    std::string_view Word(int n) const { return NthWord(m_szLine, n); }
    const char *Rest() const { return TextAfterFirstWord(m_szLine); }

    void Fault(const char *szFault) const {
        ReportFaultyLine(m_szFile, m_iLine, szFault, m_szLine);
    }

    template <size_t N>
    void Copy(char (&szField)[N], std::string_view text) const {
        if (!CopyCut(szField, text)) {
            Fault(FAULT_CUT);
        }
    }

    // A number of 0 or more in word n.
    bool Amount(int n, float *pfValue) const {
        // Copied because a view into the line does not end with a terminator, which the number
        // functions need.
        const std::string sWord(Word(n));
        if (!plat::StartsWithNumber(sWord.c_str())) {
            return false;
        }
        const float fValue = plat::ParseFloat(sWord.c_str());
        // On failure the caller's value is left as it was.
        if (fValue < 0.0f) {
            return false;
        }
        *pfValue = fValue;
        return true;
    }

private:
    const char *m_szLine;
    const char *m_szFile;
    int m_iLine;
};

void ReadName(strVehicleDesc *pDesc, const CDescLine &line) {
    // Takes all the text after the key, so a body mesh's path may contain spaces. A later
    // "vehicle" line replaces an earlier one.
    line.Copy(pDesc->name, line.Rest());
}

// A mesh and the socket it sits on.
bool ReadPart(const CDescLine &line, std::span<char> mesh, std::span<char> socket) {
    // Checked before anything is copied, so a line with a word missing leaves an earlier turret or
    // cannon untouched.
    if (line.Word(1).empty() || line.Word(2).empty()) {
        line.Fault(FAULT_MESH_AND_SOCKET);
        return false;
    }
    if (!CopyCut(mesh, line.Word(1)) || !CopyCut(socket, line.Word(2))) {
        line.Fault(FAULT_CUT);
    }
    return true;
}

void AppendWheel(strVehicleWheels *pWheels, const CDescLine &line) {
    if (pWheels->count == MAX_VEHICLE_WHEELS) {
        line.Fault(FAULT_TOO_MANY);
        return;
    }
    // The entry just past the last wheel is filled first and counted only on success. With 3
    // wheels, index 3 is written and the count becomes 4; after a refused line the next wheel uses
    // index 3 again.
    const uint32_t i = pWheels->count;
    if (ReadPart(line, pWheels->meshes[i], pWheels->sockets[i])) {
        pWheels->count++;
    }
}

// Belongs to the last wheel accepted in its own list: an "fx" line after a "wheel" and a
// "lead_wheel" goes to the "wheel". A second effect for the same wheel replaces the first.
void ReadWheelEffect(strVehicleWheels *pWheels, const CDescLine &line) {
    if (pWheels->count == 0) {
        line.Fault(FAULT_NO_WHEEL);
        return;
    }
    // Read into a local first, so that effect and spacing change together or not at all.
    float fSpacing = 0.0f;
    if (line.Word(1).empty() || !line.Amount(2, &fSpacing)) {
        line.Fault(FAULT_EFFECT);
        return;
    }
    const uint32_t i = pWheels->count - 1;
    line.Copy(pWheels->effects[i], line.Word(1));
    pWheels->spacing[i] = fSpacing;
}

void ReadShake(strVehicleDesc *pDesc, const CDescLine &line) {
    // The field itself can be passed, since Amount writes only a valid number; a faulty line keeps
    // the earlier value, or the 0 the description began with.
    if (!line.Amount(1, &pDesc->shakeScreen)) {
        line.Fault(FAULT_NUMBER);
    }
}

void ReadWheel(strVehicleDesc *pDesc, const CDescLine &line) {
    AppendWheel(&pDesc->wheels, line);
}
void ReadWheelFx(strVehicleDesc *pDesc, const CDescLine &line) {
    ReadWheelEffect(&pDesc->wheels, line);
}
void ReadLeadWheel(strVehicleDesc *pDesc, const CDescLine &line) {
    AppendWheel(&pDesc->leadWheels, line);
}
void ReadLeadWheelFx(strVehicleDesc *pDesc, const CDescLine &line) {
    ReadWheelEffect(&pDesc->leadWheels, line);
}
void ReadTurret(strVehicleDesc *pDesc, const CDescLine &line) {
    // The result is not needed here, as there is no count to raise: an empty mesh name is what
    // tells CreateParts that there is no turret.
    ReadPart(line, pDesc->turretMesh, pDesc->turretSocket);
}
void ReadCannon(strVehicleDesc *pDesc, const CDescLine &line) {
    ReadPart(line, pDesc->cannonMesh, pDesc->cannonSocket);
}

// A new key needs a row here and a reader of this signature, which is why the wheel readers are
// thin wrappers that only choose the list.
const struct {
    const char *szKey;
    void (*Read)(strVehicleDesc *pDesc, const CDescLine &line);
} VEHICLE_KEYS[] = {
    {"vehicle", ReadName},         {"wheel", ReadWheel},         {"fx", ReadWheelFx},
    {"lead_wheel", ReadLeadWheel}, {"lead_fx", ReadLeadWheelFx}, {"turret", ReadTurret},
    {"turret_cannon", ReadCannon}, {"shake_screen", ReadShake},
};

void ReadLine(strVehicleDesc *pDesc, const CDescLine &line, const char *szLine) {
    for (const auto &key : VEHICLE_KEYS) {
        if (FirstWordEquals(key.szKey, szLine)) {
            key.Read(pDesc, line);
            return;
        }
    }
    // An unknown key costs only its own line; the rest of the file is still read.
    line.Fault(FAULT_UNKNOWN);
}

} // namespace

bool EVehicleMgr::ReadDescription(const char *szFileName) {
    g_Console.Print2("ReadDescription ", szFileName);
    if (m_iDescCount == MAX_VEHICLE_DESCS) {
        return false;
    }
    const plat::FilePtr pFile = plat::OpenFile(szFileName, "rt");
    if (!pFile) {
        g_Console.Print2("Cannot open vehicle description ", szFileName);
        return false;
    }

    // Filled in place but not yet counted, so FindDefinition and GetDescription cannot see it
    // until the count goes up at the end.
    strVehicleDesc &desc = m_Descs[m_iDescCount];
    // The entry may still hold a description from the previous world, whose wheel count and
    // effects would otherwise carry over.
    desc = {};
    ELineFaults faults(szFileName);
    char szLine[MAX_VEHICLE_LINE + 1];
    // Blank lines are counted too, which keeps the numbers in the fault reports in step with the
    // file.
    for (int iLine = 1; ReadScriptLine(pFile.get(), szLine, MAX_VEHICLE_LINE); iLine++) {
        TrimRight(szLine);
        if (NthWord(szLine, 0).empty()) {
            continue;
        }
        ReadLine(&desc, CDescLine(szLine, szFileName, iLine), szLine);
    }

    // Tested only after the whole file, so the "vehicle" line may stand anywhere in it.
    if (!desc.name[0]) {
        g_Console.Print2("No vehicle line, description dropped: ", szFileName);
        desc = {};
        return false;
    }
    m_iDescCount++;
    return true;
}

// When two descriptions name the same mesh, the one read first is found. The pointer leads into
// the table itself and holds its meaning only until the next OnEnterWorld.
const strVehicleDesc *EVehicleMgr::FindDefinition(const char *szName) const {
    if (!szName || !szName[0]) {
        return nullptr;
    }
    for (int i = 0; i < m_iDescCount; i++) {
        if (CompareNoCase(m_Descs[i].name, szName) == 0) {
            return &m_Descs[i];
        }
    }
    return nullptr;
}

const strVehicleDesc *EVehicleMgr::GetDescription(int iIndex) const {
    // With 3 descriptions the indices 0 to 2 are valid; others, negative ones included, give null.
    return iIndex >= 0 && iIndex < m_iDescCount ? &m_Descs[iIndex] : nullptr;
}
