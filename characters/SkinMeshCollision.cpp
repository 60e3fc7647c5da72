/*
 * Reads the hit shapes of skinned models from text, ties them to skeleton nodes and finds where a
 * line segment first meets them. Parsing fills a strCollisionDesc with spheres, cylinders and
 * prefab meshes; CreateRuntime then builds strSkinMeshHitShapes for one owner, which keep pointers
 * into that description and to the skeleton's nodes. Update moves the shapes to where the nodes
 * stand and must run before IntersectSegment, which reads only the positions and boxes stored
 * there. The description has to outlive the runtime shapes made from it.
 */
#include "characters/SkinMeshCollision.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/SkinMesh.h"
#include "characters/SkinMeshBase.h"
#include "physics/CollisionMgr.h"
#include "platform/os/File.h"
#include "platform/os/Number.h"
#include "shell/Console.h"
#include "shell/Geometry.h"
#include "shell/Orientation.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/Object.h"

ESkinMeshCollision g_SkinMeshCollision;

namespace {

constexpr float DEGREES_TO_RADIANS = 3.1415927f / 180.0f;

struct strWord {
    char sz[MAX_COLLISION_LINE] = "";
};

// Each face of the record as three corners of a plain triangle list; a face whose index lies
// outside the record's vertices is left out.
void CopyTriangles(const strCollisionObject &record, std::vector<DV> *pVertices) {
    pVertices->clear();
    // The smaller of the stated count and what the index array can supply: a count of 10 with 24
    // indices gives 8 faces, so the corner pointer stays inside the array.
    const size_t uFaces = std::min<size_t>(record.m_dwFaceCount, record.CM_dwFaces.size() / 3);
    for (size_t f = 0; f < uFaces; ++f) {
        const uint16_t *pCorners = &record.CM_dwFaces[f * 3];
        // Testing the largest corner covers all three. A bad face is dropped whole, which keeps
        // the list a multiple of three long.
        if (std::max({pCorners[0], pCorners[1], pCorners[2]}) >= record.CM_vVerticesLocal.size()) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            pVertices->push_back(record.CM_vVerticesLocal[pCorners[c]]);
        }
    }
}

// Word n of the line; the buffer is static, as lines are read one at a time.
const char *Word(const char *szLine, int n) {
    // The next call overwrites the returned text, so callers must copy or parse it before they ask
    // for another word.
    static strWord word;
    CopyNthWord(szLine, n, word.sz);
    return word.sz;
}

// Has to be asked before AddElement, which takes the next slot without a test of its own.
bool ReportFull(const strCollisionDesc *pDesc, const char *szPath) {
    if (pDesc->iNumCollisionElements < MAX_SKINMESH_COLLISIONS_ELEMENTS) {
        return false;
    }
    g_Console.Print("ERROR in ESkinMeshCollision: iNumCollisionElements>="
                    "MAX_SKINMESH_COLLISIONS_ELEMENTS");
    g_Console.Printf("filename: %s", szPath);
    return true;
}

// T and kind must name the same shape, since later code picks its cast from kind alone. The shape
// is owned by the description and goes in FreeDescription.
template <class T>
T *AddElement(strCollisionDesc *pDesc, ECollisionKind kind) {
    strCollisionElement &element = pDesc->elements[pDesc->iNumCollisionElements++];
    element.kind = kind;
    auto *pShape = new T();
    element.pShape = pShape;
    return pShape;
}

// Looks only at the newest element, which is how a property line finds the shape it belongs to.
// Null when the table is empty or the newest element is of another kind.
template <class T>
T *LastOfKind(strCollisionDesc *pDesc, ECollisionKind kind) {
    if (pDesc->iNumCollisionElements == 0) {
        return nullptr;
    }
    const strCollisionElement &last = pDesc->elements[pDesc->iNumCollisionElements - 1];
    return last.kind == kind ? static_cast<T *>(last.pShape) : nullptr;
}

