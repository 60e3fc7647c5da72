// characters/CharacterRagDoll.h: the particle rag doll a character falls as
//
// A cloud of point masses read from the model's "death" folder ("particles.txt",
// "distance_constraints.txt", "selfcollision_constraints.txt"), bound by distance constraints and
// by pairs held within a length. It is placed on the owner's animated skeleton, moved by position
// Verlet integration at a fixed step with rounds of relaxation, kept out of the world's
// triangles and bent only the ways a body bends; after each call of the step the particles are
// written back into the owner's nodes as rag-doll positions and axes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "characters/RagDollParticles.h"
#include "platform/d3dx/Matrix.h"
#include "platform/os/NoCopy.h"
#include "shell/DV.h"

class ERagDollDesc;
class ESkinMesh;
struct strCollisionTriangle;
struct strFinder;
struct strLimitGroup;
struct strSkinMeshNode;

constexpr int MAX_PARTICLES_IN_RAGDOLL = 160;
constexpr int MAX_RAGDOLL_NAME = 64;
constexpr int MAX_RAGDOLL_LINE = 2000;
constexpr int MAX_RAGDOLL_TRIANGLES = 1000;
constexpr int NUM_PUSH_SLOTS = 12;
constexpr float RAGDOLL_STEP = 0.0215f;
// The rag doll's lengths (offsets, distances, gravity, thresholds) are those of a man about this
// many units tall: a figure measured in centimetres. A figure made in another unit of length takes
// them times the power of ten that brings its height nearest to this, so that a man in metres
// falls as one in centimetres does.
constexpr float RAGDOLL_DESIGN_HEIGHT = 180.0f;

struct ZParticle {
    char name[MAX_RAGDOLL_NAME] = "";
    const strSkinMeshNode *node = nullptr; // read by nothing after loading
    uint8_t flag = 0;
    float value = 0.0f;
    char name2[MAX_RAGDOLL_NAME] = "";
    DV position;                 // world space
    DV previousPosition;         // before the last integration
    uint32_t collisionCount = 0; // nonzero: the next integration starts it from rest
    DV endOfStepPosition;
    DV startOfStepPosition;
    ZParticle *next = nullptr;
};

// Columns 3 to 8 of a line are kept as read; nothing uses them.
struct strDistanceConstraint {
    ZParticle *pA = nullptr;
    ZParticle *pB = nullptr;
    float fRestLength = 0.0f; // measured by Reset
    float fRestLengthSq = 0.0f;
    float fColumn3 = 0.0f, fColumn4 = 0.0f;
    float fColumn3Copy = 0.0f, fColumn4Copy = 0.0f;
    uint8_t byColumn5 = 0;
    int iColumn6 = 0;
    float fColumn7 = 0.0f;
    char szColumn8[MAX_RAGDOLL_NAME] = "";
    strDistanceConstraint *pNext = nullptr;
};

// A and B are held no further apart than C and D were when placed, plus the extra length.
struct strSelfCollisionConstraint {
    ZParticle *pA = nullptr;
    ZParticle *pB = nullptr;
    float fLimitLength = 0.0f; // measured by Reset
    float fLimitLengthSq = 0.0f;
    float fColumn3 = 0.0f, fColumn4 = 0.0f;
    ZParticle *pC = nullptr;
    ZParticle *pD = nullptr;
    float fExtraLength = 0.0f;
    strSelfCollisionConstraint *pNext = nullptr;
};

// A row of the flat tables the relaxation walks instead of the lists.
struct strConstraintRow {
    float fLengthSq = 0.0f;
    DV *pvA = nullptr;
    DV *pvB = nullptr;
};

struct strStartNode {
    plat::Mat4 mWorld;
    DV vRagDollPosition;
    DV vRagDollAxis;
};

struct strPushSlot {
    DV vPush;
    float fSeconds = 0.0f;
};

class ECharacterRagDoll : plat::NoCopy {
public:
    ECharacterRagDoll();
    ~ECharacterRagDoll();

    // The folder is the model's folder followed by "\death". False when "particles.txt" cannot be
    // read or does not name every particle the body needs; the owner then keeps no rag doll.
    // The files are read for this rag doll alone; a model's characters share one description
    // through LoadFromDesc.
    bool Load(const char *szFolder, ESkinMesh *pOwner);
    // The particles and constraints of a description read before (RagDollDesc.h), with this
    // rag doll's own positions and lengths. False for a null description.
    bool LoadFromDesc(std::shared_ptr<const ERagDollDesc> pDesc, ESkinMesh *pOwner);
    void Release();

