/*
 * Takes skinned models from X file text through the frame hierarchy to indexed blended meshes, and
 * checks the weights, bone palettes and face ranges that come out. BuildMeshHierarchy creates
 * frames and mesh containers through a counting allocator, and SkinInfo then converts a
 * container's mesh into combinations that each fit a palette. A tree must go back through
 * FrameDestroy with the allocator that made it before the live count is compared with 0. Further
 * tests cover the cleaning of skinned meshes, loading from a folder and the matrix conventions
 * that skinning builds on.
 */
#include "platform/d3dx/SkinInfo.h"

#include <map>
#include <set>

#include <gmock/gmock.h>

#include "platform/d3dx/Angle.h"
#include "platform/d3dx/FrameHierarchy.h"
#include "platform/os/Path.h"
#include "tests/platform/d3dx/TwoBoneXFile.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/Sandbox.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

namespace {

using namespace plat;
using testing::HasSubstr;

// Counts what it hands out, so a test sees that everything came back.
class CountingAllocator final : public AllocateHierarchy {
public:
    HierarchyResult CreateFrame(const char *szName, Frame **ppNewFrame) override {
        *ppNewFrame = new Frame();
        (*ppNewFrame)->sName = szName;
        // Frames and mesh containers share this one count, so a leak of either kind leaves it
        // above 0.
        m_iLive++;
        return HIERARCHY_OK;
    }
    HierarchyResult CreateMeshContainer(const char *szName,
                                        const std::shared_ptr<const LoadedMesh> &pMesh,
                                        std::span<const Material> materials,
                                        std::span<const uint32_t> adjacency,
                                        const std::shared_ptr<const SkinInfo> &pSkinInfo,
                                        MeshContainer **ppNew) override {
        // Refusing before anything is allocated leaves the count and the output pointer untouched,
        // so the caller has only its earlier objects to give back.
        if (m_bRefuseMeshes) {
            return HIERARCHY_FAIL;
        }
        auto *pContainer = new MeshContainer();
        pContainer->sName = szName;
        // The mesh and the skin are held by shared pointer and live as long as the container does.
        pContainer->pMesh = pMesh;
        // Spans own nothing, so the elements are copied into the container's own vectors.
        pContainer->materials.assign(materials.begin(), materials.end());
        pContainer->adjacency.assign(adjacency.begin(), adjacency.end());
        pContainer->pSkinInfo = pSkinInfo;
        *ppNew = pContainer;
        m_iLive++;
        return HIERARCHY_OK;
    }
    HierarchyResult DestroyFrame(Frame *pFrame) override {
        // One call takes one off the count, so it reaches 0 only if the frames and containers of a
        // tree are handed back one by one.
        delete pFrame;
        m_iLive--;
        return HIERARCHY_OK;
    }
    HierarchyResult DestroyMeshContainer(MeshContainer *pContainer) override {
        delete pContainer;
        m_iLive--;
        return HIERARCHY_OK;
    }

