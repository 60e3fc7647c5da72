// The particle rag doll: its files, its placement on the skeleton and back, and its fall.
#include "characters/CharacterRagDoll.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshMgr.h"
#include "physics/CollisionMgr.h"
#include "platform/os/File.h"
#include "shell/Debug.h"
#include "tests/support/MathMatchers.h"
#include "tests/support/RunningEngine.h"
#include "tools/demo_assets/RagDollWriter.h"
#include "world/ActionParams.h"
#include "world/DeathParams.h"
#include "world/EngineObject.h"
#include "world/Object.h"

namespace {

using plat::Vec3;
using testing::HasSubstr;
using testing::Not;

// Writes a biped model and its death files, loads characters from them and checks the rag doll
// stage by stage: loading, placing, single solver passes, then whole falls. The order is fixed:
// files must be on disk before MakeDummy reads them, the pose must be final before Reset places
// particles from the bones, and WriteBones carries the particles back to the nodes. The tests
// share the fixture's files, its meshes and the global managers, so a test that changes a file
// does so before it creates its character.
constexpr const char *DUMMY = "models\\dummy\\dummy.x";
constexpr const char *DUMMY_IN_METRES = "models\\metres\\dummy.x";
// Frame time handed to UpdateBy and UpdateEngine. It is shorter than the rag doll's own step of
// 0.0215 s, so some frames run no step at all.
constexpr float FRAME = 1.0f / 60.0f;

// A flat square of two triangles facing along the normal, centred on the object's origin.
struct Square {
    // Corners go round in order, so corners 0 and 2 are opposite and their minimum and maximum
    // bound the square. That holds while vRight and vUp lie along different axes, as they do here:
    // (0, 0, 2000) and (2000, 0, 0) give corners (-2000, 0, -2000) and (2000, 0, 2000).
    Square(const DV &vRight, const DV &vUp) {
        const DV vCorners[4] = {-vRight - vUp, vRight - vUp, vRight + vUp, -vRight + vUp};
        std::copy_n(vCorners, 4, vertices);
        vMin = plat::Minimize(vCorners[0], vCorners[2]);
        vMax = plat::Maximize(vCorners[0], vCorners[2]);
    }
    strCollisionSource Source() const { return {vertices, faces, {}, {}, vMin, vMax}; }
    DV vertices[4];
    uint16_t faces[6] = {0, 1, 2, 0, 2, 3}; // facing along right x up
    DV vMin, vMax;
};

// Gives each test a fresh mesh manager, a default biped with a full set of death files, and
// ownership of the characters it makes. The files are only defaults: a test may overwrite them
// until it calls MakeDummy.
class CharacterRagDollTest : public RunningEngineTest {
protected:
    CharacterRagDollTest() {
        g_SkinMeshMgr.Init();
        WriteDummy(MakeBiped(100.0f));
        WriteDeath(MakeRagDollFiles());
    }
    // The meshes are released before the manager they came from. A mesh that a test has already
    // released is released again here, so ESkinMesh::Release has to bear a second call.
    ~CharacterRagDollTest() override {
        for (auto &pMesh : m_Meshes) {
            pMesh->Release();
        }
        g_SkinMeshMgr.ReleaseAll();
    }

    static void WriteDummy(const strSkinnedModel &model, const char *szFolder = "models\\dummy") {
        WriteFile((std::string(szFolder) + "\\dummy.x").c_str(), EncodeSkinnedModel(model));
    }
    // Replaces the three files together, in the death folder beside the model, so nothing of an
    // earlier set is mixed into the new one.
    static void WriteDeath(const strRagDollFiles &files, const char *szFolder = "models\\dummy") {
        const std::string sDeath = std::string(szFolder) + "\\death\\";
        WriteFile((sDeath + "particles.txt").c_str(), files.sParticles);
        WriteFile((sDeath + "distance_constraints.txt").c_str(), files.sDistances);
        WriteFile((sDeath + "selfcollision_constraints.txt").c_str(), files.sSelfCollisions);
    }

    // The mesh is held through a unique_ptr, so the returned reference stays valid when a later
    // call makes m_Meshes grow; tests with two characters rely on this.
    ESkinMesh &MakeDummy(const DV &vAt = DV(), float fYaw = 0.0f, const char *szPath = DUMMY) {
        ESkinMesh &mesh = *m_Meshes.emplace_back(std::make_unique<ESkinMesh>());
        mesh.Create(szPath);
        EOrientation orientation;
        orientation.SetYawPitchRoll(fYaw, 0.0f, 0.0f);
        mesh.SetOrientation(&orientation);
        mesh.SetPosition(&vAt);
        // Has to follow the orientation and the position: placement reads the bones' world
        // positions, which would otherwise still be those from before the move.
        mesh.UpdateMatrices();
        return mesh;
    }

    // A ground or a wall: a square of world triangles of the given half size.
    static HOBJECT AddSquare(const DV &vAt, const DV &vRight, const DV &vUp) {
        const HOBJECT h = Add(OT_MESH, "", vAt);
        const Square square(vRight, vUp);
        EXPECT_TRUE(g_CollisionMgr.AddObjectFrom(h, square.Source()));
        return h;
    }
    static HOBJECT AddGround(float fHalf = 2000.0f) {
        // The order of the two edges sets the side the ground faces: Z cross X is +Y, so it faces
        // up. Swapped, it would face down.
        return AddSquare(DV(), DV(0, 0, fHalf), DV(fHalf, 0, 0));
    }

    // Copies the positions, so the result is a snapshot that later steps do not touch. Tests
    // compare such snapshots before and after a pass.
    static std::vector<DV> Positions(const ECharacterRagDoll &ragDoll) {
        std::vector<DV> positions;
        for (int i = 0; i < ragDoll.GetNumParticles(); i++) {
            positions.push_back(ragDoll.GetParticle(i).position);
        }
        return positions;
    }
    static DV Named(const ECharacterRagDoll &ragDoll, int iName) {
        // Dereferenced without a check because a particles.txt that lacks a named particle is
        // refused as a whole, so a loaded rag doll has them.
        return ragDoll.GetNamedParticle(iName)->position;
    }
    static DV RagDollPosition(const ESkinMesh &mesh, const char *szNode) {
        // This is where the rag doll wants the bone, as WriteBones left it, and not where the bone
        // is; that is GetWorldPosition. szNode must name a bone of the model, since the result is
        // dereferenced at once.
        return mesh.FindNode(szNode)->vRagDollPosition;
    }

