/*
 * Casts segments through a row of known objects and checks which one is hit, at what point and
 * with what normal. The fixture builds the row, Query runs one segment with a chosen filter and
 * mode, and NameOf reduces the result to a name, or "-" for a miss, so that expectations read as
 * plain strings. Several tests change an object between queries and repeat the same segment, so
 * their steps depend on the order. The skinned list test uses a bare fixture, because it needs
 * that list to start empty.
 */
#include "physics/IntersectSegment.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "characters/SkinMesh.h"
#include "render/Mesh.h"
#include "shell/Text.h"
#include "tests/support/EngineData.h"
#include "tests/support/GameStandIn.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "world/ActionParams.h"
#include "world/HitFilters.h"
#include "world/Object.h"

namespace {

constexpr const char *WALL = "prefabs\\wall.x"; // a box from -1 to 1
constexpr const char *MARKER = "prefabs\\special\\hero_stick.x";
constexpr const char *FARMER = "models\\farmer\\farmer.x";

// Along +x from the origin, a row of walls 1 thick, each a 2 by 2 box scaled to 1 by 10 by 10:
// glass at 5 that one sees through, a wall at 10 that ordinary queries pass, walls at 20 and 30,
// a stick marker at 40 and a farmer at 50.
class IntersectSegmentTest : public RunningEngineTest {
protected:
    IntersectSegmentTest() {
        CopyDemoData();
        WriteTestMesh(WALL);
        // Unlike the walls, the marker is not scaled, so its near face is at 40 - 1 = 39.
        WriteTestMesh(MARKER);
        // A ball on the farmer's right hand, so that raising it moves what can be hit.
        WriteFile("models\\farmer\\collisions.txt", "sphere hand\nhit_zone_name prawa_reka\n"
                                                    "node_name Bip01_R_Hand\nradius 0.3\n"
                                                    "sphere body\nhit_zone_name tulow\n"
                                                    "node_name Bip01_Spine\nradius 0.3\n");
        m_hGlass = AddWall("glass", 5.0f, 0, FLAG2_SEE_THROUGH);
        // The kind matters to the ground probe, which has to leave the glass out and report the
        // wall at 20 instead.
        g_Engine.SetObjectKind(m_hGlass, 2, ALL_BITS);
        // This flag hides the wall from ordinary queries only; a see-through query still hits it.
        // FLAG2_NEVER_INTERSECT, used further down, hides an object from both.
        m_hPassed = AddWall("passed", 10.0f, FLAG_NO_INTERSECT, 0);
        m_hNear = AddWall("near", 20.0f);
        m_hFar = AddWall("far", 30.0f);
        m_hMarker = AddObject(OT_MESH, MARKER, "marker", DV(40, 0, 0));
        m_hFarmer = AddObject(OT_SKINMESH, FARMER, "farmer", DV(50, 0, 0));
    }

