/*
 * Checks skinned mesh instances, and the bases they share through g_SkinMeshMgr, by direct calls
 * with no engine running. The tests use the demo data or write small models and settings into the
 * sandbox, create instances through Make, and read the outcome from nodes, sockets, bounds and the
 * console log. Create reads the model, so a test has to write its files before it calls Make.
 * Posing takes two steps: Advance moves the animation's time, and UpdateMatrices then brings the
 * nodes' world positions up to date.
 */
#include "characters/SkinMesh.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "characters/SkinMeshBase.h"
#include "characters/SkinMeshMgr.h"
#include "platform/os/Path.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/Sandbox.h"
#include "tools/demo_assets/AnimationWriter.h"
#include "tools/demo_assets/RagDollWriter.h"
#include "tools/demo_assets/SkinnedModelWriter.h"

namespace {

using plat::Vec3;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char *FARMER = "models\\farmer\\farmer.x";

// Frames Root { Left { LeftEnd } Right { RightEnd } } with an unskinned triangle in Right.
constexpr const char *TREE = R"(xof 0303txt 0032
Frame Root {
  Frame Left { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; } Frame LeftEnd {} }
  Frame Right {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; }
    Frame RightEnd {}
    Mesh Plate { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
  }
}
)";

class SkinMeshTest : public SandboxTest {
protected:
    // The demo files go in first, so that a file a test writes under the same path, such as the
    // farmer's sockets.txt, is the one that counts.
    SkinMeshTest() {
        CopyDemoData();
        g_SkinMeshMgr.Init();
    }
    // Release is called here even on instances that a test has released itself and on those whose
    // Create failed, so it has to accept both. The instances let go of their bases before the
    // manager drops whatever is left.
    ~SkinMeshTest() override {
        for (auto &pMesh : m_Meshes) {
            pMesh->Release();
        }
        g_SkinMeshMgr.ReleaseAll();
    }

    // The fixture owns the mesh. Each one has its own heap allocation, so a reference from an
    // earlier call stays valid when the vector grows. Create may fail, and callers that care check
    // IsCreated.
    ESkinMesh &Make(const char *szPath) {
        ESkinMesh &mesh = *m_Meshes.emplace_back(std::make_unique<ESkinMesh>());
        mesh.Create(szPath);
        return mesh;
    }

    static std::vector<std::string> NodeNames(const ESkinMesh &mesh) {
        std::vector<std::string> names;
        for (int i = 0; i < mesh.GetNumNodes(); i++) {
            names.emplace_back(mesh.GetNode(i).szName);
        }
        return names;
    }

    std::vector<std::unique_ptr<ESkinMesh>> m_Meshes;
};

// The order fits a walk that takes a frame, then its next sibling with everything below it, and
// then its own children. Left is 1 and Right is 2, then Right's child gets 3, and only after that
// does Left's child get 4.
TEST_F(SkinMeshTest, FramesAreNumberedSiblingsBeforeChildren) {
    WriteFile("models\\tree\\tree.x", TREE);
    const ESkinMesh &tree = Make("models\\tree\\tree.x");
    ASSERT_TRUE(tree.IsCreated()) << ConsoleLog();
    EXPECT_THAT(NodeNames(tree), ElementsAre("Root", "Left", "Right", "RightEnd", "LeftEnd"));
    for (int i = 0; i < tree.GetNumNodes(); i++) {
        const strSkinMeshNode &node = tree.GetNode(i);
        EXPECT_EQ(node.pFrame->iFrameIdx, i);
        // A parent's index is below that of its children, so one pass in index order finds each
        // parent already done. For the root at 0 this also demands a negative parent.
        EXPECT_LT(node.iParent, i);
    }
    EXPECT_EQ(tree.GetNode(1).iNextSibling, 2);
    EXPECT_EQ(tree.GetNode(2).iFirstChild, 3);
    EXPECT_EQ(tree.GetNode(0).iNumChildren, 2);
    EXPECT_EQ(tree.GetNode(4).iDepth, 2);
    // LeftEnd has no matrix of its own and so stands where Left's translation puts it.
    EXPECT_THAT(tree.GetNode(4).GetWorldPosition(), IsNear(Vec3(0, 1, 0)));

    // The plate has no skin: one bone of its own, on its own frame.
    ASSERT_EQ(tree.GetMeshes().size(), 1u);
    const strSkinMeshContainer &plate = *tree.GetMeshes()[0].pMeshContainer;
    EXPECT_TRUE(plate.bGeneratedSkin);
    EXPECT_EQ(plate.pSkinInfo->GetBoneName(0), "Plate");
    // Node 2 is Right, the frame that holds the plate.
    EXPECT_THAT(plate.tBonesIndexes, ElementsAre(2));
    EXPECT_EQ(plate.uPaletteSize, 1u);
    EXPECT_EQ(plate.skinnedMesh.vertices[0].weights[0], 1.0f);
    EXPECT_EQ(plate.uNumTextures, 0u);
    // The mesh in the file names no material, so it gets a default one with a diffuse of one half
    // and no texture.
    EXPECT_EQ(plate.materials[0].diffuse.r, 0.5f);
    // Its palette moves it with its frame.
    EXPECT_THAT(tree.GetMeshes()[0].pBoneMatrices[0][0].Row(3).Xyz(), IsNear(Vec3(2, 0, 0)));
}

