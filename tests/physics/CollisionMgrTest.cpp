// Collision records of mesh objects, the triangles they hand out, and the finders around them.
#include "physics/CollisionMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "characters/SkinMesh.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Debug.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/MeshShapes.h"
#include "world/VisBlockers.h"

namespace {

using testing::HasSubstr;

// A cube of side 2 about its origin: eight corners, twelve faces.
struct Cube {
    // Corners 0 to 3 lie at z = -1 and 4 to 7 at z = 1; corner 6 is (1, 1, 1).
    DV vertices[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    uint16_t faces[36] = {0, 1, 2, 2, 3, 0, 5, 4, 7, 7, 6, 5, 4, 0, 3, 3, 7, 4,
                          1, 5, 6, 6, 2, 1, 3, 2, 6, 6, 7, 3, 4, 5, 1, 1, 0, 4};
    // Fewer than 12 faces takes the first ones of the list, while the bounds stay those of the
    // whole cube.
    strCollisionSource Source(size_t uFaces = 12) const {
        return {vertices, {faces, 3 * uFaces}, {}, {}, {-1, -1, -1}, {1, 1, 1}};
    }
};

// A strip of n flat faces along x, one unit each, at height 0.
struct Strip {
    // Face i joins (i, 0, 0), (i + 1, 0, 0) and (i, 0, 1). The indices are 16 bits wide and reach
    // 2n, so n may be 32767 at most.
    explicit Strip(int n) {
        for (int i = 0; i <= n; i++) {
            vertices.push_back(DV(float(i), 0, 0));
            vertices.push_back(DV(float(i), 0, 1));
        }
        for (int i = 0; i < n; i++) {
            const uint16_t a = uint16_t(2 * i);
            faces.insert(faces.end(), {a, uint16_t(a + 2), uint16_t(a + 1)});
        }
    }
    // The table is read here, so a test fills it before it asks for the source. The upper x is the
    // face count: 300 faces have 602 vertices, and 602 / 2 - 1 = 300.
    strCollisionSource Source() const {
        return {vertices, faces, table, {}, {0, 0, 0}, {float(vertices.size() / 2 - 1), 0, 1}};
    }
    std::vector<DV> vertices;
    std::vector<uint16_t> faces;
    std::vector<plat::AttributeRange> table;
};

// Makes objects with collision records straight from the arrays above and cleans up the finders a
// test hands to Keep. A finder that the test removes by itself must not be kept, or it would come
// up for removal a second time.
class CollisionMgrTest : public RunningEngineTest {
protected:
    // This body runs before the base class is destroyed, so the finders go while the engine is
    // still up.
    ~CollisionMgrTest() override {
        for (strFinder *pFinder : m_Finders) {
            g_CollisionMgr.RemoveFinder(pFinder);
        }
    }
    HOBJECT AddCube(const DV &vAt, size_t uFaces = 12) {
        const HOBJECT h = Add(OT_MESH, "", vAt);
        EXPECT_TRUE(g_CollisionMgr.AddObjectFrom(h, m_Cube.Source(uFaces)));
        return h;
    }
    // Hands the pointer back, so that it can wrap the call that adds the finder.
    strFinder *Keep(strFinder *pFinder) {
        m_Finders.push_back(pFinder);
        return pFinder;
    }
    static void Move(HOBJECT h, const DV &vTo) { g_Engine.SetObjectPosition(h, &vTo, false); }
    // Looks only at the finder's list of candidates. The list reaches past the finder's volume by
    // a margin, so being in it does not mean being inside.
    static bool Touches(const strFinder *pFinder, HOBJECT h) {
        for (int i = 0; i < g_CollisionMgr.CountTouches(pFinder); i++) {
            if (g_CollisionMgr.GetTouch(pFinder, i) == h) {
                return true;
            }
        }
        return false;
    }

