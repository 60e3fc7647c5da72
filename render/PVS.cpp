/*
 * Divides the box around a marker mesh into cells and keeps for each the mesh objects seen from
 * it, so the list to draw follows from the camera's position. After FindMarker, InitIfNeeded loads
 * the stored cells or builds them by moving the camera through sample points and running the
 * occluder test. UpdateVisibleSet then picks the camera's cell, or lists every visible mesh when
 * there is none. A stored file is accepted only if its grid and world stamp match. The lists hold
 * raw object pointers, so OnDeleteObject has to be told of a deletion.
 */
#include "render/PVS.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <optional>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/os/File.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/Mesh.h"
#include "render/Rect.h"
#include "render/RenderOccluder.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/FileIO.h"
#include "shell/Hash.h"
#include "shell/Orientation.h"
#include "world/ObjectFlags.h"

EPVS g_PVS;

namespace {

constexpr int SAMPLES_PER_AXIS = 4;
constexpr float SAMPLE_SPACING = PVS_CELL_SIZE / SAMPLES_PER_AXIS;
constexpr float BUILD_FOV = 1.8f;
constexpr uint32_t PROGRESS_BACKGROUND = 0xff000000;
constexpr uint32_t PROGRESS_TEXT_COLOR = 0xffa6a392;
constexpr float PROGRESS_TEXT_SIZE = 20.0f;
constexpr int MAX_STORED_CELLS = 1 << 20;

// The two vertical directions lean by 0.03 towards z, so neither is exactly up or down. They are
// not of unit length; CollectVisible normalises them.
const DV SAMPLE_DIRECTIONS[] = {
    {1.0f, 0.0f, 0.0f},   {-1.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, -1.0f},  {0.0f, 0.97f, 0.03f},  {0.0f, -0.97f, 0.03f},
};

// Identifies the world by the size and hash of its whole file. When the file cannot be read there
// is no stamp, and then Load fails and Save writes nothing.
std::optional<strPVSStamp> StampOfWorld() {
    const std::optional<std::string> bytes = plat::ReadWholeFile(g_Engine.GetLoadedWorld());
    if (!bytes) {
        return std::nullopt;
    }
    return strPVSStamp{static_cast<uint32_t>(bytes->size()), HashBytes(*bytes)};
}

// The extent is cut to a whole number, divided, and one is added. With cells of 10, an extent of
// 30 gives 30 / 10 + 1 = 4, so a camera exactly on the far face, at offset 3.0, still has cell 3.
// A negative extent gives one cell.
uint32_t CellsAlong(float fExtent) {
    return static_cast<uint32_t>(std::max(fExtent, 0.0f)) / static_cast<uint32_t>(PVS_CELL_SIZE) +
           1;
}

bool ReadDword(FILE *pFile, uint32_t *pdwValue) {
    int32_t iValue;
    if (!ReadInt(pFile, &iValue)) {
        return false;
    }
    *pdwValue = static_cast<uint32_t>(iValue);
    return true;
}

// The order is the one Save writes. The chain stops at the first failed read and leaves the grid
// partly filled, so the caller has to discard it on false.
bool ReadGrid(FILE *pFile, strPVSGrid *pGrid, uint32_t *pdwCells) {
    return ReadVector(pFile, &pGrid->vMarkerPos) && ReadVector(pFile, &pGrid->vBoxMin) &&
           ReadVector(pFile, &pGrid->vBoxMax) && ReadDword(pFile, pdwCells) &&
           ReadDword(pFile, &pGrid->dwX) && ReadDword(pFile, &pGrid->dwY) &&
           ReadDword(pFile, &pGrid->dwZ);
}

} // namespace

// ---- Life

void EPVS::FindMarker() {
    // Clearing the flag makes InitIfNeeded load or build again for the new marker. Both fields are
    // reset before the search, so an early return leaves no marker from before.
    m_bInitialised = false;
    m_hMarker = nullptr;
    const HOBJECT hMarker = g_Engine.FindObject(PVS_MARKER_NAME, false);
    if (!hMarker) {
        g_Console.Print("Brak markera PVS!");
        return;
    }
    if (hMarker->m_Type != OT_MESH) {
        g_Console.Print("Marker PVS nie jest OT_MESH!");
        return;
    }
    m_hMarker = hMarker;
    g_Console.Print("Jest pvs marker");
}