char *LastZoneName(strCollisionDesc *pDesc) {
    if (auto *pSphere = LastOfKind<strCollisionSphere>(pDesc, COLLISION_SPHERE)) {
        return pSphere->szHitZoneName;
    }
    if (auto *pCylinder = LastOfKind<strCollisionCylinder>(pDesc, COLLISION_CYLINDER)) {
        return pCylinder->szHitZoneName;
    }
    if (auto *pMesh = LastOfKind<strCollisionMesh>(pDesc, COLLISION_MESH)) {
        return pMesh->szHitZoneName;
    }
    return nullptr;
}

// Braced initialisers are evaluated left to right, so each word is parsed to a number before the
// next Word call reuses the static buffer. Word 0 is the keyword and is skipped.
DV ReadVector(const char *szLine) {
    return {plat::ParseFloat(Word(szLine, 1)), plat::ParseFloat(Word(szLine, 2)),
            plat::ParseFloat(Word(szLine, 3))};
}

// One line of "collisions.txt"; false once the table is full.
bool ReadCollisionLine(const char *szLine, const char *szPath, strCollisionDesc *pDesc) {
    // These three keywords open a new element and name it; the lines after it fill it in. "sphere
    // head" followed by "radius 0.2" gives one sphere called head with dRadius 0.2.
    const bool bSphere = FirstWordEquals("sphere", szLine);
    const bool bCylinder = FirstWordEquals("cylinder", szLine);
    const bool bMesh = FirstWordEquals("mesh", szLine);
    if (bSphere || bCylinder || bMesh) {
        if (ReportFull(pDesc, szPath)) {
            return false;
        }
        if (bSphere) {
            CopyCut(AddElement<strCollisionSphere>(pDesc, COLLISION_SPHERE)->szName,
                    Word(szLine, 1));
        } else if (bCylinder) {
            CopyCut(AddElement<strCollisionCylinder>(pDesc, COLLISION_CYLINDER)->szName,
                    Word(szLine, 1));
        } else {
            CopyCut(AddElement<strCollisionMesh>(pDesc, COLLISION_MESH)->szName, Word(szLine, 1));
        }
        return true;
    }
    // At most one of these is set, as the newest element has one kind. A property that does not
    // suit that kind, or that comes before any shape, matches no branch and is passed over without
    // a message.
    auto *pSphere = LastOfKind<strCollisionSphere>(pDesc, COLLISION_SPHERE);
    auto *pCylinder = LastOfKind<strCollisionCylinder>(pDesc, COLLISION_CYLINDER);
    auto *pMesh = LastOfKind<strCollisionMesh>(pDesc, COLLISION_MESH);
    if (FirstWordEquals("hit_zone_name", szLine)) {
        if (char *szZone = LastZoneName(pDesc)) {
            // A bare pointer carries no array size, so the span supplies the limit for the copy.
            // The szHitZoneName of all three shape types must therefore hold at least
            // MAX_COLLISION_NAME characters.
            CopyCut(std::span(szZone, MAX_COLLISION_NAME), Word(szLine, 1));
        }
    } else if (pSphere && FirstWordEquals("node_name", szLine)) {
        CopyCut(pSphere->szNodeName, Word(szLine, 1));
    } else if (pSphere && FirstWordEquals("radius", szLine)) {
        pSphere->dRadius = plat::ParseDouble(Word(szLine, 1));
    } else if (pCylinder && FirstWordEquals("start_node_name", szLine)) {
        CopyCut(pCylinder->szStartNodeName, Word(szLine, 1));
    } else if (pCylinder && FirstWordEquals("finish_node_name", szLine)) {
        CopyCut(pCylinder->szFinishNodeName, Word(szLine, 1));
    } else if (pCylinder && FirstWordEquals("thickness", szLine)) {
        pCylinder->dThickness = plat::ParseDouble(Word(szLine, 1));
    } else if (pMesh && FirstWordEquals("tie_node_name", szLine)) {
        CopyCut(pMesh->szTieNodeName, Word(szLine, 1));
    } else if (pMesh && FirstWordEquals("prefab_filename", szLine)) {
        CopyCut(pMesh->szPrefabFileName, Word(szLine, 1));
    } else if (pMesh && FirstWordEquals("translation", szLine)) {
        pMesh->vTranslation = ReadVector(szLine);
    } else if (pMesh && FirstWordEquals("rotation", szLine)) {
        pMesh->vRotation = ReadVector(szLine);
        // The file gives degrees in x, y, z order, while the call takes yaw, pitch, roll, hence y
        // first. "rotation 0 90 0" becomes a yaw of about 1.5708. The matrix is made once here and
        // Update reuses it.
        const DV &r = pMesh->vRotation;
        pMesh->mRotation =
            EOrientation()
                .InitFromYawPitchRoll(r.y * DEGREES_TO_RADIANS, r.x * DEGREES_TO_RADIANS,
                                      r.z * DEGREES_TO_RADIANS)
                .m_Matrix;
    }
    return true;
}

