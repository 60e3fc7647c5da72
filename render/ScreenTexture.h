// render/ScreenTexture.h: the textures that screen rectangles draw with
#pragma once

#include "platform/gfx/Ref.h"
#include "platform/gfx/Texture.h"
#include "render/TextureID.h"

// The named texture file, found as it is or in "textures\"; null, with a console line, when it
// cannot be loaded. The pictures of the screen stay loaded for the run.
gfx::Texture *FindScreenTexture(const char *szFileName);
void ReleaseScreenTextures();

// The same textures by number, from 1 in the order they were first asked for; NO_TEXTURE when the
// file cannot be loaded. They stand in for the renderer's texture table where that has no entry.
TextureID FindScreenTextureID(const char *szFileName);
gfx::Texture *GetScreenTexture(TextureID id); // null for an unknown number