    static HOBJECT AddObject(ObjectType type, const char *szFile, const char *szName, const DV &vAt,
                             uint32_t dwFlags = DEFAULT_OBJECT_FLAGS, uint32_t dwFlags2 = 0) {
        const HOBJECT h = g_Engine.CreateObject(type, szFile, dwFlags, dwFlags2, &vAt, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is recorded here and the null handle is returned after skipping the setup.
        EXPECT_TRUE(h) << szName;
        if (h) {
            // NameOf reads the name from here, so an object without it could not be told apart in
            // the expectations.
            CopyCut(h->m_pParams->m_szName, szName);
            h->m_bWorldObject = true;
        }
        return h;
    }

    static HOBJECT AddWall(const char *szName, float fX, uint32_t dwFlags = 0,
                           uint32_t dwFlags2 = 0) {
        // The extra flags are added to the defaults, so a wall differs from an ordinary object
        // only in what its test asks for.
        const HOBJECT h = AddObject(OT_MESH, WALL, szName, DV(fX, 0, 0),
                                    DEFAULT_OBJECT_FLAGS | dwFlags, dwFlags2);
        // The box reaches 1 from its centre, so the scale gives half sizes of 0.5, 5 and 5. The
        // wall at 20 spans x from 19.5 to 20.5 and y from -5 to 5, which is why a segment at y = 6
        // passes above.
        const DV vScale(0.5f, 5.0f, 5.0f);
        g_Engine.SetObjectScale(h, &vScale);
        return h;
    }

    // The sign of fCoarse also switches the coarse test: the default of -1 turns it off, and a
    // positive value turns it on with that distance.
    static strSegmentHit Query(const DV &vA, const DV &vB, HitFilter pFilter = HitFilterNone,
                               HOBJECT hUser = nullptr, bool bSeeThrough = false,
                               bool bMarkersOnly = false, float fCoarse = -1.0f) {
        // The query holds the addresses of the caller's points. Temporaries passed as vA and vB
        // live until the call ends, which is long enough, since the query does not outlive it.
        const strSegmentQuery query{&vA,         &vB,         pFilter, hUser,
                                    bSeeThrough, fCoarse > 0, fCoarse, bMarkersOnly};
        strSegmentHit hit;
        // The return value and bHit must agree, and this checks it for each segment that goes
        // through Query.
        EXPECT_EQ(g_IntersectSegment.Intersect(&query, &hit), hit.bHit);
        return hit;
    }

    // The name belongs to the object that was hit, so the pointer must be used before that object
    // is deleted.
    static const char *NameOf(const strSegmentHit &hit) {
        return hit.bHit ? hit.hObject->m_pParams->m_szName : "-";
    }

    DV HandAt() const {
        DV vHand;
        EXPECT_TRUE(g_Engine.GetSocketDV(m_hFarmer, "hand_r", &vHand, nullptr));
        return vHand;
    }

    HOBJECT m_hGlass = nullptr, m_hPassed = nullptr, m_hNear = nullptr, m_hFar = nullptr;
    HOBJECT m_hMarker = nullptr, m_hFarmer = nullptr;

    GameStandIn m_Game;
};

TEST_F(IntersectSegmentTest, TheNearestHitWinsWithItsObjectPointAndNormal) {
    ASSERT_TRUE(m_hFarmer && m_hMarker);
    // Row 3 of the node's world matrix is its position, the centre of the body's ball of radius
    // 0.3. A segment from 2 before it to 2 past it therefore goes right through.
    const DV vSpine = m_hFarmer->GetSkinMesh()->FindNode("Bip01_Spine")->mWorld.Row(3).Xyz();
    // The expected x is the wall's centre less or plus 0.5, depending on the side the segment
    // meets: 4.5 for the glass from the left, 30.5 for the far wall from the right. Starting
    // inside the wall at 20, the segment meets the face where it leaves, at 20.5, and the normal
    // still points out of the wall, here along the direction of travel.
    const struct {
        const char *szCase;
        DV vA, vB;
        HitFilter pFilter;
        bool bSeeThrough, bMarkersOnly;
        const char *szHit;
        float fX; // of the point hit
        float fNormalX;
    } CASES[] = {
        {"ordinary: glass is hit, the wall at 10 is not",
         {0, 1, 1},
         {35, 1, 1},
         HitFilterNone,
         false,
         false,
         "glass",
         4.5f,
         -1.0f},
        {"see-through: glass is passed, the wall at 10 is hit",
         {0, 1, 1},
         {35, 1, 1},
         HitFilterNone,
         true,
         false,
         "passed",
         9.5f,
         -1.0f},
        {"from the other side",
         {35, 1, 1},
         {0, 1, 1},
         HitFilterNone,
         false,
         false,
         "far",
         30.5f,
         1.0f},
        {"starting inside a wall",
         {20, 1, 1},
         {35, 1, 1},
         HitFilterNone,
         false,
         false,
         "near",
         20.5f,
         1.0f},
        {"between the walls", {21, 1, 1}, {29, 1, 1}, HitFilterNone, false, false, "-", 0, 0},
        {"above them all", {0, 6, 1}, {35, 6, 1}, HitFilterNone, false, false, "-", 0, 0},
        {"ground probes leave out kind 2, the glass",
         {0, 1, 1},
         {35, 1, 1},
         HitFilterGround,
         false,
         false,
         "near",
         19.5f,
         -1.0f},
        {"markers only, past every wall",
         {0, 1, 0},
         {60, 1, 0},
         HitFilterNone,
         false,
         true,
         "marker",
         39.0f,
         -1.0f},
        {"ordinary queries do not see the marker",
         {35, 1, 0},
         {45, 1, 0},
         HitFilterNone,
         false,
         false,
         "-",
         0,
         0},
        {"the farmer's body", vSpine + DV(-2, 0, 0), vSpine + DV(2, 0, 0), HitFilterNone, false,
         false, "farmer", 0, 0},
        {"markers only never hit the farmer", vSpine + DV(-2, 0, 0), vSpine + DV(2, 0, 0),
         HitFilterNone, false, true, "-", 0, 0},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szCase);
        const strSegmentHit hit =
            Query(test.vA, test.vB, test.pFilter, nullptr, test.bSeeThrough, test.bMarkersOnly);
        EXPECT_STREQ(NameOf(hit), test.szHit);
        if (!hit.bHit) {
            continue;
        }
        // The distance is a length from the start, not a fraction of the segment: 4.5 for the
        // glass, though the segment is 35 long.
        EXPECT_NEAR(hit.fDistance, plat::Distance(test.vA, hit.vPoint), 1e-3f);
        EXPECT_NEAR(plat::Length(hit.vNormal), 1.0f, 1e-4f);
        EXPECT_EQ(hit.vStart, test.vA);
        // Skinned hits are on collision shapes, which carry a node and a body part but no texture.
        // Their rows leave fX and fNormalX at 0, so the checks after this block must not be
        // reached.
        if (hit.bSkinned) {
            EXPECT_STREQ(hit.szNodeName, "Bip01_Spine");
            EXPECT_EQ(hit.iKind, HIT_KIND_TORSO);
            EXPECT_EQ(hit.Texture, NO_TEXTURE);
            continue;
        }
        EXPECT_NEAR(hit.vPoint.x, test.fX, 1e-3f);
        EXPECT_NEAR(hit.vNormal.x, test.fNormalX, 1e-4f);
        EXPECT_NE(hit.Texture, NO_TEXTURE); // the box's one texture
    }
}

TEST_F(IntersectSegmentTest, EachFilterRefusesWhatItsCallerCannotHit) {
    // The segment meets the near wall at 19.5 and the far one at 29.5, so a refused near wall
    // shows as "far" and two refused walls as "-".
    const DV vA(15, 1, 1), vB(35, 1, 1);
    // The near wall becomes a ladder and the far one the user's vehicle. HitFilterNotUser refuses
    // both, HitFilterNoLadder only the first, unless the far wall is passed as hUser and so
    // excluded as well.
    m_hNear->m_pAction.Ensure().action_ladder = true;
    m_Game.m_hVehicle = m_hFar;
    const struct {
        const char *szFilter;
        HitFilter pFilter;
        HOBJECT hUser;
        const char *szHit;
    } CASES[] = {
        {"none", HitFilterNone, nullptr, "near"},
        {"not user: ladder and user's vehicle", HitFilterNotUser, nullptr, "-"},
        {"no ladder", HitFilterNoLadder, nullptr, "far"},
        {"no ladder, far excluded", HitFilterNoLadder, m_hFar, "-"},
        {"meshes", HitFilterMeshes, nullptr, "-"},
        {"physical surfaces: neither has one", HitFilterPhysical, nullptr, "-"},
        {"no swap: a ladder is still hit", HitFilterNoSwap, nullptr, "near"},
        {"no swap, near excluded", HitFilterNoSwap, m_hNear, "far"},
    };
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szFilter);
        EXPECT_STREQ(NameOf(Query(vA, vB, test.pFilter, test.hUser)), test.szHit);
    }
    m_Game.m_hVehicle = nullptr;
}