    // Runs the rag doll until it stops or the time is up, checking every frame.
    static int Run(ECharacterRagDoll *pRagDoll, float fSeconds,
                   const std::function<void()> &check = {}) {
        int iFrames = 0;
        // An inactive rag doll ends the loop before its first frame, so callers use Reset(true)
        // first. Time is the frame count times FRAME rather than a running sum, so rounding does
        // not build up: 3 s is about 180 frames.
        while (pRagDoll->IsActive() && iFrames * FRAME < fSeconds) {
            pRagDoll->UpdateBy(FRAME);
            iFrames++;
            // Calling an empty std::function throws, so the default argument has to be skipped.
            if (check) {
                check();
            }
        }
        return iFrames;
    }

    std::vector<std::unique_ptr<ESkinMesh>> m_Meshes;
};

TEST_F(CharacterRagDollTest, ACharacterLoadsItsRagDollFromItsDeathFolder) {
    // Taken before the character exists, so that the later comparisons measure only what this
    // character adds and gives back.
    const int iBefore = g_Debug.GetAllocationCount("strDistanceConstraint");
    ESkinMesh &dummy = MakeDummy();
    ASSERT_TRUE(dummy.IsCreated());
    ASSERT_TRUE(dummy.CheckRagDollNodes()) << ConsoleLog();
    const ECharacterRagDoll *pRagDoll = dummy.GetRagDoll();
    ASSERT_NE(pRagDoll, nullptr) << ConsoleLog();
    EXPECT_EQ(pRagDoll->GetNumParticles(), NUM_RAGDOLL_PARTICLES);
    EXPECT_FALSE(pRagDoll->IsActive());
    for (int i = 0; i < NUM_RAGDOLL_PARTICLES; i++) {
        ASSERT_NE(pRagDoll->GetNamedParticle(i), nullptr) << ECharacterRagDoll::GetParticleName(i);
        EXPECT_STRCASEEQ(pRagDoll->GetNamedParticle(i)->name,
                         ECharacterRagDoll::GetParticleName(i));
    }
    EXPECT_EQ(pRagDoll->GetNamedParticle(RD_glowa1)->node, dummy.FindNode("Bip01_Head"));
    EXPECT_GT(g_Debug.GetAllocationCount("strDistanceConstraint"), iBefore);
    // Only the character is released, not the manager. The counts must fall back all the same, so
    // nothing of the rag doll may stay behind in the manager once its last character is gone.
    dummy.Release();
    EXPECT_EQ(g_Debug.GetAllocationCount("strDistanceConstraint"), iBefore);
    EXPECT_EQ(g_Debug.GetAllocationCount("ZParticle"), 0);
    EXPECT_EQ(g_Debug.GetAllocationCount("ECharacterRagDoll"), 0);
}

TEST_F(CharacterRagDollTest, ConstraintLinesGiveTheirRecordsInTheirOrder) {
    strRagDollFiles files = MakeRagDollFiles();
    // Replaces the first line up to its newline, which stays. The words are name, bone, flag,
    // value and second name, so this gives the bone Bip01_Head, flag 1, value 2.5 and name2 "x".
    files.sParticles.replace(0, files.sParticles.find('\n'), "glowa1 Bip01_Head 1 2.5 x");
    files.sDistances = "glowa1 glowa2 3 4 1 6 7.5 eight\n"
                       "GLOWA2 glowa1 9 9 0 0 0 other\n"  // the same pair: the first line holds
                       "glowa1\tx glowa3 1 1 1 1 1 tab\n" // a tab is part of its word
                       "glowa1 nobody 1 1 1 1 1 none\n";
    // Adds eight good lines after the four above. Of those four only the first counts: the second
    // repeats its pair, the third names "glowa1\tx" and the fourth "nobody", neither of which is a
    // particle. That makes 1 + 8 = 9 constraints.
    for (int i = 3; i <= 10; i++) {
        files.sDistances += "glowa1 " + std::string(ECharacterRagDoll::GetParticleName(i)) +
                            " 0 0 0 0 0 row" + std::to_string(i) + "\n";
    }
    // The same line twice. Unlike distance pairs, repeated self-collision lines are both kept,
    // which the table size of 2 checks.
    files.sSelfCollisions = "glowa1 glowa8 1 2 glowa2 glowa3 5\n"
                            "glowa1 glowa8 1 2 glowa2 glowa3 5\n";
    WriteDeath(files);
    ESkinMesh &dummy = MakeDummy();
    ECharacterRagDoll *pRagDoll = dummy.GetRagDoll();
    ASSERT_NE(pRagDoll, nullptr) << ConsoleLog();

    // The file spells the name in small letters, so finding it here shows that names are matched
    // without regard to case.
    const ZParticle &glowa1 = *pRagDoll->FindParticle("GLOWA1");
    EXPECT_EQ(glowa1.node, dummy.FindNode("Bip01_Head"));
    EXPECT_EQ(glowa1.flag, 1);
    EXPECT_EQ(glowa1.value, 2.5f);
    EXPECT_STREQ(glowa1.name2, "x");

    // Asked for in the opposite order to the file: a pair has no direction. The values 3, 4 and 6
    // also show that the first line was kept and not the "9 9" one.
    const strDistanceConstraint *pPair = pRagDoll->FindDistanceConstraint("glowa2", "glowa1");
    ASSERT_NE(pPair, nullptr);
    EXPECT_EQ(pPair->fColumn3, 3.0f);
    EXPECT_EQ(pPair->fColumn4Copy, 4.0f);
    EXPECT_EQ(pPair->iColumn6, 6);
    EXPECT_STREQ(pPair->szColumn8, "eight");
    EXPECT_EQ(pRagDoll->FindDistanceConstraint("glowa1", "glowa3"), nullptr);
    // Nine constraints; the table begins with the last line.
    ASSERT_EQ(pRagDoll->GetDistanceTable().size(), 9u);
    // The table runs from the last line to the first: entry 0 is the row for name 10, L_tulow1,
    // and entry 8 is the first line's pair. Code that indexes the table depends on this reversed
    // order.
    EXPECT_EQ(pRagDoll->GetDistanceTable()[0].pvB, &pRagDoll->FindParticle("L_tulow1")->position);
    EXPECT_EQ(pRagDoll->GetDistanceTable()[8].pvB, &pRagDoll->FindParticle("glowa2")->position);
    EXPECT_EQ(pRagDoll->GetSelfCollisionTable().size(), 2u);

    // Placed, the limit is C to D plus the extra length.
    ASSERT_TRUE(pRagDoll->Reset(true));
    const strSelfCollisionConstraint &limit = *pRagDoll->GetSelfCollisionConstraints();
    EXPECT_NEAR(limit.fLimitLength,
                Distance(Named(*pRagDoll, RD_glowa2), Named(*pRagDoll, RD_glowa3)) + 5.0f, 1e-3f);
}

TEST_F(CharacterRagDollTest, DamagedFilesLeaveOutWhatTheyMustOrTheWholeRagDoll) {
    const strRagDollFiles good = MakeRagDollFiles();
    // The line has to be in the text exactly as given. If it is not, find returns npos and erase
    // throws std::out_of_range, so a change to the wording in MakeRagDollFiles shows up here.
    const auto without = [](std::string sText, const std::string &sLine) {
        sText.erase(sText.find(sLine), sLine.size());
        return sText;
    };
    const std::string NO_FILE = "(none)";
    std::string sTooMany = good.sParticles;
    // Forty extras have to carry the named particles past MAX_PARTICLES_IN_RAGDOLL. If either
    // number changes, this count may have to change too, or the limit is never reached.
    for (int i = 0; i < 40; i++) {
        sTooMany += "extra" + std::to_string(i) + " Bip01 0 0 x\n";
    }
    // One row is one load. szLine is looked for in the console text of that load alone, and check
    // runs only when a rag doll was made, so rows that must fail leave it empty.
    const struct {
        const char *szCase;
        std::string sParticles, sDistances;
        bool bLoads;
        const char *szLine; // on the console, or null for none expected
        std::function<void(ECharacterRagDoll &)> check;
    } cases[] = {
        {"no particles.txt",
         NO_FILE,
         good.sDistances,
         false,
         "ERROR in ECharacterRagDoll::Load(): no particles in models\\dummy\\death",
         {}},
        {"an empty particles.txt", "", good.sDistances, false, "has no particle glowa1", {}},
        {"a named particle missing",
         without(good.sParticles, "glowa3 Bip01_Head 1 1 body\n"),
         good.sDistances,
         false,
         "has no particle glowa3",
         {}},
        {"an unknown bone and missing words", good.sParticles + "lonely Bip01_Tail\n",
         good.sDistances, true, nullptr,
         [](ECharacterRagDoll &ragDoll) {
             // A bone that does not exist costs the particle its node but not its place in the rag
             // doll. Words missing from the end of the line read as 0 or as an empty string.
             const ZParticle &lonely = *ragDoll.FindParticle("lonely");
             EXPECT_EQ(lonely.node, nullptr);
             EXPECT_EQ(lonely.flag, 0);
             EXPECT_EQ(lonely.value, 0.0f);
             EXPECT_STREQ(lonely.name2, "");
         }},
        {"a name twice", good.sParticles + "glowa1 Bip01 0 9 second\n", good.sDistances, true,
         nullptr,
         [](ECharacterRagDoll &ragDoll) {
             // Both lines make a particle, but a name leads to the first of them, so the named
             // table still points at the one whose name2 is "body".
             EXPECT_EQ(ragDoll.GetNumParticles(), NUM_RAGDOLL_PARTICLES + 1);
             EXPECT_STREQ(ragDoll.GetNamedParticle(RD_glowa1)->name2, "body"); // the first
         }},
        {"past 160 particles", sTooMany, good.sDistances, true, "Too Many Particles In RagDoll!",
         [](ECharacterRagDoll &ragDoll) {
             EXPECT_EQ(ragDoll.GetNumParticles(), MAX_PARTICLES_IN_RAGDOLL);
         }},
        {"a particle joined to itself", good.sParticles, "glowa1 GLOWA1 1 1 1 1 1 x\n", true,
         "a particle joined to itself, left out",
         [](ECharacterRagDoll &ragDoll) { EXPECT_TRUE(ragDoll.GetDistanceTable().empty()); }},
        {"a line too long", good.sParticles + "long" + std::string(2500, 'x') + " Bip01\n",
         good.sDistances, true, "line too long, left out",
         [](ECharacterRagDoll &ragDoll) {
             EXPECT_EQ(ragDoll.GetNumParticles(), NUM_RAGDOLL_PARTICLES);
         }},
        {"a name too long", good.sParticles + std::string(80, 'n') + " Bip01 1 1 x\n",
         good.sDistances, true, "cut to 63 characters",
         [](ECharacterRagDoll &ragDoll) {
             // The 80 letters are cut to 63 and the particle is kept, so it is found under the
             // shortened name.
             EXPECT_NE(ragDoll.FindParticle(std::string(63, 'n').c_str()), nullptr);
         }},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.szCase);
        WriteDeath({test.sParticles, test.sDistances, good.sSelfCollisions});
        // WriteDeath has just written the marker text as the file's contents. Removing the file
        // afterwards is what makes it missing; merely not writing it would leave the previous
        // case's file in place.
        if (test.sParticles == NO_FILE) {
            plat::RemoveFile("models\\dummy\\death\\particles.txt");
        }
        // The console text grows through the whole test, so each case looks only at what was added
        // after this point.
        const size_t uLogBefore = ConsoleLog().size();
        ESkinMesh &dummy = MakeDummy();
        // The model itself has to load in every case: a bad death folder costs a character its rag
        // doll, not its mesh.
        ASSERT_TRUE(dummy.IsCreated());
        const std::string sLog = ConsoleLog().substr(uLogBefore);
        EXPECT_EQ(dummy.GetRagDoll() != nullptr, test.bLoads) << sLog;
        if (test.szLine) {
            EXPECT_THAT(sLog, HasSubstr(test.szLine));
        }
        if (dummy.GetRagDoll() && test.check) {
            test.check(*dummy.GetRagDoll());
        }
        // The character goes first, then the manager is emptied and started again, so that the
        // next case reads its files afresh instead of meeting data kept from this one.
        dummy.Release();
        g_SkinMeshMgr.ReleaseAll();
        g_SkinMeshMgr.Init();
    }

