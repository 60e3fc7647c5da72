/*
 * Builds and steps a Bullet world of static meshes and compound bodies linked by wheel joints.
 * PhysicsScene checks its input, turns a description into a PhysicsActor or PhysicsJoint and puts
 * it in World, whose lists own both until release. An actor's number, group and material then
 * steer Bullet: the overlap filter drops pairs, the dispatcher sorts contacts and the combine
 * callbacks set friction and bounce. Bullet places a body by its centre of mass, so poses and
 * local positions are shifted by vCentreOfMass on the way in and out. Create must come before
 * anything is added.
 */
#include "platform/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "platform/physics/PhysicsTuning.h"

namespace plat {

// Bullet keeps plain pointers to the shape, its children, the mesh array and the edge map, so they
// must live as long as the body is in the world. ReleaseActor therefore takes the body out before
// it deletes the actor.
struct PhysicsActor {
    uint32_t uId = 0;
    int iGroup = 0;
    int iMaterial = 0;
    const PhysicsMaterial *pMaterials = nullptr; // the scene's table
    float fMaxSpin = PHYSICS_DEFAULT_MAX_SPIN;
    btVector3 vCentreOfMass{0, 0, 0}; // in the actor frame
    std::unique_ptr<btRigidBody> pBody;
    std::unique_ptr<btCollisionShape> pShape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    // A static mesh's own geometry, which Bullet reads in place.
    std::vector<Vec3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> pMeshArray;
    std::unique_ptr<btTriangleInfoMap> pEdgeInfo;
    // Numbers of the actors this one ignores, from which ReleaseActor rebuilds its keys in
    // m_IgnoredPairs without searching the whole set.
    std::vector<uint32_t> ignoredWith;
};

struct PhysicsJoint {
    std::unique_ptr<btGeneric6DofSpring2Constraint> pConstraint;
};

namespace {

// Bullet numbers a joint's axes 0 to 2 for linear and 3 to 5 for angular. Its getAngle counts the
// angular ones from 0, which is why 3 is subtracted where an angle is read.
constexpr int AXLE_AXIS = 3;  // angular X of the joint frame
constexpr int STEER_AXIS = 5; // angular Z
constexpr int SLIDE_AXIS = 2; // linear Z

btVector3 ToBt(const Vec3 &v) {
    return {v.x, v.y, v.z};
}

Vec3 FromBt(const btVector3 &v) {
    return {v.x(), v.y(), v.z()};
}

btQuaternion ToBt(const Quat &q) {
    return {q.x, q.y, q.z, q.w};
}

// The engine's quaternions turn row vectors; Bullet's turn column vectors. The numbers describe
// the same rotation of the same coordinates either way.
Quat FromBt(const btQuaternion &q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// A NaN or infinity given to Bullet would spread from one body to those it touches, so vectors
// from callers are tested here first.
bool IsFinite(const Vec3 &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quat &q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The smaller number goes in the upper half, so the order of the two does not matter: 7 and 3 give
// the same key as 3 and 7, with 3 above and 7 below.
uint64_t PairKey(uint32_t uA, uint32_t uB) {
    return (uint64_t{std::min(uA, uB)} << 32) | std::max(uA, uB);
}

PhysicsActor *ActorOf(const btCollisionObject *pObject) {
    return static_cast<PhysicsActor *>(pObject->getUserPointer());
}

btTransform ActorTransform(const PhysicsPose &pose) {
    btQuaternion q = ToBt(pose.qRotation);
    // Normalizing a quaternion of zero length would divide by zero, so one that is nearly zero
    // counts as no rotation.
    if (q.length2() < 1e-12f) {
        q = btQuaternion::getIdentity();
    }
    return btTransform(q.normalized(), ToBt(pose.vPosition));
}

// Mass properties of one body in its actor frame.
struct MassProperties {
    float fMass = 0.0f;
    btVector3 vCentre{0, 0, 0};
    btVector3 vInertia{0, 0, 0};
};

float ShapeVolume(const PhysicsShapeDesc &shape) {
    if (shape.kind == PhysicsShapeKind::Sphere) {
        return 4.0f / 3.0f * std::numbers::pi_v<float> * shape.fRadius * shape.fRadius *
               shape.fRadius;
    }
    return 8.0f * shape.vHalfExtents.x * shape.vHalfExtents.y * shape.vHalfExtents.z;
}

// Inertia about the shape's own centre. A box has m/12 times the squares of its full sides, which
// is m/3 with half extents: mass 12 and half extents 1, 2, 3 give 4 * (4 + 9) = 52 about X, 40
// about Y and 20 about Z.
btVector3 ShapeOwnInertia(const PhysicsShapeDesc &shape, float fMass) {
    if (shape.kind == PhysicsShapeKind::Sphere) {
        const float f = 0.4f * fMass * shape.fRadius * shape.fRadius;
        return {f, f, f};
    }
    const btVector3 h = ToBt(shape.vHalfExtents);
    return btVector3(h.y() * h.y() + h.z() * h.z(), h.x() * h.x() + h.z() * h.z(),
                     h.x() * h.x() + h.y() * h.y()) *
           (fMass / 3.0f);
}

// The diagonal of the parallel-axis term of a mass at an offset from the centre. The products of
// inertia are left out: the bodies built here are near enough symmetric.
btVector3 ParallelAxis(float fMass, const btVector3 &d) {
    return btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                     d.x() * d.x() + d.y() * d.y()) *
           fMass;
}

// A size of zero is refused along with negative ones. A negative fMass passes, since ShapeMasses
// takes it as a request to use the density.
bool IsUsableShape(const PhysicsShapeDesc &shape) {
    if (!IsFinite(shape.vLocalPosition) || !std::isfinite(shape.fMass)) {
        return false;
    }
    if (shape.kind == PhysicsShapeKind::Sphere) {
        return std::isfinite(shape.fRadius) && shape.fRadius > 0.0f;
    }
    const Vec3 &h = shape.vHalfExtents;
    return IsFinite(h) && h.x > 0.0f && h.y > 0.0f && h.z > 0.0f;
}

// One mass for each shape, in the order of desc.shapes, which ComputeMass relies on. A negative
// fMass is replaced by density times volume, while zero is kept as given. A positive fShapesMass
// then rescales them all in proportion: masses 1 and 3 with fShapesMass 8 become 2 and 6.
std::vector<float> ShapeMasses(const PhysicsBodyDesc &desc) {
    std::vector<float> masses;
    float fSum = 0.0f;
    for (const PhysicsShapeDesc &shape : desc.shapes) {
        masses.push_back(shape.fMass >= 0.0f ? shape.fMass : shape.fDensity * ShapeVolume(shape));
        fSum += masses.back();
    }
    if (desc.fShapesMass > 0.0f && fSum > 0.0f) {
        for (float &fMass : masses) {
            fMass *= desc.fShapesMass / fSum;
        }
    }
    return masses;
}

// Two passes, because inertia is taken about the centre of mass and that is known only after all
// masses are summed. A shape of mass 3 at the origin and a point mass of 1 at x = 4 have their
// centre at x = 1, and their offsets add 3 * 1 + 1 * 9 = 12 to the inertia about Y and Z.
MassProperties ComputeMass(const PhysicsBodyDesc &desc, const std::vector<float> &shapeMasses) {
    MassProperties props;
    btVector3 vMoment(0, 0, 0);
    for (size_t i = 0; i < desc.shapes.size(); i++) {
        props.fMass += shapeMasses[i];
        vMoment += ToBt(desc.shapes[i].vLocalPosition) * shapeMasses[i];
    }
    for (const PhysicsPointMass &point : desc.pointMasses) {
        props.fMass += point.fMass;
        vMoment += ToBt(point.vLocalPosition) * point.fMass;
    }
    // Written as a negated test so that a NaN sum is caught too. The caller sees the bad mass in
    // the result and gives up; centre and inertia are still zero then.
    if (!(props.fMass > 0.0f) || !std::isfinite(props.fMass)) {
        return props;
    }
    props.vCentre = vMoment / props.fMass;

    for (size_t i = 0; i < desc.shapes.size(); i++) {
        const btVector3 d = ToBt(desc.shapes[i].vLocalPosition) - props.vCentre;
        props.vInertia += ShapeOwnInertia(desc.shapes[i], shapeMasses[i]);
        props.vInertia += ParallelAxis(shapeMasses[i], d);
    }
    for (const PhysicsPointMass &point : desc.pointMasses) {
        props.vInertia += ParallelAxis(point.fMass, ToBt(point.vLocalPosition) - props.vCentre);
    }
    // Added as it stands, about the centre of mass and along the actor's axes.
    props.vInertia += ToBt(desc.vExtraInertia);
    return props;
}

float BulletDamping(float fPerSecond) {
    return 1.0f - std::exp(-std::max(fPerSecond, 0.0f));
}

} // namespace

namespace {

// Hands the solver the contacts in an order of the actors' own numbers. Bullet's own order
// follows its pair search, whose tree it arranges by where in memory its nodes lie, so that the
// same world would otherwise solve its contacts in another order in a later world of the process,
// and part ways.
class OrderedDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // The sort has to follow Bullet's own pass, which adds and drops manifolds, and come before
    // the solver, which takes them from this array.
    void dispatchAllCollisionPairs(btOverlappingPairCache *pPairs, const btDispatcherInfo &info,
                                   btDispatcher *pDispatcher) override {
        btCollisionDispatcher::dispatchAllCollisionPairs(pPairs, info, pDispatcher);
        // An empty array has no element 0 to point at; the null range that stands in for it sorts
        // nothing.
        btPersistentManifold **pFirst = m_manifoldsPtr.size() ? &m_manifoldsPtr[0] : nullptr;
        std::stable_sort(pFirst, pFirst + m_manifoldsPtr.size(),
                         [](const btPersistentManifold *pA, const btPersistentManifold *pB) {
                             return Key(pA) < Key(pB);
                         });
        // A manifold remembers its own place in the array, and Bullet uses that place to remove
        // it. After the sort the places are stale, and without this loop a later release would
        // take out another manifold.
        for (int i = 0; i < m_manifoldsPtr.size(); i++) {
            m_manifoldsPtr[i]->m_index1a = i;
        }
    }

private:
    // The two actors, then which of their parts touch (the parts of a compound each have one).
    static std::array<int64_t, 6> Key(const btPersistentManifold *pManifold) {
        const PhysicsActor *pA = ActorOf(pManifold->getBody0());
        const PhysicsActor *pB = ActorOf(pManifold->getBody1());
        const uint32_t uA = pA ? pA->uId : 0;
        const uint32_t uB = pB ? pB->uId : 0;
        // The lower actor number leads whichever body Bullet put first, so actors 9 and 4 give a
        // key that starts 4, 9. The four -1 entries remain when the manifold has no contact point
        // to name the parts.
        std::array<int64_t, 6> key = {std::min(uA, uB), std::max(uA, uB), -1, -1, -1, -1};
        if (pManifold->getNumContacts() > 0) {
            const btManifoldPoint &point = pManifold->getContactPoint(0);
            key[2] = point.m_partId0;
            key[3] = point.m_index0;
            key[4] = point.m_partId1;
            key[5] = point.m_index1;
        }
        return key;
    }
};

} // namespace

struct PhysicsScene::World : btOverlapFilterCallback {
    // Bullet asks this when it is about to take a new overlapping pair, in place of its own group
    // and mask test. Two bodies that cannot move are dropped first, then pairs whose groups do not
    // collide, then ignored pairs. A pair already in the cache is not asked about again, so
    // changes to one actor or pair must refresh or remove it there.
    bool needBroadphaseCollision(btBroadphaseProxy *pProxy0,
                                 btBroadphaseProxy *pProxy1) const override {
        const auto *pObject0 = static_cast<const btCollisionObject *>(pProxy0->m_clientObject);
        const auto *pObject1 = static_cast<const btCollisionObject *>(pProxy1->m_clientObject);
        if (pObject0->isStaticOrKinematicObject() && pObject1->isStaticOrKinematicObject()) {
            return false;
        }
        const PhysicsActor *pA = ActorOf(pObject0);
        const PhysicsActor *pB = ActorOf(pObject1);
        if (!pA || !pB || !m_bCollides[pA->iGroup][pB->iGroup]) {
            return false;
        }
        return !m_IgnoredPairs.contains(PairKey(pA->uId, pB->uId));
    }

