/*
 * Builds the rigid-body state of one prop from a construction mesh and keeps its derived values in
 * step with its momenta. Create sets the size first, then makes the construction object, takes
 * particles from its mesh, fills the inertia and ends in Init, which puts the state at the prop's
 * current place. The momenta and the quaternion are the primary state; SetNewState derives the
 * velocities, the rotation and the world inverse inertia from them. AddImpulse changes the momenta
 * of an awake body, and Wake brings back one that was put to rest. Release undoes Create, and the
 * destructor runs it too.
 */
#include "physics/RigidBodyPhysics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "audio/SoundMgr.h"
#include "physics/CollisionMgr.h"
#include "physics/RigidBodyJointsMgr.h"
#include "physics/RigidBodyParametersMgr.h"
#include "render/Mesh.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/EngineObject.h"

// Shared by all bodies: a waking of one body uses up the allowance that the unimportant ones are
// checked against.
int ERigidBodyPhysics::s_iWokenCount = 0;

namespace {

// Collides, among the other bodies; without the collision bit when it must not touch them.
constexpr uint32_t CONSTRUCTION_FLAGS = 0x8C;
constexpr uint32_t CONSTRUCTION_FLAGS_ALONE = 0x80;
constexpr uint32_t CONSTRUCTION_FLAGS2 = 0x18001040;
constexpr int MAX_CONSTRUCTION_NAME = 31;

using Matrix = double[3][3];

// Treats pdV as a column vector and writes pdOut row by row, so the two must not be the same
// array: row 1 would read an element that row 0 has already replaced.
void MultiplyVector(const Matrix &m, const double *pdV, double *pdOut) {
    for (int r = 0; r < 3; r++) {
        pdOut[r] = m[r][0] * pdV[0] + m[r][1] * pdV[1] + m[r][2] * pdV[2];
    }
}

// R · M · Rᵀ
void Rotate(const Matrix &R, const Matrix &M, Matrix &out) {
    // The product R · M is finished in a temporary before out is written. R is still read in the
    // second pass, so out must not be R.
    Matrix rm = {};
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            rm[r][c] = R[r][0] * M[0][c] + R[r][1] * M[1][c] + R[r][2] * M[2][c];
        }
    }
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++) {
            out[r][c] = rm[r][0] * R[c][0] + rm[r][1] * R[c][1] + rm[r][2] * R[c][2];
        }
    }
}

void SetDiagonal(Matrix &m, double dX, double dY, double dZ) {
    std::memset(m, 0, sizeof m);
    m[0][0] = dX;
    m[1][1] = dY;
    m[2][2] = dZ;
}

// A body without mass or without extent on an axis does not turn about it: its inverse stays 0
// there instead of becoming infinite.
void SetDiagonalInverse(const Matrix &m, Matrix &inv) {
    std::memset(inv, 0, sizeof inv);
    for (int i = 0; i < 3; i++) {
        inv[i][i] = m[i][i] > 0.0 ? 1.0 / m[i][i] : 0.0;
    }
}

double Length3(const double *pdV) {
    return std::sqrt(pdV[0] * pdV[0] + pdV[1] * pdV[1] + pdV[2] * pdV[2]);
}

// The right-handed product a × b. pdOut must be a separate array, because its first element is
// written before a[0] and b[0] are read.
void Cross3(const double *a, const double *b, double *pdOut) {
    pdOut[0] = a[1] * b[2] - a[2] * b[1];
    pdOut[1] = a[2] * b[0] - a[0] * b[2];
    pdOut[2] = a[0] * b[1] - a[1] * b[0];
}

// Null stands for a shape without a stock mesh; Create then leaves the construction prefab name
// from the parameters as it is.
const char *ConstructionPrefabOf(int iShape) {
    switch (iShape) {
    case RIGID_BODY_BOX:
        return RIGID_BODY_BOX_PREFAB;
    case RIGID_BODY_CYLINDER:
        return RIGID_BODY_CYLINDER_PREFAB;
    case RIGID_BODY_SPHERE:
        return RIGID_BODY_SPHERE_PREFAB;
    }
    return nullptr;
}

} // namespace

