// platform/gfx/gl/GLProgram.h: a program in OpenGL, and the uniform values it has been sent
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/gl/GLObject.h"

namespace gfx {

// 0, with the compiler's words in *psLog, when the shaders do not compile or link.
GLuint LinkShaders(const std::string &sVertex, const std::string &sFragment, std::string *psLog);

class GLProgram final : public BackendObject {
public:
    // Takes over a linked program and leaves it in use.
    GLProgram(GLuint uName, const ProgramDesc &desc);
    ~GLProgram() override;

    GLuint GetName() const { return m_uName; }
    bool Reads(const std::string &sUniform) const { return Locate(sUniform.c_str()) >= 0; }

    // Sends what has changed since the last call. The program must be in use.
    void UpdateUniforms(const DeviceState &state);

private:
    struct Uniform {
        const Constant *pConstant;
        GLint iLocation;
        uint64_t uSentVersion = 0;
    };

    GLint Locate(const char *szUniform) const { return glGetUniformLocation(m_uName, szUniform); }

    const GLuint m_uName;
    std::vector<Uniform> m_Uniforms; // only those the compiler kept
    const GLint m_iViewportLocation;
    const GLint m_iAlphaTestLocation;
    std::optional<Viewport> m_SentViewport;
    std::optional<std::pair<Compare, uint8_t>> m_SentAlphaTest;
};

} // namespace gfx