    Cube m_Cube;
    std::vector<strFinder *> m_Finders;
};

TEST_F(CollisionMgrTest, ARecordFollowsItsObjectAndIsFreedWithIt) {
    const int iBefore = g_Debug.GetAllocationCount("CM_vFaceNormal");
    const HOBJECT h = AddCube(DV(10, 0, 0));
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(h);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_GE(h->m_dwCollisionSlot, 1u);
    // Corner 6 is (1, 1, 1) in the cube, hence (11, 1, 1) at x = 10. One box is enough, as 12
    // faces are well under the hundred that a box holds.
    EXPECT_EQ(pRecord->m_vCorners[6], DV(11, 1, 1));
    EXPECT_EQ(pRecord->m_vWorldMin, DV(9, -1, -1));
    EXPECT_EQ(pRecord->m_dwBoxCount, 1u);
    EXPECT_EQ(g_Debug.GetAllocationCount("CM_vFaceNormal"), iBefore + 1);

    // Turned by 45 degrees about y, its boxes are the bounds of their own corners.
    EOrientation turned;
    turned.InitFromYawPitchRoll(std::numbers::pi_v<float> / 4, 0, 0);
    g_Engine.SetObjectOrientation(h, &turned);
    // Seen from above, a corner lies sqrt(2) from the axis, so the turned cube reaches x = 10 +
    // 1.414 = 11.414, while a turn about y leaves the height at 1. The record is updated in place,
    // so the pointer taken before the turn shows the new bounds.
    EXPECT_NEAR(pRecord->m_vWorldMax.x, 10.0f + std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(pRecord->pBoxes[0].m_vWorldMax.z, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(pRecord->m_vWorldMax.y, 1.0f, 1e-6f);

    // Deleting the object frees its record too, so pRecord must not be read from here on; the
    // allocation count stands in for it.
    g_Engine.DeleteObject(h);
    EXPECT_EQ(g_Debug.GetAllocationCount("CM_vFaceNormal"), iBefore);
    g_CollisionMgr.RemoveObject(h); // twice is harmless
}

TEST_F(CollisionMgrTest, BoxesHoldAHundredFacesOfOneRangeAndFlatFacesKeepNoNormal) {
    Strip strip(300);
    // Three ranges as id, first face and face count. The 250 faces of id 7 split into 100 + 100 +
    // 50, the empty range of id 8 makes no box, and the 50 faces of id 9 start a box of their own
    // although the one before has room for them.
    strip.table = {{7, 0, 250, 0, 0}, {8, 250, 0, 0, 0}, {9, 250, 50, 0, 0}};
    const HOBJECT h = Add(OT_MESH);
    ASSERT_TRUE(g_CollisionMgr.AddObjectFrom(h, strip.Source()));
    const strCollisionObject &r = *g_CollisionMgr.GetRecord(h);
    ASSERT_EQ(r.m_dwBoxCount, 4u);
    const uint32_t counts[4] = {100, 100, 50, 50};
    const uint32_t attribs[4] = {7, 7, 7, 9};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(r.pBoxes[i].m_dwFaceCount, counts[i]);
        EXPECT_EQ(r.pBoxes[i].m_dwAttribId, attribs[i]);
    }
    // Box 1 holds faces 100 to 199, and face 199 ends at x = 200.
    EXPECT_EQ(r.pBoxes[1].m_vLocalMin.x, 100.0f);
    EXPECT_EQ(r.pBoxes[1].m_vLocalMax.x, 200.0f);
    // The normal is the cross product of the edges from the first vertex: (1, 0, 0) x (0, 0, 1) =
    // (0, -1, 0).
    EXPECT_EQ(r.CM_vFaceNormal[0], DV(0, -1, 0));

    // Face 0 becomes (0, 0, 2), whose edges have a zero cross product. Both its normals are
    // expected to be the zero vector, not the result of dividing by a zero length.
    Cube flat;
    flat.faces[0] = flat.faces[1] = 0; // a face without area
    const HOBJECT hFlat = Add(OT_MESH);
    ASSERT_TRUE(g_CollisionMgr.AddObjectFrom(hFlat, flat.Source()));
    EXPECT_EQ(g_CollisionMgr.GetRecord(hFlat)->CM_vFaceLocalNormal[0], DV());
    EXPECT_EQ(g_CollisionMgr.GetRecord(hFlat)->CM_vFaceNormal[0], DV());
}

TEST_F(CollisionMgrTest, TrianglesInABoxAreAnObjectsOwnOrItsBox) {
    const HOBJECT hSmall = AddCube(DV(0, 0, 0));    // 12 faces: its own
    const HOBJECT hDetailed = AddCube(DV(0, 0, 0)); // flagged to its box
    // The flag is set after the record was made and still counts, so it is not fixed when the
    // record is built.
    hDetailed->m_dwFlags |= FLAG_BOX_COLLISION;
    const DV vMin(-1, -1, -1), vMax(1, 1, 1);
    strFinder *pFinder = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    ASSERT_TRUE(Touches(pFinder, hSmall));

    std::vector<strCollisionTriangle> buffer(1000);
    uint32_t dwCount = 0;
    ASSERT_TRUE(g_CollisionMgr.GetTrianglesInBox(pFinder, &dwCount, buffer.data(), 1000));
    // The small cube gives its 12 faces; the flagged one gives 16, which are 12 on the box's
    // surface and four diagonals.
    EXPECT_EQ(dwCount, 12u + 16u);
    int iSmall = 0;
    for (uint32_t i = 0; i < dwCount; i++) {
        const strCollisionTriangle &t = buffer[i];
        if (t.hOwner == hSmall) {
            iSmall++;
            continue;
        }
        // The box's surface faces out of it; its four diagonals face up.
        const DV vCentre = (t.A + t.B + t.C) / 3.0f;
        // A surface triangle has its centre on a side, so at least 1 from the origin. A diagonal
        // one passes through the middle: (-1, -1, -1), (1, -1, 1), (1, 1, 1) has its centre at
        // (1/3, -1/3, 1/3), about 0.58 away. The limit of 0.7 tells them apart.
        if (plat::Length(vCentre) > 0.7f) {
            EXPECT_GT(plat::Dot(t.N, vCentre), 0.0f) << i;
        } else {
            EXPECT_GE(t.N.y, 0.0f) << i;
        }
    }
    EXPECT_EQ(iSmall, 12);

    // A box that does not fit whole is left out; the mesh's own triangles go up to the end.
    dwCount = 985;
    ASSERT_TRUE(g_CollisionMgr.GetTrianglesInBox(pFinder, &dwCount, buffer.data(), 1000));
    EXPECT_EQ(dwCount, 997u);
    dwCount = 995;
    g_CollisionMgr.GetTrianglesInBox(pFinder, &dwCount, buffer.data(), 1000);
    EXPECT_EQ(dwCount, 1000u);

    const EOrientation ahead;
    // Triangles are handed out for box finders only; a projector is refused and the count stays as
    // it was.
    strFinder *pProjector = Keep(g_CollisionMgr.AddProjectorFinder(&vMin, &ahead, 100, 1.0f));
    dwCount = 0;
    EXPECT_FALSE(g_CollisionMgr.GetTrianglesInBox(pProjector, &dwCount, buffer.data(), 1000));
    EXPECT_EQ(dwCount, 0u);
}

TEST_F(CollisionMgrTest, TouchingBoundsCountAsOverlapping) {
    const HOBJECT h = AddCube(DV(0, 0, 0));
    // In y and z the finder reaches far past the cube, so the two meet in the plane x = 1 alone.
    const DV vMin(1, -5, -5), vMax(3, 5, 5); // the cube's max x is the finder's min x
    strFinder *pFinder = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    std::vector<strCollisionTriangle> buffer(100);
    uint32_t dwCount = 0;
    EXPECT_TRUE(g_CollisionMgr.GetTrianglesInBox(pFinder, &dwCount, buffer.data(), 100));
    EXPECT_TRUE(Touches(pFinder, h));
}

TEST_F(CollisionMgrTest, TouchListsFollowObjectsAndFindersFrameByFrame) {
    const HOBJECT hNear = AddCube(DV(0, 0, 0));
    const DV vMin(-2, -2, -2), vMax(2, 2, 2);
    strFinder *pFinder = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    EXPECT_TRUE(Touches(pFinder, hNear));
    // The cube is linked already, and adding it again must not make a second entry.
    g_CollisionMgr.AddTouch(pFinder, hNear);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pFinder), 1);