ERigidBodyPhysics::ERigidBodyPhysics() {
    g_Debug.AddAllocation("ERigidBodyPhysics");
}

// Release comes first, so that the arrays, finder, sound and construction object are gone before
// the body itself is struck off the allocation count.
ERigidBodyPhysics::~ERigidBodyPhysics() {
    Release();
    g_Debug.RemoveAllocation("ERigidBodyPhysics");
}

// Gives false in editor mode, for an object that is not live or has no created mesh, and for the
// shape RIGID_BODY_NONE. A body that was already created is released before these object checks,
// so a failed second call leaves it without its former state.
bool ERigidBodyPhysics::Create(HOBJECT hObject) {
    if (g_Config.EditorMode) {
        return false;
    }
    Release();
    const EMesh *pMesh = IsLive(hObject) ? hObject->GetMesh() : nullptr;
    if (!pMesh || !pMesh->IsCreated()) {
        return false;
    }
    g_Engine.GetRigidBodyParams(hObject, &m_Params);
    if (m_Params.rigid_body_physics_general.iShape == RIGID_BODY_NONE) {
        return false;
    }

    // CreateConstructionObject reads the name, position and orientation of the prop through this
    // handle, so it must be set before that call.
    m_hWorldObject = hObject;
    // The prop gives up its own collision bit, as the construction object takes over colliding in
    // its place.
    g_Engine.SetObjectFlags(hObject, 0, FLAG_COLLIDES);
    DV vScale;
    g_Engine.GetObjectScale(hObject, &vScale);

    const int iShape = m_Params.rigid_body_physics_general.iShape;
    if (const char *szPrefab = ConstructionPrefabOf(iShape)) {
        // The size is the mesh's extent times the object's scale on each axis: an extent of 0.5 at
        // scale 3 gives 1.5. It serves both as the construction object's scale and as the
        // dimensions in the inertia formulas.
        const DV d = pMesh->GetBoundsMax() - pMesh->GetBoundsMin();
        for (int a = 0; a < 3; a++) {
            m_dSize[a] = static_cast<double>(vScale[a]) * d[a];
        }
        // The stock name replaces the one in the parameters, so that the code below and the
        // messages of ReportInwardFaces name the mesh really in use.
        CopyCut(m_Params.rigid_body_physics_construction_prefab_filename, szPrefab);
    }
    const char *szPrefab = m_Params.rigid_body_physics_construction_prefab_filename;
    if (!CreateConstructionObject(szPrefab)) {
        g_Console.Print("ERROR in ERigidBodyPhysics: construction object creation failed!");
        g_Console.Printf("construction prefab failed: %s", szPrefab);
        m_hWorldObject = nullptr;
        return false;
    }

    TakeParticles(szPrefab);
    ComputeInertia(szPrefab);
    // A jointed body has its collisions turned off whatever its own setting says. This must come
    // before the check below, which acts on the setting.
    if (m_Params.rigid_body_physics_joint_general.bOn) {
        m_Params.rigid_body_physics_disable_all_collisions = true;
    }
    if (m_Params.rigid_body_physics_disable_all_collisions) {
        g_Engine.SetObjectFlags(m_hConstructionObject, 0, FLAG_COLLIDES);
    }
    CreateCollisionSound();

    // Init refuses a body that is not created, and Release skips one, so the flag has to be set
    // before Init is called.
    m_bCreated = true;
    Init();
    return true;
}