// Init runs once for a marker, and not before the world is rendering; FindMarker arms it again.
void EPVS::InitIfNeeded() {
    if (g_Engine.m_bWorldRendering && m_hMarker && !m_bInitialised) {
        Init();
    }
}

void EPVS::Init() {
    g_Console.Print("EPVS::Init");
    const std::string sFile = GetFileName();
    if (Load(sFile.c_str())) {
        g_Console.Print2("PVS loaded from ", sFile.c_str());
    } else {
        g_Console.Print("PVS NOT loaded, creating.");
        g_Console.Print("Create");
        // Without the occluder every cell would be stored empty, hiding the world for good.
        if (!g_RenderOccluder.IsCreated()) {
            g_Console.Print("The render occluder is missing: every object stays a candidate");
        } else if (BuildBox()) {
            AllocateCells();
            BuildAll();
            Save(sFile.c_str());
        }
        g_Console.Print("exiting Create");
    }
    // Set even when nothing was loaded or built, so a failure is not repeated at the next call.
    // UpdateVisibleSet then finds no cell and lists every visible mesh.
    m_bInitialised = true;
}

// The visible set may be a view into the cell lists freed here, so it is emptied with them. The
// count has to become zero too, because OnDeleteObject walks m_pCells by m_dwCells without testing
// the pointer.
void EPVS::Release() {
    m_pCells.reset();
    m_dwCells = 0;
    m_Grid = {};
    m_Candidates.clear();
    m_VisibleSet = {};
}

// Entries become null and are not erased: erasing would shorten a list that m_VisibleSet may be
// viewing with its old length.
void EPVS::OnDeleteObject(HOBJECT hObject) {
    // Without a marker UpdateVisibleSet no longer uses the cells, and InitIfNeeded does nothing.
    if (hObject == m_hMarker) {
        m_hMarker = nullptr;
    }
    for (uint32_t i = 0; i < m_dwCells; ++i) {
        std::ranges::replace(m_pCells[i].objects, hObject, HOBJECT{nullptr});
    }
    std::ranges::replace(m_Candidates, hObject, HOBJECT{nullptr});
    // The visible set is made afresh every frame; until then a null entry is skipped.
    if (!m_VisibleSet.empty() && m_VisibleSet.data() == m_EveryVisibleMesh.data()) {
        std::ranges::replace(m_EveryVisibleMesh, hObject, HOBJECT{nullptr});
    }
}

// ---- The grid

const EPVS::strCell *EPVS::GetCell(uint32_t x, uint32_t y, uint32_t z) const {
    if (!m_pCells || x >= m_Grid.dwX || y >= m_Grid.dwY || z >= m_Grid.dwZ) {
        return nullptr;
    }
    // x runs fastest, then y, then z. In a grid of 4 x 3 x 2, cell (1, 2, 1) is at 1 + (2 + 1 * 3)
    // * 4 = 21 of 24. BuildCell computes the same index, and the file keeps this order.
    return &m_pCells[x + (y + z * m_Grid.dwY) * m_Grid.dwX];
}

// The box is centred on the marker's position and takes only its size from the mesh bounds and the
// scale; rotation plays no part. Bounds of -2 to 6 with scale 3 give a half size of 12, so a
// marker at 100 spans 88 to 112.
bool EPVS::BuildBox() {
    const EMesh *pMesh = m_hMarker ? m_hMarker->GetMesh() : nullptr;
    if (!pMesh) {
        return false;
    }
    DV vScale;
    g_Engine.GetObjectScale(m_hMarker, &vScale);
    g_Engine.GetObjectPosition(m_hMarker, &m_Grid.vMarkerPos);
    const DV vHalf = (pMesh->GetBoundsMax() - pMesh->GetBoundsMin()) * 0.5f;
    const DV vHalfScaled(vScale.x * vHalf.x, vScale.y * vHalf.y, vScale.z * vHalf.z);
    m_Grid.vBoxMin = m_Grid.vMarkerPos - vHalfScaled;
    m_Grid.vBoxMax = m_Grid.vMarkerPos + vHalfScaled;
    const DV vExtent = m_Grid.vBoxMax - m_Grid.vBoxMin;
    m_Grid.dwX = CellsAlong(vExtent.x);
    m_Grid.dwY = CellsAlong(vExtent.y);
    m_Grid.dwZ = CellsAlong(vExtent.z);
    g_Console.PrintDword("x == ", m_Grid.dwX);
    g_Console.PrintDword("y == ", m_Grid.dwY);
    g_Console.PrintDword("z == ", m_Grid.dwZ);
    return true;
}

