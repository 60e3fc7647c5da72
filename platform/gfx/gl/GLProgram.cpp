/*
 * Compiles and links shader pairs, and keeps a linked program's uniforms in step with the device.
 * LinkShaders yields a program name, which a GLProgram then owns and deletes. The constructor
 * looks up uniform locations and fixes the sampler units once; UpdateUniforms then sends only
 * changed values. Uniform values live in the program object, so the record of what was sent is
 * kept per program and stays true while other programs are in use.
 */
#include "platform/gfx/gl/GLProgram.h"

#include <algorithm>

#include "platform/gfx/Prelude.h"
#include "platform/os/Number.h"

namespace gfx {

namespace {

constexpr GLsizei MAX_LOG_LENGTH = 4096;

// The shader object is released on both paths. On failure nothing is attached and the compiler's
// message, cut to the buffer's length, replaces *psLog.
bool AttachShader(GLuint uProgram, GLenum stage, const std::string &sSource, std::string *psLog) {
    const GLuint uShader = glCreateShader(stage);
    const char *szSource = sSource.c_str();
    glShaderSource(uShader, 1, &szSource, nullptr);
    glCompileShader(uShader);

    GLint iCompiled = GL_FALSE;
    glGetShaderiv(uShader, GL_COMPILE_STATUS, &iCompiled);
    if (iCompiled) {
        glAttachShader(uProgram, uShader);
    } else {
        char szLog[MAX_LOG_LENGTH] = "";
        glGetShaderInfoLog(uShader, MAX_LOG_LENGTH, nullptr, szLog);
        *psLog = szLog;
    }
    glDeleteShader(uShader); // lives on for as long as it is attached
    return iCompiled;
}

bool Link(GLuint uProgram, std::string *psLog) {
    glLinkProgram(uProgram);
    GLint iLinked = GL_FALSE;
    glGetProgramiv(uProgram, GL_LINK_STATUS, &iLinked);
    if (!iLinked) {
        char szLog[MAX_LOG_LENGTH] = "";
        glGetProgramInfoLog(uProgram, MAX_LOG_LENGTH, nullptr, szLog);
        *psLog = szLog;
    }
    return iLinked;
}

// Constants are stored as floats, but OpenGL rejects glUniform1fv for an int uniform, so the
// values are converted first. Bool uniforms accept floats and need no such step.
void SendInts(GLint iLocation, std::span<const float> values) {
    std::vector<GLint> ints;
    for (const float fValue : values) {
        ints.push_back(plat::TruncateToInt(fValue));
    }
    glUniform1iv(iLocation, static_cast<GLsizei>(ints.size()), ints.data());
}

void SendConstant(GLint iLocation, const Constant &constant) {
    // A constant with an element count of 0 is still sent as one value.
    const GLsizei iCount = std::max(constant.iElements, 1);
    const float *pfValues = constant.values.data();
    switch (constant.type) {
    case ConstantType::Int:
        return SendInts(iLocation, constant.values);
    case ConstantType::Bool:
    case ConstantType::Float:
        return glUniform1fv(iLocation, iCount, pfValues);
    case ConstantType::Float2:
        return glUniform2fv(iLocation, iCount, pfValues);
    case ConstantType::Float3:
        return glUniform3fv(iLocation, iCount, pfValues);
    case ConstantType::Float4:
        return glUniform4fv(iLocation, iCount, pfValues);
    case ConstantType::Float4x3:
        // In OpenGL's naming 3x4 means three columns and four rows. GL_TRUE says that the values
        // come row by row, so each element takes 12 floats, the first three being its top row.
        return glUniformMatrix3x4fv(iLocation, iCount, GL_TRUE, pfValues);
    case ConstantType::Float4x4:
        return glUniformMatrix4fv(iLocation, iCount, GL_TRUE, pfValues);
    }
}

} // namespace

// The steps stop at the first failure, so the log describes that one. Deleting the program also
// lets go of any shader attached to it.
GLuint LinkShaders(const std::string &sVertex, const std::string &sFragment, std::string *psLog) {
    const GLuint uProgram = glCreateProgram();
    if (AttachShader(uProgram, GL_VERTEX_SHADER, sVertex, psLog) &&
        AttachShader(uProgram, GL_FRAGMENT_SHADER, sFragment, psLog) && Link(uProgram, psLog)) {
        return uProgram;
    }
    glDeleteProgram(uProgram);
    return 0;
}

GLProgram::GLProgram(GLuint uName, const ProgramDesc &desc)
    : m_uName(uName), m_iViewportLocation(Locate(VIEWPORT_UNIFORM)),
      m_iAlphaTestLocation(Locate(ALPHA_TEST_UNIFORM)) {
    // Pointers to the constants are kept, so desc.pConstants must outlive this object.
    for (const Constant &constant : desc.pConstants->GetAll()) {
        if (const GLint iLocation = Locate(constant.sName.c_str()); iLocation >= 0) {
            m_Uniforms.push_back({&constant, iLocation});
        }
    }

    // glUniform1i writes to the program in use, hence this call before the loop. A location of -1,
    // for a sampler the compiler dropped, is silently ignored.
    glUseProgram(m_uName);
    for (const ProgramSampler &sampler : desc.samplers) {
        glUniform1i(Locate(sampler.sName.c_str()), sampler.iUnit);
    }
}

GLProgram::~GLProgram() {
    if (HasCurrentContext()) {
        glDeleteProgram(m_uName);
    }
}

void GLProgram::UpdateUniforms(const DeviceState &state) {
    for (Uniform &uniform : m_Uniforms) {
        // The sent version starts at 0, so a constant is first sent once its version is something
        // else.
        if (uniform.uSentVersion != uniform.pConstant->uVersion) {
            uniform.uSentVersion = uniform.pConstant->uVersion;
            SendConstant(uniform.iLocation, *uniform.pConstant);
        }
    }

    const Viewport &viewport = state.viewport;
    if (m_SentViewport != viewport) {
        m_SentViewport = viewport;
        glUniform4f(m_iViewportLocation, viewport.iX, viewport.iY, viewport.iWidth,
                    viewport.iHeight);
    }

    const RenderStates &render = state.render;
    // A disabled test is sent as Always, which lets one pair of integers carry switch, function
    // and reference. While it is off, changing alphaFunc sends nothing, but changing uAlphaRef
    // still does.
    const std::pair alphaTest = {render.bAlphaTestEnable ? render.alphaFunc : Compare::Always,
                                 render.uAlphaRef};
    if (m_SentAlphaTest != alphaTest) {
        m_SentAlphaTest = alphaTest;
        glUniform2i(m_iAlphaTestLocation, static_cast<GLint>(alphaTest.first), alphaTest.second);
    }
}

} // namespace gfx