bool ERigidBodyPhysics::CreateConstructionObject(const char *szPrefab) {
    strObjectDesc desc;
    desc.m_Type = OT_MESH;
    CopyCut(desc.m_szFileName, ViewOf(szPrefab));
    m_hConstructionObject = g_Engine.AddObject(&desc);
    if (!m_hConstructionObject) {
        return false;
    }
    // The prefix takes 12 of the 31 characters, which leaves room for at most the first 19 of the
    // prop's name. Two props whose names differ only after that get the same construction name.
    const std::string sName = std::string("physics_for_") + m_hWorldObject->m_pParams->m_szName;
    CopyCut(m_hConstructionObject->m_pParams->m_szName,
            std::string_view(sName).substr(0, MAX_CONSTRUCTION_NAME));

    const bool bAlone = m_Params.rigid_body_physics_disable_collisions_with_other_physics;
    g_Engine.SetObjectFlags(m_hConstructionObject,
                            bAlone ? CONSTRUCTION_FLAGS_ALONE : CONSTRUCTION_FLAGS, ALL_BITS);
    g_Engine.SetObjectFlags2(m_hConstructionObject, CONSTRUCTION_FLAGS2, ALL_BITS);
    DV vPos;
    EOrientation orientation;
    g_Engine.GetObjectPosition(m_hWorldObject, &vPos);
    g_Engine.GetObjectOrientation(m_hWorldObject, &orientation);
    g_Engine.SetObjectPositionAndOrientation(m_hConstructionObject, &vPos, &orientation, false);
    const DV vSize(static_cast<float>(m_dSize[0]), static_cast<float>(m_dSize[1]),
                   static_cast<float>(m_dSize[2]));
    g_Engine.SetObjectScale(m_hConstructionObject, &vSize);
    return true;
}

// One particle per distinct vertex of the construction mesh, scaled to the body's size.
void ERigidBodyPhysics::TakeParticles(const char *szPrefab) {
    // Without a collision record the body goes on with no particles and no faces; the counts stay
    // 0 and the loops over them do nothing.
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(m_hConstructionObject);
    if (!pRecord) {
        g_Console.Printf("ERROR in ERigidBodyPhysics: no collision data of prefab: %s", szPrefab);
        return;
    }
    // Passing the collision record lets the lookup reject a stored file made from another mesh of
    // the same name, whose maps would not fit these vertices.
    if (!g_RigidBodyParametersMgr.FindRecord(szPrefab, &m_pInertia, pRecord)) {
        g_Console.Printf("ERROR in ERigidBodyPhysics: nie znalazlem parametrow fizyki dla "
                         "prefaba: %s",
                         szPrefab);
        TakeAllVertices();
        return;
    }

    m_uParticleCount = m_pInertia->m_dwNewCount;
    // At least one element is allocated even for an empty mesh, while the count stays 0 and tells
    // how many are valid.
    m_pParticles = new strRigidBodyParticle[std::max<uint32_t>(m_uParticleCount, 1)];
    g_Debug.AddAllocation("m_pParticles");
    for (uint32_t i = 0; i < m_uParticleCount; i++) {
        // Welding joins vertices that share a place: a cube stored with 24 vertices, 4 for each
        // side, comes down to 8 particles. The map gives one original vertex for each of them.
        const DV &v = pRecord->CM_vVerticesLocal[m_pInertia->m_pMapNewToOld[i]];
        for (int a = 0; a < 3; a++) {
            m_pParticles[i].m_dLocal[a] = static_cast<double>(v[a]) * m_dSize[a];
        }
    }
    m_uFaceCount = pRecord->m_dwFaceCount;
    m_pIndices = new uint32_t[std::max<uint32_t>(3 * m_uFaceCount, 1)];
    g_Debug.AddAllocation("m_pIndices");
    for (uint32_t i = 0; i < 3 * m_uFaceCount; i++) {
        // Faces refer to the mesh's original vertices, so each index goes through the old-to-new
        // map to become an index into m_pParticles. Copied as it is, index 23 of a cube welded to
        // 8 particles would point past the array.
        m_pIndices[i] = m_pInertia->m_pMapOldToNew[pRecord->CM_dwFaces[i]];
    }
}