// Takes its size from the grid, so BuildBox has to come first. The cells start with empty lists.
void EPVS::AllocateCells() {
    m_dwCells = m_Grid.dwX * m_Grid.dwY * m_Grid.dwZ;
    m_pCells = std::make_unique<strCell[]>(m_dwCells);
    g_Console.PrintDword("Num of PVS cells: ", m_dwCells);
    g_Console.PrintDword("Size of PVS data: ", m_dwCells * 8);
}

void EPVS::UpdateVisibleSet() {
    const DV &vCamera = g_Camera.GetPosition();
    const DV &vMin = m_Grid.vBoxMin;
    const DV &vMax = m_Grid.vBoxMax;
    const bool bInBox = vCamera.x >= vMin.x && vCamera.x <= vMax.x && vCamera.y >= vMin.y &&
                        vCamera.y <= vMax.y && vCamera.z >= vMin.z && vCamera.z <= vMax.z;
    if (m_hMarker && g_Config.UsePVS && bInBox) {
        // The box test has made the offset non-negative, so the casts round down: with cells of
        // 10, a camera 25 past the minimum gives 2.5 and index 2.
        const DV vOffset = (vCamera - vMin) / PVS_CELL_SIZE;
        const strCell *pCell = GetCell(static_cast<uint32_t>(vOffset.x),
                                       static_cast<uint32_t>(vOffset.y),
                                       static_cast<uint32_t>(vOffset.z));
        if (pCell) {
            // This is a view of the cell's list, not a copy, and it holds only while that list is
            // neither freed nor resized.
            m_VisibleSet = pCell->objects;
            return;
        }
    }
    CollectEveryVisibleMesh();
}

// The fallback without cells: used mesh slots with FLAG_VISIBLE, with no test of what hides them.
// The pointers go into a member array because m_VisibleSet only views them.
void EPVS::CollectEveryVisibleMesh() {
    size_t uCount = 0;
    for (strObject &object : g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark)) {
        if (object.m_bUsed && (object.m_dwFlags & FLAG_VISIBLE)) {
            m_EveryVisibleMesh[uCount++] = &object;
        }
    }
    m_VisibleSet = std::span<const HOBJECT>(m_EveryVisibleMesh.data(), uCount);
}

// ---- Building

void EPVS::BuildAll() {
    // A build with either switch off would store empty cells, and objects would vanish in every
    // later run.
    const bool bRecalculateCamera = g_Config.RecalculateCamera;
    const bool bRecalculateOccluders = g_Config.RecalculateOccluders;
    g_Config.RecalculateCamera = true;
    g_Config.RecalculateOccluders = true;

    // Each cell is a frame of its own, cleared and presented, so the progress text shows while the
    // build holds up the program. Without a device the loop still runs, but no frame is drawn.
    uint32_t dwCell = 0;
    for (uint32_t z = 0; z < m_Grid.dwZ; ++z) {
        for (uint32_t y = 0; y < m_Grid.dwY; ++y) {
            for (uint32_t x = 0; x < m_Grid.dwX; ++x) {
                gfx::Device *pDevice = g_pD3DInterface;
                if (pDevice) {
                    const uint32_t dwBackground =
                        g_Engine.m_bWorldRunning ? g_Camera.GetBackgroundColor() : 0;
                    pDevice->Clear(gfx::CLEAR_ALL, dwBackground, 1.0f, 0);
                    pDevice->BeginScene();
                }
                BuildCell(x, y, z);
                ShowProgress(++dwCell);
                if (pDevice) {
                    pDevice->EndScene();
                    pDevice->Present();
                }
            }
        }
    }
    g_Config.RecalculateCamera = bRecalculateCamera;
    g_Config.RecalculateOccluders = bRecalculateOccluders;
}

