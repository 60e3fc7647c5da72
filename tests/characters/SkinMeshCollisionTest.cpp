/*
 * Checks the hit shapes of skinned meshes, from the text that describes them to the segments that
 * strike them. The reading tests turn lines or files into a description whose elements are
 * spheres, cylinders or meshes, and the prefab test fills a mesh element with real triangles
 * through a running engine. The hit tests skip the text and build shapes by hand on nodes. Update
 * places those shapes from the nodes' world matrices and computes their bounds, and it must run
 * before IntersectSegment looks for the nearest one.
 */
#include "characters/SkinMeshCollision.h"

#include <cstring>

#include <gmock/gmock.h>

#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "tests/support/Sandbox.h"
#include "world/Engine.h"

namespace {

using plat::Vec3;
using testing::HasSubstr;

class SkinMeshCollisionTest : public SandboxTest {
protected:
    // Also runs for tests that never read a description, so FreeDescription has to accept one
    // without elements.
    ~SkinMeshCollisionTest() override { g_SkinMeshCollision.FreeDescription(&m_Desc); }

    // pShape carries no type, and the cast does not check the element's kind, so the caller must
    // know from the text that element i is a sphere.
    const strCollisionSphere &Sphere(int i) const {
        return *static_cast<const strCollisionSphere *>(m_Desc.elements[i].pShape);
    }
    // As with Sphere, the index must belong to an element that was read as a cylinder.
    const strCollisionCylinder &Cylinder(int i) const {
        return *static_cast<const strCollisionCylinder *>(m_Desc.elements[i].pShape);
    }

    strCollisionDesc m_Desc;
};

TEST_F(SkinMeshCollisionTest, KeysChangeOnlyTheElementOfTheirKind) {
    // Several lines have no element to go to: the first radius comes before any element, and
    // radius and node_name mean nothing to a cylinder. Had they reached the sphere, its radius
    // would be 9 or 7 and its node Wrong. The carriage return and the leading spaces must not end
    // up in names or keys.
    g_SkinMeshCollision.ReadCollisionLines("radius 9\n"
                                           "SPHERE head\r\n"
                                           "  node_name Bip01_Head\n"
                                           "radius 0.25\n"
                                           "hit_zone_name zone_head\n"
                                           "cylinder trunk\n"
                                           "radius 7\n"
                                           "thickness 0.5\n"
                                           "start_node_name Pelvis\n"
                                           "finish_node_name Neck\n"
                                           "node_name Wrong\n"
                                           "mesh hat\n"
                                           "tie_node_name Bip01_Head\n"
                                           "translation 1 2\n"
                                           "rotation 0 90 0\n",
                                           "collisions.txt", &m_Desc);
    ASSERT_EQ(m_Desc.iNumCollisionElements, 3);
    EXPECT_STREQ(Sphere(0).szName, "head");
    EXPECT_STREQ(Sphere(0).szNodeName, "Bip01_Head");
    EXPECT_STREQ(Sphere(0).szHitZoneName, "zone_head");
    EXPECT_EQ(Sphere(0).dRadius, 0.25);
    EXPECT_EQ(Cylinder(1).dThickness, 0.5);
    EXPECT_STREQ(Cylinder(1).szStartNodeName, "Pelvis");
    EXPECT_STREQ(Cylinder(1).szFinishNodeName, "Neck");
    const auto &hat = *static_cast<const strCollisionMesh *>(m_Desc.elements[2].pShape);
    // Only two numbers were given for the translation, so z keeps its 0.
    EXPECT_THAT(hat.vTranslation, IsNear(Vec3(1, 2, 0)));
    // The angles are in degrees: 90 about y turns the z axis onto the x axis.
    EXPECT_THAT(plat::TransformNormal({0, 0, 1}, hat.mRotation), IsNear(Vec3(1, 0, 0)));

    // Freed first, so that the second reading starts again from element 0 in the same description.
    g_SkinMeshCollision.FreeDescription(&m_Desc);
    // The second column decides whether a line counts: Hand with 0 and Foot with -2 are skipped,
    // which makes Knee element 1. The other columns give the name, the radius and the hit zone.
    // The last line counts although no line break follows it.
    g_SkinMeshCollision.ReadPhysicsLines("Head 1 0.3 head\nHand 0 0.1 hand\nFoot -2 1 foot\n"
                                         "Knee 2 0.2 legs",
                                         "physics.txt", &m_Desc);
    ASSERT_EQ(m_Desc.iNumCollisionElements, 2);
    EXPECT_STREQ(Sphere(0).szName, "sphere_Head");
    EXPECT_STREQ(Sphere(1).szHitZoneName, "legs");
    EXPECT_EQ(Sphere(1).dRadius, 0.2);
}

TEST_F(SkinMeshCollisionTest, TheHundredAndFirstElementEndsTheReading) {
    std::string sText;
    // The elements run from s0 to s100, each with its own number as radius, so a value that lands
    // on the wrong element shows.
    for (int i = 0; i < 101; i++) {
        sText += "sphere s" + std::to_string(i) + "\nradius " + std::to_string(i) + "\n";
    }
    WriteFile("collisions.txt", sText);
    // Running into the limit cuts the list short but still counts as a successful reading.
    EXPECT_TRUE(g_SkinMeshCollision.ReadCollisions("collisions.txt", &m_Desc));
    EXPECT_EQ(m_Desc.iNumCollisionElements, 100);
    // The line "radius 100" follows the element that was refused. If reading went on, it would
    // overwrite the radius of s99, the last one kept.
    EXPECT_EQ(Sphere(99).dRadius, 99.0);
    EXPECT_THAT(ConsoleLog(), HasSubstr("iNumCollisionElements>=MAX_SKINMESH_COLLISIONS_ELEMENTS\n"
                                        "filename: collisions.txt"));
    EXPECT_FALSE(g_SkinMeshCollision.ReadCollisions("none.txt", &m_Desc));
    EXPECT_FALSE(g_SkinMeshCollision.ReadPhysics(nullptr, &m_Desc));
}

// The prefab is read as a mesh of the world, so its hit shape is centred as the mesh is.
class SkinMeshPrefabTest : public RunningEngineTest {
protected:
    // Runs before the base class destructor, so the description is freed while the engine fixture
    // still stands.
    ~SkinMeshPrefabTest() override { g_SkinMeshCollision.FreeDescription(&m_Desc); }

