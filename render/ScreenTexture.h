// render/ScreenTexture.h: the textures that screen rectangles draw with
#pragma once

#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"

// The named texture file, found as it is or in "textures\"; null, with a console line, when it
// cannot be loaded. The pictures of the screen stay loaded for the run.
gfx::Texture *FindScreenTexture(const char *szFileName);
void ReleaseScreenTextures();