// A cell lists what any of its sample points sees.
void EPVS::BuildCell(uint32_t x, uint32_t y, uint32_t z) {
    const DV vCorner = m_Grid.vBoxMin + DV(static_cast<float>(x), static_cast<float>(y),
                                      static_cast<float>(z)) * PVS_CELL_SIZE;
    // Indexed by object slot. The same object can turn up in several directions and from several
    // sample points, and this keeps it to one entry in the cell.
    std::bitset<MAX_OBJECTS> taken;
    std::vector<HOBJECT> &cellObjects = m_pCells[x + (y + z * m_Grid.dwY) * m_Grid.dwX].objects;
    cellObjects.clear();
    bool bOverflow = false;
    for (int i = 0; i < SAMPLES_PER_AXIS; ++i) {
        for (int j = 0; j < SAMPLES_PER_AXIS; ++j) {
            for (int k = 0; k < SAMPLES_PER_AXIS; ++k) {
                // The 64 points start at the cell's lowest corner and stop one spacing short of
                // the far faces: with cells of 40 they lie at 0, 10, 20 and 30 on each axis.
                const DV vPoint = vCorner + DV(static_cast<float>(i), static_cast<float>(j),
                                               static_cast<float>(k)) * SAMPLE_SPACING;
                CreatePVSFor(vPoint);
                for (const HOBJECT hObject : m_Candidates) {
                    if (!hObject) {
                        break;
                    }
                    if (taken[hObject->m_iSlot]) {
                        continue;
                    }
                    // The limit has to hold here because ReadCells rejects a file with a larger
                    // count. The break ends only this point's list; later points are still tested
                    // but can add nothing new.
                    if (cellObjects.size() >= PVS_MAX_OBJECTS_IN_CELL) {
                        bOverflow = true;
                        break;
                    }
                    taken[hObject->m_iSlot] = true;
                    cellObjects.push_back(hObject);
                }
            }
        }
    }
    if (bOverflow) {
        g_Console.Print("PVS_MAX_OBJECTS_IN_CELL overflow!");
    }
}

// The list is cleared once and the six directions append to it, so it may hold an object up to six
// times; BuildCell drops the repeats.
void EPVS::CreatePVSFor(const DV &vPoint) {
    m_Candidates.clear();
    g_Console.Print("CreatePVSFor");
    for (const DV &vDirection : SAMPLE_DIRECTIONS) {
        CollectVisible(vPoint, vDirection);
    }
    g_Console.PrintInt("Total candidates (including duplicates) for this PVS: ",
                       static_cast<int>(m_Candidates.size()));
}

// Moves the real camera to the point, runs the occluder test for that view and appends the meshes
// it marks as seen. The result travels through flags on the objects, so the steps have to keep
// this order.
void EPVS::CollectVisible(const DV &vPoint, const DV &vDirection) {
    const float fLength = plat::Length(vDirection);
    // A zero vector is divided by 1, which avoids a division by zero.
    const DV vForward = vDirection / (fLength > 0.0f ? fLength : 1.0f);
    EOrientation orientation;
    orientation.SetForward(&vForward);

    const std::span<strObject> meshes = g_Engine.GetSlots(FIRST_MESH_SLOT, g_iMeshMark);
    // Every used mesh starts the pass marked as in view, whatever an earlier view left in the
    // flag.
    for (strObject &object : meshes) {
        if (object.m_bUsed) {
            object.m_bInView = true;
        }
    }

    // The build uses a field of view of its own; the current one is read first and put back once
    // the test has run.
    const float fFOV = g_Camera.GetFOV();
    g_Camera.SetCurrentFOV(BUILD_FOV);
    FOVMultiplier = 1.0f;
    g_Camera.SetPosition(&vPoint);
    g_Camera.SetOrientation(&orientation);
    g_Camera.Update();
    g_RenderOccluder.TestVisibility();
    g_Camera.SetCurrentFOV(fFOV);

    int iAppended = 0;
    for (strObject &object : meshes) {
        // The limit covers all six directions together, because only CreatePVSFor clears the list.
        // Once it is reached, the remaining directions add nothing for this point.
        if (m_Candidates.size() >= PVS_MAX_CANDIDATES) {
            break;
        }
        if (object.m_bUsed && object.m_bSeenByOccluder) {
            m_Candidates.push_back(&object);
            ++iAppended;
        }
    }
    g_Console.PrintInt("NumObjects: in this pass: ", iAppended);
}