    btDefaultCollisionConfiguration configuration;
    OrderedDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Holds pointers to the four members above, so it is declared after them: it is then built
    // last and destroyed first.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    PhysicsMaterial m_Materials[MAX_PHYSICS_MATERIALS];
    // Slot 0 holds a default material from the start, so clamping an index always finds a valid
    // one and the first AddMaterial returns 1.
    int m_iMaterialCount = 1;
    bool m_bCollides[MAX_PHYSICS_GROUPS][MAX_PHYSICS_GROUPS];
    // Keys made by PairKey, entered by IgnorePair and erased when either actor is released.
    std::unordered_set<uint64_t> m_IgnoredPairs;
    std::vector<PhysicsActor *> m_Actors; // in creation order, which keeps runs repeatable
    std::vector<PhysicsJoint *> m_Joints;
    // Counts up and is not wound back on a release, so a new actor does not inherit an old one's
    // ignored pairs. It starts at 1 because the contact sort uses 0 for a body without an actor.
    uint32_t m_uNextId = 1;

    void Add(PhysicsActor *pActor, int iGroup, int iMaterial) {
        pActor->uId = m_uNextId++;
        pActor->iGroup = std::clamp(iGroup, 0, MAX_PHYSICS_GROUPS - 1);
        // Out of range is clamped, not refused: with three materials, index 9 becomes 2 and -1
        // becomes 0.
        pActor->iMaterial = std::clamp(iMaterial, 0, m_iMaterialCount - 1);
        pActor->pMaterials = m_Materials;
        // Must be set, together with the number and group above, before addRigidBody: entering the
        // world can already run the overlap filter, which rejects a body that has no actor.
        pActor->pBody->setUserPointer(pActor);
        world.addRigidBody(pActor->pBody.get());
        m_Actors.push_back(pActor);
    }
};

namespace {

// An object without an actor gets the values of a default PhysicsMaterial. The index is looked up
// at the time of the call, so a change through SetMaterial reaches actors that already use the
// slot.
const PhysicsMaterial &MaterialOf(const btCollisionObject *pObject) {
    static const PhysicsMaterial none;
    const PhysicsActor *pActor = ActorOf(pObject);
    return pActor && pActor->pMaterials ? pActor->pMaterials[pActor->iMaterial] : none;
}

// Bullet has one friction coefficient. A rolling wheel's contact does not slide, so the static
// value is the one that decides how well a tractor grips.
btScalar CombineFriction(const btCollisionObject *pA, const btCollisionObject *pB) {
    const float fMean = (MaterialOf(pA).fStaticFriction + MaterialOf(pB).fStaticFriction) * 0.5f;
    return fMean * PHYSICS_FRICTION_SCALE;
}

btScalar CombineRestitution(const btCollisionObject *pA, const btCollisionObject *pB) {
    return (MaterialOf(pA).fRestitution + MaterialOf(pB).fRestitution) * 0.5f;
}

// Smooths contacts on the shared edges of a mesh's triangles, so that a sphere rolling across
// them does not bump.
bool AdjustMeshEdgeContact(btManifoldPoint &point, const btCollisionObjectWrapper *pWrap0,
                           int iPart0, int iIndex0, const btCollisionObjectWrapper *pWrap1,
                           int iPart1, int iIndex1) {
    // Bullet's helper corrects a contact only for the mesh triangle it is given first. Either side
    // may be the mesh, so both orders are tried.
    btAdjustInternalEdgeContacts(point, pWrap1, pWrap0, iPart1, iIndex1);
    btAdjustInternalEdgeContacts(point, pWrap0, pWrap1, iPart0, iIndex0);
    return true;
}

// These are globals of Bullet, shared by all worlds in the process. Each Create sets them to the
// same values, so several scenes can live side by side.
void InstallCallbacks() {
    gCalculateCombinedFrictionCallback = CombineFriction;
    gCalculateCombinedRestitutionCallback = CombineRestitution;
    gContactAddedCallback = AdjustMeshEdgeContact;
    gDeactivationTime = PHYSICS_SLEEP_TIME;
}

} // namespace

PhysicsScene::PhysicsScene() = default;

PhysicsScene::~PhysicsScene() {
    Release();
}

void PhysicsScene::Release() {
    if (!m_pWorld) {
        return;
    }
    // Joints go before the actors they link, and both before the world, since taking them out
    // needs it. Working from the back leaves no elements to shift.
    while (!m_pWorld->m_Joints.empty()) {
        ReleaseJoint(m_pWorld->m_Joints.back());
    }
    while (!m_pWorld->m_Actors.empty()) {
        ReleaseActor(m_pWorld->m_Actors.back());
    }
    m_pWorld.reset();
}

bool PhysicsScene::Create(const Vec3 &vGravity) {
    // A second call keeps the existing world together with its old gravity; Release has to come
    // first to start afresh.
    if (m_pWorld) {
        return true;
    }
    InstallCallbacks();
    m_pWorld = std::make_unique<World>();
    btDiscreteDynamicsWorld &world = m_pWorld->world;
    world.setGravity(ToBt(vGravity));
    world.getSolverInfo().m_numIterations = PHYSICS_SOLVER_ITERATIONS;
    // Overlap is pushed apart separately from the velocities, so bodies that start inside each
    // other are not flung away.
    world.getSolverInfo().m_splitImpulse = true;
    world.getPairCache()->setOverlapFilterCallback(m_pWorld.get());
    // The table has no initial values of its own, so it is filled before an actor can be added and
    // the filter reads it.
    for (auto &row : m_pWorld->m_bCollides) {
        std::fill(std::begin(row), std::end(row), true);
    }
    return true;
}

void PhysicsScene::Step(float fSeconds) {
    if (!m_pWorld || !(fSeconds > 0.0f)) {
        return;
    }
    // With zero substeps allowed, Bullet advances once by exactly fSeconds, without splitting the
    // time or carrying a rest over to the next call. The caller therefore decides the step length,
    // and equal steps give repeatable runs.
    m_pWorld->world.stepSimulation(fSeconds, 0, fSeconds);
    for (PhysicsActor *pActor : m_pWorld->m_Actors) {
        btRigidBody &body = *pActor->pBody;
        const btVector3 w = body.getAngularVelocity();
        const float fSpin = w.length();
        // Bullet has no such limit per body, so the spin is cut after the step, keeping its axis:
        // with a limit of 7, a spin of 14 is scaled by 0.5. A limit of 0 stops rotation
        // altogether.
        if (pActor->fMaxSpin >= 0.0f && fSpin > pActor->fMaxSpin) {
            body.setAngularVelocity(w * (pActor->fMaxSpin / fSpin));
        }
    }
}

// Returns the index to pass as iMaterial, or -1 without a world or when the table is full. Slots
// are not given back until the whole scene is released.
int PhysicsScene::AddMaterial(const PhysicsMaterial &material) {
    if (!m_pWorld || m_pWorld->m_iMaterialCount >= MAX_PHYSICS_MATERIALS) {
        return -1;
    }
    m_pWorld->m_Materials[m_pWorld->m_iMaterialCount] = material;
    return m_pWorld->m_iMaterialCount++;
}

void PhysicsScene::SetMaterial(int iIndex, const PhysicsMaterial &material) {
    if (m_pWorld && iIndex >= 0 && iIndex < m_pWorld->m_iMaterialCount) {
        m_pWorld->m_Materials[iIndex] = material;
    }
}

void PhysicsScene::SetGroupPairCollides(int iGroupA, int iGroupB, bool bCollides) {
    if (!m_pWorld || iGroupA < 0 || iGroupB < 0 || iGroupA >= MAX_PHYSICS_GROUPS ||
        iGroupB >= MAX_PHYSICS_GROUPS) {
        return;
    }
    // Both halves are written because the filter looks up [A][B] in whichever order Bullet names
    // the two bodies.
    m_pWorld->m_bCollides[iGroupA][iGroupB] = bCollides;
    m_pWorld->m_bCollides[iGroupB][iGroupA] = bCollides;
}

PhysicsActor *PhysicsScene::CreateStaticMesh(std::span<const Vec3> vertices,
                                             std::span<const uint32_t> indices,
                                             const PhysicsPose &pose, int iMaterial, int iGroup) {
    if (!m_pWorld || vertices.empty() || indices.empty() || indices.size() % 3 != 0 ||
        !IsFinite(pose.vPosition) || !IsFinite(pose.qRotation)) {
        return nullptr;
    }
    for (const Vec3 &v : vertices) {
        if (!IsFinite(v)) {
            return nullptr;
        }
    }
    auto pActor = std::make_unique<PhysicsActor>();
    // An index past the vertices would make Bullet read outside the array. Returning here frees
    // the half-built actor through its unique_ptr.
    for (const uint32_t uIndex : indices) {
        if (uIndex >= vertices.size()) {
            return nullptr;
        }
        pActor->meshIndices.push_back(static_cast<int>(uIndex));
    }
    pActor->meshVertices.assign(vertices.begin(), vertices.end());
    // The array stores addresses and strides, not copies, so the two vectors must not change size
    // from here on. With 12 indices it describes 4 triangles.
    pActor->pMeshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(indices.size() / 3), pActor->meshIndices.data(), 3 * sizeof(int),
        static_cast<int>(vertices.size()), &pActor->meshVertices[0].x, sizeof(Vec3));
    auto pShape = std::make_unique<btBvhTriangleMeshShape>(pActor->pMeshArray.get(), true);
    pShape->setMargin(PHYSICS_MESH_MARGIN);
    pActor->pEdgeInfo = std::make_unique<btTriangleInfoMap>();
    // Finds the neighbours of the triangles and attaches the map to the shape, where
    // AdjustMeshEdgeContact has Bullet look it up. It needs the finished shape.
    btGenerateInternalEdgeInfo(pShape.get(), pActor->pEdgeInfo.get());