    // Found through the description's tables, not by walking the lists.
    ZParticle *FindParticle(const char *szName);
    const strDistanceConstraint *FindDistanceConstraint(const char *szA, const char *szB) const;
    bool BindParticleNames();
    void BuildDistanceTable();
    void BuildSelfCollisionTable();

    // The simulation (CharacterRagDoll_Step.cpp). Update and Step take the engine's frame time;
    // the By forms take the given one.
    void Update();
    void UpdateBy(float fFrameTime);
    void Step();
    void StepBy(float fFrameTime);
    // False, with a console line, when the owner lacks a bone the placement needs.
    bool Reset(bool bCollideWithWorld);
    void Start();
    void Integrate();
    void RelaxDistances();
    void RelaxSelfCollisions();
    void ApplyPushes();
    void MeasureDistanceRest();
    void MeasureSelfCollisionLimits();
    void PushHead(const DV *pvPush);
    void PushTorso(const DV *pvPush);
    void PushPelvis(const DV *pvPush);
    void PushLeftArm(const DV *pvPush);
    void PushRightArm(const DV *pvPush);
    void PushLeftLeg(const DV *pvPush);
    void PushRightLeg(const DV *pvPush);
    // Fills a timed push; a slot outside 0..NUM_PUSH_SLOTS-1 is ignored.
    void SetPush(int iSlot, const DV *pvPush, float fSeconds);

    // World collision (CharacterRagDoll_World.cpp)
    void GatherWorldTriangles();
    void CollideWorld();
    bool SegmentHitsWorld(const DV *pvA, const DV *pvB) const;
    // Keeps a gathered triangle if it is large enough and not a sliver.
    static bool KeepsTriangle(const strCollisionTriangle &triangle, float fScale = 1.0f);

    // Placement on the skeleton (CharacterRagDoll_Place.cpp)
    bool PlaceParticles();

    // Bone targets (CharacterRagDoll_Bones.cpp)
    void WriteBones();
    void MarkEnds(int iNode);

    // The owner's pose (CharacterRagDoll_Pose.cpp): CapturePose keeps the node matrices and
    // bone targets the fall starts from; PoseBones sets the nodes' local matrices so that the
    // skeleton follows the bone targets written since.
    void CapturePose();
    void PoseBones();

    // Joint limits (CharacterRagDoll_Limits.cpp), in the order the relaxation runs them
    void LimitLeftKnee();
    void LimitRightKnee();
    void LimitLeftHip();
    void LimitRightHip();
    void LimitLeftElbow();
    void LimitRightElbow();
    void LimitTorso();
    void LimitHead();
    void LimitLeftCalf();
    void LimitLeftThigh();
    void LimitRightCalf();
    void LimitRightThigh();
    void LimitLeftForearm();
    void LimitLeftUpperArm();
    void LimitRightForearm();
    void LimitRightUpperArm();
    void RunJointLimits();
    void RollCorrection();
    void TurnOverTest();
    uint8_t StopTest();

    // For the owner and the tests
    int GetNumParticles() const { return m_iNumParticles; }
    ZParticle &GetParticle(int i) { return m_Particles[i]; }
    const ZParticle &GetParticle(int i) const { return m_Particles[i]; }
    ZParticle *GetNamedParticle(int i) const { return m_pNamedParticles[i]; }
    static const char *GetParticleName(int i);
    const std::vector<strConstraintRow> &GetDistanceTable() const { return m_SDCTable; }
    const std::vector<strConstraintRow> &GetSelfCollisionTable() const { return m_SSCDCTable; }
    const strDistanceConstraint *GetDistanceConstraints() const { return m_pDistanceConstraints; }
    const strSelfCollisionConstraint *GetSelfCollisionConstraints() const {
        return m_pSelfCollisionConstraints;
    }
    int GetNumWorldTriangles() const { return m_iNumTriangles; }
    const strCollisionTriangle &GetWorldTriangle(int i) const;
    int GetTriangleMark(int i) const { return m_TriangleMarks[i]; }
    ESkinMesh *GetOwner() const { return m_pOwner; }
    bool IsActive() const { return m_bActive != 0; }
    bool IsTriggered() const { return m_bTrigger != 0; }
    bool IsLyingOnSide() const { return m_bLyingOnSide != 0; }
    bool GetCollideWithWorld() const { return m_bCollideWithWorld != 0; }
    double GetTimeSinceStart() const { return m_dTimeSinceStart; }
    float GetSimulatedTime() const { return m_fSimulatedTime; }
    float GetTimeAccumulator() const { return m_fTimeAccumulator; }
    bool HasStepped() const { return m_bStepped != 0; }
    // The unit of the figure's lengths against the rag doll's own (see RAGDOLL_DESIGN_HEIGHT),
    // measured along its bones when the particles are placed.
    float GetScale() const { return m_fScale; }
    float MeasureScale() const;
    int GetTorsoLimitCounter() const { return m_iJointLimitCounters[0]; }
    int GetHeadLimitCounter() const { return m_iJointLimitCounters[1]; }

private:
    void CopyParticles();
    void CopyConstraints();
    void FreeConstraints();
    void CopyLengthsToRows();
    static void AssignRows(std::vector<strConstraintRow> *pTable,
                           std::vector<strConstraintRow> rows, const char *szTag);
    DV &At(int iNamed) const { return *m_pNamedPositions[iNamed]; }
    void PushNamed(const int *pNames, int iCount, const DV *pvPush);
    void ShiftRootHistory(const DV &vNewest);
    void RunLimitGroups(const strLimitGroup *pGroups, int iCount);
    const DV *RagDollBone(int iSlot) const; // null without that bone

