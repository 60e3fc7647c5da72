// platform/gfx/Prelude.h: turns the code of a program into whole GLSL shaders
#pragma once

#include <string>
#include <string_view>

#include "platform/gfx/Program.h"

namespace gfx {

// The uniforms of the prelude, which the backend fills from the device's state.
constexpr const char *VIEWPORT_UNIFORM = "px_Viewport";    // x, y, width, height
constexpr const char *ALPHA_TEST_UNIFORM = "px_AlphaTest"; // a Compare and the reference

std::string BuildVertexShader(const ProgramDesc &desc);
std::string BuildFragmentShader(const ProgramDesc &desc);

bool IsIdentifierCharacter(char c);

// Whether the name stands in the code as a whole word.
bool NamesIdentifier(std::string_view sCode, std::string_view sName);

} // namespace gfx