    strCollisionDesc m_Desc;
};

TEST_F(SkinMeshPrefabTest, MeshElementsTakeTheTrianglesOfTheirPrefabsCollisionRecord) {
    // A square from (0, 0) to (1, 1) given as a single face of four corners.
    WriteFile("prefabs\\hat.x", "xof 0303txt 0032\nMesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; "
                                "1; 4;0,1,2,3;; }\n");
    WriteFile("collisions.txt", "mesh hat\nprefab_filename prefabs\\hat.x\n"
                                "mesh lost\nprefab_filename prefabs\\none.x\n");
    // A prefab that cannot be found does not fail the reading. The model path passed last is there
    // to name the mesh in the error message.
    ASSERT_TRUE(g_SkinMeshCollision.ReadCollisions("collisions.txt", &m_Desc, "models\\m.x"));
    ASSERT_EQ(m_Desc.iNumCollisionElements, 2);
    const auto &hat = *static_cast<const strCollisionMesh *>(m_Desc.elements[0].pShape);
    // The square is split into two triangles of three vertices each. Centring takes (0.5, 0.5, 0)
    // from every corner, so they all lie at plus or minus 0.5.
    ASSERT_EQ(hat.vertices.size(), 6u);
    EXPECT_THAT(hat.vertices, testing::Each(testing::AnyOf(
                                  IsNear(Vec3(-0.5f, -0.5f, 0)), IsNear(Vec3(0.5f, -0.5f, 0)),
                                  IsNear(Vec3(0.5f, 0.5f, 0)), IsNear(Vec3(-0.5f, 0.5f, 0)))));
    const auto &lost = *static_cast<const strCollisionMesh *>(m_Desc.elements[1].pShape);
    // The element stays in the list without triangles, so the elements after it would keep their
    // indices.
    EXPECT_TRUE(lost.vertices.empty());
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR in SkinMeshCollisions.cpp: SkinMesh=models\\m.x\n"
                                        "Collision Element Prefab Not Found: prefabs\\none.x"));

    // The prefab's mesh goes again; the shapes keep their copies.
    for (const strObject &object : g_Engine.m_hObjects) {
        EXPECT_FALSE(object.m_bUsed);
    }
}