// The fallback without welding: each mesh vertex becomes a particle of its own, so the face
// indices fit without a map. The caller must have checked that the construction object has a
// collision record, as it is dereferenced here at once.
void ERigidBodyPhysics::TakeAllVertices() {
    const strCollisionObject &record = *g_CollisionMgr.GetRecord(m_hConstructionObject);
    m_uParticleCount = record.m_dwVertexCount;
    m_pParticles = new strRigidBodyParticle[std::max<uint32_t>(m_uParticleCount, 1)];
    g_Debug.AddAllocation("m_pParticles");
    for (uint32_t i = 0; i < m_uParticleCount; i++) {
        for (int a = 0; a < 3; a++) {
            m_pParticles[i].m_dLocal[a] =
                static_cast<double>(record.CM_vVerticesLocal[i][a]) * m_dSize[a];
        }
    }
    m_uFaceCount = record.m_dwFaceCount;
    m_pIndices = new uint32_t[std::max<uint32_t>(3 * m_uFaceCount, 1)];
    g_Debug.AddAllocation("m_pIndices");
    std::copy(record.CM_dwFaces.begin(), record.CM_dwFaces.end(), m_pIndices);
}

// Fills the body-space tensor and its inverse from the mass and m_dSize. The solid shapes have
// diagonal tensors from closed formulas; a prefab takes its full tensor from the parameters
// manager. A negative mass counts as 0.
void ERigidBodyPhysics::ComputeInertia(const char *szPrefab) {
    const double m = std::max(0.0, static_cast<double>(m_Params.rigid_body_physics_general.fMass));
    const double X = m_dSize[0], Y = m_dSize[1], Z = m_dSize[2];
    std::memset(m_dIbody, 0, sizeof m_dIbody);
    std::memset(m_dIbodyInv, 0, sizeof m_dIbodyInv);
    switch (m_Params.rigid_body_physics_general.iShape) {
    case RIGID_BODY_BOX:
        // A solid box: mass 12 and size 2 × 1 × 1 give 12 · (1 + 1) / 12 = 2 about x and 12 · (4 +
        // 1) / 12 = 5 about y and z. The inverses are then 0.5, 0.2 and 0.2.
        SetDiagonal(m_dIbody, m * (Y * Y + Z * Z) / 12.0, m * (X * X + Z * Z) / 12.0,
                    m * (X * X + Y * Y) / 12.0);
        break;
    case RIGID_BODY_CYLINDER: { // about its y axis
        // The radius comes from the x size alone and the z size is not used. Mass 4, X = 2 and Y =
        // 3 give r = 1 and h = 3, so 4 · (0.25 + 0.75) = 4 across the axis and 4 · 1 / 2 = 2 about
        // it.
        const double r = X / 2.0, h = Y;
        const double dAcross = m * (r * r / 4.0 + h * h / 12.0);
        SetDiagonal(m_dIbody, dAcross, m * r * r / 2.0, dAcross);
        break;
    }
    case RIGID_BODY_SPHERE: {
        // Half-extents are kept apart for each axis, so a stretched sphere is treated as a solid
        // ellipsoid. With equal ones this is the usual 2/5 · m · r²: mass 5 and size 2 give 2
        // about each axis.
        const double a = X / 2.0, b = Y / 2.0, c = Z / 2.0;
        SetDiagonal(m_dIbody, m * (b * b + c * c) / 5.0, m * (a * a + c * c) / 5.0,
                    m * (a * a + b * b) / 5.0);
        break;
    }
    case RIGID_BODY_PREFAB:
        if (!g_RigidBodyParametersMgr.GetInertia(szPrefab, m_dIbody, m_dIbodyInv)) {
            g_Console.Printf("ERROR in ERigidBodyPhysics: nie znalazlem Inertia Tensor dla "
                             "prefaba: %s",
                             szPrefab);
        } else if (m > 0.0) {
            // The stored tensor is per unit mass, so it grows with the mass while its inverse
            // shrinks by the same factor. The index runs over all nine elements: i = 5 is row 1,
            // column 2.
            for (int i = 0; i < 9; i++) {
                m_dIbody[i / 3][i % 3] *= m;
                m_dIbodyInv[i / 3][i % 3] /= m;
            }
        } else {
            std::memset(m_dIbodyInv, 0, sizeof m_dIbodyInv); // a body of no mass does not turn
        }
        // Returns before SetDiagonalInverse, which would clear the off-diagonal elements of the
        // inverse that was just scaled.
        return;
    default:
        return;
    }
    SetDiagonalInverse(m_dIbody, m_dIbodyInv);
}