    const HOBJECT hFar = AddCube(DV(200, 0, 0));
    EXPECT_FALSE(Touches(pFinder, hFar));
    // The finder ends at x = 2 and the cube's near side is one less than its position. At 67.5
    // that side is 64.5 past the finder and the cube is linked, at 68.5 it is 65.5 past and is
    // not, so the margin ends in between. The path crosses that limit inwards and outwards, since
    // a move must both add and drop links.
    const struct {
        float fX;
        bool bLinked;
    } PATH[] = {{100, false}, {67.5f, true}, {30, true}, {67.5f, true}, {68.5f, false}};
    for (const auto &step : PATH) {
        Move(hFar, DV(step.fX, 0, 0));
        EXPECT_EQ(Touches(pFinder, hFar), step.bLinked) << step.fX;
    }

    // A finder moved within its margin keeps its list; past it, the list is made anew.
    Move(hFar, DV(200, 0, 0));
    // At x = 200 the cube is far out of reach, so its entry shows whether the list was rebuilt: it
    // survives the move by 12 and is gone after the move to 100.
    g_CollisionMgr.AddTouch(pFinder, hFar); // a stale entry only a rebuild would drop
    const DV vNearMin(10, -2, -2), vNearMax(14, 2, 2);
    g_CollisionMgr.SetBoxFinder(pFinder, &vNearMin, &vNearMax);
    EXPECT_TRUE(Touches(pFinder, hFar));
    const DV vFarMin(100, -2, -2), vFarMax(104, 2, 2);
    g_CollisionMgr.SetBoxFinder(pFinder, &vFarMin, &vFarMax);
    EXPECT_FALSE(Touches(pFinder, hFar));
    EXPECT_FALSE(Touches(pFinder, hNear));
    // The near side is now at 119, 15 past the finder's end at 104: within the margin, so linked,
    // yet outside the box.
    Move(hFar, DV(120, 0, 0));
    EXPECT_TRUE(Touches(pFinder, hFar));
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(pFinder, hFar));

