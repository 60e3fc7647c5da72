// Meshes as ".x" files, for the mesh cache and for tools.
#include <cstring>

#include "platform/d3dx/XMesh.h"
#include "platform/os/File.h"
#include "platform/os/Log.h"

namespace plat {

namespace {

// The DECL_ values are the numbers Direct3D gives its vertex declaration types, methods and
// usages. They end up in the file as they stand, so a reader depends on them.
constexpr uint32_t DECL_FLOAT1 = 0;
constexpr uint32_t DECL_FLOAT3 = 2;
constexpr uint32_t DECL_METHOD_DEFAULT = 0;
constexpr uint32_t DECL_USAGE_TANGENT = 6;
constexpr uint32_t DECL_USAGE_BINORMAL = 7;
constexpr uint32_t DECL_USAGE_TESS_FACTOR = 8;

// Widens the mesh's 16-bit indices to the 32-bit integers the writer takes. Three corners in a row
// make one triangle.
std::vector<uint32_t> GetCorners(const Mesh &mesh) {
    return {mesh.indices.begin(), mesh.indices.end()};
}

// Flattens one vertex attribute into a plain array. The getter returns the address of the
// attribute's first float, and the iFloats values must lie next to each other from there: with 2
// for the texture coordinates, 100 vertices give 200 floats.
template <typename Get>
std::vector<float> Gather(const Mesh &mesh, int iFloats, Get get) {
    std::vector<float> values;
    values.reserve(mesh.vertices.size() * iFloats);
    for (const PxVertex &vertex : mesh.vertices) {
        const float *pfValues = get(vertex);
        values.insert(values.end(), pfValues, pfValues + iFloats);
    }
    return values;
}

// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1. DeclData
// stores its floats as such words.
uint32_t FloatToDword(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

void WriteVertexColors(const Mesh &mesh, XWriter &writer) {
    writer.BeginObject("MeshVertexColors");
    writer.Integer(static_cast<uint32_t>(mesh.vertices.size()));
    for (size_t v = 0; v < mesh.vertices.size(); v++) {
        const uint32_t color = mesh.vertices[v].color;
        // The packed colour has alpha in its top byte, then red, green and blue, while the file
        // wants red first and alpha last. 0x80FF0000 is written as 1, 0, 0 and about 0.502.
        const auto Channel = [color](int iShift) { return ((color >> iShift) & 0xff) / 255.0f; };
        writer.Integer(static_cast<uint32_t>(v));
        const float rgba[4] = {Channel(16), Channel(8), Channel(0), Channel(24)};
        writer.FloatArray(rgba, 4);
    }
    writer.EndObject();
}

// Tangents, binormals and tessellation factors have no template of their own.
void WriteDeclData(const Mesh &mesh, XWriter &writer) {
    writer.BeginObject("DeclData");
    // Each row is type, method, usage and usage index. The rows fix the order in which a vertex's
    // words follow below, and the count written next must match their number.
    const uint32_t elements[] = {
        DECL_FLOAT3, DECL_METHOD_DEFAULT, DECL_USAGE_TANGENT,     0,
        DECL_FLOAT3, DECL_METHOD_DEFAULT, DECL_USAGE_BINORMAL,    0,
        DECL_FLOAT1, DECL_METHOD_DEFAULT, DECL_USAGE_TESS_FACTOR, 0,
    };
    writer.Integer(3);
    writer.IntegerArray(elements, 4);
    std::vector<uint32_t> words;
    for (const PxVertex &vertex : mesh.vertices) {
        // Seven words a vertex, in the order of the rows above: three for the tangent, three for
        // the binormal, one for the tessellation factor. Four vertices therefore give a word count
        // of 28.
        for (const float f :
             {vertex.tangent.x, vertex.tangent.y, vertex.tangent.z, vertex.binormal.x,
              vertex.binormal.y, vertex.binormal.z, vertex.fTessFactor}) {
            words.push_back(FloatToDword(f));
        }
    }
    writer.Integer(static_cast<uint32_t>(words.size()));
    writer.IntegerArray(words, 1);
    writer.EndObject();
}

void WriteMaterial(const Material &material, XWriter &writer) {
    writer.BeginObject("Material");
    const float face[4] = {material.diffuse.r, material.diffuse.g, material.diffuse.b,
                           material.diffuse.a};
    writer.FloatArray(face, 4);
    writer.Float(material.fPower);
    // Specular and emissive colours go out as three floats without alpha; the diffuse colour is
    // the one that keeps its fourth.
    const float specular[3] = {material.specular.r, material.specular.g, material.specular.b};
    writer.FloatArray(specular, 3);
    const float emissive[3] = {material.emissive.r, material.emissive.g, material.emissive.b};
    writer.FloatArray(emissive, 3);
    // The texture name is an optional child, so it has to be written before the material is
    // closed, and a material without a texture has no such object.
    if (!material.sTextureFile.empty()) {
        writer.BeginObject("TextureFilename");
        writer.String(material.sTextureFile);
        writer.EndObject();
    }
    writer.EndObject();
}

// The attributes hold one material number per face, counted from 0 in the order of the span.
// Reordering the materials without renumbering the attributes would give faces the wrong look.
void WriteMaterialList(const Mesh &mesh, std::span<const Material> materials, XWriter &writer) {
    writer.BeginObject("MeshMaterialList");
    writer.Integer(static_cast<uint32_t>(materials.size()));
    writer.Integer(static_cast<uint32_t>(mesh.attributes.size()));
    writer.IntegerArray(mesh.attributes, 1);
    for (const Material &material : materials) {
        WriteMaterial(material, writer);
    }
    writer.EndObject();
}

} // namespace

std::string WriteMeshToX(const Mesh &mesh, std::span<const Material> materials, XSaveFormat format,
                         std::span<const XExtraTemplate> templates,
                         std::span<const XData> extraObjects) {
    // Both binary formats are written the same way; compression is applied to the whole result in
    // Finish.
    XWriter writer(format != XSaveFormat::Text);
    for (const XExtraTemplate &extra : templates) {
        writer.DeclareTemplate(extra.szName, extra.szGuid);
    }
    const uint32_t uVertices = static_cast<uint32_t>(mesh.vertices.size());
    // Faces are counted by their attributes, not by their indices, so the mesh must hold exactly
    // one attribute for every three indices.
    const uint32_t uFaces = static_cast<uint32_t>(mesh.attributes.size());
    const std::vector<uint32_t> corners = GetCorners(mesh);

    writer.BeginObject("Mesh");
    writer.Integer(uVertices);
    writer.FloatArray(Gather(mesh, 3, [](const PxVertex &v) { return &v.position.x; }), 3);
    writer.Integer(uFaces);
    writer.TriangleArray(corners);

    writer.BeginObject("MeshNormals");
    writer.Integer(uVertices);
    writer.FloatArray(Gather(mesh, 3, [](const PxVertex &v) { return &v.normal.x; }), 3);
    writer.Integer(uFaces);
    // Normals are stored one per vertex, so the corners that index the positions index the normals
    // too.
    writer.TriangleArray(corners);
    writer.EndObject();

    writer.BeginObject("MeshTextureCoords");
    writer.Integer(uVertices);
    writer.FloatArray(Gather(mesh, 2, [](const PxVertex &v) { return &v.uv.x; }), 2);
    writer.EndObject();

    WriteVertexColors(mesh, writer);
    WriteDeclData(mesh, writer);
    if (!materials.empty()) {
        WriteMaterialList(mesh, materials, writer);
    }
    // Closed only here, which makes the normals, texture coordinates, colours, declaration data
    // and materials children of the mesh. The extra objects that follow stand beside it at the top
    // level.
    writer.EndObject();

    for (const XData &extra : extraObjects) {
        writer.WriteObject(extra);
    }
    return writer.Finish(format == XSaveFormat::CompressedBinary);
}

bool SaveMeshToX(const char *szPath, const Mesh &mesh, std::span<const Material> materials,
                 XSaveFormat format, std::span<const XExtraTemplate> templates,
                 std::span<const XData> extraObjects) {
    // The whole file is built in memory before the path is touched. Its length is taken from the
    // string because the binary forms may contain zero bytes.
    const std::string sFile = WriteMeshToX(mesh, materials, format, templates, extraObjects);
    return SaveFile(szPath,
                    [&sFile](FILE *pFile) { std::fwrite(sFile.data(), 1, sFile.size(), pFile); });
}

} // namespace plat