    // A model that is no biped has no rag doll to miss.
    WriteFile("models\\bar\\bar.x", EncodeSkinnedModel(MakeBoneTree(3, "Bone")));
    const size_t uLogBefore = ConsoleLog().size();
    ESkinMesh &bar = *m_Meshes.emplace_back(std::make_unique<ESkinMesh>());
    bar.Create("models\\bar\\bar.x");
    ASSERT_TRUE(bar.IsCreated());
    EXPECT_EQ(bar.GetRagDoll(), nullptr);
    // Not even a message about the missing death folder is wanted here, so the console must not
    // have grown by a single character.
    EXPECT_EQ(ConsoleLog().substr(uLogBefore), "");
}

TEST_F(CharacterRagDollTest, PlacementFollowsTheBonesAndWritesThemBack) {
    // Thighs at (+-10, 100, 0), upper arms at (+-20, 150, 0), spine at 110, neck at 155 and the
    // head's tip at 180.
    strSkinnedModel model = MakeBiped(100.0f);
    // Offsets are relative to the parent bone, so the heights add up: the pelvis at 105 with a
    // thigh offset of -5 puts the thighs at 100, and the spine's +5 puts it at 110.
    const auto offset = [&](const char *szName, const Vec3 &vOffset) {
        for (strModelBone &bone : model.bones) {
            if (bone.sName == szName) {
                bone.vOffset = vOffset;
            }
        }
    };
    offset("Bip01_Pelvis", {0, 105, 0});
    offset("Bip01_L_Thigh", {-10, -5, 0});
    offset("Bip01_R_Thigh", {10, -5, 0});
    offset("Bip01_Spine", {0, 5, 0});
    offset("Bip01_HeadNub", {0, 10, 0});
    WriteDummy(model);
    ESkinMesh &dummy = MakeDummy();
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.PlaceParticles());
    // The particles take their heights from bones: 100 is that of the thighs, 155 the neck's and
    // 180 the tip of the head. This one stands 7 in front of the midpoint between the thighs.
    EXPECT_THAT(Named(ragDoll, RD_miednica5), IsNear(DV(0, 100, 7), 1e-4f));
    EXPECT_THAT(Named(ragDoll, RD_P_miednica1), IsNear(DV(20, 100, 7), 1e-4f));
    EXPECT_THAT(Named(ragDoll, RD_L_tulow2), IsNear(DV(-20, 157, 7), 1e-4f));
    EXPECT_THAT(Named(ragDoll, RD_glowa1), IsNear(DV(20, 155, 7), 1e-4f));
    EXPECT_THAT(Named(ragDoll, RD_glowa5), IsNear(DV(9, 180, 10.8f), 1e-4f));
    for (int i = 0; i < ragDoll.GetNumParticles(); i++) {
        // The gap between the two positions is the particle's motion per step, so equal positions
        // mean that a placed body starts from rest.
        EXPECT_EQ(ragDoll.GetParticle(i).previousPosition, ragDoll.GetParticle(i).position);
        EXPECT_EQ(ragDoll.GetParticle(i).collisionCount, 0u);
    }

    ragDoll.WriteBones();
    EXPECT_THAT(RagDollPosition(dummy, "Bip01"), IsNear(DV(0, 100, 0), 1e-4f));
    // Not every bone comes back to where it stood: the spine was at 110 and is written at 107.5,
    // and the neck at 155 comes back at 153.22. The thighs do return exactly.
    EXPECT_THAT(RagDollPosition(dummy, "Bip01_Spine"), IsNear(DV(0, 107.5f, 0), 1e-4f));
    EXPECT_THAT(RagDollPosition(dummy, "Bip01_L_Thigh"), IsNear(DV(-10, 100, 0), 1e-4f));
    EXPECT_THAT(RagDollPosition(dummy, "Bip01_Neck"), IsNear(DV(0, 153.22f, 0), 1e-3f));
    EXPECT_THAT(RagDollPosition(dummy, "Bip01_L_Clavicle"), IsNear(DV(-3.2f, 150, 0), 1e-4f));
    EXPECT_THAT(dummy.FindNode("Bip01_Spine")->vRagDollAxis, IsNear(DV(0, 0, 1)));
    EXPECT_THAT(dummy.FindNode("Bip01_L_Calf")->vRagDollAxis, IsNear(DV(0, 0, 1)));
    EXPECT_THAT(dummy.FindNode("Bip01_Head")->vRagDollAxis, IsNear(DV(0, 0, 16.8f), 1e-4f));
    const strSkinMeshNode &toe = *dummy.FindNode("Bip01_L_Toe0");
    // An end bone gets a point on the body's middle line rather than one by the foot, so its
    // position is no guide to where the toe is; bRagDollEnd marks such bones.
    EXPECT_THAT(toe.vRagDollPosition, IsNear(DV(0, 125, 0), 1e-4f));
    EXPECT_TRUE(toe.bRagDollEnd);
    EXPECT_TRUE(dummy.FindNode("Bip01_L_Finger0")->bRagDollEnd);
    EXPECT_FALSE(dummy.FindNode("Bip01_L_Forearm")->bRagDollEnd);
    // A freshly placed body bends no joint the wrong way, but for the hips: their buttocks are
    // placed a little above the top of the thighs, which the hip limits fold down.
    const std::vector<DV> placed = Positions(ragDoll);
    const struct {
        const char *szLimit;
        std::function<void()> limit;
        bool bMoves;
    } limits[] = {
        {"LeftKnee", [&] { ragDoll.LimitLeftKnee(); }, false},
        {"RightKnee", [&] { ragDoll.LimitRightKnee(); }, false},
        {"LeftHip", [&] { ragDoll.LimitLeftHip(); }, true},
        {"RightHip", [&] { ragDoll.LimitRightHip(); }, true},
        {"LeftElbow", [&] { ragDoll.LimitLeftElbow(); }, false},
        {"RightElbow", [&] { ragDoll.LimitRightElbow(); }, false},
        {"Torso", [&] { ragDoll.LimitTorso(); }, false},
        {"Head", [&] { ragDoll.LimitHead(); }, false},
        {"LeftCalf", [&] { ragDoll.LimitLeftCalf(); }, false},
        {"LeftThigh", [&] { ragDoll.LimitLeftThigh(); }, false},
        {"RightCalf", [&] { ragDoll.LimitRightCalf(); }, false},
        {"RightThigh", [&] { ragDoll.LimitRightThigh(); }, false},
        {"LeftForearm", [&] { ragDoll.LimitLeftForearm(); }, false},
        {"LeftUpperArm", [&] { ragDoll.LimitLeftUpperArm(); }, false},
        {"RightForearm", [&] { ragDoll.LimitRightForearm(); }, false},
        {"RightUpperArm", [&] { ragDoll.LimitRightUpperArm(); }, false},
    };
    for (const auto &test : limits) {
        SCOPED_TRACE(test.szLimit);
        test.limit();
        // Positions are compared exactly, so even the smallest correction counts as a move.
        EXPECT_EQ(Positions(ragDoll) != placed, test.bMoves);
        // Puts the placed pose back, so that each limit is judged on its own and not on what the
        // one before it moved, as the hip limits do.
        for (int i = 0; i < ragDoll.GetNumParticles(); i++) {
            ragDoll.GetParticle(i).position = placed[i];
        }
    }
    // Neither the torso limit nor the head limit found anything to correct above, so neither may
    // have counted.
    EXPECT_EQ(ragDoll.GetTorsoLimitCounter(), 0);
    EXPECT_EQ(ragDoll.GetHeadLimitCounter(), 0);
}