// One line of "physics.txt".
void ReadPhysicsLine(const char *szLine, strCollisionDesc *pDesc) {
    // Word 1 switches the line on; zero or less adds no element. The words are node, switch,
    // radius and hit zone: "hand 1 0.25 arm" gives a sphere named sphere_hand on node hand, with
    // radius 0.25 and zone arm.
    if (plat::ParseInt(Word(szLine, 1)) <= 0) {
        return;
    }
    auto *pSphere = AddElement<strCollisionSphere>(pDesc, COLLISION_SPHERE);
    CopyCut(pSphere->szNodeName, Word(szLine, 0));
    CopyCut(pSphere->szName, std::string("sphere_") + pSphere->szNodeName);
    pSphere->dRadius = plat::ParseDouble(Word(szLine, 2));
    CopyCut(pSphere->szHitZoneName, Word(szLine, 3));
}

// Calls the reader for every line of the text, cut to the longest line the format has, until it
// answers false. CR LF, LF and CR each end a line.
template <class ReadLine>
void ForEachLine(std::string_view text, ReadLine readLine) {
    std::string sLine;
    while (!text.empty()) {
        // On a last line without an ending the search gives npos, and the minimum turns that into
        // the end of the text.
        const size_t uEnd = std::min(text.find_first_of("\r\n"), text.size());
        // One character is left for the terminator, so a word of the line fits strWord. The excess
        // of a long line is dropped and not read as a further line, because the step below goes by
        // uEnd.
        sLine.assign(text.substr(0, std::min(uEnd, size_t(MAX_COLLISION_LINE - 1))));
        const bool bCrLf = text.substr(uEnd).starts_with("\r\n");
        // Takes the line and its ending together: for "a\r\nb" uEnd is 1 and 3 characters go,
        // leaving "b". The minimum covers a last line that has no ending to remove.
        text.remove_prefix(std::min(text.size(), uEnd + (bCrLf ? 2 : 1)));
        if (!readLine(sLine.c_str())) {
            return;
        }
    }
}

// The first box replaces what the outputs held and later ones widen it, so a starting value or the
// box of an earlier update does not leak in. The caller clears *pbAny to begin a new box.
void GrowBox(DV *pvMin, DV *pvMax, const DV &vMin, const DV &vMax, bool *pbAny) {
    *pvMin = *pbAny ? plat::Minimize(*pvMin, vMin) : vMin;
    *pvMax = *pbAny ? plat::Maximize(*pvMax, vMax) : vMax;
    *pbAny = true;
}

const char *ModelOf(const ESkinMesh *pSkinMesh) {
    return pSkinMesh->GetFileName();
}

// A missing node is reported but not fatal: the null goes into the runtime shape, and Update and
// IntersectSegment test for it.
const strSkinMeshNode *FindReportedNode(const ESkinMesh *pSkinMesh, HOBJECT hOwner,
                                        const char *szName) {
    const strSkinMeshNode *pNode = pSkinMesh->FindNode(szName);
    if (!pNode) {
        g_Console.Print("ERROR in SkinMeshCollisions.cpp: Node not found!");
        if (pSkinMesh->GetBase()) {
            g_Console.Printf("skin mesh: %s", ModelOf(pSkinMesh));
        } else {
            g_Console.Printf("object name: %s", hOwner ? hOwner->m_pParams->m_szName : "");
        }
        g_Console.Printf("bad node name: %s", szName);
    }
    return pNode;
}