    g_Engine.DeleteObject(hFar);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pFinder), 0);
}

TEST_F(CollisionMgrTest, AProjectorSeesWhatIsInsideItsVolume) {
    // Looking along +Z from the origin, 100 far, 90 degrees wide.
    const DV vApex;
    const EOrientation ahead;
    WriteFile("!console.txt", "");
    strFinder *pProjector =
        Keep(g_CollisionMgr.AddProjectorFinder(&vApex, &ahead, 100, std::numbers::pi_v<float> / 2));
    EXPECT_THAT(ConsoleLog(), testing::Not(HasSubstr("Przeciwny Normal")));
    const HOBJECT hAhead = AddCube(DV(0, 0, 50));
    // With 90 degrees of width the sides stand at x = 20 where z = 20, so a cube at x = 60 is
    // outside. The volume widens to x = 100 at its far end, which puts the cube within the bounds
    // and so on the list.
    const HOBJECT hBeside = AddCube(DV(60, 0, 20)); // in the bounds, outside a side
    const HOBJECT hBehind = AddCube(DV(0, 0, -50));
    EXPECT_TRUE(g_CollisionMgr.IsObjectInFinder(pProjector, hAhead, false));
    EXPECT_TRUE(Touches(pProjector, hBeside));
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(pProjector, hBeside, false));
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(pProjector, hBehind, false));

    // Turned round, it sees what was behind.
    EOrientation back;
    // Half a turn about y points the projector along -Z, so the cubes ahead and behind swap their
    // results.
    back.InitFromYawPitchRoll(std::numbers::pi_v<float>, 0, 0);
    g_CollisionMgr.SetProjectorFinder(pProjector, &vApex, &back, 100,
                                      std::numbers::pi_v<float> / 2);
    EXPECT_TRUE(g_CollisionMgr.IsObjectInFinder(pProjector, hBehind, false));
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(pProjector, hAhead, false));

    // The box matches the bounds of the cube ahead exactly, and IsObjectInFinder still gives
    // false. For a box finder the touch list is what tells.
    const DV vMin(-1, -1, 49), vMax(1, 1, 51);
    strFinder *pBox = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    EXPECT_TRUE(Touches(pBox, hAhead));
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(pBox, hAhead, false));
    // A missing corner or orientation gives no finder at all, unlike a full table, which gives a
    // spare.
    EXPECT_EQ(g_CollisionMgr.AddBoxFinder(nullptr, &vMax), nullptr);
    EXPECT_EQ(g_CollisionMgr.AddProjectorFinder(&vApex, nullptr, 1, 1), nullptr);
}