TEST_F(CharacterRagDollTest, APoseIsPlacedAndWrittenBackAsItWas) {
    ESkinMesh &dummy = MakeDummy(DV(50, 20, -30), 0.5f);
    // Bend the right elbow and the left knee, and lift the left arm.
    const auto bend = [&](const char *szNode, const Vec3 &vAxis, float fAngle) {
        strSkinMeshNode &node = dummy.EditNode(dummy.FindNode(szNode)->iIndex);
        // With row vectors, a rotation multiplied on the left acts in the bone's own space before
        // its offset is applied. The joint stays where it was and only what hangs from it swings.
        node.mLocal = plat::MatrixRotationAxis(vAxis, fAngle) * node.mLocal;
    };
    bend("Bip01_R_Forearm", {0, 0, 1}, 1.0f);
    bend("Bip01_L_Calf", {1, 0, 0}, -0.8f);
    bend("Bip01_L_UpperArm", {0, 0, 1}, -0.6f);
    // The bends changed local matrices only. Without this call Reset would place the particles on
    // the unbent pose.
    dummy.UpdateMatrices();
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.Reset(true));
    ragDoll.WriteBones();
    // Only limb bones are compared. The spine and neck are left out because WriteBones does not
    // return them to their standing places even for an unbent body.
    for (const char *szBone :
         {"Bip01_L_Calf", "Bip01_R_Calf", "Bip01_L_Foot", "Bip01_R_Foot", "Bip01_L_Forearm",
          "Bip01_R_Forearm", "Bip01_L_Hand", "Bip01_R_Hand", "Bip01_L_Thigh", "Bip01_R_Thigh"}) {
        SCOPED_TRACE(szBone);
        EXPECT_THAT(RagDollPosition(dummy, szBone),
                    IsNear(dummy.FindNode(szBone)->GetWorldPosition(), 0.01f));
    }
}