// Shapes placed on hand-made nodes: spheres at x = 10 and x = 20 (listed far one first), a
// cylinder along y from (0, 0, 5) to (0, 10, 5), and one triangle at z = 30.
class HitShapesTest : public SkinMeshCollisionTest {
protected:
    // Wires the shapes by pointer to the fixture's own nodes and descriptions, which therefore
    // have to stay where they are as long as m_Shapes is used.
    HitShapesTest() {
        const Vec3 positions[] = {{20, 0, 0}, {10, 0, 0}, {0, 0, 5}, {0, 10, 5}, {0, 0, 30}};
        const char *szNames[] = {"far", "near", "hip", "neck", "hat"};
        for (int i = 0; i < 5; i++) {
            std::strcpy(m_Nodes[i].szName, szNames[i]);
            m_Nodes[i].mWorld = plat::MatrixTranslation(positions[i]);
        }
        m_Spheres[0] = {"a", "far", "zone_far", 2.0};
        m_Spheres[1] = {"b", "near", "zone_near", 2.0};
        m_Cylinder = {"c", "hip", "neck", "zone_body", 1.0};
        m_Mesh.vertices = {{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}};
        std::strcpy(m_Mesh.szHitZoneName, "zone_hat");
        // The fixture's address serves as a recognisable owner handle; the tests only compare it
        // with the one in the hit.
        m_Shapes.hOwner = reinterpret_cast<HOBJECT>(this);
        m_Shapes.spheres = {{{}, 2.0, {}, {}, &m_Nodes[0], &m_Spheres[0]},
                            {{}, 2.0, {}, {}, &m_Nodes[1], &m_Spheres[1]}};
        m_Shapes.cylinders = {{{}, {}, 1.0, {}, {}, &m_Nodes[2], &m_Nodes[3], &m_Cylinder}};
        strHitMesh &mesh = m_Shapes.meshes.emplace_back();
        // The arrays get their sizes here: three world vertices, and one minimum and maximum for
        // the single triangle. Update then moves the vertices to the tie node at z = 30.
        mesh.worldVertices = m_Mesh.vertices;
        mesh.uTriangles = 1;
        mesh.triangleMin.resize(1);
        mesh.triangleMax.resize(1);
        mesh.pTieNode = &m_Nodes[4];
        mesh.pShape = &m_Mesh;
        // The point (7, 7, 7) is used for the bounds only when there are no shapes at all.
        g_SkinMeshCollision.Update(&m_Shapes, {7, 7, 7}, &m_vMin, &m_vMax);
    }

    strSkinMeshNode m_Nodes[5];
    strCollisionSphere m_Spheres[2];
    strCollisionCylinder m_Cylinder;
    strCollisionMesh m_Mesh;
    strSkinMeshHitShapes m_Shapes;
    Vec3 m_vMin, m_vMax;
};