TEST_F(CollisionMgrTest, TheHighWaterFallsPastFreeSlotsAndAFullTableGivesASpare) {
    const DV vMin(5000, 5000, 5000), vMax(5001, 5001, 5001);
    // Other finders may exist already, so the test counts from here. The mark is one past the last
    // slot in use: from 2 it goes to 5, stays at 5 when the middle slot is freed, drops to 3 when
    // the last one goes, as the free slot below it is skipped too, and ends at 2.
    const int iStart = g_CollisionMgr.GetFinderHighWater();
    strFinder *pA = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    strFinder *pB = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    strFinder *pC = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    EXPECT_EQ(g_CollisionMgr.GetFinderHighWater(), iStart + 3);
    g_CollisionMgr.RemoveFinder(pB);
    EXPECT_EQ(g_CollisionMgr.GetFinderHighWater(), iStart + 3);
    g_CollisionMgr.RemoveFinder(pC);
    EXPECT_EQ(g_CollisionMgr.GetFinderHighWater(), iStart + 1);
    g_CollisionMgr.RemoveFinder(pA);
    EXPECT_EQ(g_CollisionMgr.GetFinderHighWater(), iStart);

    std::vector<strFinder *> all;
    // Takes every slot that is left, so the next finder has none in the table.
    for (int i = iStart; i < MAX_FINDERS; i++) {
        all.push_back(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    }
    WriteFile("!console.txt", "");
    const HOBJECT h = AddCube(DV(5000, 5000, 5000));
    strFinder *pSpare = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    ASSERT_NE(pSpare, nullptr);
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("CRITICAL ERROR in ECollisionMgr:: Finder Table Size Exceeded!"));
    // The spare is not one of the finders handed out before. It can be used and removed like them
    // but links nothing, even a cube that overlaps its box.
    EXPECT_EQ(std::count(all.begin(), all.end(), pSpare), 0);
    g_CollisionMgr.AddTouch(pSpare, h);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pSpare), 0);
    g_CollisionMgr.RemoveFinder(pSpare);
    for (strFinder *p : all) {
        g_CollisionMgr.RemoveFinder(p);
    }
    EXPECT_EQ(g_CollisionMgr.GetFinderHighWater(), iStart);
}