TEST_F(CharacterRagDollTest, StepsAreFixedAndAtMostTwoACall) {
    ESkinMesh &dummy = MakeDummy(DV(0, 500, 0));
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.Reset(false));
    ragDoll.StepBy(0.01f);
    EXPECT_TRUE(ragDoll.HasStepped());
    // One step costs 0.0215 s and may be taken on credit: 0.01 - 0.0215 = -0.0115. The next 0.01
    // brings the balance to -0.0015, still below zero, so that call takes no step.
    EXPECT_NEAR(ragDoll.GetTimeAccumulator(), -0.0115f, 1e-6f);
    ragDoll.StepBy(0.01f);
    EXPECT_FALSE(ragDoll.HasStepped());
    EXPECT_NEAR(ragDoll.GetSimulatedTime(), RAGDOLL_STEP, 1e-6f);

    // Reset has to clear both the balance and the simulated time, or the step taken above would be
    // counted in the next check.
    ASSERT_TRUE(ragDoll.Reset(false));
    ragDoll.StepBy(0.1f);
    // 0.1 s would pay for more than four steps, but a call takes two at most, 0.043 s in all. The
    // balance is then set to 0, so a slow frame leaves no debt for later calls to work off.
    EXPECT_NEAR(ragDoll.GetSimulatedTime(), 2 * RAGDOLL_STEP, 1e-6f);
    EXPECT_EQ(ragDoll.GetTimeAccumulator(), 0.0f); // the rest was dropped

    // A particle that has just collided starts again from rest.
    ZParticle &particle = ragDoll.GetParticle(0);
    // Gives the particle a motion of 5 a step along each axis. Because its collision count is not
    // zero, Integrate has to drop that motion, which leaves only the fall of about 0.105 along y,
    // and then clear the count.
    particle.previousPosition = particle.position - DV(5, 5, 5);
    particle.collisionCount = 2;
    const DV vAt = particle.position;
    ragDoll.Integrate();
    EXPECT_EQ(particle.previousPosition, vAt);
    EXPECT_THAT(particle.position, IsNear(vAt - DV(0, 0.10489729f, 0)));
    EXPECT_EQ(particle.collisionCount, 0u);
}

TEST_F(CharacterRagDollTest, DistancesRelaxInEveryDirectionAndMetParticlesAreShoved) {
    strRagDollFiles files = MakeRagDollFiles();
    files.sDistances = "glowa1 glowa2 0 0 0 0 0 x\n";
    files.sSelfCollisions = "glowa3 glowa4 0 0 glowa3 glowa4 0\n";
    WriteDeath(files);
    ESkinMesh &dummy = MakeDummy();
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.Reset(false));
    // These are references into the rag doll, so assigning to them moves the particles. vWas and
    // vNear further down are copies for that reason.
    DV &vA = ragDoll.GetNamedParticle(RD_glowa1)->position;
    DV &vB = ragDoll.GetNamedParticle(RD_glowa2)->position;
    const float fRest = ragDoll.GetDistanceConstraints()->fRestLength;
    // Pointing into the negative octant, the pair is relaxed like any other.
    vB = vA - Normalize(DV(1, 2, 3)) * (2.0f * fRest);
    ragDoll.RelaxDistances();
    EXPECT_LT(Distance(vA, vB), 2.0f * fRest * 0.9f);
    // The two are now only about 0.007 apart, too near for their difference to give a useful
    // direction. A is therefore shoved by a fixed 0.1 along each axis instead of being relaxed.
    vB = vA + DV(0.005f, -0.005f, 0);
    const DV vWas = vA;
    ragDoll.RelaxDistances();
    EXPECT_THAT(vA, IsNear(vWas - DV(0.1f, 0.1f, 0.1f)));

    // A held pair closer than its limit stays; one further apart is drawn in.
    DV &vC = ragDoll.GetNamedParticle(RD_glowa3)->position;
    DV &vD = ragDoll.GetNamedParticle(RD_glowa4)->position;
    // The limit is a greatest distance, not a least one: at half of it the pair must not move at
    // all, at twice it the pair is pulled together.
    const float fLimit = ragDoll.GetSelfCollisionConstraints()->fLimitLength;
    vD = vC + DV(fLimit * 0.5f, 0, 0);
    const DV vNear = vD;
    ragDoll.RelaxSelfCollisions();
    EXPECT_EQ(vD, vNear);
    vD = vC + DV(fLimit * 2.0f, 0, 0);
    ragDoll.RelaxSelfCollisions();
    EXPECT_LT(Distance(vC, vD), fLimit * 2.0f);
}