TEST_F(IntersectSegmentTest, DeletedHiddenAndMovedObjectsAreHitWhereTheyAreNow) {
    const DV vA(15, 1, 1), vB(35, 1, 1);
    // The second argument holds the new bits and the third the mask of bits to change: the same
    // flag in both sets it, and 0 with the flag as mask clears it.
    g_Engine.SetObjectFlags2(m_hNear, FLAG2_NEVER_INTERSECT, FLAG2_NEVER_INTERSECT);
    EXPECT_STREQ(NameOf(Query(vA, vB)), "far");
    // A see-through query takes objects with FLAG_NO_INTERSECT, but this flag must stop it too.
    EXPECT_STREQ(NameOf(Query(vA, vB, HitFilterNone, nullptr, true)), "far");
    g_Engine.SetObjectFlags2(m_hNear, 0, FLAG2_NEVER_INTERSECT);
    EXPECT_STREQ(NameOf(Query(vA, vB)), "near");

    // Hidden from view: the world's own probes do not take it.
    g_Engine.SetObjectFlags(m_hNear, 0, FLAG_VISIBLE);
    EXPECT_STREQ(NameOf(Query(vA, vB, HitFilterVisibleWorld)), "far");
    // Made visible again, so that the misses below come from the move alone.
    g_Engine.SetObjectFlags(m_hNear, FLAG_VISIBLE, FLAG_VISIBLE);

    // At y = 100 the wall spans 95 to 105. The old segment at y = 1 goes on to the far wall, while
    // one at y = 101 hits the near wall in its new place.
    const DV vAway(20, 100, 0);
    g_Engine.SetObjectPosition(m_hNear, &vAway, false);
    EXPECT_STREQ(NameOf(Query(vA, vB)), "far");
    EXPECT_STREQ(NameOf(Query(vAway + DV(-5, 1, 0), vAway + DV(5, 1, 0))), "near");

    // With the near wall moved away and the far one deleted, nothing is left between 15 and 35.
    g_Engine.DeleteObject(m_hFar);
    UpdateEngine();
    EXPECT_STREQ(NameOf(Query(vA, vB)), "-");
    // A new object in the freed slot is hit where it stands, not where the old one stood.
    const HOBJECT hNew = AddWall("new", 60.0f);
    // The new wall spans 59.5 to 60.5, outside this segment. A hit here would mean that the
    // deleted wall's place was still being used.
    EXPECT_STREQ(NameOf(Query(vA, vB)), "-");
    EXPECT_STREQ(NameOf(Query(DV(55, 1, 1), DV(65, 1, 1))), "new");
    EXPECT_TRUE(hNew);
}