void Record(strSkinnedHit *pHit, HOBJECT hOwner, const DV &vPoint, float fDistance, const DV &vD,
            const char *szNode, const char *szZone) {
    // Keeps the nearest hit: with 2.0 stored, 3.0 is ignored and 1.5 replaces it, while an equal
    // distance leaves the first. As pHit is not reset here or in IntersectSegment, one record can
    // be carried through several owners, and must start with bHit false.
    if (pHit->bHit && !(fDistance < pHit->fDistance)) {
        return;
    }
    pHit->bHit = true;
    pHit->hObject = hOwner;
    pHit->vPoint = vPoint;
    pHit->fDistance = fDistance;
    // The normal points back along the segment and is not that of the surface struck. The length
    // test avoids normalising a zero vector.
    pHit->vNormal = plat::LengthSq(vD) > 0.0f ? plat::Normalize(-vD) : -vD;
    CopyCut(pHit->szNodeName, szNode);
    CopyCut(pHit->szHitZoneName, szZone);
}

} // namespace

// False means a null argument or an unreadable file. A prefab that fails to load is only reported,
// and its element stays in the table without triangles. Elements are added after those already in
// pDesc.
bool ESkinMeshCollision::ReadCollisions(const char *szPath, strCollisionDesc *pDesc,
                                        const char *szModel) {
    if (!szPath || !pDesc) {
        return false;
    }
    const std::optional<std::string> text = plat::ReadWholeFile(szPath);
    if (!text) {
        return false;
    }
    ReadCollisionLines(*text, szPath, pDesc);
    // Prefabs wait until the whole text is parsed, because a mesh's prefab_filename arrives on a
    // later line than the one that creates the element.
    for (int i = 0; i < pDesc->iNumCollisionElements; i++) {
        if (pDesc->elements[i].kind == COLLISION_MESH) {
            LoadPrefabTriangles(static_cast<strCollisionMesh *>(pDesc->elements[i].pShape),
                                szModel);
        }
    }
    return true;
}

// Needs no second pass like the one in ReadCollisions, since this format yields spheres only. The
// model name is accepted but not used.
bool ESkinMeshCollision::ReadPhysics(const char *szPath, strCollisionDesc *pDesc, const char *) {
    if (!szPath || !pDesc) {
        return false;
    }
    const std::optional<std::string> text = plat::ReadWholeFile(szPath);
    if (!text) {
        return false;
    }
    ReadPhysicsLines(*text, szPath, pDesc);
    return true;
}

void ESkinMeshCollision::ReadCollisionLines(std::string_view text, const char *szPath,
                                            strCollisionDesc *pDesc) {
    ForEachLine(text, [&](const char *szLine) { return ReadCollisionLine(szLine, szPath, pDesc); });
}

void ESkinMeshCollision::ReadPhysicsLines(std::string_view text, const char *szPath,
                                          strCollisionDesc *pDesc) {
    ForEachLine(text, [&](const char *szLine) {
        // Tested ahead of the reader, which may add an element to the table; the false answer ends
        // the reading.
        if (ReportFull(pDesc, szPath)) {
            return false;
        }
        ReadPhysicsLine(szLine, pDesc);
        return true;
    });
}

// The triangles are those the collision manager keeps for the prefab as a mesh of the world,
// so a hit shape matches what the prefab collides with: centred as the mesh manager centres
// prefabs, and without the subsets that are never intersected. A mesh made for the purpose at
// the origin gives them, and goes again.
void ESkinMeshCollision::LoadPrefabTriangles(strCollisionMesh *pMesh, const char *szModel) {
    const HOBJECT hPrefab = g_Engine.CreateObject(OT_MESH, pMesh->szPrefabFileName, 0, 0, nullptr,
                                                  nullptr);
    if (!hPrefab) {
        g_Console.Printf("ERROR in SkinMeshCollisions.cpp: SkinMesh=%s", szModel);
        g_Console.Printf("Collision Element Prefab Not Found: %s", pMesh->szPrefabFileName);
        g_Console.Print(" ");
        return;
    }
    // The record belongs to the temporary object, so its triangles must be copied out before
    // DeleteObject below.
    const strCollisionObject *pRecord = g_CollisionMgr.GetRecord(hPrefab);
    if (!pRecord || !pRecord->m_bUsed) {
        g_Console.Print("Internal Error in SkinMeshCollisions.cpp: pCO->bUsed==false");
        g_Console.Printf("Collision Element Prefab Name: %s", pMesh->szPrefabFileName);
        g_Console.Print(" ");
    } else if (pRecord->m_dwFaceCount == 0) {
        g_Console.Printf("Skin Mesh Collisions: %s", szModel);
        g_Console.Printf("Collision Element Prefab Name: %s", pMesh->szPrefabFileName);
        g_Console.Print("There's no vertices!");
        g_Console.Print(" ");
    } else {
        CopyTriangles(*pRecord, &pMesh->vertices);
    }
    // Reached on the error branches too, so the temporary object does not stay in the world. When
    // nothing was copied, Update and IntersectSegment pass the shape over.
    g_Engine.DeleteObject(hPrefab);
}

