/*
 * Builds the text of a ".x" file for an XLodMesh in one string, with small appenders that each add
 * a block at its end. WriteLodXText calls them in file order, so the order of its calls is the
 * layout. The text holds the header, the materials, then a frame with the mesh and its normals,
 * material list, colours and texture coordinates. Fixed lines go through AppendLine, while the
 * long element lists use the faster number appenders. The appenders check neither indices nor
 * counts, so the mesh has to be consistent beforehand.
 */
#include "platform/d3dx/XLodText.h"

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <span>

namespace plat {

namespace {

// Declared apart from its definition because GCC takes a trailing attribute on a declaration only;
// with it the compiler checks the arguments against the format.
void AppendLine(std::string *psText, const char *szFormat, ...)
    __attribute__((format(printf, 2, 3)));

void AppendLine(std::string *psText, const char *szFormat, ...) {
    char line[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(line, sizeof(line), szFormat, args);
    va_end(args);
    *psText += line;
    *psText += '\n';
}

// The element lines go through these rather than printf, which spends most of a level's
// generation on them; they give the same characters as "%d" and "%.6lf".
void AppendInt(std::string *psText, int64_t iValue) {
    // The longest int64_t has 19 digits and a sign, 20 characters, so to_chars cannot run out of
    // room and its error code needs no test.
    char digits[24];
    const std::to_chars_result result = std::to_chars(std::begin(digits), std::end(digits), iValue);
    psText->append(digits, result.ptr);
}

void AppendFixed(std::string *psText, double dValue) {
    // With a sign, the point and six decimals that makes 317 characters, so the conversion fits
    // for any double.
    char digits[400]; // the longest double has 309 digits before its point
    const std::to_chars_result result =
        std::to_chars(std::begin(digits), std::end(digits), dValue, std::chars_format::fixed, 6);
    psText->append(digits, result.ptr);
}

// Values each followed by ';', then the list's separator and the line's end.
void AppendFixedLine(std::string *psText, std::span<const double> values, const char *szEnd) {
    for (const double dValue : values) {
        AppendFixed(psText, dValue);
        *psText += ';';
    }
    *psText += szEnd;
    *psText += '\n';
}

void AppendEmptyLines(std::string *psText, int iCount) {
    psText->append(iCount, '\n');
}

// Every element line of a list but the last ends with ',', the last with ';'.
const char *GetSeparator(size_t i, size_t uCount) {
    // Adding to i rather than subtracting from uCount keeps the unsigned arithmetic from wrapping
    // at zero. For three elements, i = 0 and 1 give "," and i = 2 gives ";".
    return i + 1 < uCount ? "," : ";";
}

void AppendMaterials(const XLodMesh &mesh, std::string *psText) {
    for (size_t i = 0; i < mesh.textureNames.size(); i++) {
        // AppendMaterialList refers to the materials by this very name, so both formats have to
        // change together. Index 7 gives material_0007.
        AppendLine(psText, "Material material_%04d {", static_cast<int>(i));
        AppendLine(psText, " 1.000000;1.000000;1.000000;1.000000;;");
        AppendLine(psText, " 1.000000;");
        AppendLine(psText, " 0.000000;0.000000;0.000000;;");
        AppendLine(psText, " 0.000000;0.000000;0.000000;;");
        AppendEmptyLines(psText, 1);
        AppendLine(psText, " TextureFilename {");
        AppendLine(psText, "  \"%s\";", mesh.textureNames[i].c_str());
        AppendLine(psText, " }");
        AppendLine(psText, "}");
        AppendEmptyLines(psText, 1);
    }
}

// The mesh's own lists end with an empty line, those of its normals do not.
template <typename Vector>
void AppendVectors(const XLodMesh &mesh, Vector vector, int iEmptyLines, std::string *psText) {
    AppendLine(psText, "   %d;", static_cast<int>(mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const std::array<double, 3> v = vector(mesh.vertices[i]);
        *psText += "   ";
        AppendFixedLine(psText, v, GetSeparator(i, mesh.vertices.size()));
    }
    AppendEmptyLines(psText, iEmptyLines);
}

// Written once for the mesh and once more for its normals: normal i belongs to vertex i, so the
// same corner indices fit both lists. A face 0, 1, 2 gives "3;0,1,2;,".
void AppendFaces(const XLodMesh &mesh, int iEmptyLines, std::string *psText) {
    AppendLine(psText, "   %d;", static_cast<int>(mesh.faces.size()));
    for (size_t i = 0; i < mesh.faces.size(); i++) {
        const int32_t *c = mesh.faces[i].corners;
        *psText += "   3;";
        AppendInt(psText, c[0]);
        *psText += ',';
        AppendInt(psText, c[1]);
        *psText += ',';
        AppendInt(psText, c[2]);
        *psText += ';';
        *psText += GetSeparator(i, mesh.faces.size());
        *psText += '\n';
    }
    AppendEmptyLines(psText, iEmptyLines);
}

void AppendMaterialList(const XLodMesh &mesh, std::string *psText) {
    AppendLine(psText, "   MeshMaterialList {");
    AppendLine(psText, "   %d;", static_cast<int>(mesh.textureNames.size()));
    // One material index follows for each face, in the order in which AppendFaces wrote the faces.
    AppendLine(psText, "   %d;", static_cast<int>(mesh.faces.size()));
    for (size_t i = 0; i < mesh.faces.size(); i++) {
        *psText += "   ";
        AppendInt(psText, mesh.faces[i].iMaterial);
        *psText += GetSeparator(i, mesh.faces.size());
        *psText += '\n';
    }
    for (size_t i = 0; i < mesh.textureNames.size(); i++) {
        AppendLine(psText, "   { material_%04d }", static_cast<int>(i));
    }
    AppendLine(psText, "   }");
    AppendEmptyLines(psText, 1);
}

void AppendColors(const XLodMesh &mesh, std::string *psText) {
    AppendLine(psText, "   MeshVertexColors  {");
    AppendLine(psText, "   %d;", static_cast<int>(mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const XLodVertex &v = mesh.vertices[i];
        *psText += "   ";
        AppendInt(psText, static_cast<int>(i));
        *psText += ';';
        // A colour carries its vertex index and closes with one more ';' than a position does,
        // hence separators of its own. Vertex 0 in opaque red gives
        // "0;1.000000;0.000000;0.000000;1.000000;;,".
        const bool bLast = i + 1 == mesh.vertices.size();
        AppendFixedLine(psText, std::array{v.r, v.g, v.b, v.a}, bLast ? ";;" : ";,");
    }
    AppendLine(psText, "   }");
    AppendEmptyLines(psText, 1);
}

void AppendTextureCoords(const XLodMesh &mesh, std::string *psText) {
    AppendLine(psText, "   MeshTextureCoords {");
    AppendLine(psText, "   %d;", static_cast<int>(mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        *psText += "   ";
        AppendFixedLine(psText, std::array{mesh.vertices[i].u, mesh.vertices[i].v},
                        GetSeparator(i, mesh.vertices.size()));
    }
    AppendLine(psText, "   }");
    AppendEmptyLines(psText, 1);
}

} // namespace

std::string WriteLodXText(const XLodMesh &mesh, std::string_view sHeader) {
    // Without it no reader would take the file.
    std::string sText = sHeader.starts_with("xof ") ? "" : "xof 0303txt 0032\n";
    // An estimate that spares repeated reallocation of a large text; the string still grows if the
    // lines need more.
    sText.reserve(sHeader.size() + 256 * mesh.vertices.size() + 64 * mesh.faces.size());
    sText += sHeader;
    AppendEmptyLines(&sText, 5);
    AppendMaterials(mesh, &sText);
    AppendEmptyLines(&sText, 5);
    AppendLine(&sText, "Frame Object0001 {");
    AppendEmptyLines(&sText, 1);
    AppendLine(&sText, " FrameTransformMatrix {");
    // The identity, so the vertices keep their coordinates when a reader applies the frame.
    AppendLine(&sText, "    1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,"
                       "0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,"
                       "0.000000,1.000000;;");
    AppendLine(&sText, " }");
    AppendEmptyLines(&sText, 1);

    AppendLine(&sText, " Mesh {");
    const auto Position = [](const XLodVertex &v) { return std::array{v.x, v.y, v.z}; };
    const auto Normal = [](const XLodVertex &v) { return std::array{v.nx, v.ny, v.nz}; };
    AppendVectors(mesh, Position, 1, &sText);
    AppendFaces(mesh, 1, &sText);
    AppendLine(&sText, "   MeshNormals {");
    // The normals' vectors and faces must match the mesh's in number and order, as the same corner
    // indices are used to look up both.
    AppendVectors(mesh, Normal, 0, &sText);
    AppendFaces(mesh, 0, &sText);
    AppendLine(&sText, "   }");
    AppendEmptyLines(&sText, 1);
    AppendMaterialList(mesh, &sText);
    // The colour block is left out altogether without the flag, whatever the vertices hold in r,
    // g, b and a.
    if (mesh.bHasColors) {
        AppendColors(mesh, &sText);
    }
    AppendTextureCoords(mesh, &sText);
    AppendLine(&sText, " }");
    AppendEmptyLines(&sText, 1);
    sText += "}\n";
    return sText;
}

} // namespace plat