void ERigidBodyPhysics::CreateCollisionSound() {
    // A body without a sound file keeps a null m_pCollisionSound.
    if (!m_Params.rigid_body_physics_sound_filename[0]) {
        return;
    }
    m_pCollisionSound = g_SoundMgr.CreateSound3D(m_Params.rigid_body_physics_sound_filename, false);
    g_SoundMgr.SetSoundRange(m_pCollisionSound,
                             2.0f * m_Params.rigid_body_physics_sound_params.fHalfRange);
}

// Can be called again on a created body: it keeps the particles, inertia and sound, and resets
// place, momenta and wakefulness. The steps depend on each other: the finder needs the position,
// SetNewState needs the quaternion and momenta, and the particles' world places need the new
// rotation.
bool ERigidBodyPhysics::Init() {
    if (!m_bCreated) {
        return false;
    }
    DV vPos;
    EOrientation orientation;
    g_Engine.GetObjectPosition(m_hWorldObject, &vPos);
    g_Engine.GetObjectOrientation(m_hWorldObject, &orientation);

    double dReach = 0.0;
    for (const strRigidBodyParticle &particle : GetParticles()) {
        dReach = std::max(dReach, Length3(particle.m_dLocal));
    }
    // The bounds are a cube around the farthest particle's distance, not the mesh's own box, so
    // they hold the body however it is turned. A farthest particle at (1, 1, 0.5) is 1.5 away;
    // with the margin of 1 the cube runs from -2.5 to 2.5 on each axis.
    dReach += 1.0;
    for (int a = 0; a < 3; a++) {
        m_dLocalMin[a] = -dReach;
        m_dLocalMax[a] = dReach;
        m_dPosition[a] = vPos[a];
    }
    PlaceFinder();

    // Set directly and not through Wake, so starting a body plays no sound, runs no action and
    // does not add to the woken count.
    m_bAwake = true;
    m_dMass = m_Params.rigid_body_physics_general.fMass;
    SetDiagonal(m_dR, 1.0, 1.0, 1.0);
    std::memset(m_dIinv, 0, sizeof m_dIinv);
    const plat::Quat &q = orientation.m_Quaternion;
    const double dQ[4] = {q.x, q.y, q.z, q.w};
    const double dQLen = std::sqrt(dQ[0] * dQ[0] + dQ[1] * dQ[1] + dQ[2] * dQ[2] + dQ[3] * dQ[3]);
    // An orientation of zero length cannot be normalised; the body then keeps the quaternion it
    // had, which is the identity on a new one.
    if (dQLen == 0.0) {
        g_Console.Print("ERROR in ERigidBodyPhysics::Init(): dQLen==0 !!!");
    } else {
        for (int i = 0; i < 4; i++) {
            m_dQuaternion[i] = dQ[i] / dQLen;
        }
    }
    // With both momenta at zero, the SetNewState below also yields zero linear and angular
    // velocity.
    for (double *pdVector : {m_dP, m_dL, m_dVelocity, m_dOmega}) {
        std::fill(pdVector, pdVector + 3, 0.0);
    }
    SetNewState();

    for (uint32_t i = 0; i < m_uParticleCount; i++) {
        strRigidBodyParticle &particle = m_pParticles[i];
        // SetNewState does not move the particles, so their world places are worked out here: the
        // local place turned by m_dR, then shifted by the position.
        MultiplyVector(m_dR, particle.m_dLocal, particle.m_dWorld);
        for (int a = 0; a < 3; a++) {
            particle.m_dWorld[a] += m_dPosition[a];
        }
    }
    g_SoundMgr.SetSoundPosition(m_pCollisionSound, &vPos);
    ReportInwardFaces();
    return true;
}