// Frees the shapes but not pDesc itself. Runtime shapes point at the shapes deleted here, so they
// must be freed or no longer used by then.
void ESkinMeshCollision::FreeDescription(strCollisionDesc *pDesc) {
    if (!pDesc) {
        return;
    }
    for (int i = 0; i < pDesc->iNumCollisionElements; i++) {
        strCollisionElement &element = pDesc->elements[i];
        // The delete has to go through the type the shape was created with, and kind is the record
        // of that.
        switch (element.kind) {
        case COLLISION_SPHERE:
            delete static_cast<strCollisionSphere *>(element.pShape);
            break;
        case COLLISION_CYLINDER:
            delete static_cast<strCollisionCylinder *>(element.pShape);
            break;
        case COLLISION_MESH:
            delete static_cast<strCollisionMesh *>(element.pShape);
            break;
        }
        element.pShape = nullptr;
    }
    // With the count back at zero a second call does nothing, and the description can be filled
    // again.
    pDesc->iNumCollisionElements = 0;
}

// Node names are looked up once here and kept as pointers, so the skeleton must outlive the shapes
// or this must be called again. A null pDesc leaves an empty set that still knows its owner. World
// positions are not valid until Update has run.
void ESkinMeshCollision::CreateRuntime(HOBJECT hOwner, const ESkinMesh *pSkinMesh,
                                       strSkinMeshHitShapes *pShapes,
                                       const strCollisionDesc *pDesc) {
    if (!pSkinMesh || !pShapes) {
        return;
    }
    FreeRuntime(pShapes);
    pShapes->hOwner = hOwner;
    pShapes->pDesc = pDesc;
    if (!pDesc) {
        return;
    }
    for (int i = 0; i < pDesc->iNumCollisionElements; i++) {
        const strCollisionElement &element = pDesc->elements[i];
        if (element.kind == COLLISION_SPHERE) {
            const auto *pShape = static_cast<const strCollisionSphere *>(element.pShape);
            strHitSphere &sphere = pShapes->spheres.emplace_back();
            sphere.dRadius = pShape->dRadius;
            sphere.pNode = FindReportedNode(pSkinMesh, hOwner, pShape->szNodeName);
            sphere.pShape = pShape;
        } else if (element.kind == COLLISION_CYLINDER) {
            const auto *pShape = static_cast<const strCollisionCylinder *>(element.pShape);
            strHitCylinder &cylinder = pShapes->cylinders.emplace_back();
            cylinder.dThickness = pShape->dThickness;
            cylinder.pStartNode = FindReportedNode(pSkinMesh, hOwner, pShape->szStartNodeName);
            cylinder.pFinishNode = FindReportedNode(pSkinMesh, hOwner, pShape->szFinishNodeName);
            cylinder.pShape = pShape;
        } else {
            const auto *pShape = static_cast<const strCollisionMesh *>(element.pShape);
            strHitMesh &mesh = pShapes->meshes.emplace_back();
            mesh.pTieNode = FindReportedNode(pSkinMesh, hOwner, pShape->szTieNodeName);
            mesh.pShape = pShape;
            // The copy gives the array its size; Update overwrites the contents with world
            // positions. Three vertices make a triangle, so 36 of them give 12 triangles and as
            // many boxes.
            mesh.worldVertices = pShape->vertices;
            mesh.uTriangles = static_cast<uint32_t>(pShape->vertices.size() / 3);
            mesh.triangleMin.resize(mesh.uTriangles);
            mesh.triangleMax.resize(mesh.uTriangles);
        }
    }
}

