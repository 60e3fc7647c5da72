#include "platform/gfx/Prelude.h"

namespace gfx {

namespace {

// Matrices arrive with their rows as rows, so "v * M" is the engine's row-vector product.
constexpr const char *COMMON_PRELUDE = R"(#version 330 core
#define float4x4 mat4
#define float4x3 mat3x4
uniform vec4 px_Viewport;
vec4 px_TransformPoint(vec3 p, mat4 m) { return vec4(p, 1.0) * m; }
vec3 px_TransformPoint(vec3 p, mat3x4 m) { return vec4(p, 1.0) * m; }
vec3 px_TransformNormal(vec3 n, mat4 m) { return n * mat3(m); }
vec3 px_TransformNormal(vec3 n, mat3x4 m) { return n * mat3(m); }
)";

// The locations are the values of ElementUsage. The position is invariant because later passes
// redraw the depth pre-pass's triangles with other programs and test for equal depth.
constexpr const char *VERTEX_PRELUDE = R"(#define px_varying out
invariant gl_Position;
layout(location = 0) in vec3 in_Position;
layout(location = 1) in vec4 in_BlendWeight;
layout(location = 2) in vec4 in_BlendIndices;
layout(location = 3) in vec3 in_Normal;
layout(location = 4) in vec3 in_Tangent;
layout(location = 5) in vec3 in_Binormal;
layout(location = 6) in vec4 in_Diffuse;
layout(location = 7) in vec2 in_TexCoord;
layout(location = 8) in float in_TessFactor;
layout(location = 9) in vec4 in_PositionT;

vec4 px_ScreenToClip(vec4 p) {
    vec2 unit = (p.xy - px_Viewport.xy) / px_Viewport.zw;
    float w = p.w > 0.0 ? 1.0 / p.w : 1.0;
    return vec4(unit.x * 2.0 - 1.0, 1.0 - unit.y * 2.0, p.z, 1.0) * w;
}
)";

// Our pixel centres lie on whole coordinates, OpenGL's on halves, so everything moves half a
// pixel right and down. Turning y over then puts the top row first in every target, as it is in
// every texture. Depth goes from 0..w to OpenGL's -w..w.
constexpr const char *VERTEX_MAIN = R"(
void main() {
    px_main();
    gl_Position.xy += vec2(1.0, -1.0) / px_Viewport.zw * gl_Position.w;
    gl_Position.y = -gl_Position.y;
    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;
}
)";

constexpr const char *FRAGMENT_PRELUDE = R"(#define px_varying in
uniform ivec2 px_AlphaTest;
layout(location = 0) out vec4 px_Color0;
layout(location = 1) out vec4 px_Color1;
layout(location = 2) out vec4 px_Color2;
)";

// Bits 0, 1 and 2 of a Compare say whether less, equal and greater pass.
constexpr const char *FRAGMENT_MAIN = R"(
void main() {
    px_Color0 = px_Color1 = px_Color2 = vec4(0.0);
    px_main();
    int px_alpha = int(clamp(px_Color0.a, 0.0, 1.0) * 255.0 + 0.5);
    int px_outcome = px_alpha < px_AlphaTest.y ? 1 : px_alpha == px_AlphaTest.y ? 2 : 4;
    if ((px_AlphaTest.x & px_outcome) == 0) {
        discard;
    }
}
)";

const char *GetGlslType(ConstantType type) {
    constexpr const char *NAMES[] = {"bool", "int",  "float",  "vec2",
                                     "vec3", "vec4", "mat3x4", "mat4"};
    return NAMES[static_cast<int>(type)];
}

std::string DeclareUniforms(const ProgramDesc &desc) {
    std::string sText;
    for (const Constant &constant : desc.pConstants->GetAll()) {
        sText += std::string("uniform ") + GetGlslType(constant.type) + " " + constant.sName;
        sText += constant.iElements > 0 ? "[" + std::to_string(constant.iElements) + "];\n" : ";\n";
    }
    for (const ProgramSampler &sampler : desc.samplers) {
        sText += sampler.bCube ? "uniform samplerCube " : "uniform sampler2D ";
        sText += sampler.sName + ";\n";
    }
    return sText;
}

} // namespace

std::string BuildVertexShader(const ProgramDesc &desc) {
    return COMMON_PRELUDE + (VERTEX_PRELUDE + DeclareUniforms(desc)) + desc.sDefines +
           *desc.pVertexCode + VERTEX_MAIN;
}

std::string BuildFragmentShader(const ProgramDesc &desc) {
    return COMMON_PRELUDE + (FRAGMENT_PRELUDE + DeclareUniforms(desc)) + desc.sDefines +
           *desc.pFragmentCode + FRAGMENT_MAIN;
}

bool IsIdentifierCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool NamesIdentifier(std::string_view sCode, std::string_view sName) {
    for (size_t uAt = sCode.find(sName); uAt != sCode.npos; uAt = sCode.find(sName, uAt + 1)) {
        const size_t uEnd = uAt + sName.size();
        if ((uAt == 0 || !IsIdentifierCharacter(sCode[uAt - 1])) &&
            (uEnd == sCode.size() || !IsIdentifierCharacter(sCode[uEnd]))) {
            return true;
        }
    }
    return false;
}

} // namespace gfx