void EPVS::ShowProgress(uint32_t dwCell) const {
    // The percentage below divides by the cell count.
    if (m_dwCells == 0) {
        return;
    }
    ERect background;
    if (background.Create("czarne.tga", 0.0f, 0.0f, 64.0f, 64.0f, PROGRESS_BACKGROUND)) {
        background.SetRect(0.0f, 0.0f, LAYOUT_WIDTH * g_Config.sx, LAYOUT_HEIGHT * g_Config.sy);
        background.SetColor(PROGRESS_BACKGROUND);
        background.DrawAlone(true, false);
    }
    char szText[128];
    // The product is taken in 64 bits, since 100 times a large cell number would wrap in 32. Cell
    // numbers start at 1 here: 50 of 200 shows 25%, and the last cell shows 100%.
    std::snprintf(szText, sizeof(szText), "Calculating cube %u of %u (%u%%)", dwCell, m_dwCells,
                  static_cast<uint32_t>(uint64_t{dwCell} * 100 / m_dwCells));
    g_Font.DrawText(szText, LAYOUT_WIDTH / 2.0f, 200.0f, PROGRESS_TEXT_COLOR, PROGRESS_TEXT_SIZE, 0,
                    true, false);
    g_Console.Print(szText);
}

// ---- The file

std::string EPVS::GetFileName() const {
    // With no world loaded the name is empty, and Save refuses an empty name.
    const char *szWorld = g_Engine.GetLoadedWorld();
    return szWorld[0] ? std::string(szWorld) + ".pvs" : std::string();
}

// Writes the grid, then for each cell a count and the ids of its objects, then the world's stamp.
// Ids are stored because pointers mean nothing in a later run. ReadGrid, ReadCells and ReadStamp
// read the same sequence, so a change here needs the same change there.
bool EPVS::Save(const char *szFile) const {
    const std::optional<strPVSStamp> stamp = StampOfWorld();
    if (!szFile[0] || !m_pCells || !stamp) {
        return false;
    }
    return plat::SaveFile(szFile, [this, &stamp](FILE *pFile) {
        WriteVector(pFile, &m_Grid.vMarkerPos);
        WriteVector(pFile, &m_Grid.vBoxMin);
        WriteVector(pFile, &m_Grid.vBoxMax);
        for (const uint32_t dwValue : {m_dwCells, m_Grid.dwX, m_Grid.dwY, m_Grid.dwZ}) {
            WriteInt(pFile, static_cast<int32_t>(dwValue));
        }
        for (uint32_t i = 0; i < m_dwCells; ++i) {
            const std::vector<HOBJECT> &objects = m_pCells[i].objects;
            // The count has to use the same IsLive test as the loop below. Counting a deleted
            // object's null entry would promise an id that is not written, and every later read
            // would be out of step.
            WriteInt(pFile, static_cast<int32_t>(std::ranges::count_if(objects, IsLive)));
            for (const HOBJECT hObject : objects) {
                if (IsLive(hObject)) {
                    const strObjectId &id = hObject->m_pParams->m_Id;
                    WriteInt(pFile, static_cast<int32_t>(id.m_dwCreationTime));
                    WriteInt(pFile, id.m_iRandom);
                    WriteInt(pFile, id.m_iSlot);
                }
            }
        }
        // Past the lists, so that they keep their places.
        WriteInt(pFile, static_cast<int32_t>(stamp->dwSize));
        // The low half of the hash goes first, as ReadStamp expects: 0x0000000500000007 is written
        // as 7 and then 5.
        WriteInt(pFile, static_cast<int32_t>(stamp->uHash));
        WriteInt(pFile, static_cast<int32_t>(stamp->uHash >> 32));
    });
}

bool EPVS::Load(const char *szFile) {
    Release();
    const std::optional<strPVSStamp> stamp = StampOfWorld();
    if (!stamp || !BuildBox()) {
        return false;
    }
    // A copy is needed because LoadFor calls Release, which clears m_Grid, and then reads the
    // file's grid into it. BuildBox has just worked out from the marker what that grid should be.
    const strPVSGrid grid = m_Grid;
    return LoadFor(szFile, grid, *stamp);
}