void ESkinMeshCollision::FreeRuntime(strSkinMeshHitShapes *pShapes) {
    if (pShapes) {
        *pShapes = {};
    }
}

// Takes the nodes' current world transforms, so the skeleton must be posed first. The bounds
// returned enclose every shape that has a node to follow; vPosition is not part of them and serves
// only when there is no such shape, as a box of no size.
void ESkinMeshCollision::Update(strSkinMeshHitShapes *pShapes, const DV &vPosition, DV *pvMin,
                                DV *pvMax) {
    bool bAny = false;
    DV vMin = vPosition;
    DV vMax = vPosition;
    for (strHitSphere &sphere : pShapes->spheres) {
        sphere.vMin = sphere.vMax = DV();
        if (!sphere.pNode) {
            continue;
        }
        const auto fRadius = static_cast<float>(sphere.dRadius);
        const DV vRadius(fRadius, fRadius, fRadius);
        sphere.vCentre = sphere.pNode->GetWorldPosition();
        sphere.vMin = sphere.vCentre - vRadius;
        sphere.vMax = sphere.vCentre + vRadius;
        GrowBox(&vMin, &vMax, sphere.vMin, sphere.vMax, &bAny);
    }
    for (strHitCylinder &cylinder : pShapes->cylinders) {
        // An end whose node is missing does not count, for the cylinder's box or the bounds.
        const auto fThickness = static_cast<float>(cylinder.dThickness);
        // Padding each end by the thickness and joining the two boxes encloses the whole shape:
        // ends at (0,0,0) and (0,2,0) with thickness 0.5 give (-0.5,-0.5,-0.5) to (0.5,2.5,0.5).
        const DV vThickness(fThickness, fThickness, fThickness);
        bool bCylinderAny = false;
        cylinder.vMin = cylinder.vMax = DV();
        if (cylinder.pStartNode) {
            cylinder.vStart = cylinder.pStartNode->GetWorldPosition();
            GrowBox(&cylinder.vMin, &cylinder.vMax, cylinder.vStart - vThickness,
                    cylinder.vStart + vThickness, &bCylinderAny);
        }
        if (cylinder.pFinishNode) {
            cylinder.vEnd = cylinder.pFinishNode->GetWorldPosition();
            GrowBox(&cylinder.vMin, &cylinder.vMax, cylinder.vEnd - vThickness,
                    cylinder.vEnd + vThickness, &bCylinderAny);
        }
        if (bCylinderAny) {
            GrowBox(&vMin, &vMax, cylinder.vMin, cylinder.vMax, &bAny);
        }
    }
    for (strHitMesh &mesh : pShapes->meshes) {
        if (!mesh.pTieNode || mesh.worldVertices.empty()) {
            continue;
        }
        // Row 3 holds the translation, so a vertex is turned, then shifted, then carried by the
        // tie node's world matrix. Multiplying in the other order would apply the offset in world
        // axes.
        plat::Mat4 mPlace = mesh.pShape->mRotation;
        mPlace.m[3][0] = mesh.pShape->vTranslation.x;
        mPlace.m[3][1] = mesh.pShape->vTranslation.y;
        mPlace.m[3][2] = mesh.pShape->vTranslation.z;
        mPlace *= mesh.pTieNode->mWorld;
        bool bMeshAny = false;
        for (size_t v = 0; v < mesh.worldVertices.size(); v++) {
            // Starts from the description's untouched vertices each time; transforming the world
            // copy again would pile one pose on top of another.
            mesh.worldVertices[v] = plat::TransformAffine(mesh.pShape->vertices[v], mPlace);
            GrowBox(&mesh.vMin, &mesh.vMax, mesh.worldVertices[v], mesh.worldVertices[v],
                    &bMeshAny);
        }
        GrowBox(&vMin, &vMax, mesh.vMin, mesh.vMax, &bAny);
        // A box per triangle lets IntersectSegment reject most far triangles without the full
        // test. These are rebuilt after the vertices, from which they are taken.
        for (uint32_t t = 0; t < mesh.uTriangles; t++) {
            const DV *pCorner = &mesh.worldVertices[t * 3];
            mesh.triangleMin[t] =
                plat::Minimize(plat::Minimize(pCorner[0], pCorner[1]), pCorner[2]);
            mesh.triangleMax[t] =
                plat::Maximize(plat::Maximize(pCorner[0], pCorner[1]), pCorner[2]);
        }
    }
    *pvMin = vMin;
    *pvMax = vMax;
}