TEST_F(CharacterRagDollTest, ConstraintsWithoutLengthAreLeftOut) {
    strRagDollFiles files = MakeRagDollFiles();
    // Two particles no placement moves: both stay at the origin.
    files.sParticles += "twin1 Bip01 0 0 x\ntwin2 Bip01 0 0 x\n";
    files.sDistances = "glowa1 glowa2 0 0 0 0 0 x\ntwin1 twin2 0 0 0 0 0 x\n";
    // The first line measures its limit from glowa5 to itself with no extra length, which gives 0,
    // so it has to go. The second has a real length and stays.
    files.sSelfCollisions = "glowa1 glowa2 0 0 glowa5 glowa5 0\n"
                            "glowa1 glowa3 0 0 glowa5 glowa6 0\n";
    WriteDeath(files);
    ESkinMesh &dummy = MakeDummy();
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.Reset(false));
    // Only the table loses the pair. The linked list still holds it with a rest length of 0, which
    // is why ExpectABody skips such entries.
    ASSERT_EQ(ragDoll.GetDistanceTable().size(), 1u);
    EXPECT_EQ(ragDoll.GetDistanceTable()[0].pvA, &ragDoll.FindParticle("glowa1")->position);
    ASSERT_EQ(ragDoll.GetSelfCollisionTable().size(), 1u);
    EXPECT_EQ(ragDoll.GetSelfCollisionTable()[0].pvB, &ragDoll.FindParticle("glowa3")->position);
    EXPECT_THAT(ConsoleLog(), HasSubstr("1 distance constraints of length 0 left out"));
    EXPECT_THAT(ConsoleLog(), HasSubstr("1 selfcollision constraints of length 0 left out"));
    // Runs two steps. A pair at distance 0 that was still being relaxed could divide by that
    // length and turn its particles into NaN.
    ragDoll.StepBy(0.1f);
    EXPECT_FALSE(std::isnan(ragDoll.FindParticle("twin1")->position.y));
}

TEST_F(CharacterRagDollTest, WorldTrianglesThatAreTooSmallOrThinAreDropped) {
    // Edge lengths are sums of the absolute differences per axis, so from (10, 0, 0) to (0, 0, 10)
    // is 20 and not 14.1. The last two rows lie on either side of a ratio of 20 between longest
    // and shortest edge: 41 / 2 = 20.5 is dropped, 40 / 2 = 20 is kept.
    const struct {
        DV vC;
        bool bKept;
    } cases[] = {
        {DV(0, 0, 10), true},  // edges 10, 20, 10
        {DV(0, 0, 5), false},  // 5, 10, 5 (with B at 5)
        {DV(1, 40, 0), false}, // 2, 41, 41
        {DV(1, 39, 0), true},  // 2, 40, 40
    };
    for (const auto &test : cases) {
        strCollisionTriangle triangle;
        // B is worked out from C to fit the rows above, and A stays at the origin. A new row has
        // to suit one of these three choices, or its edges will not be the ones meant.
        triangle.B = test.vC.z == 5 ? DV(5, 0, 0) : test.vC.y > 0 ? DV(2, 0, 0) : DV(10, 0, 0);
        triangle.C = test.vC;
        EXPECT_EQ(ECharacterRagDoll::KeepsTriangle(triangle), test.bKept)
            << test.vC.x << " " << test.vC.y << " " << test.vC.z;
    }
}

TEST_F(CharacterRagDollTest, ASegmentAcrossTheFloorIsLiftedThenLoweredBack) {
    strRagDollFiles files = MakeRagDollFiles();
    // With a single distance line and no self-collisions, no other pair can move or count these
    // two particles.
    files.sDistances = "glowa1 glowa2 0 0 0 0 0 x\n";
    files.sSelfCollisions.clear();
    WriteDeath(files);
    AddGround();
    const HOBJECT hTractor = Add(OT_MESH, "PlayerTruck", DV(0, 0, 0));
    // An unusual flag value, so that any change that gathering makes to the object and does not
    // undo shows up in the comparison below.
    g_Engine.SetObjectFlags(hTractor, 0x12345, 0xffffffff);
    ESkinMesh &dummy = MakeDummy();
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.Reset(true));
    ragDoll.GatherWorldTriangles();
    EXPECT_EQ(hTractor->m_dwFlags, 0x12345u);
    ASSERT_EQ(ragDoll.GetNumWorldTriangles(), 2);

    ZParticle &a = *ragDoll.GetNamedParticle(RD_glowa1);
    ZParticle &b = *ragDoll.GetNamedParticle(RD_glowa2);
    a.position = DV(1, -0.5f, 1);
    b.position = DV(1, 0.5f, 1);
    EXPECT_TRUE(ragDoll.SegmentHitsWorld(&a.position, &b.position));
    ragDoll.CollideWorld();
    // Lifted by 1 to (-0.5 + 1); then half of it back puts A on the floor, where it stays.
    EXPECT_THAT(a.position, IsNear(DV(1, 0, 1)));
    // B makes the same moves as A: 0.5 + 1 - 0.5 = 1, so the segment keeps its length. Resting
    // exactly on the floor no longer counts as a hit.
    EXPECT_THAT(b.position, IsNear(DV(1, 1, 1)));
    EXPECT_EQ(a.collisionCount, 1u);
    EXPECT_EQ(b.collisionCount, 1u);
    EXPECT_FALSE(ragDoll.SegmentHitsWorld(&a.position, &b.position));
}

class RagDollFallTest : public CharacterRagDollTest {
protected:
    // Nearly every constraint within its share of its rest length, and no joint bent much past
    // its limit. A joint that is bent past it at the end of a step has its pairs drawn together
    // against their constraints, so a few constraints are always off.
    static void ExpectABody(ECharacterRagDoll &ragDoll, float fShare, float fUnit = 1.0f) {
        int iConstraints = 0, iHeld = 0;
        for (const strDistanceConstraint *p = ragDoll.GetDistanceConstraints(); p; p = p->pNext) {
            if (p->fRestLength == 0.0f) {
                continue; // left out: the arm's top ring lies on the torso's side
            }
            const float fLength = Distance(p->pA->position, p->pB->position);
            iConstraints++;
            // The slack is a share of the rest length plus one unit: with a share of 0.1 and a
            // rest length of 20, a pair may be off by 3. The fixed part keeps short pairs from
            // failing over tiny errors.
            iHeld += std::fabs(fLength - p->fRestLength) <= fShare * p->fRestLength + fUnit;
        }
        // Whole-number division rounds the bound down: of 150 constraints, 142 have to hold.
        EXPECT_GE(iHeld, iConstraints * 95 / 100);
        const std::vector<DV> before = Positions(ragDoll);
        // This moves the particles of the rag doll under test, so ExpectABody belongs at the end
        // of a test, after any check on their positions.
        ragDoll.RunJointLimits();
        const std::vector<DV> after = Positions(ragDoll);
        float fMoved = 0.0f;
        for (size_t i = 0; i < before.size(); i++) {
            fMoved = std::max(fMoved, Distance(before[i], after[i]));
        }
        EXPECT_LT(fMoved, 2.0f * fUnit);
    }
};