TEST_F(SkinMeshTest, SeventyBonesTakePalettesOfSixtyFour) {
    const ESkinMesh &chain = Make("models\\chain\\chain.x");
    ASSERT_TRUE(chain.IsCreated());
    EXPECT_THAT(ConsoleLog(), HasSubstr("ATTENTION in GenerateSkinnedMesh()\nskinmesh: chain.x\n"
                                        "NumBones=70 > MaxMatrices=64"));
    const strSkinMeshMeshEntry &entry = chain.GetMeshes()[0];
    EXPECT_EQ(entry.pMeshContainer->uPaletteSize, 64u);
    // Seventy bones do not fit one palette of 64, so the faces are split over two attribute
    // groups. The second group's palette is allocated at the full 64 as well.
    EXPECT_EQ(entry.pMeshContainer->uNumAttributeGroups, 2u);
    ASSERT_EQ(entry.pBoneMatrices.size(), 2u);
    EXPECT_EQ(entry.pBoneMatrices[1].size(), 64u);
}

TEST_F(SkinMeshTest, BadModelsAreRefusedWithALine) {
    // The first 90 characters end in the third row of Left's matrix, so the file breaks off in the
    // middle of a list of numbers.
    WriteFile("models\\bad\\cut.x", std::string(TREE).substr(0, 90));
    std::string sLost = EncodeSkinnedModel(MakeBoneTree(3, "Bone"));
    // The text replaced is exactly 21 characters long, quotes included. Only the skin's reference
    // changes and the frame keeps the name Bone2, so the skin asks for a bone that no frame
    // provides.
    sLost.replace(sLost.find("SkinWeights { \"Bone2\""), 21, "SkinWeights { \"Gone2\"");
    WriteFile("models\\bad\\lost.x", sLost);
    // Kept to show that a refused load leaves the current directory as it found it.
    const std::string sBefore = plat::CurrentDirectory();
    const struct {
        const char *szPath;
        const char *szLine;
    } cases[] = {
        {"models\\bad\\cut.x", "D3DXLoadMeshHierarchyFromX failed, File=models\\bad\\cut.x"},
        {"models\\bad\\none.x", "D3DXLoadMeshHierarchyFromX failed, File=models\\bad\\none.x"},
        {"models\\bad\\lost.x", "Frame Not Found! Bad Bone Name:\nGone2\n"
                                "SetupBoneMatrixPointers failed, File=models\\bad\\lost.x"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szPath);
        ESkinMesh &mesh = Make(test.szPath);
        EXPECT_FALSE(mesh.IsCreated());
        EXPECT_THAT(ConsoleLog(), HasSubstr(test.szLine));
        EXPECT_THAT(ConsoleLog(),
                    HasSubstr(std::string("ERROR in ESkinMesh::Create(): skin mesh=") +
                              test.szPath + " loading error!"));
        // An instance without a model must still bear calls: the socket query answers false, even
        // with null outputs, and setting or advancing an animation must not crash.
        EXPECT_FALSE(mesh.GetSocket("hat", nullptr, nullptr));
        mesh.SetAnimation("idle", true, 0.0f);
        mesh.Advance(0.1);
    }
    EXPECT_EQ(plat::CurrentDirectory(), sBefore);
    // A base whose loading failed must not stay registered.
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 0);
}