// Tries every shape and leaves the choice of the nearest to Record, so the order of the three
// loops decides only ties. Relies on the boxes of the last Update.
void ESkinMeshCollision::IntersectSegment(const strSkinMeshHitShapes *pShapes, const DV &vA,
                                          const DV &vB, strSkinnedHit *pHit) const {
    if (!pShapes || !pHit) {
        return;
    }
    const DV vD = vB - vA;
    const float fLength = plat::Length(vD);
    const DV vSegMin = plat::Minimize(vA, vB);
    const DV vSegMax = plat::Maximize(vA, vB);
    // The sphere and cylinder tests need a direction.
    const bool bHasLength = fLength > 0.0f;
    for (const strHitSphere &sphere : pShapes->spheres) {
        if (!bHasLength || !sphere.pNode ||
            !BoxesOverlap(sphere.vMin, sphere.vMax, vSegMin, vSegMax)) {
            continue;
        }
        const auto fRadius = static_cast<float>(sphere.dRadius);
        float t = 0.0f;
        if (IsPointNearSegment(&vA, &vB, &sphere.vCentre, fRadius) &&
            IntersectSegmentSphere(&vA, &vB, &sphere.vCentre, fRadius, &t)) {
            // t is a fraction of the segment and not a length: on a segment 10 long, t 0.3 lies 3
            // from vA.
            const DV vPoint = vA + vD * t;
            Record(pHit, pShapes->hOwner, vPoint, plat::Distance(vA, vPoint), vD,
                   sphere.pNode->szName, sphere.pShape->szHitZoneName);
        }
    }
    for (const strHitCylinder &cylinder : pShapes->cylinders) {
        // Both ends are required here, although Update gives a box to a cylinder with only one.
        if (!bHasLength || !cylinder.pStartNode || !cylinder.pFinishNode ||
            !BoxesOverlap(cylinder.vMin, cylinder.vMax, vSegMin, vSegMax)) {
            continue;
        }
        float s = 0.0f;
        float t = 0.0f;
        // Measures the closest approach of the segment to the cylinder's axis, so the ends act as
        // rounded. The point recorded is that closest point on the segment, not where it enters
        // the surface.
        const float fDistanceSq =
            GetSegmentsDistanceSq(&cylinder.vStart, &cylinder.vEnd, &vA, &vB, &s, &t);
        const double dThickness = cylinder.dThickness;
        // Compared as squares to spare a root: thickness 0.5 counts as hit below a squared
        // distance of 0.25.
        if (fDistanceSq < dThickness * dThickness) {
            Record(pHit, pShapes->hOwner, vA + vD * t, t * fLength, vD, cylinder.pStartNode->szName,
                   cylinder.pShape->szHitZoneName);
        }
    }
    for (const strHitMesh &mesh : pShapes->meshes) {
        if (!mesh.pTieNode || mesh.uTriangles == 0 ||
            !BoxesOverlap(mesh.vMin, mesh.vMax, vSegMin, vSegMax)) {
            continue;
        }
        for (uint32_t i = 0; i < mesh.uTriangles; i++) {
            if (!BoxesOverlap(mesh.triangleMin[i], mesh.triangleMax[i], vSegMin, vSegMax)) {
                continue;
            }
            const DV *pCorner = &mesh.worldVertices[i * 3];
            DV vPoint;
            float t = 0.0f;
            if (IntersectSegmentTrianglePoint(&vA, &vB, &pCorner[0], &pCorner[1], &pCorner[2],
                                              &vPoint, &t)) {
                // The search goes on after a hit, since triangles are in no order of distance and
                // a later one may be nearer.
                Record(pHit, pShapes->hOwner, vA + vD * t, t * fLength, vD, mesh.pTieNode->szName,
                       mesh.pShape->szHitZoneName);
            }
        }
    }
}