TEST_F(RagDollFallTest, DroppedOnFlatGroundItComesToRestOnIt) {
    AddGround();
    // A man made in centimetres, and the same man made in metres: every length of his rag doll
    // follows his unit, so both fall alike.
    WriteDummy(MakeBiped(1.0f), "models\\metres");
    WriteDeath(MakeRagDollFiles(), "models\\metres");
    // The second value is the length of a centimetre in the model's own unit. Every bound below is
    // multiplied by it: the drop of 8 becomes 0.08 and the height of 60 becomes 0.6.
    for (const auto &[szPath, fUnit] :
         {std::pair(DUMMY, 1.0f), std::pair(DUMMY_IN_METRES, 0.01f)}) {
        SCOPED_TRACE(szPath);
        ESkinMesh &dummy = MakeDummy(DV(0, 8 * fUnit, 0), 0.0f, szPath);
        ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
        ASSERT_TRUE(ragDoll.Reset(true));
        EXPECT_FLOAT_EQ(ragDoll.GetScale(), fUnit);
        float fLowest = 1e9f;
        Run(&ragDoll, 10.0f, [&] {
            for (int i = 0; i < ragDoll.GetNumParticles(); i++) {
                const DV &v = ragDoll.GetParticle(i).position;
                // A failed ASSERT leaves only this lambda, so the run goes on and later frames are
                // still checked.
                ASSERT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
                // Followed through every frame, because a body that sinks through the ground and
                // comes back up would look right at the end.
                fLowest = std::min(fLowest, v.y);
            }
        });
        // Stopped because it lay still, well before the latest stop at 8 s.
        EXPECT_FALSE(ragDoll.IsActive());
        EXPECT_LT(ragDoll.GetTimeSinceStart(), 7.5);
        EXPECT_GT(fLowest, -1.0f * fUnit);
        float fHighest = -1e9f;
        for (const DV &v : Positions(ragDoll)) {
            fHighest = std::max(fHighest, v.y);
        }
        EXPECT_LT(fHighest, 60.0f * fUnit); // it lies down
        ExpectABody(ragDoll, 0.1f, fUnit);
        // The test never calls WriteBones, so this also shows that UpdateBy itself writes the
        // bones.
        EXPECT_THAT(RagDollPosition(dummy, "Bip01").y, testing::Lt(40.0f * fUnit));
    }
}

TEST_F(RagDollFallTest, PushedAgainstAWallItStaysOnItsSide) {
    AddGround();
    // The square is 200 high and 1000 wide, standing on the ground. Y cross Z is +X, so it faces
    // the character, who starts at x = 20 and is pushed towards -x.
    AddSquare(DV(0, 100, 0), DV(0, 100, 0), DV(0, 0, 500)); // the plane x = 0, facing +x
    ESkinMesh &dummy = MakeDummy(DV(20, 2, 0));
    ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
    ASSERT_TRUE(ragDoll.Reset(true));
    const DV vPush(-2.0f, 0.5f, 0.0f);
    ragDoll.SetPush(1, &vPush, 0.3f);
    ragDoll.SetPush(0, &vPush, 0.3f);
    float fLeast = 1e9f;
    Run(&ragDoll, 8.0f, [&] {
        for (const DV &v : Positions(ragDoll)) {
            fLeast = std::min(fLeast, v.x);
        }
    });
    // Checked over the whole run: no particle may get more than one unit through the wall at any
    // frame.
    EXPECT_GT(fLeast, -1.0f);
    ExpectABody(ragDoll, 0.15f);
}

TEST_F(RagDollFallTest, TwoRunsGiveTheSameParticles) {
    AddGround();
    std::vector<DV> runs[2];
    for (std::vector<DV> &run : runs) {
        ESkinMesh &dummy = MakeDummy(DV(0, 30, 0), 0.3f);
        ECharacterRagDoll &ragDoll = *dummy.GetRagDoll();
        ASSERT_TRUE(ragDoll.Reset(true));
        Run(&ragDoll, 3.0f);
        run = Positions(ragDoll);
        // The second run starts from a new character, so anything carried over from the first
        // would show as a difference. The positions were copied before this, as the rag doll goes
        // with its character.
        dummy.Release();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Compared byte by byte and not within a tolerance: the same start must give the same floats,
    // so even a change in the order of additions in the solver can break this.
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(DV)), 0);
}

// The characters of a model read its rag doll once and share it, but each falls as if alone:
// the second one's fall, or its push, moves nothing of the first.
TEST_F(RagDollFallTest, CharactersOfOneModelShareTheirRagDollButFallAlone) {
    strRagDollFiles files = MakeRagDollFiles();
    // A faulty line serves as a counter: each reading of the file logs it once, so finding it
    // exactly once for two characters proves a single reading.
    files.sDistances += "glowa1 GLOWA1 1 1 1 1 1 x\n";
    WriteDeath(files);
    AddGround();
    const DV vFirstAt(0, 30, 0);
    // Updates both characters in turn within one frame, so that anything they shared by mistake
    // would mix while they fall. pSecond may be null for a fall alone.
    const auto fall = [](ECharacterRagDoll *pFirst, ECharacterRagDoll *pSecond) {
        for (int i = 0; i * FRAME < 2.0f; i++) {
            if (pFirst->IsActive()) {
                pFirst->UpdateBy(FRAME);
            }
            if (pSecond && pSecond->IsActive()) {
                pSecond->UpdateBy(FRAME);
            }
        }
    };
    ESkinMesh &alone = MakeDummy(vFirstAt, 0.3f);
    ASSERT_TRUE(alone.GetRagDoll()->Reset(true));
    fall(alone.GetRagDoll(), nullptr);
    const std::vector<DV> fallenAlone = Positions(*alone.GetRagDoll());
    alone.Release();

    // Taken after the lone character has been loaded and released. Its data went with it, so the
    // next character must read the file, and log the fault, again.
    const size_t uLogBefore = ConsoleLog().size();
    ESkinMesh &first = MakeDummy(vFirstAt, 0.3f);
    ESkinMesh &second = MakeDummy(DV(500, 30, 0), -1.0f);
    const std::string sLog = ConsoleLog().substr(uLogBefore);
    const std::string sFault = "a particle joined to itself, left out";
    ASSERT_NE(sLog.find(sFault), std::string::npos);
    EXPECT_EQ(sLog.find(sFault, sLog.find(sFault) + 1), std::string::npos) << sLog;

    ECharacterRagDoll &a = *first.GetRagDoll();
    ECharacterRagDoll &b = *second.GetRagDoll();
    ASSERT_TRUE(a.Reset(true));
    ASSERT_TRUE(b.Reset(true));
    const DV vPush(0, 0, 3);
    b.SetPush(1, &vPush, 0.3f);
    fall(&a, &b);
    const std::vector<DV> fallenWithAnother = Positions(a);
    ASSERT_EQ(fallenWithAnother.size(), fallenAlone.size());
    EXPECT_EQ(
        std::memcmp(fallenWithAnother.data(), fallenAlone.data(), fallenAlone.size() * sizeof(DV)),
        0);
    // Each constraint has to point into b's own particles, which lie in one array. Pointers still
    // aimed at the shared description or at the first character would fall outside it.
    for (const strDistanceConstraint *p = b.GetDistanceConstraints(); p; p = p->pNext) {
        EXPECT_GE(p->pA, &b.GetParticle(0));
        EXPECT_LE(p->pB, &b.GetParticle(b.GetNumParticles() - 1));
    }
    EXPECT_EQ(b.GetDistanceTable()[0].pvA, &b.GetDistanceConstraints()->pA->position);
    EXPECT_EQ(b.GetNamedParticle(RD_glowa1)->node, second.FindNode("Bip01_Head"));

    // The description outlives the first character.
    first.Release();
    EXPECT_EQ(b.FindParticle("GLOWA1"), b.GetNamedParticle(RD_glowa1));
    // The head of the list, the same constraint as entry 0 of the table. Below it is looked up by
    // its names in reverse order and must be found as the same record, after the first character
    // has gone.
    const strDistanceConstraint *pLast = b.GetDistanceConstraints();
    EXPECT_EQ(b.FindDistanceConstraint(pLast->pB->name, pLast->pA->name), pLast);
    ASSERT_TRUE(b.Reset(true));
    fall(&b, nullptr);
    EXPECT_FALSE(std::isnan(Named(b, RD_glowa1).y));
}