// A mesh of two subsets, a cube of side 2 about its origin and a slab beside it, as the engine
// adds it from its file.
TEST_F(CollisionMgrTest, AMeshObjectTakesItsRecordAndSubsetBoundsFromItsGeometry) {
    // Two boxes of 12 triangles each make the 24 faces, and together they span (-1, -1, -1) to (5,
    // 1, 1).
    strMeshShape shape = MakeBox({-1, -1, -1}, {1, 1, 1}, "box.tga");
    AppendShape(&shape, MakeBox({3, 0, 0}, {5, 0.5f, 1}, "box.tga"));
    WriteFile("prefabs\\two_parts_nocenter.x", WriteShapeX(shape));
    const DV vAt(10, 0, 0);
    const HOBJECT h = g_Engine.CreateObject(OT_MESH, "prefabs\\two_parts_nocenter.x",
                                            DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    ASSERT_NE(h, nullptr);
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(h);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_dwFaceCount, 24u);
    EXPECT_EQ(pRecord->m_vLocalMin, DV(-1, -1, -1));
    EXPECT_EQ(pRecord->m_vLocalMax, DV(5, 1, 1));
    EXPECT_EQ(pRecord->m_vWorldMin, DV(9, -1, -1));

    const DV vPartMin[2] = {{-1, -1, -1}, {3, 0, 0}};
    const DV vPartMax[2] = {{1, 1, 1}, {5, 0.5f, 1}};
    ASSERT_EQ(pRecord->m_dwBoxCount, 2u);
    const strmesh &mesh = *h->GetMesh()->GetMeshRecord();
    ASSERT_EQ(mesh.subsetMin.size(), 2u);
    for (int i = 0; i < 2; i++) {
        const strCollisionBox &box = pRecord->pBoxes[i];
        // The boxes and the attribute table may come in either order, so the expected bounds are
        // looked up by attribute id and not by position.
        const uint32_t uPart = box.m_dwAttribId;
        ASSERT_LT(uPart, 2u);
        EXPECT_EQ(box.m_dwFaceCount, 12u);
        EXPECT_EQ(box.m_vLocalMin, vPartMin[uPart]) << i;
        EXPECT_EQ(box.m_vLocalMax, vPartMax[uPart]) << i;
        EXPECT_EQ(mesh.subsetMin[i], vPartMin[mesh.attributeTable[i].uAttribId]) << i;
        EXPECT_EQ(mesh.subsetMax[i], vPartMax[mesh.attributeTable[i].uAttribId]) << i;
    }
    // The object's own triangles, where it stands.
    const DV vMin(12.5f, 0, 0), vMax(13.5f, 1, 1);
    strFinder *pFinder = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    std::vector<strCollisionTriangle> buffer(100);
    uint32_t dwCount = 0;
    ASSERT_TRUE(g_CollisionMgr.GetTrianglesInBox(pFinder, &dwCount, buffer.data(), 100));
    for (uint32_t i = 0; i < dwCount; i++) {
        EXPECT_GE(buffer[i].vMax.x, 12.5f) << i;
    }
}

// A character has no record; its bounds link it as it moves, and a wall can hide it from the
// camera's finder.
TEST_F(CollisionMgrTest, SkinnedMeshesFollowTheFindersAndHideBehindBlockers) {
    const HOBJECT hMan = Add(OT_SKINMESH, "", DV(0, 0, 50));
    ASSERT_NE(hMan, nullptr);
    EXPECT_EQ(g_CollisionMgr.GetRecord(hMan), nullptr);
    const DV vApex;
    const EOrientation ahead;
    strFinder *pProjector =
        Keep(g_CollisionMgr.AddProjectorFinder(&vApex, &ahead, 100, std::numbers::pi_v<float> / 2));
    EXPECT_TRUE(g_CollisionMgr.IsObjectInFinder(pProjector, hMan, false));

    // The projector sees z from 0 to 100, so 300 and -80 are beyond even the margin. The last step
    // brings the character back to 50, where the wall will stand in front of it.
    const struct {
        float fZ;
        bool bLinked;
    } PATH[] = {{300, false}, {60, true}, {-80, false}, {50, true}};
    for (const auto &step : PATH) {
        Move(hMan, DV(0, 0, step.fZ));
        // The matrices are renewed after each move, before the list is read.
        hMan->GetSkinMesh()->UpdateMatrices();
        EXPECT_EQ(Touches(pProjector, hMan), step.bLinked) << step.fZ;
    }

    WriteFile("prefabs\\wall_nocenter.x", WriteShapeX(MakeQuad(60, 40, "box.tga")));
    // At z = 25 the wall is halfway between the apex and the character.
    const DV vWallAt(0, -20, 25);
    const HOBJECT hWall = g_Engine.CreateObject(OT_MESH, "prefabs\\wall_nocenter.x",
                                                DEFAULT_OBJECT_FLAGS, 0, &vWallAt, nullptr);
    ASSERT_TRUE(g_VisBlockers.AddBlocker(hWall));
    // The same question was answered with true before the wall was a blocker. Blockers change only
    // this answer: the character stays on the touch list.
    EXPECT_FALSE(g_CollisionMgr.IsObjectInFinder(pProjector, hMan, false));
    EXPECT_TRUE(Touches(pProjector, hMan));
    // Clears the blockers, so that the wall hides nothing in a later test.
    g_VisBlockers.Reset();
}