    int m_iLive = 0;
    bool m_bRefuseMeshes = false;
};

Frame *Build(const std::string &sFile, CountingAllocator *pAllocator, std::string *psError) {
    Frame *pRoot = nullptr;
    // EXPECT is used because GoogleTest's fatal assertions need a function that returns void. The
    // caller owns the returned tree and must release it with the same allocator.
    EXPECT_EQ(BuildMeshHierarchy(sFile, "m.x", pAllocator, &pRoot, psError), XResult::Ok)
        << *psError;
    return pRoot;
}

// The bone that drives influence i of a converted vertex.
uint32_t BoneOf(const SkinnedMesh &mesh, uint32_t uVertex, int i) {
    // A vertex stores palette slots, not bone numbers, and a slot has meaning only within the
    // combination whose vertex range holds the vertex. With boneIds {5, 9}, for example, index 1
    // means bone 9.
    for (const BoneCombination &combination : mesh.combinations) {
        if (uVertex >= combination.uVertexStart &&
            uVertex < combination.uVertexStart + combination.uVertexCount) {
            return combination.boneIds[mesh.vertices[uVertex].indices[i]];
        }
    }
    // No combination covers the vertex, and this value then fails the comparison with a real bone.
    return NO_BONE;
}

TEST(SkinInfoTest, WeightsFollowVerticesSplitByNormals) {
    CountingAllocator allocator;
    std::string sError;
    Frame *pRoot = Build(TWO_BONE_X, &allocator, &sError);
    ASSERT_TRUE(pRoot && pRoot->pMeshContainer);
    const MeshContainer &container = *pRoot->pMeshContainer;
    EXPECT_EQ(container.sName, "Body");
    ASSERT_TRUE(container.pSkinInfo);
    const SkinInfo &skin = *container.pSkinInfo;
    EXPECT_EQ(skin.GetNumBones(), 2u);
    EXPECT_EQ(skin.GetMaxVertexInfluences(), 2u);

    SkinnedMesh mesh;
    // Both bones fit a palette of 2, so a single combination is enough.
    ASSERT_TRUE(skin.ConvertToIndexedBlendedMesh(*container.pMesh, 2, &mesh, &sError)) << sError;
    EXPECT_EQ(mesh.uMaxVertexInfluences, 2u);
    ASSERT_EQ(mesh.combinations.size(), 1u);
    // File vertex 1 is weighted 0.25 Hips and 0.75 Spine, renormalised and strongest first,
    // in every copy of it; vertex 2 is Spine's alone.
    const std::vector<Vec3> positions = {{1, 0, 0}, {0, 1, 0}};
    // Counts the matches, as the loop below would also pass if neither position turned up at all.
    int iCopies[2] = {};
    for (uint32_t v = 0; v < mesh.vertices.size(); v++) {
        const SkinnedVertex &vertex = mesh.vertices[v];
        if (vertex.position == Vec3(1, 0, 0)) {
            iCopies[0]++;
            EXPECT_EQ(BoneOf(mesh, v, 0), 1u);
            EXPECT_EQ(BoneOf(mesh, v, 1), 0u);
            EXPECT_FLOAT_EQ(vertex.weights[0], 0.75f);
            EXPECT_FLOAT_EQ(vertex.weights[1], 0.25f);
        } else if (vertex.position == Vec3(0, 1, 0)) {
            iCopies[1]++;
            EXPECT_EQ(BoneOf(mesh, v, 0), 1u);
            EXPECT_FLOAT_EQ(vertex.weights[0], 1.0f);
            EXPECT_FLOAT_EQ(vertex.weights[1], 0.0f);
        }
    }
    EXPECT_EQ(iCopies[0], 2);
    EXPECT_EQ(iCopies[1], 2);
    EXPECT_TRUE(ValidateSkinnedMesh(mesh, &sError)) << sError;
    FrameDestroy(pRoot, &allocator);
    EXPECT_EQ(allocator.m_iLive, 0);
}

TEST(SkinInfoTest, ManyBonesSplitIntoCombinationsThatFitThePalette) {
    CountingAllocator allocator;
    std::string sError;
    const strSkinnedModel model = MakeBoneTree(70, "Link");
    // The positions are indexed by bone number further down, so their order must match the order
    // of the skin's bones.
    const std::vector<Vec3> rest = RestPositions(model);
    Frame *pRoot = Build(EncodeSkinnedModel(model), &allocator, &sError);
    Frame *pBody = FrameFind(pRoot, "Body");
    ASSERT_TRUE(pBody && pBody->pMeshContainer);
    const MeshContainer &container = *pBody->pMeshContainer;
    const SkinInfo &skin = *container.pSkinInfo;
    EXPECT_EQ(skin.GetNumBones(), 70u);

    SkinnedMesh mesh;
    // 70 bones cannot share 64 slots, so the faces must be divided between at least two palettes.
    ASSERT_TRUE(skin.ConvertToIndexedBlendedMesh(*container.pMesh, 64, &mesh, &sError)) << sError;
    ASSERT_EQ(mesh.combinations.size(), 2u);
    EXPECT_TRUE(ValidateSkinnedMesh(mesh, &sError)) << sError;
    std::set<uint32_t> bonesUsed;
    uint32_t uFaces = 0;
    for (const BoneCombination &combination : mesh.combinations) {
        // Each palette has its full size, and slots without a bone hold NO_BONE.
        EXPECT_EQ(combination.boneIds.size(), 64u);
        // Each range must start where the one before it ended, which rules out gaps and overlaps.
        EXPECT_EQ(combination.uFaceStart, uFaces);
        uFaces += combination.uFaceCount;
        for (const uint32_t uBone : combination.boneIds) {
            if (uBone != NO_BONE) {
                bonesUsed.insert(uBone);
            }
        }
    }
    // Twelve faces for each of the 70 boxes make 840, so splitting neither lost nor repeated a
    // face.
    EXPECT_EQ(uFaces, 70u * 12);
    // The set counts a bone once even when both combinations carry it.
    EXPECT_EQ(bonesUsed.size(), 70u);
    // Every converted vertex is moved most by the bone of the box it belongs to.
    for (uint32_t v = 0; v < mesh.vertices.size(); v++) {
        // Finds the bone whose rest position lies closest to the vertex. On a tie the lower number
        // stays.
        uint32_t uNearest = 0;
        for (uint32_t b = 0; b < rest.size(); b++) {
            if (Distance(rest[b], mesh.vertices[v].position) <
                Distance(rest[uNearest], mesh.vertices[v].position)) {
                uNearest = b;
            }
        }
        EXPECT_EQ(BoneOf(mesh, v, 0), uNearest) << v;
    }
    FrameDestroy(pRoot, &allocator);
    EXPECT_EQ(allocator.m_iLive, 0);
}

TEST(SkinInfoTest, OneBoneSkinsAndTooSmallPalettes) {
    LoadedMesh mesh;
    mesh.vertices.resize(3);
    // Maps each mesh vertex to the skin vertex whose weights it takes.
    mesh.sourceVertices = {0, 1, 2};
    mesh.indices = {0, 1, 2};
    mesh.attributes = {0};
    const SkinInfo one = SkinInfo::OneBone(3, "Self");
    EXPECT_EQ(one.GetMaxVertexInfluences(), 1u);
    EXPECT_EQ(one.GetBoneName(0), "Self");
    SkinnedMesh skinned;
    std::string sError;
    ASSERT_TRUE(one.ConvertToIndexedBlendedMesh(mesh, 1, &skinned, &sError));
    EXPECT_EQ(skinned.combinations[0].boneIds, std::vector<uint32_t>{0});

    // A moves vertices 0 and 1, B moves vertex 2. The only face therefore needs both bones at
    // once, and no split can make it fit a palette of 1.
    BoneWeights a{"A", {0, 1}, {1, 1}, {}};
    BoneWeights b{"B", {2}, {1}, {}};
    const SkinInfo two(3, {a, b});
    EXPECT_FALSE(two.ConvertToIndexedBlendedMesh(mesh, 1, &skinned, &sError));
    EXPECT_THAT(sError, HasSubstr("needs 2 bones, the palette holds 1"));
    // Source vertex 7 lies outside the skin's range of 0 to 2. The palette of 2 is large enough
    // now, so only the mapping can cause the failure.
    mesh.sourceVertices = {0, 1, 7};
    EXPECT_FALSE(two.ConvertToIndexedBlendedMesh(mesh, 2, &skinned, &sError));
    EXPECT_THAT(sError, HasSubstr("do not come from the skin's 3 vertices"));
}

TEST(SkinInfoTest, CleaningWeldingAndTangents) {
    SkinnedMesh mesh;
    SkinnedVertex vertex;
    const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec3 positions[] = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}};
    for (int i = 0; i < 4; i++) {
        vertex.position = positions[i];
        vertex.uv = uvs[i];
        vertex.normal = {0, 0, -1};
        mesh.vertices.push_back(vertex);
    }
    mesh.vertices.push_back(mesh.vertices[2]); // a copy to weld
    // Two good faces, one that uses a vertex twice and one that repeats the first.
    mesh.indices = {0, 1, 4, 0, 2, 3, 0, 0, 1, 1, 4, 0};
    mesh.attributes = {0, 0, 0, 0};
    // Covers faces 0 to 3 and vertices 0 to 4 with bone 0. Cleaning and welding must shrink these
    // counts along with the arrays.
    mesh.combinations.push_back({0, 0, 4, 0, 5, {0}});
    std::string sError;
    ASSERT_TRUE(CleanSkinnedMesh(&mesh, &sError));
    // The face 0, 0, 1 has no area, and 1, 4, 0 is the first face started from another corner, so
    // two of the four go.
    EXPECT_EQ(mesh.GetFaceCount(), 2u);
    EXPECT_EQ(mesh.combinations[0].uFaceCount, 2u);
    WeldSkinnedVertices(&mesh);
    // Vertex 4 merges into its twin 2, leaving the four corners.
    EXPECT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.combinations[0].uVertexCount, 4u);
    EXPECT_TRUE(ValidateSkinnedMesh(mesh, &sError)) << sError;
    // The tangent follows v here, not u, which grows along +X. The quad is 3 high, so the
    // direction must also be normalised.
    ComputeSkinnedTangents(&mesh);
    for (const SkinnedVertex &welded : mesh.vertices) {
        EXPECT_THAT(welded.tangent, IsNear(Vec3(0, 1, 0))); // v grows along +Y
    }

    mesh.indices = {0, 0, 1};
    mesh.attributes = {0};
    EXPECT_FALSE(CleanSkinnedMesh(&mesh, &sError));
    EXPECT_EQ(sError, "no face is left");
}

