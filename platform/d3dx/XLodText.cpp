#include "platform/d3dx/XLodText.h"

#include <array>
#include <cstdarg>
#include <cstdio>

namespace plat {

namespace {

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

void AppendEmptyLines(std::string *psText, int iCount) {
    psText->append(iCount, '\n');
}

// Every element line of a list but the last ends with ',', the last with ';'.
const char *GetSeparator(size_t i, size_t uCount) {
    return i + 1 < uCount ? "," : ";";
}

void AppendMaterials(const XLodMesh &mesh, std::string *psText) {
    for (size_t i = 0; i < mesh.textureNames.size(); i++) {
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
        AppendLine(psText, "   %.6lf;%.6lf;%.6lf;%s", v[0], v[1], v[2],
                   GetSeparator(i, mesh.vertices.size()));
    }
    AppendEmptyLines(psText, iEmptyLines);
}

void AppendFaces(const XLodMesh &mesh, int iEmptyLines, std::string *psText) {
    AppendLine(psText, "   %d;", static_cast<int>(mesh.faces.size()));
    for (size_t i = 0; i < mesh.faces.size(); i++) {
        const int32_t *c = mesh.faces[i].corners;
        AppendLine(psText, "   3;%d,%d,%d;%s", c[0], c[1], c[2],
                   GetSeparator(i, mesh.faces.size()));
    }
    AppendEmptyLines(psText, iEmptyLines);
}

void AppendMaterialList(const XLodMesh &mesh, std::string *psText) {
    AppendLine(psText, "   MeshMaterialList {");
    AppendLine(psText, "   %d;", static_cast<int>(mesh.textureNames.size()));
    AppendLine(psText, "   %d;", static_cast<int>(mesh.faces.size()));
    for (size_t i = 0; i < mesh.faces.size(); i++) {
        AppendLine(psText, "   %d%s", mesh.faces[i].iMaterial, GetSeparator(i, mesh.faces.size()));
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
        AppendLine(psText, "   %d;%.6lf;%.6lf;%.6lf;%.6lf;;%s", static_cast<int>(i), v.r, v.g, v.b,
                   v.a, GetSeparator(i, mesh.vertices.size()));
    }
    AppendLine(psText, "   }");
    AppendEmptyLines(psText, 1);
}

void AppendTextureCoords(const XLodMesh &mesh, std::string *psText) {
    AppendLine(psText, "   MeshTextureCoords {");
    AppendLine(psText, "   %d;", static_cast<int>(mesh.vertices.size()));
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        AppendLine(psText, "   %.6lf;%.6lf;%s", mesh.vertices[i].u, mesh.vertices[i].v,
                   GetSeparator(i, mesh.vertices.size()));
    }
    AppendLine(psText, "   }");
    AppendEmptyLines(psText, 1);
}

} // namespace

std::string WriteLodXText(const XLodMesh &mesh, std::string_view sHeader) {
    // Without it no reader would take the file.
    std::string sText = sHeader.starts_with("xof ") ? "" : "xof 0303txt 0032\n";
    sText += sHeader;
    AppendEmptyLines(&sText, 5);
    AppendMaterials(mesh, &sText);
    AppendEmptyLines(&sText, 5);
    AppendLine(&sText, "Frame Object0001 {");
    AppendEmptyLines(&sText, 1);
    AppendLine(&sText, " FrameTransformMatrix {");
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
    AppendVectors(mesh, Normal, 0, &sText);
    AppendFaces(mesh, 0, &sText);
    AppendLine(&sText, "   }");
    AppendEmptyLines(&sText, 1);
    AppendMaterialList(mesh, &sText);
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