TEST_F(HitShapesTest, SegmentsHitTheNearestShape) {
    // The hat gives -5 in x and y, and the spheres of radius 2 around z = 0 give -2. At the other
    // end the far sphere reaches 20 + 2 = 22, the cylinder's upper end 10 + 1 = 11, and the hat z
    // = 30.
    EXPECT_THAT(m_vMin, IsNear(Vec3(-5, -5, -2)));
    EXPECT_THAT(m_vMax, IsNear(Vec3(22, 11, 30)));
    // A sphere is hit on its surface: 10 - 2 = 8 going forwards, 20 + 2 = 22 coming back. The
    // cylinder instead reports the point on its axis, x = 0 at distance 5, not the surface at x =
    // -1, and names its start node. At z = 7 the segment passes 2 from that axis, outside the
    // radius of 1. A segment of no length hits nothing, even at the centre of a sphere.
    const struct {
        const char *szName;
        Vec3 vA, vB;
        bool bHit;
        const char *szZone;
        const char *szNode;
        Vec3 vPoint;
        float fDistance;
    } cases[] = {
        {"along x: the near sphere first",
         {0, 0, 0},
         {30, 0, 0},
         true,
         "zone_near",
         "near",
         {8, 0, 0},
         8},
        {"backwards: the far one", {30, 0, 0}, {0, 0, 0}, true, "zone_far", "far", {22, 0, 0}, 8},
        {"from inside a sphere: its exit",
         {10, 0, 0},
         {10, 0, 10},
         true,
         "zone_near",
         "near",
         {10, 0, 2},
         2},
        {"across the cylinder", {-5, 5, 5}, {5, 5, 5}, true, "zone_body", "hip", {0, 5, 5}, 5},
        {"beside the cylinder", {-5, 5, 7}, {5, 5, 7}, false, "", "", {}, 0},
        {"through the hat", {0, 0, 40}, {0, 0, 20}, true, "zone_hat", "hat", {0, 0, 30}, 10},
        {"beside the hat", {9, 9, 40}, {9, 9, 20}, false, "", "", {}, 0},
        {"of no length", {10, 0, 0}, {10, 0, 0}, false, "", "", {}, 0},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szName);
        // IntersectSegment compares with what the record already holds, so each row needs a fresh
        // one.
        strSkinnedHit hit;
        g_SkinMeshCollision.IntersectSegment(&m_Shapes, test.vA, test.vB, &hit);
        ASSERT_EQ(hit.bHit, test.bHit);
        if (test.bHit) {
            EXPECT_STREQ(hit.szHitZoneName, test.szZone);
            EXPECT_STREQ(hit.szNodeName, test.szNode);
            EXPECT_THAT(hit.vPoint, IsNear(test.vPoint, 1e-4f));
            EXPECT_NEAR(hit.fDistance, test.fDistance, 1e-4f);
            // The normal points back along the segment for every kind of shape; it is not the
            // normal of the surface.
            EXPECT_THAT(hit.vNormal, IsNear(plat::Normalize(test.vA - test.vB)));
            EXPECT_EQ(hit.hObject, m_Shapes.hOwner);
        }
    }
    // A nearer hit already recorded stays.
    strSkinnedHit hit;
    hit.bHit = true;
    hit.fDistance = 1.0f;
    g_SkinMeshCollision.IntersectSegment(&m_Shapes, {0, 0, 0}, {30, 0, 0}, &hit);
    EXPECT_EQ(hit.fDistance, 1.0f);
}

TEST_F(HitShapesTest, ShapesWithoutNodesNeitherMoveNorCount) {
    // Without the hat, the bounds depend only on the shapes that still have a node.
    m_Shapes.meshes.clear();
    m_Shapes.spheres[0].pNode = nullptr;
    m_Shapes.cylinders[0].pFinishNode = nullptr;
    g_SkinMeshCollision.Update(&m_Shapes, {7, 7, 7}, &m_vMin, &m_vMax);
    // The cylinder's box keeps to its start: the bounds do not reach the origin.
    EXPECT_THAT(m_vMin, IsNear(Vec3(-1, -2, -2)));
    EXPECT_THAT(m_vMax, IsNear(Vec3(12, 2, 6)));
    strSkinnedHit hit;
    // The segment would meet the far sphere at x = 22 and stops at 15, short of the near one,
    // which ends at 12. The constructor's Update had already placed the far sphere, so the miss
    // comes from its null node and not from a position that was never set.
    g_SkinMeshCollision.IntersectSegment(&m_Shapes, {30, 0, 0}, {15, 0, 0}, &hit);
    EXPECT_FALSE(hit.bHit);

    m_Shapes = {};
    g_SkinMeshCollision.Update(&m_Shapes, {7, 7, 7}, &m_vMin, &m_vMax);
    // With no shapes the box shrinks to the given point, so the bounds are still usable.
    EXPECT_THAT(m_vMin, IsNear(Vec3(7, 7, 7)));
    EXPECT_THAT(m_vMax, IsNear(Vec3(7, 7, 7)));
}

} // namespace