// A suite of its own is needed, because GoogleTest does not allow TEST and TEST_F to share a suite
// name.
class FrameHierarchyTest : public SandboxTest {};

TEST_F(FrameHierarchyTest, LoadsFromAFolderWithoutEnteringIt) {
    CountingAllocator allocator;
    std::string sError;
    std::string sFile = TWO_BONE_X;
    WriteFile("models\\hips\\hips.x", sFile);
    const std::string sBefore = CurrentDirectory();
    Frame *pRoot = nullptr;
    // The file was written as hips.x, so this also shows that its name is found regardless of
    // case, unlike the frame names below.
    ASSERT_EQ(LoadMeshHierarchyFromX("models\\hips", "HIPS.X", &allocator, &pRoot, &sError),
              XResult::Ok)
        << sError;
    EXPECT_EQ(CurrentDirectory(), sBefore);
    EXPECT_EQ(CountFrames(pRoot), 2);
    // Frame names are found exactly.
    EXPECT_NE(FrameFind(pRoot, "Spine"), nullptr);
    EXPECT_EQ(FrameFind(pRoot, "spine"), nullptr);
    // The tree is released before the failure cases, which expect a live count of 0 after each
    // load.
    FrameDestroy(pRoot, &allocator);

    // Three ways to fail: a folder that does not exist, a file cut off after 200 characters, and a
    // whole file whose mesh the allocator turns down. Only the first counts as an invalid call,
    // the others as invalid data.
    const struct {
        const char *szName;
        const char *szFolder;
        std::string sFile;
        bool bRefuse;
        XResult result;
        const char *szReason;
    } failures[] = {
        {"missing", "models\\none", sFile, false, XResult::InvalidCall, "cannot be read"},
        {"damaged", "models\\hips", sFile.substr(0, 200), false, XResult::InvalidData, "hips.x"},
        {"refused", "models\\hips", sFile, true, XResult::InvalidData, "was refused"},
    };
    for (const auto &test : failures) {
        SCOPED_TRACE(test.szName);
        // The file is written afresh each round, since the damaged case leaves a cut one behind
        // and the refused case needs it whole.
        WriteFile("models\\hips\\hips.x", test.sFile);
        allocator.m_bRefuseMeshes = test.bRefuse;
        EXPECT_EQ(LoadMeshHierarchyFromX(test.szFolder, "hips.x", &allocator, &pRoot, &sError),
                  test.result);
        EXPECT_THAT(sError, HasSubstr(test.szReason));
        // A failed load must hand back no tree, and whatever was created on the way must already
        // have been destroyed.
        EXPECT_EQ(pRoot, nullptr);
        EXPECT_EQ(allocator.m_iLive, 0);
    }
}

