// tools/demo_assets/MeshShapes.h: simple meshes for the demo and the tests, as ".x" files
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx/Mesh.h"

struct strMeshShape {
    plat::Mesh mesh;
    std::vector<plat::Material> materials;
};

// Each face with normals of its own, all of the material of that texture.
strMeshShape MakeBox(const plat::Vec3 &vMin, const plat::Vec3 &vMax, const char *szTexture);

// A square of iCells x iCells cells in the plane y = 0, centred on the origin, facing up. Cells
// alternate between the textures in rows when two are given; vertex colours shade from the
// centre.
strMeshShape MakeGrid(int iCells, float fSize, const std::vector<std::string> &textures,
                      bool bColors);

// A rolling height field of shared vertices, iSide x iSide cells of two faces each, facing up:
// a mesh that welding leaves whole and that simplification can thin out. iSide is at most 255.
strMeshShape MakeHill(int iSide, const char *szTexture);

// One quad standing in the plane z = 0, facing -z, from (-w/2, 0) to (w/2, h).
strMeshShape MakeQuad(float fWidth, float fHeight, const char *szTexture);

// A solid turned about the y axis: each point of the profile is a radius and a height, from the
// bottom up, and iSegments sides go round. A radius of 0 closes it there.
strMeshShape MakeLathe(const std::vector<plat::Vec2> &profile, int iSegments,
                       const char *szTexture);
// Of diameter 1 and height 1 about the origin, on "box.tga": the shapes rigid bodies scale.
strMeshShape MakeUnitCylinder();
strMeshShape MakeUnitSphere();

void AppendShape(strMeshShape *pTo, const strMeshShape &shape);

// One quad of the shape's first material, its corners clockwise seen from where it faces, its
// texture once across it.
void AddShapeQuad(strMeshShape *pShape, const plat::Vec3 (&corners)[4], const plat::Vec3 &vNormal);

// The text form, as an artist's exporter would give it.
std::string WriteShapeX(const strMeshShape &shape);

// A wheel turning about the z axis through the origin: a tyre of iSegments flat sides between
// two caps, fWidth wide. Its top is at y = fRadius.
strMeshShape MakeWheel(float fRadius, float fWidth, int iSegments, const char *szTexture);

// A wedge fWidth wide, centred on z = 0, rising from the ground at x = 0 to fHeight at
// x = fLength, where it drops straight down.
strMeshShape MakeRamp(float fLength, float fHeight, float fWidth, const char *szTexture);