TEST_F(IntersectSegmentTest, ASkinnedMeshIsHitWhereItsPoseHasPutIt) {
    ASSERT_TRUE(m_hFarmer);
    g_Engine.UpdateCamera();
    const DV vRest = HandAt();
    // A line along z through the hand's centre, 3 to either side, so it crosses the ball of radius
    // 0.3 whenever the ball is where the socket says.
    auto throughHand = [](const DV &vHand) {
        return Query(vHand + DV(0, 0, -3), vHand + DV(0, 0, 3));
    };
    strSegmentHit hit = throughHand(vRest);
    ASSERT_TRUE(hit.bHit);
    EXPECT_TRUE(hit.bSkinned);
    EXPECT_EQ(hit.hObject, m_hFarmer);
    EXPECT_EQ(hit.iKind, HIT_KIND_RIGHT_ARM);
    EXPECT_STREQ(hit.szNodeName, "Bip01_R_Hand");

    g_Engine.SetAnimation(m_hFarmer, "wave", false, 0.0f);
    UpdateEngine(0.2);
    g_Engine.UpdateCamera();
    const DV vRaised = HandAt();
    // The line through the resting hand keeps its height, so a hand raised by more than 0.6, twice
    // the radius, leaves it well outside the ball. Without this the miss expected next would prove
    // nothing.
    ASSERT_GT(vRaised.y, vRest.y + 0.6f); // clear of the ball where it was
    EXPECT_FALSE(throughHand(vRest).bHit);
    hit = throughHand(vRaised);
    EXPECT_TRUE(hit.bHit && hit.bSkinned);
    EXPECT_STREQ(hit.szNodeName, "Bip01_R_Hand");
}