// Any other file leaves the set empty, to be built anew.
bool EPVS::LoadFor(const char *szFile, const strPVSGrid &grid, const strPVSStamp &stamp) {
    Release();
    const plat::FilePtr pFile = plat::OpenFile(szFile, "rb");
    if (!pFile) {
        return false;
    }
    // An unknown size counts as 0, which leaves no bytes for cells, so ReadCells then refuses the
    // file.
    const uint64_t uSize = plat::FileSize(szFile).value_or(0);
    if (!ReadGrid(pFile.get(), &m_Grid, &m_dwCells)) {
        g_Console.Print2(szFile, ": the visibility set ends inside its header");
        // The cell count may already be set while there are no cells, so each failure from here on
        // goes through Release to bring the two back in step.
        Release();
        return false;
    }
    g_Console.PrintDword("Odczytano m_dwCells: ", m_dwCells);
    g_Console.PrintDword("m_dwX == ", m_Grid.dwX);
    g_Console.PrintDword("m_dwY == ", m_Grid.dwY);
    g_Console.PrintDword("m_dwZ == ", m_Grid.dwZ);
    // A marker that has moved or changed size gives another grid, and the file is refused. The
    // product is taken in 64 bits so that a count that wrapped in 32 does not pass as a match.
    if (m_Grid != grid || uint64_t{m_Grid.dwX} * m_Grid.dwY * m_Grid.dwZ != m_dwCells) {
        g_Console.Print2(szFile, ": the visibility set does not fit the marker's box");
        Release();
        return false;
    }
    const uint64_t uHeader = static_cast<uint64_t>(std::ftell(pFile.get()));
    // The stamp lies behind the cells, so it can be checked only after they have all been read; a
    // mismatch throws them away again.
    if (!ReadCells(pFile.get(), szFile, uSize > uHeader ? uSize - uHeader : 0) ||
        !ReadStamp(pFile.get(), szFile, stamp)) {
        Release();
        return false;
    }
    return true;
}

bool EPVS::ReadCells(FILE *pFile, const char *szFile, uint64_t uBytesLeft) {
    // Every cell takes at least its count, so a count beyond the file is not believed.
    if (m_dwCells > uBytesLeft / sizeof(uint32_t)) {
        g_Console.Print2(szFile, ": the visibility set is shorter than its cells");
        return false;
    }
    m_pCells = std::make_unique<strCell[]>(m_dwCells);
    for (uint32_t i = 0; i < m_dwCells; ++i) {
        uint32_t dwCount;
        // The count is checked before it is used to reserve memory.
        if (!ReadDword(pFile, &dwCount) || dwCount > PVS_MAX_OBJECTS_IN_CELL) {
            g_Console.Print2(szFile, ": a cell of the visibility set is damaged");
            return false;
        }
        std::vector<HOBJECT> &objects = m_pCells[i].objects;
        objects.reserve(dwCount);
        for (uint32_t j = 0; j < dwCount; ++j) {
            strObjectId id;
            uint32_t dwCreationTime;
            if (!ReadDword(pFile, &dwCreationTime) || !ReadInt(pFile, &id.m_iRandom) ||
                !ReadInt(pFile, &id.m_iSlot)) {
                g_Console.Print2(szFile, ": the visibility set ends inside a cell");
                return false;
            }
            id.m_dwCreationTime = dwCreationTime;
            // Ids are turned back into pointers here, so the world's objects have to be loaded
            // before the set is.
            objects.push_back(g_Engine.FindObjectById(&id));
        }
    }
    return true;
}

bool EPVS::ReadStamp(FILE *pFile, const char *szFile, const strPVSStamp &stamp) {
    strPVSStamp stored;
    uint32_t dwLow, dwHigh;
    // The file has to end right after the stamp: a byte more counts as a mismatch, just as a
    // missing one does.
    const bool bStamped = ReadDword(pFile, &stored.dwSize) && ReadDword(pFile, &dwLow) &&
                          ReadDword(pFile, &dwHigh) && std::fgetc(pFile) == EOF;
    stored.uHash = uint64_t{dwHigh} << 32 | dwLow;
    if (!bStamped || stored != stamp) {
        g_Console.Print2(szFile, ": the visibility set was built for another world file");
        return false;
    }
    return true;
}
