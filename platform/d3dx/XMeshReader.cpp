// From the data objects of ".x" files to meshes and frames.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/d3dx/XMesh.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"

namespace plat {

namespace {

// The vertex-element codes of DeclData.
constexpr uint32_t DECL_FLOAT1 = 0;
constexpr uint32_t DECL_FLOAT3 = 2;
constexpr uint32_t DECL_USAGE_TANGENT = 6;
constexpr uint32_t DECL_USAGE_BINORMAL = 7;
constexpr uint32_t DECL_USAGE_TESS_FACTOR = 8;
// Marks, while meshes are being merged, the faces of a mesh that has no materials.
// GiveMaterialsToAll replaces it before the merged mesh is handed out.
constexpr uint32_t NO_MATERIAL = 0xffffffff;
// The size in 32-bit words of each element type, indexed by the type code. Its length is also the
// limit for valid codes, so ReadDeclElements tests against it before looking up.
constexpr uint32_t DECL_TYPE_DWORDS[] = {1, 2, 3, 4, 1, 1, 1, 2, 1, 1, 2, 1, 2, 1, 1, 1, 2};

// What a merged mesh is made of; animations, effects, skins and empty frames are let go as soon
// as they are read.
constexpr std::string_view MESH_TEMPLATES[] = {"Frame",
                                               "FrameTransformMatrix",
                                               "Mesh",
                                               "MeshNormals",
                                               "MeshTextureCoords",
                                               "MeshVertexColors",
                                               "MeshMaterialList",
                                               "Material",
                                               "TextureFilename",
                                               "DeclData"};

// The file's own tables before vertices are split by their normals.
struct MeshSource {
    // The number of positions. The per-vertex lists below are either empty, when the file lacks
    // them, or exactly this long; MakeVertex relies on that.
    uint32_t uVertices = 0;
    std::vector<Vec3> positions;
    // For each face its corners as indices into positions; ReadFaces guarantees at least three
    // corners and indices in range.
    std::vector<std::vector<uint32_t>> faces;
    std::vector<Vec3> normals;
    // Has the same shape as faces, so that [f][c] names the normal of the same corner.
    std::vector<std::vector<uint32_t>> normalFaces; // empty without MeshNormals
    std::vector<Vec2> uvs;
    std::vector<uint32_t> colors;
    std::vector<Vec3> tangents;
    std::vector<Vec3> binormals;
    std::vector<float> tessFactors;
    // One material index per face, though the list may be shorter than faces; BuildVertices then
    // carries on with the last entry.
    std::vector<uint32_t> faceMaterials;
};

bool ReadVectors(XValueReader &reader, const char *szWhat, std::vector<Vec3> *pVectors) {
    uint32_t uCount;
    if (!reader.ReadCount(szWhat, 3, &uCount)) {
        return false;
    }
    pVectors->resize(uCount);
    for (Vec3 &v : *pVectors) {
        reader.ReadFloat(&v.x);
        reader.ReadFloat(&v.y);
        reader.ReadFloat(&v.z);
    }
    // The single reads are not tested; a failure among them is picked up here, before the caller
    // uses the vectors.
    return !reader.HasFailed();
}

// Serves both the mesh's faces and those of its normals, with uIndexLimit as the size of the list
// indexed. As each index is checked here, BuildVertices can use them without testing again.
bool ReadFaces(XValueReader &reader, uint32_t uIndexLimit, const char *szIndexed,
               std::vector<std::vector<uint32_t>> *pFaces) {
    uint32_t uCount;
    // The smallest valid face takes four values, its corner count and three corners.
    if (!reader.ReadCount("face", 4, &uCount)) {
        return false;
    }
    pFaces->resize(uCount);
    for (uint32_t f = 0; f < uCount; f++) {
        uint32_t uCorners;
        if (!reader.ReadCount("corner", 1, &uCorners)) {
            return false;
        }
        // The fan that BuildVertices makes starts from corner 0 and needs two more corners for its
        // first triangle.
        if (uCorners < 3) {
            return reader.Fail("face " + std::to_string(f) + " has fewer than 3 corners");
        }
        std::vector<uint32_t> &face = (*pFaces)[f];
        face.resize(uCorners);
        for (uint32_t &uIndex : face) {
            if (!reader.ReadInteger(&uIndex)) {
                return false;
            }
            if (uIndex >= uIndexLimit) {
                return reader.Fail("face " + std::to_string(f) + " uses " + szIndexed + " " +
                                   std::to_string(uIndex) + " past the " +
                                   std::to_string(uIndexLimit));
            }
        }
    }
    return true;
}

// Needs the mesh's own faces in pSource already, as it compares the two face lists.
bool ReadNormals(const XData &data, const char *szFile, MeshSource *pSource, std::string *psError) {
    XValueReader reader(data, szFile, psError);
    if (!ReadVectors(reader, "normal", &pSource->normals) ||
        !ReadFaces(reader, static_cast<uint32_t>(pSource->normals.size()), "normal",
                   &pSource->normalFaces)) {
        return false;
    }
    if (pSource->normalFaces.size() != pSource->faces.size()) {
        return reader.Fail("the normals have " + std::to_string(pSource->normalFaces.size()) +
                           " faces for the mesh's " + std::to_string(pSource->faces.size()));
    }
    // Equal face counts are not enough: a quad with only three normals would make BuildVertices
    // read past the end of its normal indices.
    for (size_t f = 0; f < pSource->faces.size(); f++) {
        if (pSource->normalFaces[f].size() != pSource->faces[f].size()) {
            return reader.Fail("face " + std::to_string(f) + " has other corners than its normals");
        }
    }
    return true;
}

bool ReadTextureCoords(const XData &data, const char *szFile, MeshSource *pSource,
                       std::string *psError) {
    XValueReader reader(data, szFile, psError);
    uint32_t uCount;
    if (!reader.ReadCount("coordinate", 2, &uCount)) {
        return false;
    }
    // The coordinates carry no vertex index and belong to vertices by position alone, so the
    // counts have to agree.
    if (uCount != pSource->uVertices) {
        return reader.Fail("it has " + std::to_string(uCount) + " coordinates for " +
                           std::to_string(pSource->uVertices) + " vertices");
    }
    pSource->uvs.resize(uCount);
    for (Vec2 &uv : pSource->uvs) {
        reader.ReadFloat(&uv.x);
        reader.ReadFloat(&uv.y);
    }
    return !reader.HasFailed();
}

uint32_t ToColorByte(float fChannel) {
    // Clamping comes first so that a channel outside 0..1 cannot spill into its neighbours when
    // the bytes are packed. 0.5 gives 127.5, rounded to 128, and 1.7 gives 255.
    return static_cast<uint32_t>(std::lround(std::clamp(fChannel, 0.0f, 1.0f) * 255.0f));
}

// Colours come with the index of their vertex, so a file may give them for some vertices and in
// any order. Vertices not mentioned keep the default, and of two colours for one vertex the later
// counts.
bool ReadVertexColors(const XData &data, const char *szFile, MeshSource *pSource,
                      std::string *psError) {
    XValueReader reader(data, szFile, psError);
    uint32_t uCount;
    // Five values to an entry: the vertex index and four channels.
    if (!reader.ReadCount("colour", 5, &uCount)) {
        return false;
    }
    pSource->colors.assign(pSource->uVertices, PxVertex::DEFAULT_COLOR);
    for (uint32_t i = 0; i < uCount; i++) {
        uint32_t uVertex;
        float rgba[4];
        if (!reader.ReadInteger(&uVertex) || !reader.ReadFloats(rgba, 4)) {
            return false;
        }
        if (uVertex >= pSource->uVertices) {
            return reader.Fail("a colour for vertex " + std::to_string(uVertex) + " past the " +
                               std::to_string(pSource->uVertices));
        }
        // The file gives red, green, blue, alpha, while the packed colour has alpha in the top
        // byte, then red, green and blue. Opaque red, 1, 0, 0, 1, becomes 0xFFFF0000.
        pSource->colors[uVertex] = ToColorByte(rgba[3]) << 24 | ToColorByte(rgba[0]) << 16 |
                                   ToColorByte(rgba[1]) << 8 | ToColorByte(rgba[2]);
    }
    return true;
}

// Takes the bits as they are instead of converting the number: 0x3F800000 gives 1.0f, not
// 1065353216.0f. Copying the bytes avoids the undefined behaviour of reading through a cast
// pointer.
float DwordToFloat(uint32_t uValue) {
    float f;
    std::memcpy(&f, &uValue, 4);
    return f;
}

struct DeclElement {
    uint32_t uType, uUsage, uUsageIndex, uOffset; // the offset in words
};

// Works out where each element lies in a vertex's words by adding up the sizes of those before it.
// A FLOAT3 followed by a FLOAT1 gets offsets 0 and 3 and a stride of 4. Elements that the engine
// does not use count too, or the later offsets would be wrong.
bool ReadDeclElements(XValueReader &reader, std::vector<DeclElement> *pElements,
                      uint32_t *puStride) {
    uint32_t uElements;
    if (!reader.ReadCount("element", 4, &uElements)) {
        return false;
    }
    pElements->resize(uElements);
    *puStride = 0;
    for (DeclElement &element : *pElements) {
        // Read just to move past it; nothing here depends on its value.
        uint32_t uMethod;
        reader.ReadInteger(&element.uType);
        reader.ReadInteger(&uMethod);
        reader.ReadInteger(&element.uUsage);
        reader.ReadInteger(&element.uUsageIndex);
        if (reader.HasFailed()) {
            return false;
        }
        if (element.uType >= std::size(DECL_TYPE_DWORDS)) {
            return reader.Fail("an unknown element type " + std::to_string(element.uType));
        }
        element.uOffset = *puStride;
        *puStride += DECL_TYPE_DWORDS[element.uType];
    }
    return true;
}

// The elements the engine's vertex has: the first tangent, binormal and tessellation factor.
void TakeDeclElement(const DeclElement &element, const std::vector<uint32_t> &words,
                     uint32_t uStride, MeshSource *pSource) {
    // With a stride of 4 and an offset of 3, vertex 2 has its value in word 2 * 4 + 3 = 11.
    // ReadDeclData has made sure beforehand that words holds a whole stride for every vertex.
    const auto Word = [&](size_t uVertex, int i) {
        return DwordToFloat(words[uVertex * uStride + element.uOffset + i]);
    };
    std::vector<Vec3> *pVectors = element.uUsage == DECL_USAGE_TANGENT    ? &pSource->tangents
                                  : element.uUsage == DECL_USAGE_BINORMAL ? &pSource->binormals
                                                                          : nullptr;
    if (element.uUsageIndex != 0) {
        return;
    }
    // An element of the right usage but another type is passed over: its words would not be three
    // floats, and its list stays empty as if the file had none.
    if (pVectors && element.uType == DECL_FLOAT3) {
        pVectors->resize(pSource->uVertices);
        for (size_t v = 0; v < pVectors->size(); v++) {
            (*pVectors)[v] = {Word(v, 0), Word(v, 1), Word(v, 2)};
        }
    } else if (element.uUsage == DECL_USAGE_TESS_FACTOR && element.uType == DECL_FLOAT1) {
        pSource->tessFactors.resize(pSource->uVertices);
        for (size_t v = 0; v < pSource->tessFactors.size(); v++) {
            pSource->tessFactors[v] = Word(v, 0);
        }
    }
}

bool ReadDeclData(const XData &data, const char *szFile, MeshSource *pSource,
                  std::string *psError) {
    XValueReader reader(data, szFile, psError);
    std::vector<DeclElement> elements;
    uint32_t uStride, uDwords;
    if (!ReadDeclElements(reader, &elements, &uStride) || !reader.ReadCount("data", 1, &uDwords)) {
        return false;
    }
    // The product is taken in 64 bits, since in 32 it could wrap and match a small count. Equality
    // is what keeps the lookups in TakeDeclElement inside words.
    if (uDwords != uint64_t(uStride) * pSource->uVertices) {
        return reader.Fail("it has " + std::to_string(uDwords) + " words for " +
                           std::to_string(pSource->uVertices) + " vertices");
    }
    std::vector<uint32_t> words(uDwords);
    for (uint32_t &uWord : words) {
        reader.ReadInteger(&uWord);
    }
    if (reader.HasFailed()) {
        return false;
    }
    for (const DeclElement &element : elements) {
        TakeDeclElement(element, words, uStride, pSource);
    }
    return true;
}

bool ReadMaterial(const XData &data, const char *szFile, Material *pMaterial,
                  std::string *psError) {
    XValueReader reader(data, szFile, psError);
    // Four values of diffuse colour, the power, then three each of specular and emissive, whose
    // alpha is set to 1.
    float values[11];
    if (!reader.ReadFloats(values, 11)) {
        return false;
    }
    pMaterial->diffuse = {values[0], values[1], values[2], values[3]};
    pMaterial->fPower = values[4];
    pMaterial->specular = {values[5], values[6], values[7], 1.0f};
    pMaterial->emissive = {values[8], values[9], values[10], 1.0f};
    // The first TextureFilename decides and later ones are not looked at; a material without one
    // is still valid.
    for (const XData &child : data.children) {
        if (child.sTemplate == "TextureFilename") {
            XValueReader texture(child, szFile, psError);
            return texture.ReadString(&pMaterial->sTextureFile);
        }
    }
    return true;
}

// Reads the material index of each face, then collects the materials themselves, which may stand
// inside the list or be references to named objects elsewhere in the file. pMaterials has to come
// in empty, since its size is compared with the count the file declares.
bool ReadMaterialList(const XData &data, const XFileTree &tree, const char *szFile,
                      MeshSource *pSource, std::vector<Material> *pMaterials,
                      std::string *psError) {
    XValueReader reader(data, szFile, psError);
    uint32_t uMaterials, uIndices;
    if (!reader.ReadInteger(&uMaterials) || !reader.ReadCount("face index", 1, &uIndices)) {
        return false;
    }
    pSource->faceMaterials.resize(uIndices);
    for (uint32_t &uMaterial : pSource->faceMaterials) {
        if (!reader.ReadInteger(&uMaterial)) {
            return false;
        }
        if (uMaterial >= uMaterials) {
            return reader.Fail("material " + std::to_string(uMaterial) + " past the " +
                               std::to_string(uMaterials));
        }
    }
    for (const XData &child : data.children) {
        // Children beyond the declared number are ignored, even a reference that leads nowhere.
        if (pMaterials->size() == uMaterials) {
            break;
        }
        const XData *pMaterial = &child;
        if (child.IsReference()) {
            pMaterial = tree.FindByName(child.sName);
            if (!pMaterial) {
                return reader.Fail("material " + child.sName + " is missing");
            }
        }
        // The template is tested first, so other kinds of children add no empty material to the
        // list.
        if (pMaterial->sTemplate == "Material" &&
            !ReadMaterial(*pMaterial, szFile, &pMaterials->emplace_back(), psError)) {
            return false;
        }
    }
    // Face indices were checked against the declared count, so fewer materials than that would
    // leave some of them pointing at nothing.
    if (pMaterials->size() < uMaterials) {
        return reader.Fail("it has " + std::to_string(pMaterials->size()) + " of its " +
                           std::to_string(uMaterials) + " materials");
    }
    return true;
}

// The file lists all vertex indices first, then all weights, then the bone's matrix, so the two
// arrays run in parallel: weights[i] belongs to vertices[i]. Indices are checked against the
// file's vertices, because BuildVertices has not split any yet.
bool ReadSkinWeights(const XData &data, const char *szFile, uint32_t uVertices, BoneWeights *pBone,
                     std::string *psError) {
    XValueReader reader(data, szFile, psError);
    uint32_t uCount;
    if (!reader.ReadString(&pBone->sBoneName) || !reader.ReadCount("weight", 2, &uCount)) {
        return false;
    }
    pBone->vertices.resize(uCount);
    pBone->weights.resize(uCount);
    for (uint32_t &uVertex : pBone->vertices) {
        if (!reader.ReadInteger(&uVertex)) {
            return false;
        }
        if (uVertex >= uVertices) {
            return reader.Fail("a weight for vertex " + std::to_string(uVertex) + " past the " +
                               std::to_string(uVertices));
        }
    }
    return reader.ReadFloats(pBone->weights.data(), static_cast<int>(uCount)) &&
           reader.ReadFloats(&pBone->offset.m[0][0], 16);
}

bool ReadSkinHeader(const XData &data, const char *szFile, SkinHeader *pHeader,
                    std::string *psError) {
    XValueReader reader(data, szFile, psError);
    return reader.ReadInteger(&pHeader->uMaxWeightsPerVertex) &&
           reader.ReadInteger(&pHeader->uMaxWeightsPerFace) && reader.ReadInteger(&pHeader->uBones);
}

// Sends each child object to its reader by template name and passes over those it does not know.
// Positions and faces must be in pSource before, as several readers check their counts and indices
// against them.
bool ReadChildren(const XData &mesh, const XFileTree &tree, const char *szFile, MeshSource *pSource,
                  LoadedMesh *pMesh, std::string *psError) {
    for (const XData &child : mesh.children) {
        const std::string &sTemplate = child.sTemplate;
        bool bRead = true;
        if (sTemplate == "MeshNormals") {
            bRead = ReadNormals(child, szFile, pSource, psError);
            pMesh->uComponents |= COMPONENT_NORMAL;
        } else if (sTemplate == "MeshTextureCoords") {
            bRead = ReadTextureCoords(child, szFile, pSource, psError);
            pMesh->uComponents |= COMPONENT_UV;
        } else if (sTemplate == "MeshVertexColors") {
            bRead = ReadVertexColors(child, szFile, pSource, psError);
            pMesh->uComponents |= COMPONENT_COLOR;
        } else if (sTemplate == "DeclData") {
            bRead = ReadDeclData(child, szFile, pSource, psError);
        } else if (sTemplate == "MeshMaterialList") {
            bRead = ReadMaterialList(child, tree, szFile, pSource, &pMesh->materials, psError);
        } else if (sTemplate == "XSkinMeshHeader") {
            bRead = ReadSkinHeader(child, szFile, &pMesh->skinHeader, psError);
            pMesh->bSkinned = true;
        } else if (sTemplate == "SkinWeights") {
            bRead = ReadSkinWeights(child, szFile, pSource->uVertices, &pMesh->bones.emplace_back(),
                                    psError);
            pMesh->bSkinned = true;
        }
        if (!bRead) {
            return false;
        }
    }
    const auto Flag = [](bool bHas, VertexComponent component) {
        return bHas ? uint32_t(component) : 0u;
    };
    // These three are judged by the lists rather than by the presence of DeclData, which may hold
    // no element that the engine's vertex has.
    pMesh->uComponents |= Flag(!pSource->tangents.empty(), COMPONENT_TANGENT);
    pMesh->uComponents |= Flag(!pSource->binormals.empty(), COMPONENT_BINORMAL);
    pMesh->uComponents |= Flag(!pSource->tessFactors.empty(), COMPONENT_TESS_FACTOR);
    return true;
}

// Gathers the values of one file vertex; those whose list is empty stay as PxVertex initialises
// them. The normal is left to BuildVertices, since it depends on the corner and not on the vertex
// alone.
PxVertex MakeVertex(const MeshSource &source, uint32_t uVertex) {
    PxVertex vertex;
    vertex.position = source.positions[uVertex];
    if (!source.uvs.empty()) {
        vertex.uv = source.uvs[uVertex];
    }
    if (!source.colors.empty()) {
        vertex.color = source.colors[uVertex];
    }
    if (!source.tangents.empty()) {
        vertex.tangent = source.tangents[uVertex];
    }
    if (!source.binormals.empty()) {
        vertex.binormal = source.binormals[uVertex];
    }
    if (!source.tessFactors.empty()) {
        vertex.fTessFactor = source.tessFactors[uVertex];
    }
    return vertex;
}

// A file vertex keeps its own index for the first normal it is used with; every other normal
// gives it a copy at the end.
void BuildVertices(const MeshSource &source, LoadedMesh *pMesh) {
    pMesh->vertices.clear();
    pMesh->sourceVertices.clear();
    // All file vertices go in first, used or not, so that an uncopied vertex has the same index in
    // the file and in the mesh.
    for (uint32_t v = 0; v < source.uVertices; v++) {
        pMesh->vertices.push_back(MakeVertex(source, v));
        pMesh->sourceVertices.push_back(v);
    }
    constexpr uint32_t NO_NORMAL = 0xffffffff;
    std::vector<uint32_t> firstNormal(source.uVertices, NO_NORMAL);
    std::unordered_map<uint64_t, uint32_t> copies;
    // Gives the mesh index for a corner, adding a vertex if its pair of vertex and normal is new.
    // In a mesh of 10 vertices, vertex 5 used with normals 2, 7, 2 and 7 gives 5, 10, 5 and 10.
    // Asking again for the same corner gives the same index, which the fan below depends on.
    const auto Corner = [&](size_t f, size_t c) -> uint32_t {
        const uint32_t v = source.faces[f][c];
        if (source.normalFaces.empty()) {
            return v;
        }
        const uint32_t n = source.normalFaces[f][c];
        if (firstNormal[v] == NO_NORMAL) {
            firstNormal[v] = n;
            pMesh->vertices[v].normal = source.normals[n];
        }
        if (firstNormal[v] == n) {
            return v;
        }
        // The key holds the vertex in the upper 32 bits and the normal in the lower, so different
        // pairs cannot collide. The size before the insertion is the index the copy will get.
        const auto [it, bNew] = copies.try_emplace(uint64_t(v) << 32 | n,
                                                   static_cast<uint32_t>(pMesh->vertices.size()));
        if (bNew) {
            // The copy takes over everything but the normal, and sourceVertices must grow with it
            // to stay as long as vertices.
            PxVertex &copy = pMesh->vertices.emplace_back(pMesh->vertices[v]);
            copy.normal = source.normals[n];
            pMesh->sourceVertices.push_back(v);
        }
        return it->second;
    };
    for (size_t f = 0; f < source.faces.size(); f++) {
        // No list at all means material 0. With entries 0, 2 for four faces, the faces get 0, 2,
        // 2, 2, so a single entry covers the whole mesh.
        const uint32_t uMaterial = source.faceMaterials.empty()      ? 0
                                   : f < source.faceMaterials.size() ? source.faceMaterials[f]
                                                                     : source.faceMaterials.back();
        const uint32_t uFirst = Corner(f, 0);
        // Corners a, b, c, d, e become the triangles a b c, a c d and a d e. Each triangle gets
        // its own attribute, so attributes stays a third as long as indices.
        for (size_t c = 1; c + 1 < source.faces[f].size(); c++) {
            pMesh->indices.insert(pMesh->indices.end(), {uFirst, Corner(f, c), Corner(f, c + 1)});
            pMesh->attributes.push_back(uMaterial);
        }
    }
}

// Takes the first matrix among the frame's children; a frame without one gets a default Mat4 and
// counts as read. When *pbRead is false the returned matrix must not be used.
Mat4 ReadFrameTransform(const XData &frame, const char *szFile, bool *pbRead,
                        std::string *psError) {
    Mat4 transform;
    for (const XData &child : frame.children) {
        if (child.sTemplate == "FrameTransformMatrix") {
            XValueReader reader(child, szFile, psError);
            *pbRead = reader.ReadFloats(&transform.m[0][0], 16);
            return transform;
        }
    }
    *pbRead = true;
    return transform;
}

// Normals need the inverse transpose to stay perpendicular under uneven scaling. Doubling x turns
// the surface direction (1, -1, 0) into (2, -1, 0); the normal (1, 1, 0) has to become (0.5, 1,
// 0), whereas the plain matrix would give (2, 1, 0). A matrix without an inverse is used as it is.
Mat4 GetNormalTransform(const Mat4 &transform) {
    const std::optional<Mat4> inverse = MatrixInverse(transform);
    return inverse ? MatrixTranspose(*inverse) : transform;
}

void AppendPlaced(const LoadedMesh &piece, const Mat4 &transform, LoadedMesh *pMesh) {
    // Taken before any vertex is added, because the piece's indices count from its own first
    // vertex. After 100 merged vertices, index 3 of the piece becomes 103.
    const uint32_t uFirstVertex = static_cast<uint32_t>(pMesh->vertices.size());
    const Mat4 normalTransform = GetNormalTransform(transform);
    // Under the identity the vertices are copied unchanged, which spares the work and keeps their
    // normals from being normalised.
    const bool bMoved = !(transform == Mat4());
    for (PxVertex vertex : piece.vertices) {
        if (!bMoved) {
            pMesh->vertices.push_back(vertex);
            continue;
        }
        vertex.position = TransformAffine(vertex.position, transform);
        vertex.normal = Normalize(TransformNormal(vertex.normal, normalTransform));
        // Tangents and binormals lie along the surface, so they follow the transform itself and
        // not the one for normals.
        vertex.tangent = Normalize(TransformNormal(vertex.tangent, transform));
        vertex.binormal = Normalize(TransformNormal(vertex.binormal, transform));
        pMesh->vertices.push_back(vertex);
    }
    for (const uint32_t uIndex : piece.indices) {
        pMesh->indices.push_back(uFirstVertex + uIndex);
    }
    // Has to be read before the piece's materials are appended below, or the attributes would
    // point past them.
    const uint32_t uFirstMaterial = static_cast<uint32_t>(pMesh->materials.size());
    for (const uint32_t uAttribute : piece.attributes) {
        pMesh->attributes.push_back(piece.materials.empty() ? NO_MATERIAL
                                                            : uFirstMaterial + uAttribute);
    }
    pMesh->materials.insert(pMesh->materials.end(), piece.materials.begin(), piece.materials.end());
    pMesh->sourceVertices.insert(pMesh->sourceVertices.end(), piece.sourceVertices.begin(),
                                 piece.sourceVertices.end());
    pMesh->uComponents |= piece.uComponents;
}

// A mesh without materials in a file whose other meshes have some gets a grey one.
void GiveMaterialsToAll(LoadedMesh *pMesh) {
    // Must run after the last mesh has been merged, since only then is it known whether the file
    // has any materials.
    if (std::ranges::find(pMesh->attributes, NO_MATERIAL) == pMesh->attributes.end()) {
        return;
    }
    const uint32_t uGrey = static_cast<uint32_t>(pMesh->materials.size());
    // With two materials in the file the grey one becomes index 2. With none at all, the list
    // stays empty and the marked faces get attribute 0.
    if (uGrey > 0) {
        Material &grey = pMesh->materials.emplace_back();
        grey.diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
        grey.specular = {0.5f, 0.5f, 0.5f, 1.0f};
    }
    std::ranges::replace(pMesh->attributes, NO_MATERIAL, uGrey > 0 ? uGrey : 0);
}

// Holds what stays the same throughout the recursion of MergeObjects. It owns nothing, so the tree
// and the strings must outlive it.
struct MergeContext {
    const XFileTree &tree;
    const char *szFile;
    std::string *psError;
    LoadedMesh *pMesh;
};

// Walks the tree depth first and adds the meshes in file order. A frame's matrix goes to the left
// of its parent's, so a mesh two frames deep is placed by inner * outer.
bool MergeObjects(const std::vector<XData> &objects, const Mat4 &parent, int iDepth,
                  MergeContext &context) {
    for (const XData &object : objects) {
        if (object.sTemplate == "Mesh") {
            LoadedMesh piece;
            if (!ReadMeshObject(object, context.tree, context.szFile, &piece, context.psError)) {
                return false;
            }
            AppendPlaced(piece, parent, context.pMesh);
        } else if (object.sTemplate == "Frame") {
            bool bRead;
            const Mat4 transform =
                ReadFrameTransform(object, context.szFile, &bRead, context.psError);
            if (!bRead || !MergeObjects(object.children, transform * parent, iDepth + 1, context)) {
                return false;
            }
        }
    }
    return true;
}

// Keeps the tree as it is: the transforms stay relative to the parent, where MergeObjects
// multiplies them out. On failure pFrame may be partly filled.
bool ReadFrame(const XData &frame, const XFileTree &tree, const char *szFile, XFrame *pFrame,
               std::string *psError) {
    pFrame->sName = frame.sName;
    bool bRead;
    pFrame->transform = ReadFrameTransform(frame, szFile, &bRead, psError);
    if (!bRead) {
        return false;
    }
    for (const XData &child : frame.children) {
        // The new child is filled in place. Its address stays valid meanwhile, as the recursion
        // adds to the child's own lists and not to this one.
        if (child.sTemplate == "Frame" &&
            !ReadFrame(child, tree, szFile, &pFrame->children.emplace_back(), psError)) {
            return false;
        }
        if (child.sTemplate == "Mesh" &&
            !ReadMeshObject(child, tree, szFile, &pFrame->meshes.emplace_back(), psError)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadMeshObject(const XData &mesh, const XFileTree &tree, const char *szFile, LoadedMesh *pMesh,
                    std::string *psError) {
    // Only lives for this call: BuildVertices turns these tables into the final vertices and
    // indices. pMesh should come in new, because materials, bones, indices and attributes are
    // appended to it.
    MeshSource source;
    XValueReader reader(mesh, szFile, psError);
    if (!ReadVectors(reader, "vertex", &source.positions)) {
        return false;
    }
    source.uVertices = static_cast<uint32_t>(source.positions.size());
    // The same reader goes on where the positions ended, so the faces have to be read second; the
    // child objects come last because their checks need both.
    if (!ReadFaces(reader, source.uVertices, "vertex", &source.faces) ||
        !ReadChildren(mesh, tree, szFile, &source, pMesh, psError)) {
        return false;
    }
    BuildVertices(source, pMesh);
    pMesh->sName = mesh.sName;
    return true;
}

XResult ReadMeshFromX(std::span<const char> file, const char *szName, LoadedMesh *pMesh,
                      std::string *psError) {
    // Nothing is written to *pMesh until the file has parsed, so a file that breaks the format
    // here leaves the old mesh alone. A failure after this point leaves it cleared or partly
    // filled.
    const std::optional<XFileTree> tree =
        ReadXFile(file, szName, psError, {.templates = MESH_TEMPLATES, .bDropEmptyFrames = true});
    if (!tree) {
        return XResult::InvalidData;
    }
    *pMesh = {};
    MergeContext context{*tree, szName, psError, pMesh};
    if (!MergeObjects(tree->objects, Mat4(), 0, context)) {
        return XResult::InvalidData;
    }
    GiveMaterialsToAll(pMesh);
    // Each triangle has one attribute, so an empty list means there is nothing to draw, and that
    // counts as invalid data.
    if (pMesh->attributes.empty()) {
        *psError = std::string(szName) + ": the file has no faces";
        return XResult::InvalidData;
    }
    return XResult::Ok;
}

// The reason for a failure is logged here, as ReadMeshFromX only hands it back. An unreadable file
// answers InvalidCall, unusable contents InvalidData.
XResult LoadMeshFromX(const char *szPath, LoadedMesh *pMesh) {
    const std::optional<std::string> file = ReadWholeFile(szPath);
    if (!file) {
        Log("%s: the file cannot be read", szPath);
        return XResult::InvalidCall;
    }
    std::string sError;
    const XResult result = ReadMeshFromX(std::span(*file), szPath, pMesh, &sError);
    if (result != XResult::Ok) {
        Log("%s", sError.c_str());
    }
    return result;
}

bool ReadFrameHierarchy(const XFileTree &tree, const char *szFile, XFrame *pRoot,
                        std::string *psError) {
    *pRoot = {};
    const auto IsFrame = [](const XData &data) { return data.sTemplate == "Frame"; };
    const auto IsMesh = [](const XData &data) { return data.sTemplate == "Mesh"; };
    const size_t uFrames = std::ranges::count_if(tree.objects, IsFrame);
    const size_t uMeshes = std::ranges::count_if(tree.objects, IsMesh);
    // A lone mesh beside the single frame is enough to need the unnamed root, which then holds one
    // child and one mesh. Top-level objects of other templates do not count.
    if (uFrames == 1 && uMeshes == 0) {
        return ReadFrame(*std::ranges::find_if(tree.objects, IsFrame), tree, szFile, pRoot,
                         psError);
    }
    for (const XData &object : tree.objects) {
        if (IsFrame(object) &&
            !ReadFrame(object, tree, szFile, &pRoot->children.emplace_back(), psError)) {
            return false;
        }
        if (IsMesh(object) &&
            !ReadMeshObject(object, tree, szFile, &pRoot->meshes.emplace_back(), psError)) {
            return false;
        }
    }
    return true;
}

bool CloneToPxMesh(const LoadedMesh &loaded, Mesh *pMesh) {
    // Tested before anything is written, so a refused mesh leaves *pMesh as it was; it also has to
    // come before the indices are narrowed below.
    if (loaded.vertices.size() > MAX_MESH_VERTICES) {
        return false;
    }
    pMesh->vertices = loaded.vertices;
    pMesh->indices.assign(loaded.indices.begin(), loaded.indices.end());
    pMesh->attributes = loaded.attributes;
    pMesh->uAttributeCount = static_cast<uint32_t>(loaded.materials.size());
    // The table described the faces that were in pMesh before and would not fit the new ones.
    pMesh->attributeTable.clear();
    return true;
}

} // namespace plat