TEST_F(CharacterRagDollTest, ASkeletonWithoutABoneIsNotReset) {
    strSkinnedModel model = MakeBiped(100.0f);
    for (strModelBone &bone : model.bones) {
        if (bone.sName == "Bip01_HeadNub") {
            // Renamed rather than removed, so the skeleton keeps its shape and lacks only the
            // name. The files still load; it is Reset that asks for this bone and fails.
            bone.sName = "Bip01_HeadTop";
        }
    }
    WriteDummy(model);
    ESkinMesh &dummy = MakeDummy();
    ASSERT_NE(dummy.GetRagDoll(), nullptr);
    EXPECT_FALSE(dummy.GetRagDoll()->Reset(true));
    EXPECT_FALSE(dummy.GetRagDoll()->IsActive());
    EXPECT_THAT(ConsoleLog(), HasSubstr("has no bone Bip01_HeadNub"));
    dummy.WakeRagDoll(); // refused: the skeleton lacks what a rag doll needs
    // WakeRagDoll gives back no result here, so the refusal is seen only in the rag doll staying
    // inactive.
    EXPECT_FALSE(dummy.GetRagDoll()->IsActive());
}

} // namespace

namespace {

TEST_F(CharacterRagDollTest, ACharacterThatDiesFallsAsItsRagDoll) {
    AddGround();
    const DV vAt(0, 0, 100);
    // This character belongs to the engine and is not in m_Meshes, so the whole path from death to
    // fall runs through the engine and not through the fixture's helpers.
    const HOBJECT hDummy =
        g_Engine.CreateObject(OT_SKINMESH, DUMMY, DEFAULT_OBJECT_FLAGS, 0, &vAt, nullptr);
    ASSERT_TRUE(hDummy);
    ESkinMesh &dummy = *hDummy->GetSkinMesh();
    UpdateEngine(FRAME);
    const float fHeadBefore = dummy.FindNode("Bip01_Head")->GetWorldPosition().y;
    std::vector<DV> vStanding;
    for (int i = 0; i < dummy.GetNumNodes(); i++) {
        // Stored by node index and compared by the same index after the fall, with the parent's
        // entry giving the length of each bone.
        vStanding.push_back(dummy.GetNode(i).GetWorldPosition());
    }
    // Set after the first frame, which drops an action block that holds no action.
    hDummy->m_pAction.Ensure().action_respawn_ragdoll_physics_on_death = true;
    strDeathParams &death = hDummy->m_pDeath.Ensure();
    death.death_params_1.bOn = true;
    // The object has to outlive its death, because its skeleton is read after the fall.
    death.death_params_1.bDeleteWhenDead = false;
    g_EngineObject.HandleDeath(hDummy, 0, 0);
    ASSERT_TRUE(dummy.IsRagDollDriven()) << ConsoleLog();
    // Five seconds of frames, time enough for the body to reach the ground.
    for (int i = 0; i < 300; i++) {
        UpdateEngine(FRAME);
    }
    dummy.UpdateMatrices();
    const DV vHead = dummy.FindNode("Bip01_Head")->GetWorldPosition();
    EXPECT_GT(fHeadBefore, 150.0f);
    EXPECT_LT(vHead.y, 40.0f); // lying on the ground
    // The bones keep their lengths, and the skeleton lies where the rag doll does: its hips on
    // the rag doll's, the head's tip and a foot as near their targets as the bones allow.
    for (int i = 0; i < dummy.GetNumNodes(); i++) {
        const strSkinMeshNode &node = dummy.GetNode(i);
        // A root has no parent to measure from. For the others 5 percent plus 0.01 is allowed, so
        // a bone of 40 may be off by 2.01 and one of no length by 0.01.
        if (node.iParent >= 0) {
            const float fStanding = Distance(vStanding[i], vStanding[node.iParent]);
            const float fLying =
                Distance(node.GetWorldPosition(), dummy.GetNode(node.iParent).GetWorldPosition());
            EXPECT_NEAR(fLying, fStanding, 0.05f * fStanding + 0.01f) << node.szName;
        }
    }
    // The midpoint of the thighs is held to 0.01 while the head's tip and the foot get 10: the
    // skeleton is hung from the hips, and what its fixed bone lengths cannot follow adds up
    // towards the ends.
    const DV vHips = (dummy.FindNode("Bip01_L_Thigh")->GetWorldPosition() +
                      dummy.FindNode("Bip01_R_Thigh")->GetWorldPosition()) /
                     2.0f;
    EXPECT_THAT(vHips, IsNear((RagDollPosition(dummy, "Bip01_L_Thigh") +
                               RagDollPosition(dummy, "Bip01_R_Thigh")) /
                                  2.0f,
                              0.01f));
    EXPECT_THAT(dummy.FindNode("Bip01_HeadNub")->GetWorldPosition(),
                IsNear(RagDollPosition(dummy, "Bip01_HeadNub"), 10.0f));
    EXPECT_THAT(dummy.FindNode("Bip01_L_Foot")->GetWorldPosition(),
                IsNear(RagDollPosition(dummy, "Bip01_L_Foot"), 10.0f));
}

} // namespace