void ERigidBodyPhysics::PlaceFinder() {
    const DV vMin(static_cast<float>(m_dPosition[0] + m_dLocalMin[0]),
                  static_cast<float>(m_dPosition[1] + m_dLocalMin[1]),
                  static_cast<float>(m_dPosition[2] + m_dLocalMin[2]));
    const DV vMax(static_cast<float>(m_dPosition[0] + m_dLocalMax[0]),
                  static_cast<float>(m_dPosition[1] + m_dLocalMax[1]),
                  static_cast<float>(m_dPosition[2] + m_dLocalMax[2]));
    // A later Init moves the finder it already has; adding another would lose the pointer to the
    // first, and Release removes only the one in m_pFinder.
    if (m_pFinder) {
        g_CollisionMgr.SetBoxFinder(m_pFinder, &vMin, &vMax);
    } else {
        m_pFinder = g_CollisionMgr.AddBoxFinder(&vMin, &vMax);
    }
}

// Recomputes what follows from m_dP, m_dL and the quaternion, and must run after the quaternion is
// changed from outside, or m_dR and m_dIinv stay those of the former orientation. A body without
// positive mass gets velocity 0 instead of a division by zero.
void ERigidBodyPhysics::SetNewState() {
    const double dMass = m_dMass > 0.0 ? m_dMass : 0.0;
    for (int a = 0; a < 3; a++) {
        m_dVelocity[a] = dMass > 0.0 ? m_dP[a] / dMass : 0.0;
    }

    // The matrix below is a pure rotation only for a quaternion of length 1, so it is normalised
    // in place first. For example (0, 0, 1, 1) becomes about (0, 0, 0.707, 0.707), whose matrix
    // turns the body's x axis onto the world's y axis, a quarter turn about z.
    double *q = m_dQuaternion;
    const double dQLen = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    if (dQLen == 0.0) {
        g_Console.Print("ERROR in ERigidBodyPhysics::SetNewState(): dQLen==0 !!!");
    } else {
        for (int i = 0; i < 4; i++) {
            q[i] /= dQLen;
        }
    }
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const Matrix R = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                      {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                      {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
    std::memcpy(m_dR, R, sizeof m_dR);
    // The inverse inertia is constant in body space but not in world space, so it is turned with
    // the body before the angular velocity is taken from the world-space momentum.
    Rotate(m_dR, m_dIbodyInv, m_dIinv);
    MultiplyVector(m_dIinv, m_dL, m_dOmega);
}

// pdPoint is in world space, and pdForce is added to the momentum as a whole impulse, with no time
// step. At mass 2, a push of (0, 4, 0) at a point 1 along x from the centre adds velocity (0, 2,
// 0) and angular momentum (1, 0, 0) × (0, 4, 0) = (0, 0, 4).
void ERigidBodyPhysics::AddImpulse(const double pdPoint[3], const double pdForce[3]) {
    // A body at rest takes no push; Wake has to come first, and it can decline.
    if (!m_bAwake) {
        return;
    }
    double dArm[3], dTorque[3];
    for (int a = 0; a < 3; a++) {
        m_dP[a] += pdForce[a];
        dArm[a] = pdPoint[a] - m_dPosition[a];
    }
    Cross3(dArm, pdForce, dTorque);
    for (int a = 0; a < 3; a++) {
        m_dL[a] += dTorque[a];
        m_dVelocity[a] = m_dMass > 0.0 ? m_dP[a] / m_dMass : 0.0;
    }
    // The orientation is unchanged by a push, so the m_dIinv of the last SetNewState still holds
    // and need not be rebuilt.
    MultiplyVector(m_dIinv, m_dL, m_dOmega);
}

// The action, the sound and the count belong to the change from rest to awake, so waking an awake
// body does not repeat them. Important bodies raise the count too but are not held back by it:
// after six wakings of any kind, a body marked not important is refused here, and its joints are
// not activated either.
void ERigidBodyPhysics::Wake() {
    if (!m_bCreated ||
        (m_Params.rigid_body_physics_not_important && s_iWokenCount >= MAX_WOKEN_NOT_IMPORTANT)) {
        return;
    }
    if (!m_bAwake) {
        g_EngineObject.RunActionOf(m_Params.rigid_body_physics_give_action_to);
        g_SoundMgr.PlaySound(m_pCollisionSound, false);
        s_iWokenCount++;
    }
    m_bAwake = true;
    for (strRigidBodyJoint *pJoint : GetJoints()) {
        pJoint->m_bActive = true;
    }
}

// Checks the winding of the faces by their world-space particles, so Init calls it last. The
// normal (A - C) × (B - C) should point away from the body's position; a face centred 1 along x
// from it with normal (-1, 0, 0) gives -1 and counts as inward.
void ERigidBodyPhysics::ReportInwardFaces() const {
    struct strFace {
        const double *A, *B, *C;
        double n[3];
        double dCentre[3];
    };
    const auto faceOf = [this](uint32_t f) {
        strFace face{m_pParticles[m_pIndices[3 * f]].m_dWorld,
                     m_pParticles[m_pIndices[3 * f + 1]].m_dWorld,
                     m_pParticles[m_pIndices[3 * f + 2]].m_dWorld,
                     {},
                     {}};
        double dCA[3], dCB[3];
        for (int a = 0; a < 3; a++) {
            dCA[a] = face.A[a] - face.C[a];
            dCB[a] = face.B[a] - face.C[a];
            face.dCentre[a] = (face.A[a] + face.B[a] + face.C[a]) / 3.0;
        }
        Cross3(dCA, dCB, face.n);
        return face;
    };
    std::vector<uint32_t> inward;
    for (uint32_t f = 0; f < m_uFaceCount; f++) {
        const strFace face = faceOf(f);
        double dOut = 0.0;
        for (int a = 0; a < 3; a++) {
            dOut += face.n[a] * (face.dCentre[a] - m_dPosition[a]);
        }
        if (dOut < 0.0) {
            inward.push_back(f);
        }
    }
    // Single inward faces can occur on a hollow or off-centre mesh, so nothing is printed until
    // half of them are: 6 of 12. The lower limit of 1 keeps a mesh without faces, or with none
    // inward, silent.
    if (inward.size() < std::max<size_t>(1, m_uFaceCount / 2)) {
        return;
    }
    // A mesh turned inside out: the faces say so, one by one, for whoever made the prefab.
    for (const uint32_t f : inward) {
        const strFace face = faceOf(f);
        g_Console.Print(" ");
        g_Console.Print("ERROR: #xxx DZIWNA SPRAWA... normal vABCN NIE wskazuje na zewnatrz "
                        "obiektu m_hConstructionObj......");
        g_Console.Printf("prefab: %s", m_Params.rigid_body_physics_construction_prefab_filename);
        g_Console.Printf("object_name: %s", m_hWorldObject->m_pParams->m_szName);
        if (m_Params.rigid_body_physics_general.iShape == RIGID_BODY_BOX) {
            g_Console.Print("   BOX physics");
        } else if (m_Params.rigid_body_physics_general.iShape == RIGID_BODY_PREFAB) {
            g_Console.Print("   Physics Construction Taken From Prefab:");
        }
        g_Console.Printf("vA=(%lf,%lf,%lf)", face.A[0], face.A[1], face.A[2]);
        g_Console.Printf("vB=(%lf,%lf,%lf)", face.B[0], face.B[1], face.B[2]);
        g_Console.Printf("vC=(%lf,%lf,%lf)", face.C[0], face.C[1], face.C[2]);
        g_Console.Printf("vABCN=(%lf,%lf,%lf)", face.n[0], face.n[1], face.n[2]);
        g_Console.Printf("v0(srodek trojkata)=(%lf,%lf,%lf)", face.dCentre[0], face.dCentre[1],
                         face.dCentre[2]);
        g_Console.Printf("nr_face: %d", static_cast<int>(f));
        g_Console.Print(" ");
    }
}

// Takes the first free slot and stores the pointer only; the body does not delete its joints.
bool ERigidBodyPhysics::AddJoint(strRigidBodyJoint *pJoint) {
    strRigidBodyJoint **ppFree = std::ranges::find(m_pJoints, nullptr);
    if (ppFree == std::end(m_pJoints)) {
        return false;
    }
    *ppFree = pJoint;
    return true;
}

void ERigidBodyPhysics::RemoveJoint(const strRigidBodyJoint *pJoint) {
    strRigidBodyJoint **ppEnd = std::end(m_pJoints);
    strRigidBodyJoint **ppFound = std::find(std::begin(m_pJoints), ppEnd, pJoint);
    if (ppFound != ppEnd) {
        // Moves the later joints one slot forward, because GetJoints stops at the first null: A,
        // B, C without B becomes A, C. The last slot is cleared by hand, since after the shift
        // from a full list it would hold its joint twice. A joint that is not in the list changes
        // nothing.
        std::copy(ppFound + 1, ppEnd, ppFound);
        ppEnd[-1] = nullptr;
    }
}

// The span looks straight into m_pJoints, so adding or removing a joint while walking it changes
// what is walked. A full list has no null, and the span then covers all of its slots.
std::span<strRigidBodyJoint *const> ERigidBodyPhysics::GetJoints() const {
    const auto itEnd = std::ranges::find(m_pJoints, nullptr);
    return {std::begin(m_pJoints), itEnd};
}

// The null checks keep the allocation counts paired, as a body without collision data has no
// arrays. The counts go to 0 with them, so GetParticles and GetIndices give empty spans.
void ERigidBodyPhysics::FreeArrays() {
    if (m_pParticles) {
        delete[] m_pParticles;
        m_pParticles = nullptr;
        g_Debug.RemoveAllocation("m_pParticles");
    }
    if (m_pIndices) {
        delete[] m_pIndices;
        m_pIndices = nullptr;
        g_Debug.RemoveAllocation("m_pIndices");
    }
    m_uParticleCount = 0;
    m_uFaceCount = 0;
}

void ERigidBodyPhysics::Release() {
    // Makes a second call harmless, such as the destructor's after an explicit Release.
    if (!m_bCreated) {
        return;
    }
    g_SoundMgr.ReleaseSound(m_pCollisionSound);
    m_pCollisionSound = nullptr;
    FreeArrays();
    g_CollisionMgr.RemoveFinder(m_pFinder);
    m_pFinder = nullptr;
    // The construction object forgets the body first, so that its deletion does not come back
    // here.
    const HOBJECT hConstruction = m_hConstructionObject;
    m_hConstructionObject = nullptr;
    // The construction object may already have been deleted elsewhere, so its handle is checked
    // before it is touched.
    if (IsLive(hConstruction)) {
        hConstruction->m_pConstructionBody = nullptr;
        g_Engine.DeleteObject(hConstruction);
    }
    // Only the pointer is dropped: the record was handed out by g_RigidBodyParametersMgr and is
    // not the body's to free.
    m_pInertia = nullptr;
    m_bCreated = false;
}

strFinder *ERigidBodyPhysics::GetFinder() const {
    return m_bCreated ? m_pFinder : nullptr;
}

// Release leaves m_hWorldObject set, so the created flag is what hides the old handle from
// callers.
HOBJECT ERigidBodyPhysics::GetWorldObject() const {
    return m_bCreated ? m_hWorldObject : nullptr;
}

HOBJECT ERigidBodyPhysics::GetConstructionObject() const {
    return m_bCreated ? m_hConstructionObject : nullptr;
}
