// platform/d3dx/MeshOperations.h: repairing, welding, checking and ordering meshes on the CPU
#pragma once

#include <span>
#include <string>

#include "platform/d3dx/Mesh.h"

namespace plat {

// Three neighbours a face, across its edges from corner 0 to 1, 1 to 2 and 2 to 0; NO_NEIGHBOUR
// where no face shares the edge. Corners whose positions differ by at most fEpsilon in every
// axis count as one, whatever their indices.
std::vector<uint32_t> GenerateAdjacency(const Mesh &mesh, float fEpsilon);

// Drops the faces that use a vertex twice, gives a face that lies back to back with another on
// the same vertices vertices of its own, and splits every vertex where faces meet at that vertex
// alone (a bowtie). False, with the reason, when no face is left.
bool CleanMesh(Mesh *pMesh, std::string *psError);

// Vertices whose positions (and then normals) differ by at most the epsilons in every axis take
// the values of the first of them; those that then equal another in every byte, and belong to
// faces of the same attribute, become one. Unused vertices and faces that collapse are dropped.
struct WeldEpsilons {
    float fPosition = 0.0f;
    float fNormal = 0.0f;
};
void WeldVertices(Mesh *pMesh, const WeldEpsilons &epsilons);

// Indices in range, at least one face, no bowtie. False with the reason otherwise.
bool ValidateMesh(const Mesh &mesh, std::string *psError);

enum MeshOptimizeFlags : uint32_t {
    OPTIMIZE_ATTRIBUTE_SORT = 1, // faces in order of attribute, the order kept within one
    OPTIMIZE_VERTEX_CACHE = 2,   // faces of one attribute in the order the vertex cache likes
};
// Vertices follow in the order the faces first use them, unused ones dropped; then the attribute
// table is rebuilt.
void OptimizeMesh(Mesh *pMesh, uint32_t uFlags);

// For meshes whose faces are sorted by attribute.
void BuildAttributeTable(Mesh *pMesh);

// Tangents along the first texture coordinate's u and binormals along its v, summed over the
// faces of each vertex, made perpendicular to its normal and normalised; no vertex is split and
// normals are kept.
void ComputeTangentFrame(Mesh *pMesh);

} // namespace plat