    // Placement helpers
    void PlacePelvis();
    void PlaceTorso();
    void PlaceHead();
    void PlaceLeftLeg();
    void PlaceRightLeg();
    void PlaceLeftArm();
    void PlaceRightArm();
    void PlaceLeftElbow();
    void PlaceRightElbow();
    void PlaceLeftButtock();
    void PlaceRightButtock();
    void PlaceLeftKnee();
    void PlaceRightKnee();

    // World collision helpers
    bool CrossesMarked(const DV &vA, const DV &vB, int iMark) const;
    void CollideSegment(strDistanceConstraint *pConstraint);

    std::shared_ptr<const ERagDollDesc> m_pDesc;
    ESkinMesh *m_pOwner = nullptr;
    float m_fScale = 1.0f;
    float m_fTimeAccumulator = 0.0f;
    uint8_t m_bCollideWithWorld = 1;
    float m_fStep = 0.0f;
    float m_fSimulatedTime = 0.0f;
    uint8_t m_bStepped = 0;
    ZParticle *m_pFirstParticle = nullptr;
    int m_iNumParticles = 0;
    ZParticle m_Particles[MAX_PARTICLES_IN_RAGDOLL];
    // The lists run through these arrays, newest line first.
    std::vector<strDistanceConstraint> m_DistanceConstraints;
    std::vector<strSelfCollisionConstraint> m_SelfCollisionConstraints;
    strDistanceConstraint *m_pDistanceConstraints = nullptr;
    std::vector<strConstraintRow> m_SDCTable;
    strSelfCollisionConstraint *m_pSelfCollisionConstraints = nullptr;
    std::vector<strConstraintRow> m_SSCDCTable;
    strFinder *m_pWorldFinder = nullptr;
    int m_iNumTriangles = 0;
    // Gathering writes the triangles before anything reads them, so the buffer is left as it
    // comes: clearing it for every character would cost more than the character.
    struct strFreeStorage {
        void operator()(strCollisionTriangle *p) const { ::operator delete(p); }
    };
    std::unique_ptr<strCollisionTriangle[], strFreeStorage> m_pCharacterCollisionTrojkaty;
    // The number of the constraint that last moved out of each triangle, -1 after gathering.
    std::unique_ptr<int[]> m_TriangleMarks;
    int m_iConstraintMark = 0;
    ZParticle *m_pNamedParticles[NUM_RAGDOLL_PARTICLES] = {};
    DV *m_pNamedPositions[NUM_RAGDOLL_PARTICLES] = {};
    int m_iJointLimitCounters[2] = {}; // torso, head
    strPushSlot m_PushSlots[NUM_PUSH_SLOTS];
    uint8_t m_bLyingOnSide = 0;
    int m_iRollSide = 0;
    uint8_t m_bTrigger = 0;
    uint8_t m_bWoken = 0;
    uint8_t m_bActive = 0;
    float m_fFrameTime = 0.0f; // of the update that runs
    DV m_vRootHistory[3];      // oldest, middle, newest
    double m_dTimeSinceStart = 0.0;
    std::vector<strStartNode> m_StartPose; // one for each node of the owner
};