TEST_F(SkinMeshTest, InstancesShareABaseByPathUntilTheLastGoes) {
    ESkinMesh &first = Make(FARMER);
    // The path differs from FARMER in case alone, so both instances get one base with a count of
    // 2.
    ESkinMesh &second = Make("MODELS\\Farmer\\FARMER.X");
    ASSERT_TRUE(first.IsCreated() && second.IsCreated());
    EXPECT_EQ(first.GetBase(), second.GetBase());
    EXPECT_EQ(first.GetBase()->m_iReferenceCount, 2u);
    // Apart from case, paths are compared as written and not resolved, so the leading dot gives
    // the same file a second base.
    ESkinMesh &third = Make(".\\models\\farmer\\farmer.x");
    EXPECT_NE(third.GetBase(), first.GetBase());
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 2);

    // Each instance has nodes of its own over the shared frames.
    EXPECT_NE(&first.GetNode(0), &second.GetNode(0));
    EXPECT_EQ(first.GetNode(0).pFrame, second.GetNode(0).pFrame);
    first.Release();
    // Still two: the base that second holds on to, and the one that third loaded under its other
    // path.
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 2);
    DV vHand;
    EXPECT_TRUE(second.GetSocket("hand_r", &vHand, nullptr));
    second.Release();
    third.Release();
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 0);
    EXPECT_TRUE(Make(FARMER).IsCreated());
    EXPECT_EQ(g_SkinMeshMgr.CountBases(), 1);
}

TEST_F(SkinMeshTest, SocketsBonesAndBounds) {
    // A line gives the socket's name, its bone, an offset and then three angles in degrees.
    // Numbers left out count as zero, so palm's "1 0" means an offset of (1, 0, 0). The blank line
    // is skipped, and tail names a bone the farmer lacks, so that socket is not found later.
    WriteFile("models\\farmer\\sockets.txt", "hat Bip01_Head 0 1 0 0 0 0\n"
                                             "\n"
                                             "palm Bip01_R_Hand 1 0\n"
                                             "hat Bip01_Head 0 2 0 0 90 0\n"
                                             "tail Bip01_Tail 0 0 0\n");
    ESkinMesh &farmer = Make(FARMER);
    ASSERT_TRUE(farmer.IsCreated());
    // Node names are matched without regard to case, as are socket names further down.
    const Vec3 vHead = farmer.FindNode("bip01_head")->GetWorldPosition();
    EXPECT_THAT(vHead, IsNear(Vec3(0, 1.75f, 0)));
    DV vHat;
    EOrientation hat;
    ASSERT_TRUE(farmer.GetSocket("HAT", &vHat, &hat));
    EXPECT_THAT(vHat, IsNear(vHead + Vec3(0, 2, 0))); // the last line of a name
    // The second angle turns about Y: 90 degrees take the forward direction from +Z to +X.
    EXPECT_THAT(hat.m_vForward, IsNear(Vec3(1, 0, 0)));
    DV vPalm;
    ASSERT_TRUE(farmer.GetSocket("palm", &vPalm, nullptr));
    EXPECT_THAT(vPalm, IsNear(farmer.FindNode("Bip01_R_Hand")->GetWorldPosition() + Vec3(1, 0, 0)));
    EXPECT_FALSE(farmer.GetSocket("tail", &vPalm, nullptr));
    EXPECT_FALSE(farmer.GetSocket("none", &vPalm, nullptr));

    EXPECT_EQ(farmer.GetBoneSlot(BONE_HEAD), farmer.FindNode("Bip01_Head"));
    EXPECT_TRUE(farmer.CheckRagDollNodes());

    // Moving changes the bounds and the range at once, and the nodes at the next update.
    const DV vTo(100, 0, 0);
    farmer.SetPosition(&vTo);
    DV vMin, vMax;
    farmer.GetBounds(&vMin, &vMax);
    EXPECT_LT(vMax.y, 2.0f); // the hit shapes stay on the old nodes
    EXPECT_THAT(farmer.FindNode("Bip01_Head")->GetWorldPosition(), IsNear(vHead));
    farmer.UpdateMatrices();
    farmer.GetBounds(&vMin, &vMax);
    // The nodes have followed to x = 100, and the hit shapes reach less than one unit to the side.
    EXPECT_GT(vMin.x, 99.0f);
    EXPECT_NEAR(vMax.y, 1.75f + 0.14f, 1e-4f); // the head sphere
    // The position is set once more so that the range is worked out from the bounds just updated;
    // it is the distance from the position to the corner vMax.
    farmer.SetPosition(&vTo);
    EXPECT_NEAR(farmer.GetRange(), plat::Distance(vTo, vMax), 1e-4f);
}

