// render/ScenePass.h: what the renderer's scene passes share: their effect, the camera and object
// values they send, the users they draw, and the switching of techniques by name
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/gfx/States.h"
#include "render/EffectRecord.h"
#include "render/Texture.h"
#include "world/Object.h"

struct strShaderBlock;

namespace scene {

// The effect of that name with its interface, or null after the console line of the missing
// record or the missing interface (either may be null to stay silent).
HEFFECT FindEffect(const char *szName, const char *szNoRecord, const char *szNoEffect);

// The textures of every stage unbound, no shaders, no fixed vertex format.
void UnbindStages();

// The camera's view, its inverse, the projection and the eye with iPositionFloats components.
void SetCamera(HEFFECT hEffect, int iPositionFloats);

// The object's matrices: world x view x projection and world always, then world x view and the
// eye in object space when asked.
void SetObjectMatrices(HEFFECT hEffect, const strShaderBlock &block, bool bWorldView,
                       bool bCameraModel);

// The object of a mesh user that is drawn this frame, or null: it has a mesh with something to
// draw, and is in view.
strObject *DrawnUser(const strlistameshy &user);
// Only while a technique is active.
void DrawUser(const strlistameshy &user);

// For each texture of the list that passes, each of its users in the list named whose object is
// drawn this frame and taken by the pass, with whether it is the texture's first such user.
template <typename User, typename Passes, typename Takes, typename Each>
void ForEachTakenUser(const std::vector<strtexture *> &textures,
                      std::vector<User> strtexture::*pUsers, strObject *(*pDrawn)(const User &),
                      Passes passes, Takes takes, Each onUser) {
    for (strtexture *pTexture : textures) {
        if (!passes(*pTexture)) {
            continue;
        }
        bool bFirst = true;
        for (const User &user : (*pTexture).*pUsers) {
            strObject *hObject = pDrawn(user);
            if (!hObject || !takes(*hObject)) {
                continue;
            }
            onUser(*pTexture, user, *hObject, bFirst);
            bFirst = false;
        }
    }
}

// For each texture of the list that passes, and each of its users drawn this frame: onFirst
// before the texture's first such user, then onUser for every one.
template <typename Passes, typename First, typename Each>
void ForEachDrawnUser(const std::vector<strtexture *> &textures, Passes passes, First onFirst,
                      Each onUser) {
    ForEachTakenUser(
        textures, &strtexture::meshUsers, DrawnUser, passes, [](const strObject &) { return true; },
        [&](strtexture &texture, const strlistameshy &user, const strObject &object, bool bFirst) {
            if (bFirst) {
                onFirst(texture, object);
            }
            onUser(texture, user, object);
        });
}

// The end of a pass that may have blended: alpha test and translucency off, the technique ended.
void EndBlendedPass(HEFFECT hEffect);

// The texture's blending mode, switched only on a change of the cache's bytes.
void SetBlendingMode(HEFFECT hEffect, const strtexture &texture);

// The texture's specular and density values.
void SetMaterial(HEFFECT hEffect, const strtexture &texture);

// The detail map at its stage with its values while DrawDetail is on, else the detail switches off.
void SetDetail(HEFFECT hEffect, const strtexture &texture, gfx::Texture *pWhite);

// The environment cube map at the stage, when the texture has one.
void SetEnvironmentMap(const strtexture &texture, int iStage, gfx::Texture *pWhite);

// The normalised sky-light direction with w 0, and its colour times the power, with w 1.
plat::Vec4 GetSkyLightDirection();
plat::Vec4 GetSkyLightDiffuse(float fPowerCap);
plat::Vec4 ColorOf(uint32_t dwColor, float fAlpha);

// The power, range, colour and place of the block's first lights, as many as there are shadow
// switches, with whether each casts its cube shadow.
void SetPointLightValues(HEFFECT hEffect, const strShaderBlock &block,
                         std::span<const bool> shadows);

// The fog of the object's preset, sent when the preset differs from the one sent last; an
// object without fog gets the pair that means none.
class CFogSender {
public:
    void Send(HEFFECT hEffect, const strObject &object, const strShaderBlock &block);

private:
    int m_iSentPreset = -1;
};

// The ambient colour of the object: its own when it is lit by the ground, else its preset's,
// sent when the preset changes or the texture is animated.
class CAmbientSender {
public:
    void Send(HEFFECT hEffect, const strObject &object, const strShaderBlock &block,
              const strtexture &texture);
    // A fixed colour in place of any object's, such as the menu scene's; the next object that
    // is sent its own sends it again.
    void SendFixed(HEFFECT hEffect, const plat::Vec4 &vColor);
    void Forget() { m_iSentPreset = -1; }

private:
    int m_iSentPreset = -1;
};

// Begins a technique by name only when the name changes; after a failure the one before stays
// and the name is tried again next time. A pass without any technique begun draws nothing.
class CTechniqueSwitch {
public:
    // True when the technique was switched just now.
    bool Switch(fx::Effect *pEffect, const std::string &sName);
    void Forget() { m_sHeld.clear(); }
    const std::string &GetHeld() const { return m_sHeld; }

private:
    std::string m_sHeld;
};

// ---- The stages the scene passes' effects take their textures at, after the image at 0

constexpr int NORMAL_MAP_STAGE = 1;
constexpr int DETAIL_STAGE = 2;
constexpr int FIRST_SHADOW_STAGE = 3; // the point lights' cube maps, then the cascades
constexpr int LAST_CUBE_SHADOW_STAGE = 5;
constexpr int FIRST_CASCADE_STAGE = 6;
constexpr int LAST_SHADOW_STAGE = 7;
// The environment's cube map follows the cascades; the passes without cascades take it at theirs.
constexpr int ENVIRONMENT_STAGE = 8;
constexpr int REDUCED_ENVIRONMENT_STAGE = 6;
constexpr int LAVA_STAGE = 8;
constexpr int FIRST_PAINT_STAGE = 9; // each painted slot's image, then its normal map
constexpr int CLOUDS_STAGE = 15;

// How much of the camera's position an effect takes: the point with its w, or x, y and z alone.
constexpr int CAMERA_POSITION_XYZW = 4;
constexpr int CAMERA_POSITION_XYZ = 3;

// ---- The sky light's shadow cascades, for the sky-lit passes

// A cascade is used while the world has the sky light's shadows and the cascade has its map.
bool UsesCascade(int iCascade);

// The two-element arrays of the cascades, each with the sky light's direction and colour as the
// pass gives them; the reduced passes send only the first.
void SetCascadeConstants(HEFFECT hEffect, int iCascades, const plat::Vec4 &vDirection,
                         const plat::Vec4 &vDiffuse);

// The cascades' maps at their stages, as the shadow switches allow.
void BindCascades();

// The filter of the stages from the first cube map to iLast.
void SetShadowStageFilter(gfx::Filter filter, int iLast = LAST_SHADOW_STAGE);

// The direction of the highlight of dropped items, turning about the camera's right vector.
plat::Vec4 GetItemDroppedDirection();

} // namespace scene