TEST_F(IntersectSegmentTest, AFarCharacterIsHitCoarselyAtItsCentre) {
    // The bounds are in world space: their centre is used directly as a point to aim at, and the
    // hit is expected exactly there.
    DV vMin, vMax;
    m_hFarmer->GetSkinMesh()->GetBounds(&vMin, &vMax);
    const DV vCentre = (vMin + vMax) * 0.5f;
    const DV vFrom = vCentre + DV(0, 0, -150), vTo = vCentre + DV(0, 0, 10);
    // The start is 150 from the centre, beyond the coarse distance of 100, so the farmer counts as
    // one target at the middle of its bounds. The hit names the root node and the torso zone
    // whatever shapes lie there, and its normal points back along the segment.
    const strSegmentHit hit = Query(vFrom, vTo, HitFilterNone, nullptr, false, false, 100.0f);
    ASSERT_TRUE(hit.bHit);
    EXPECT_TRUE(hit.bSkinned);
    EXPECT_EQ(hit.hObject, m_hFarmer);
    EXPECT_STREQ(hit.szNodeName, "Bip01");
    EXPECT_STREQ(hit.Skinned.szHitZoneName, "tulow");
    EXPECT_EQ(hit.iKind, HIT_KIND_TORSO);
    EXPECT_THAT(hit.vNormal, IsNear(DV(0, 0, -1)));
    EXPECT_NEAR(hit.fDistance, plat::Distance(vFrom, hit.vPoint), 1e-3f);
    EXPECT_THAT(hit.vPoint, IsNear(vCentre));
    // Nearer than the coarse distance it is tested shape by shape, and this line misses them.
    EXPECT_FALSE(Query(vFrom, vTo, HitFilterNone, nullptr, false, false, 1000.0f).bHit);
}

TEST_F(IntersectSegmentTest, ZoneNamesGiveTheBodyPart) {
    // A side counts only together with a limb: "l" and "prawa" alone fall back to the torso, as do
    // an empty and a null name.
    const struct {
        const char *szZone;
        ESegmentHitKind kind;
    } CASES[] = {{"glowa", HIT_KIND_HEAD},
                 {"lewa_reka", HIT_KIND_LEFT_ARM},
                 {"lewa_noga", HIT_KIND_LEFT_LEG},
                 {"prawa_reka", HIT_KIND_RIGHT_ARM},
                 {"prawa_noga", HIT_KIND_RIGHT_LEG},
                 {"tulow", HIT_KIND_TORSO},
                 {"l", HIT_KIND_TORSO},
                 {"prawa", HIT_KIND_TORSO},
                 {"", HIT_KIND_TORSO},
                 {nullptr, HIT_KIND_TORSO}};
    for (const auto &test : CASES) {
        EXPECT_EQ(GetHitKindFromZone(test.szZone), test.kind)
            << (test.szZone ? test.szZone : "null");
    }
}