TEST_F(SkinMeshTest, ARagDollNeedsEveryBoneOfABiped) {
    strSkinnedModel model = MakeBiped(1.0f);
    model.bones[3].sName = "Bip01_Spine9"; // no Bip01_Spine1
    WriteFile("models\\biped\\biped.x", EncodeSkinnedModel(model));
    const ESkinMesh &biped = Make("models\\biped\\biped.x");
    // A biped that lacks a bone still loads as a model; it is the rag doll check that turns it
    // down, and the console names the missing bone.
    ASSERT_TRUE(biped.IsCreated());
    EXPECT_FALSE(biped.CheckRagDollNodes());
    EXPECT_THAT(ConsoleLog(), HasSubstr("something wrong with node: Bip01_Spine1"));
}

TEST_F(SkinMeshTest, HeadFallsBackToTheOtherName) {
    strSkinnedModel model = MakeBoneTree(2, "Bip01");
    model.bones[0].sName = "Bip01";
    model.bones[1].sName = "Bip01_glowa";
    WriteFile("models\\glowa\\glowa.x", EncodeSkinnedModel(model));
    const ESkinMesh &mesh = Make("models\\glowa\\glowa.x");
    ASSERT_TRUE(mesh.IsCreated());
    // The model has no Bip01_Head, so the head's slot is filled by the node with the second name.
    EXPECT_EQ(mesh.GetBoneSlot(BONE_HEAD), mesh.FindNode("Bip01_glowa"));
    EXPECT_EQ(mesh.GetBoneSlot(BONE_BIP01), mesh.FindNode("Bip01"));
}

TEST_F(SkinMeshTest, AnimationFoldersLinkedIntoThemselvesAreNotEntered) {
    WriteFile("anims\\walk.bin", "");
    WriteFile("anims\\inner\\run_default.bin", "");
    // The link called loop points at anims itself, and top points at the start directory, from
    // which anims can be reached again. A scan that followed them would keep meeting the same
    // files.
    const std::string sAnims = plat::ResolvePath("anims").value();
    std::filesystem::create_directory_symlink(sAnims, sAnims + "/loop");
    std::filesystem::create_directory_symlink(plat::StartDirectory(), sAnims + "/inner/top");

    strAnimationNames names;
    char szDefault[MAX_SKIN_ANIMATION_NAME];
    ESkinMeshBase::ScanAnimationNames("anims", &names, szDefault);
    // Both files are empty and are counted all the same, as the names come from the file names.
    // The "_default" ending is cut off, which leaves run, and marks the default animation.
    ASSERT_EQ(names.iCount, 2);
    EXPECT_TRUE(names.Contains("walk"));
    EXPECT_STREQ(szDefault, "run");
}