// Each object knows its own nodes: taking it from one finder leaves it in the others, and a
// finder that goes takes only its own nodes with it.
TEST_F(CollisionMgrTest, AnObjectInManyFindersLeavesEachOnItsOwn) {
    const HOBJECT hA = AddCube(DV(0, 0, 0));
    const HOBJECT hB = AddCube(DV(1, 0, 0));
    const DV vMin(-2, -2, -2), vMax(2, 2, 2);
    // Not kept, because the test removes this finder itself.
    strFinder *pFirst = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    strFinder *pSecond = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    strFinder *pThird = Keep(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    for (const strFinder *pFinder : {pFirst, pSecond, pThird}) {
        ASSERT_TRUE(Touches(pFinder, hA) && Touches(pFinder, hB));
    }
    g_CollisionMgr.RemoveTouch(pSecond, hA);
    EXPECT_FALSE(Touches(pSecond, hA));
    EXPECT_TRUE(Touches(pSecond, hB));
    EXPECT_TRUE(Touches(pFirst, hA) && Touches(pThird, hA));

    g_CollisionMgr.RemoveFinder(pFirst);
    EXPECT_TRUE(Touches(pThird, hA) && Touches(pThird, hB));
    g_CollisionMgr.ClearTouches(pThird);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pThird), 0);
    // After the clearing the list starts empty, and the second add of the same object changes
    // nothing.
    g_CollisionMgr.AddTouch(pThird, hA);
    g_CollisionMgr.AddTouch(pThird, hA);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pThird), 1);

    // The third finder held only hA and the second only hB by now, so the deletion empties one and
    // leaves the other as it was.
    g_Engine.DeleteObject(hA);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pThird), 0);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pSecond), 1);
    EXPECT_EQ(g_CollisionMgr.GetTouch(pSecond, 0), hB);
}

// Sixteen objects in each of many finders fill the touch table: a finder past its end links
// nothing, and the nodes a removed finder frees are the next to be taken.
TEST_F(CollisionMgrTest, AFullTouchTableRefusesNodesAndReusesTheFreedOnes) {
    const DV vAt(7000, 7000, 7000);
    for (int i = 0; i < 16; i++) {
        AddCube(vAt);
    }
    // Taken after the cubes are added, so any links they made to finders already there are part of
    // the starting count.
    const int iStart = g_CollisionMgr.GetTouchHighWater();
    const DV vMin = vAt - DV(2, 2, 2), vMax = vAt + DV(2, 2, 2);
    WriteFile("!console.txt", "");
    std::vector<strFinder *> finders;
    int iLinked = 0;
    // Each new finder links the 16 cubes until the nodes run out; the last may get fewer, and the
    // sum still comes to exactly what was free. The loop needs the finder table to outlast the
    // touch table, since a spare finder links nothing and the mark would stop rising.
    while (g_CollisionMgr.GetTouchHighWater() < MAX_TOUCHES) {
        finders.push_back(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
        iLinked += g_CollisionMgr.CountTouches(finders.back());
    }
    EXPECT_EQ(iLinked, MAX_TOUCHES - iStart);
    // This finder has a slot of its own but finds no free node, so its list stays empty and the
    // log says why.
    strFinder *pOver = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    EXPECT_EQ(g_CollisionMgr.CountTouches(pOver), 0);
    EXPECT_THAT(ConsoleLog(),
                HasSubstr("CRITICAL ERROR in ECollisionMgr:: Touch Table Size Exceeded!"));

    // A finder from the middle has its full 16 nodes, which the last one may not. The nodes after
    // them are still in use, so the mark stays at the top, and the next finder can get its 16
    // links only from the freed ones.
    g_CollisionMgr.RemoveFinder(finders[finders.size() / 2]);
    finders.erase(finders.begin() + static_cast<std::ptrdiff_t>(finders.size() / 2));
    g_CollisionMgr.RemoveFinder(pOver);
    EXPECT_EQ(g_CollisionMgr.GetTouchHighWater(), MAX_TOUCHES);
    finders.push_back(g_CollisionMgr.AddBoxFinder(&vMin, &vMax));
    EXPECT_EQ(g_CollisionMgr.CountTouches(finders.back()), 16);
    for (strFinder *pFinder : finders) {
        g_CollisionMgr.RemoveFinder(pFinder);
    }
    EXPECT_EQ(g_CollisionMgr.GetTouchHighWater(), iStart);
}

} // namespace