    // A mass of zero is what makes the body static in Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, pShape.get());
    info.m_startWorldTransform = ActorTransform(pose);
    pActor->pShape = std::move(pShape);
    pActor->pBody = std::make_unique<btRigidBody>(info);
    // Bullet calls gContactAddedCallback only for contacts where one of the objects carries this
    // flag; without it the edges would not be smoothed.
    pActor->pBody->setCollisionFlags(pActor->pBody->getCollisionFlags() |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // From here the scene's actor list owns it, and ReleaseActor deletes it.
    PhysicsActor *pResult = pActor.release();
    m_pWorld->Add(pResult, iGroup, iMaterial);
    return pResult;
}

PhysicsActor *PhysicsScene::CreateBody(const PhysicsBodyDesc &desc) {
    if (!m_pWorld || desc.shapes.empty() || !IsFinite(desc.pose.vPosition) ||
        !IsFinite(desc.pose.qRotation) || !IsFinite(desc.vLinearVelocity) ||
        !IsFinite(desc.vExtraInertia)) {
        return nullptr;
    }
    if (!std::ranges::all_of(desc.shapes, IsUsableShape)) {
        return nullptr;
    }
    const std::vector<float> shapeMasses = ShapeMasses(desc);
    const MassProperties mass = ComputeMass(desc, shapeMasses);
    // Catches what the shape checks let through, such as a density or point mass that makes the
    // sum zero, negative or not finite.
    if (!(mass.fMass > 0.0f) || !std::isfinite(mass.fMass)) {
        return nullptr;
    }

    auto pActor = std::make_unique<PhysicsActor>();
    pActor->vCentreOfMass = mass.vCentre;
    auto pCompound = std::make_unique<btCompoundShape>(false, static_cast<int>(desc.shapes.size()));
    for (const PhysicsShapeDesc &shape : desc.shapes) {
        std::unique_ptr<btCollisionShape> pChild;
        if (shape.kind == PhysicsShapeKind::Sphere) {
            pChild = std::make_unique<btSphereShape>(shape.fRadius);
        } else {
            pChild = std::make_unique<btBoxShape>(ToBt(shape.vHalfExtents));
        }
        // Bullet turns a body about its origin, so the shapes are moved to put the centre of mass
        // there: with the centre at y = -1, a shape at y = 0 sits at y = 1 in the compound.
        btTransform local(btQuaternion::getIdentity(), ToBt(shape.vLocalPosition) - mass.vCentre);
        // The compound keeps just the pointer, so the child is handed to the actor below to keep
        // it alive.
        pCompound->addChildShape(local, pChild.get());
        pActor->children.push_back(std::move(pChild));
    }

    // The inertia is our own because the one Bullet computes for a compound comes from its
    // bounding box and knows nothing of point masses.
    btRigidBody::btRigidBodyConstructionInfo info(mass.fMass, nullptr, pCompound.get(),
                                                  mass.vInertia);
    // The body starts at the actor's pose moved to the centre of mass: an unturned actor at x = 10
    // with its centre at y = -1 gives a body at (10, -1, 0). GetPose undoes this.
    info.m_startWorldTransform =
        ActorTransform(desc.pose) * btTransform(btQuaternion::getIdentity(), mass.vCentre);
    info.m_linearDamping = BulletDamping(desc.fLinearDamping);
    info.m_angularDamping = BulletDamping(desc.fAngularDamping);
    info.m_linearSleepingThreshold = PHYSICS_SLEEP_LINEAR;
    info.m_angularSleepingThreshold = PHYSICS_SLEEP_ANGULAR;
    pActor->pShape = std::move(pCompound);
    pActor->pBody = std::make_unique<btRigidBody>(info);
    pActor->pBody->setLinearVelocity(ToBt(desc.vLinearVelocity));
    if (!desc.bCanSleep) {
        pActor->pBody->setActivationState(DISABLE_DEACTIVATION);
    }
    // Negative asks for the default limit, while 0 is a real limit that forbids spinning.
    pActor->fMaxSpin =
        desc.fMaxAngularVelocity < 0.0f ? PHYSICS_DEFAULT_MAX_SPIN : desc.fMaxAngularVelocity;

    PhysicsActor *pResult = pActor.release();
    // A body has one material for all its shapes, that of the first; those of the others are not
    // used.
    m_pWorld->Add(pResult, desc.iGroup, desc.shapes[0].iMaterial);
    return pResult;
}

void PhysicsScene::ReleaseActor(PhysicsActor *pActor) {
    if (!m_pWorld || !pActor) {
        return;
    }
    auto &actors = m_pWorld->m_Actors;
    // Until it is found in the list the pointer is just compared, not read, so an actor of another
    // scene is left alone.
    const auto it = std::find(actors.begin(), actors.end(), pActor);
    if (it == actors.end()) {
        return;
    }
    // Joints on the actor go with it, as the joints of a released body can hold nothing.
    for (int i = pActor->pBody->getNumConstraintRefs() - 1; i >= 0; i--) {
        // Releasing a joint removes its entry from the body's list, hence the count from the last
        // entry down.
        btTypedConstraint *pConstraint = pActor->pBody->getConstraintRef(i);
        for (PhysicsJoint *pJoint : m_pWorld->m_Joints) {
            if (pJoint->pConstraint.get() == pConstraint) {
                ReleaseJoint(pJoint);
                // ReleaseJoint has just erased from the list this loop walks, so going on would
                // use an invalid iterator.
                break;
            }
        }
    }
    // The other actor keeps this number in its own list. That does no harm: erasing a key that is
    // gone does nothing.
    for (const uint32_t uOther : pActor->ignoredWith) {
        m_pWorld->m_IgnoredPairs.erase(PairKey(pActor->uId, uOther));
    }
    m_pWorld->world.removeRigidBody(pActor->pBody.get());
    actors.erase(it);
    delete pActor;
}

PhysicsJoint *PhysicsScene::CreateWheelJoint(const PhysicsWheelJointDesc &desc) {
    if (!m_pWorld || !desc.pChassis || !desc.pWheel || !IsFinite(desc.vAnchor) ||
        !IsFinite(desc.vAxle) || !IsFinite(desc.vUp)) {
        return nullptr;
    }
    // The frame's X is the axle and its Z the up axis: with the rotation order X, Y, Z the spin
    // stays free at any angle and the locked middle axis keeps away from its poles.
    const btVector3 vX = ToBt(desc.vAxle).normalized();
    const btVector3 vZ = ToBt(desc.vUp).normalized();
    // Z cross X completes a right-handed frame, for example X (1,0,0) and Z (0,0,1) give Y
    // (0,1,0). The axle and up vectors must be at right angles and not zero for the result to be a
    // rotation.
    const btVector3 vY = vZ.cross(vX);
    btTransform frame;
    // setValue takes rows, so the three axes are spread over them to stand as columns.
    frame.getBasis().setValue(vX.x(), vY.x(), vZ.x(), vX.y(), vY.y(), vZ.y(), vX.z(), vY.z(),
                              vZ.z());
    frame.setOrigin(ToBt(desc.vAnchor));
    btRigidBody &chassis = *desc.pChassis->pBody;
    btRigidBody &wheel = *desc.pWheel->pBody;
    // One world frame is expressed in both bodies as they stand now. The slide and angles are
    // therefore zero at this moment, and the bodies must already be posed as the joint should
    // rest.
    const btTransform frameInA = chassis.getCenterOfMassTransform().inverse() * frame;
    const btTransform frameInB = wheel.getCenterOfMassTransform().inverse() * frame;

    auto pJoint = new PhysicsJoint;
    pJoint->pConstraint = std::make_unique<btGeneric6DofSpring2Constraint>(chassis, wheel, frameInA,
                                                                           frameInB, RO_XYZ);
    btGeneric6DofSpring2Constraint &c = *pJoint->pConstraint;
    // X and Y are locked at zero, and the wheel can slide along the up axis by fTravel either way.
    c.setLinearLowerLimit(btVector3(0, 0, -desc.fTravel));
    c.setLinearUpperLimit(btVector3(0, 0, desc.fTravel));
    // A lower limit above the upper one leaves the axis free.
    const float fSteer = desc.bSteerable ? 1.0f : 0.0f;
    // The spin gets 1 and -1 and so is free, and the middle axis 0 and 0 and so is locked.
    // Steering gets the first pair when bSteerable is set and the second when not.
    c.setAngularLowerLimit(btVector3(1, 0, fSteer));
    c.setAngularUpperLimit(btVector3(-1, 0, -fSteer));
    // The second argument turns off collision between the two linked bodies, as a wheel usually
    // overlaps its chassis.
    m_pWorld->world.addConstraint(&c, true);
    m_pWorld->m_Joints.push_back(pJoint);
    return pJoint;
}

void PhysicsScene::ReleaseJoint(PhysicsJoint *pJoint) {
    if (!m_pWorld || !pJoint) {
        return;
    }
    auto &joints = m_pWorld->m_Joints;
    const auto it = std::find(joints.begin(), joints.end(), pJoint);
    if (it == joints.end()) {
        return;
    }
    // The world and both bodies point to the constraint, so it is taken out of them before it is
    // deleted.
    m_pWorld->world.removeConstraint(pJoint->pConstraint.get());
    joints.erase(it);
    delete pJoint;
}

void PhysicsScene::SetWheelMotor(PhysicsJoint *pJoint, float fTargetVelocity, float fMaxTorque) {
    if (!pJoint || !std::isfinite(fTargetVelocity) || !std::isfinite(fMaxTorque)) {
        return;
    }
    btGeneric6DofSpring2Constraint &c = *pJoint->pConstraint;
    // The motor stays on after this call, and a maximum torque of 0 is the way to let the wheel
    // roll freely again.
    c.enableMotor(AXLE_AXIS, true);
    // Bullet's motor drives the chassis relative to the wheel.
    c.setTargetVelocity(AXLE_AXIS, -fTargetVelocity);
    c.setMaxMotorForce(AXLE_AXIS, std::max(fMaxTorque, 0.0f));
    // A sleeping body is not solved, so without this the motor would not move a parked vehicle.
    c.getRigidBodyA().activate();
}

void PhysicsScene::SetWheelSteerSpring(PhysicsJoint *pJoint, float fStiffness, float fDamping,
                                       float fTarget) {
    if (!pJoint || !std::isfinite(fStiffness) || !std::isfinite(fDamping) ||
        !std::isfinite(fTarget)) {
        return;
    }
    btGeneric6DofSpring2Constraint &c = *pJoint->pConstraint;
    c.enableSpring(STEER_AXIS, true);
    // False keeps Bullet from lowering the value by itself when it finds the spring too stiff for
    // the step.
    c.setStiffness(STEER_AXIS, fStiffness, false);
    c.setDamping(STEER_AXIS, fDamping, false);
    c.setEquilibriumPoint(STEER_AXIS, -fTarget); // as the motor's, Bullet's angle is reversed
}

void PhysicsScene::SetWheelSpinLocked(PhysicsJoint *pJoint, bool bLocked) {
    if (!pJoint) {
        return;
    }
    btGeneric6DofSpring2Constraint &c = *pJoint->pConstraint;
    btVector3 vLower, vUpper;
    c.getAngularLowerLimit(vLower);
    c.getAngularUpperLimit(vUpper);
    // The limits themselves record the state: free is 1 and -1, locked is the same angle twice.
    const bool bWasLocked = vLower.x() <= vUpper.x();
    // Locking again must not take a new angle, or a wheel that drifts under load would creep on
    // with each call.
    if (bLocked == bWasLocked) {
        return;
    }
    // Held where it stands: a limit of one angle, which the solver keeps against any torque
    // and pulls back to when it drifts.
    c.calculateTransforms();
    // getAngle returns a stored value, which the call above brings up to date with the current
    // poses.
    const btScalar fAngle = c.getAngle(AXLE_AXIS - 3);
    // Just the spin's part of the vectors is replaced, so the steering limits read above are
    // written back unchanged.
    vLower.setX(bLocked ? fAngle : 1.0f);
    vUpper.setX(bLocked ? fAngle : -1.0f);
    c.setAngularLowerLimit(vLower);
    c.setAngularUpperLimit(vUpper);
    c.getRigidBodyA().activate();
}

float PhysicsScene::GetWheelSteerAngle(const PhysicsJoint *pJoint) const {
    if (!pJoint) {
        return 0.0f;
    }
    pJoint->pConstraint->calculateTransforms();
    // Reversed like the target in SetWheelSteerSpring, so a wheel resting at target 0.2 reads 0.2.
    return -pJoint->pConstraint->getAngle(STEER_AXIS - 3);
}

// How far the wheel has moved along the joint's up axis from where it was when the joint was made;
// positive is up.
float PhysicsScene::GetWheelSlide(const PhysicsJoint *pJoint) const {
    if (!pJoint) {
        return 0.0f;
    }
    pJoint->pConstraint->calculateTransforms();
    return pJoint->pConstraint->getRelativePivotPosition(SLIDE_AXIS);
}

PhysicsPose PhysicsScene::GetPose(const PhysicsActor *pActor) const {
    if (!pActor) {
        return {};
    }
    // The inverse of the shift in CreateBody: the centre of mass is taken off in the body's own
    // frame, so it turns with the body.
    const btTransform actor = pActor->pBody->getWorldTransform() *
                              btTransform(btQuaternion::getIdentity(), -pActor->vCentreOfMass);
    return {FromBt(actor.getOrigin()), FromBt(actor.getRotation())};
}

// This is the speed of the centre of mass; the actor's origin moves differently while the body
// spins.
Vec3 PhysicsScene::GetLinearVelocity(const PhysicsActor *pActor) const {
    return pActor ? FromBt(pActor->pBody->getLinearVelocity()) : Vec3();
}

Vec3 PhysicsScene::GetAngularVelocity(const PhysicsActor *pActor) const {
    return pActor ? FromBt(pActor->pBody->getAngularVelocity()) : Vec3();
}

// A value above the actor's limit is accepted here and cut at the end of the next Step.
void PhysicsScene::SetAngularVelocity(PhysicsActor *pActor, const Vec3 &vVelocity) {
    if (pActor && IsFinite(vVelocity) && !pActor->pBody->isStaticObject()) {
        pActor->pBody->setAngularVelocity(ToBt(vVelocity));
    }
}

bool PhysicsScene::AddLocalForce(PhysicsActor *pActor, const Vec3 &vForce) {
    if (!pActor || !IsFinite(vForce) || pActor->pBody->isStaticObject()) {
        return false;
    }
    btRigidBody &body = *pActor->pBody;
    // The body and actor frames differ by a shift alone, so the body's rotation also turns the
    // actor's directions into world ones. Bullet clears forces after a step, so a lasting push
    // must be added before each one.
    body.applyCentralForce(body.getWorldTransform().getBasis() * ToBt(vForce));
    body.activate(true);
    return true;
}

bool PhysicsScene::AddLocalForceAtLocalPos(PhysicsActor *pActor, const Vec3 &vForce,
                                           const Vec3 &vPos) {
    if (!pActor || !IsFinite(vForce) || !IsFinite(vPos) || pActor->pBody->isStaticObject()) {
        return false;
    }
    btRigidBody &body = *pActor->pBody;
    const btMatrix3x3 &basis = body.getWorldTransform().getBasis();
    // Bullet wants the arm from the centre of mass, in world directions. With the centre at (0,
    // -1, 0), a position of (0, 0, 2) gives the arm (0, 1, 2) before it is turned.
    body.applyForce(basis * ToBt(vForce), basis * (ToBt(vPos) - pActor->vCentreOfMass));
    body.activate(true);
    return true;
}

void PhysicsScene::SetMaxAngularVelocity(PhysicsActor *pActor, float fMax) {
    // NaN is refused because comparisons with it are false, which would leave the actor with no
    // limit at all.
    if (pActor && !std::isnan(fMax)) {
        pActor->fMaxSpin = fMax < 0.0f ? PHYSICS_DEFAULT_MAX_SPIN : fMax;
    }
}

bool PhysicsScene::IsSleeping(const PhysicsActor *pActor) const {
    return pActor && pActor->pBody->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsScene::IsDynamic(const PhysicsActor *pActor) const {
    return pActor && !pActor->pBody->isStaticObject();
}

float PhysicsScene::GetMass(const PhysicsActor *pActor) const {
    // Bullet stores the inverse mass, which is 0 for a static body, so that case and a null actor
    // both give 0.
    const float fInverse = pActor ? pActor->pBody->getInvMass() : 0.0f;
    return fInverse > 0.0f ? 1.0f / fInverse : 0.0f;
}

void PhysicsScene::SetGroup(PhysicsActor *pActor, int iGroup) {
    // Clamped before the comparison, so a number past the end does nothing for an actor already in
    // the last group.
    iGroup = std::clamp(iGroup, 0, MAX_PHYSICS_GROUPS - 1);
    if (!m_pWorld || !pActor || pActor->iGroup == iGroup) {
        return;
    }
    // Set before the refresh, because the overlap filter reads it when the pairs are found again.
    pActor->iGroup = iGroup;
    // The pairs it has now are dropped and found again under the new group on the next step.
    m_pWorld->world.refreshBroadphaseProxy(pActor->pBody.get());
}

int PhysicsScene::GetGroup(const PhysicsActor *pActor) const {
    return pActor ? pActor->iGroup : 0;
}

void PhysicsScene::SetShapeMaterial(PhysicsActor *pActor, int iMaterial) {
    // Unlike at creation, an index out of range is ignored here and the old material stays.
    if (m_pWorld && pActor && iMaterial >= 0 && iMaterial < m_pWorld->m_iMaterialCount) {
        pActor->iMaterial = iMaterial;
    }
}

void PhysicsScene::IgnorePair(PhysicsActor *pA, PhysicsActor *pB) {
    if (!m_pWorld || !pA || !pB || pA == pB) {
        return;
    }
    // A pair that is already ignored stops here, which keeps the two lists below free of repeats.
    if (!m_pWorld->m_IgnoredPairs.insert(PairKey(pA->uId, pB->uId)).second) {
        return;
    }
    // Noted on both sides, so that whichever actor is released first can erase the key.
    pA->ignoredWith.push_back(pB->uId);
    pB->ignoredWith.push_back(pA->uId);
    btBroadphaseProxy *pProxyA = pA->pBody->getBroadphaseHandle();
    btBroadphaseProxy *pProxyB = pB->pBody->getBroadphaseHandle();
    if (pProxyA && pProxyB) {
        // The filter is asked about new pairs, so one that overlaps already would go on colliding
        // if it were not removed from the cache.
        m_pWorld->world.getPairCache()->removeOverlappingPair(pProxyA, pProxyB,
                                                              &m_pWorld->dispatcher);
    }
}

bool PhysicsScene::IsPairIgnored(const PhysicsActor *pA, const PhysicsActor *pB) const {
    return m_pWorld && pA && pB && m_pWorld->m_IgnoredPairs.contains(PairKey(pA->uId, pB->uId));
}

int PhysicsScene::CountActors() const {
    return m_pWorld ? static_cast<int>(m_pWorld->m_Actors.size()) : 0;
}

} // namespace plat