TEST_F(SkinMeshTest, AnimationsLoadOnFirstUseAndPoseTheNodes) {
    ESkinMesh &farmer = Make(FARMER);
    ESkinMeshBase &base = *farmer.GetBase();
    std::vector<std::string> names;
    for (int i = 0; i < base.GetAnimationNames().iCount; i++) {
        names.emplace_back(base.GetAnimationNames().names[i]->sz);
    }
    EXPECT_THAT(names, ElementsAre("wave", "idle")); // gestures\wave.bin comes first
    EXPECT_STREQ(base.GetDefaultAnimationName(), "idle");
    // The default started at creation, and only it loaded.
    ASSERT_NE(farmer.GetChannel().pAnimation, nullptr);
    EXPECT_STREQ(farmer.GetChannel().pAnimation->szName, "idle");
    // The name is known from the folder scan, but the animation itself is not loaded until it is
    // first set.
    EXPECT_EQ(base.m_Animations.Find("wave"), nullptr);

    const Vec3 vHand = farmer.FindNode("Bip01_R_Hand")->GetWorldPosition();
    farmer.SetAnimation("WAVE", false, 0.0f);
    const strSkinMeshAnimation *pWave = base.m_Animations.Find("wave");
    ASSERT_NE(pWave, nullptr);
    EXPECT_EQ(pWave->dSpeed, 1.5); // from animations_desc.txt
    EXPECT_FALSE(farmer.IsAnimationFinished());
    // Advance takes real seconds and the speed scales them: 0.5 / 1.5 at speed 1.5 comes to 0.5
    // seconds of the animation.
    farmer.Advance(0.5 / 1.5);
    farmer.UpdateMatrices();
    // Half a second in, the upper arm has turned 2.2 about Z and lifted the hand.
    EXPECT_GT(farmer.FindNode("Bip01_R_Hand")->GetWorldPosition().y, vHand.y + 0.25f);
    // Ten seconds at speed 1.5 run far past the end of wave, which was started without looping and
    // therefore counts as finished.
    farmer.Advance(10.0);
    EXPECT_TRUE(farmer.IsAnimationFinished());

    // Held time: the pose stands still.
    farmer.m_bAdvance = false;
    // Time 0 of wave has the hand where it was before the animation began, so Advance(1.0) has to
    // ignore its argument and pose at the held time.
    farmer.m_dHeldTime = 0.0;
    farmer.Advance(1.0);
    farmer.UpdateMatrices();
    EXPECT_THAT(farmer.FindNode("Bip01_R_Hand")->GetWorldPosition(), IsNear(vHand, 1e-4f));

    farmer.SetAnimation("none", true, 0.0f);
    EXPECT_THAT(ConsoleLog(), HasSubstr("has no animation none"));
}

TEST_F(SkinMeshTest, CommonAnimationsReachEveryModel) {
    // The three numbers are angles in degrees, and a fourth would be the speed. The 90 in second
    // place turns +Z to +X, which the root rotation is checked for below.
    WriteFile("models\\common\\cheer.txt", "standard_params 0 90 0\n");
    ESkinMesh &farmer = Make(FARMER);
    farmer.SetAnimation("cheer", true, 0.0f);
    const strSkinMeshAnimation *pCheer = g_SkinMeshMgr.GetCommonAnimations().Find("cheer");
    ASSERT_NE(pCheer, nullptr);
    EXPECT_TRUE(pCheer->bCommon);
    EXPECT_EQ(pCheer->dSpeed, 0.0); // three numbers: no speed
    EXPECT_THAT(plat::TransformNormal({0, 0, 1}, pCheer->mRootRotation), IsNear(Vec3(1, 0, 0)));
    // The base finds the very object that the manager keeps, not a copy of it.
    EXPECT_EQ(farmer.GetBase()->m_Animations.Find("cheer"), pCheer);

    const ESkinMesh &later = Make("models\\chain\\chain.x");
    // A base created after cheer was loaded finds it too.
    EXPECT_EQ(later.GetBase()->m_Animations.Find("cheer"), pCheer);
    // An animation of another skeleton is refused, and the model stays at rest.
    ESkinMesh &chain = *m_Meshes.back();
    const Vec3 vRest = chain.GetNode(1).GetWorldPosition();
    // Finding goes by name, so the chain's base knows cheer, but whether its tracks fit the
    // skeleton is decided when it is set.
    EXPECT_EQ(chain.SetAnimation("cheer", true, 0.0), -1);
    EXPECT_THAT(ConsoleLog(), HasSubstr("Animation cheer is left out: it moves no bone of "
                                        "skinmesh models\\chain\\chain.x"));
    chain.Advance(0.5);
    chain.UpdateMatrices();
    EXPECT_THAT(chain.GetNode(1).GetWorldPosition(), IsNear(vRest));
}