TEST(SkinMathsTest, ConventionsThatSkinningRelies) {
    const Quat qTurn = QuatRotationAxis({1, 2, 3}, 0.7f);
    const Quat qOther = QuatRotationAxis({-2, 1, 0.5f}, 1.9f);
    // The three scales differ, so applying scale and rotation in the wrong order would show. None
    // is 0, so the inverse taken below exists.
    const Mat4 mTransform = MatrixTransformation({2, 3, 4}, qTurn, {5, 6, 7});
    const struct {
        const char *szName;
        Mat4 actual;
        Mat4 expected;
    } cases[] = {
        {"transformation scales, rotates, then moves", mTransform,
         MatrixScaling({2, 3, 4}) * MatrixRotationQuaternion(qTurn) * MatrixTranslation({5, 6, 7})},
        {"yaw, pitch, roll turns roll first and yaw last",
         MatrixRotationYawPitchRoll(0.3f, 0.5f, 0.7f),
         MatrixRotationZ(0.7f) * MatrixRotationX(0.5f) * MatrixRotationY(0.3f)},
        {"the quaternion of yaw, pitch, roll is the same turn",
         MatrixRotationQuaternion(QuatRotationYawPitchRoll(0.3f, 0.5f, 0.7f)),
         MatrixRotationYawPitchRoll(0.3f, 0.5f, 0.7f)},
        {"an axis turn is the quaternion's", MatrixRotationAxis({1, 2, 3}, 0.7f),
         MatrixRotationQuaternion(qTurn)},
        {"a product of quaternions turns by its left one first",
         MatrixRotationQuaternion(qTurn * qOther),
         MatrixRotationQuaternion(qTurn) * MatrixRotationQuaternion(qOther)},
        {"the inverse undoes", *MatrixInverse(mTransform) * mTransform, Mat4()},
    };
    for (const auto &test : cases) {
        EXPECT_THAT(test.actual, IsNear(test.expected, 1e-4f)) << test.szName;
    }
    // Slerp towards the negated target still takes the shorter way.
    const Quat qQuarter = QuatRotationAxis(AXIS_Y, HALF_PI);
    // Negating all four components keeps the rotation but makes the dot product with the identity
    // negative, about -0.707. Slerp has to flip one end to reach 45 degrees; without that it would
    // turn 135 degrees the other way.
    const Quat qNegated(-qQuarter.x, -qQuarter.y, -qQuarter.z, -qQuarter.w);
    EXPECT_THAT(QuatSlerp(Quat(), qNegated, 0.5f),
                IsSameRotation(QuatRotationAxis(AXIS_Y, HALF_PI / 2)));
}

} // namespace