TEST_F(IntersectSegmentTest, BadSegmentsHitNothingAndGiveNoNumbersThatAreNot) {
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const float INF = std::numeric_limits<float>::infinity();
    const DV vInsideWall(20, 1, 1);
    // These segments have no usable direction. A zero length cannot be normalized, infinite ends
    // give an infinite length, and from -3e38 to 3e38 the difference of 6e38 exceeds the largest
    // float, about 3.4e38. The last one is about 1.2e-7 long, a single float step above 1.
    const struct {
        const char *szCase;
        DV vA, vB;
    } CASES[] = {{"zero length inside a wall", vInsideWall, vInsideWall},
                 {"zero length in the glass", DV(5, 0, 0), DV(5, 0, 0)},
                 {"NaN start", DV(NaN, 1, 1), DV(35, 1, 1)},
                 {"NaN end", DV(0, 1, 1), DV(35, NaN, 1)},
                 {"infinite end", DV(0, 1, 1), DV(INF, 1, 1)},
                 {"from minus to plus infinity", DV(-INF, 1, 1), DV(INF, 1, 1)},
                 {"too long to measure", DV(-3e38f, 1, 1), DV(3e38f, 1, 1)},
                 {"too short to measure", DV(20, 1, 1), DV(20, 1, 1.0000001f)}};
    for (const auto &test : CASES) {
        SCOPED_TRACE(test.szCase);
        // Runs each segment with the coarse test off and then on from a distance of 1, so that
        // both ways of testing characters have to cope with it.
        for (const float fCoarse : {-1.0f, 1.0f}) {
            const strSegmentHit hit =
                Query(test.vA, test.vB, HitFilterNone, nullptr, false, false, fCoarse);
            EXPECT_FALSE(hit.bHit);
            EXPECT_FALSE(std::isnan(hit.fDistance));
        }
    }
    strSegmentHit hit;
    EXPECT_FALSE(g_IntersectSegment.Intersect(nullptr, &hit));
    // Null is refused at each level: the query itself, the points inside it, and the place for the
    // result.
    const strSegmentQuery noPoints{nullptr, nullptr, HitFilterNone, nullptr, 0, 0, 0.0f, 0};
    EXPECT_FALSE(g_IntersectSegment.Intersect(&noPoints, &hit));
    EXPECT_FALSE(g_IntersectSegment.Intersect(&noPoints, nullptr));
}

class IntersectSegmentListTest : public RunningEngineTest {};

TEST_F(IntersectSegmentListTest, TheSkinnedListRefillsItsFirstHoleOnlyOnceEmpty) {
    CopyDemoData();
    // The indices expected below, 0, 1 and 2, hold only if no skinned mesh is in the list yet.
    const int iBefore = g_IntersectSegment.GetCount(EIntersectSegment::LIST_SKIN_MESHES);
    ASSERT_EQ(iBefore, 0);
    const DV vAt(0, 0, 0);
    HOBJECT hFirst =
        g_Engine.CreateObject(OT_SKINMESH, FARMER, DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    HOBJECT hSecond =
        g_Engine.CreateObject(OT_SKINMESH, FARMER, DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    ASSERT_TRUE(hFirst && hSecond);
    EXPECT_EQ(hFirst->m_dwIntersectIndex, 0u);
    EXPECT_EQ(hSecond->m_dwIntersectIndex, 1u);
    g_Engine.DeleteObject(hFirst);
    UpdateEngine();
    // The count covers slots, holes included, not living objects: one farmer is left, but its
    // index is 1, so the list must still reach that far.
    EXPECT_EQ(g_IntersectSegment.GetCount(EIntersectSegment::LIST_SKIN_MESHES), 2);
    hFirst = g_Engine.CreateObject(OT_SKINMESH, FARMER, DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    ASSERT_TRUE(hFirst);
    EXPECT_EQ(hFirst->m_dwIntersectIndex, 2u); // hole 0 stays empty
    // With the last two farmers gone all three slots are holes, and only then does the list
    // shrink, straight to 0.
    g_Engine.DeleteObject(hFirst);
    g_Engine.DeleteObject(hSecond);
    UpdateEngine();
    EXPECT_EQ(g_IntersectSegment.GetCount(EIntersectSegment::LIST_SKIN_MESHES), 0);
}

} // namespace