TEST_F(SkinMeshTest, TheFolderScanNamesFilesAndReportsTwins) {
    strBinaAnimation animation;
    // One track with a single key at time 0, enough for a valid animation that moves the bone
    // Bip01.
    animation.tracks.push_back({"Bip01", {0}, {{0, 0, 0}}, {}, {}, {}, {}});
    const std::string sOne = EncodeBinaAnimation(animation);
    WriteFile("models\\scan\\animations\\run_DEFAULT.bin", sOne);
    WriteFile("models\\scan\\animations\\walk.BIN", sOne);
    // There is no dot before "bin", so the file is listed under its whole name; setting it later
    // is refused.
    WriteFile("models\\scan\\animations\\longbin", sOne);
    WriteFile("models\\scan\\animations\\deep\\er\\walk.bin", sOne);
    // An animation without tracks is listed like the others and refused only when it is set.
    WriteFile("models\\scan\\animations\\empty.bin", EncodeBinaAnimation({}));
    WriteFile("models\\scan\\animations\\animations_desc.txt", "walk 0 0 0 2\n\nrun 1 2 3\n");
    // The prefix Bip0 makes the second bone Bip01, the one that the track moves. Without a bone in
    // common the animations would be left out.
    WriteFile("models\\scan\\scan.x", EncodeSkinnedModel(MakeBoneTree(2, "Bip0")));
    ESkinMesh &mesh = Make("models\\scan\\scan.x");
    ASSERT_TRUE(mesh.IsCreated());
    ESkinMeshBase &base = *mesh.GetBase();
    std::vector<std::string> names;
    for (int i = 0; i < base.GetAnimationNames().iCount; i++) {
        names.emplace_back(base.GetAnimationNames().names[i]->sz);
    }
    // Names from subfolders come before those of the folder itself, so the first walk is the one
    // from deep\er. The folder's own four follow in alphabetical order, and the twin stays in the
    // list.
    EXPECT_THAT(names, ElementsAre("walk", "empty", "longbin", "run", "walk"));
    EXPECT_STREQ(base.GetDefaultAnimationName(), "run");
    EXPECT_THAT(ConsoleLog(), HasSubstr("ERROR: Two animations with the same name!!!\n"
                                        "Duplicated name: walk\n"
                                        "szDirectoryName: models\\scan\\animations"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("Duplicated name: walk\nSkinmesh: scan.x"));
    ASSERT_EQ(base.GetNumDescs(), 3);
    // The line for run has three numbers, so the speed stays 0 and the third number is the roll.
    EXPECT_EQ(base.GetDesc(2).dSpeed, 0.0);
    EXPECT_EQ(base.GetDesc(2).fRoll, 3.0f);

    EXPECT_STREQ(mesh.GetChannel().pAnimation->szName, "run");
    EXPECT_TRUE(mesh.GetChannel().pAnimation->bDefault);
    for (const char *szMissing : {"empty", "longbin"}) {
        SCOPED_TRACE(szMissing);
        mesh.SetAnimation(szMissing, true, 0.0f);
        EXPECT_THAT(ConsoleLog(), HasSubstr(std::string("Animation not found or corrupted!\n"
                                                        "Bad animation name:\n") +
                                            szMissing));
    }
    mesh.SetAnimation("walk", true, 0.0f);
    // The fourth number of walk's line in animations_desc.txt.
    EXPECT_EQ(base.m_Animations.Find("walk")->dSpeed, 2.0);
}

} // namespace
