// The menu's own 3D scene behind the full menu: the garage set with the shown tractor, the farmer
// with his hat and hens pecking around, then the 2D overlay over it; and the pictures behind the
// other screens: the intro while the scene loads, the race captured behind the pause box.
#include "game/Menu.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "platform/gfx/Device.h"
#include "platform/os/Random.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Environment.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/SkyShadowMaps.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Mouse.h"
#include "shell/Numbers.h"
#include "world/Engine.h"
#include "world/EngineObject.h"
#include "world/Object.h"
#include "world/ObjectFlags.h"

namespace {

// Creates the garage's objects once and afterwards moves them about. LoadTextures shows the intro
// picture, then makes the scene, its light and the overlay's pictures; ReleaseScene gives them
// back. PlaceScene sets camera, turn and tractor before RenderScene draws the objects and the
// overlay. Parts hang on named sockets: the set has places for camera, tractor and hens, the
// tractor for wheels, steering wheel and farmer, the farmer for his hat, so an owner is placed
// before its parts.
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

constexpr uint32_t SCENE_FLAGS = 0x20000081;
constexpr uint32_t SCENE_PART_FLAGS = 0x21000081;
// Objects are created here, and it is the starting value for socket places whose lookup is not
// tested.
const DV SCENE_ORIGIN(0.0f, -998.0f, 5.0f);
// 1002 units below SCENE_ORIGIN, a little more than the camera's far distance SCENE_FAR.
const DV PUT_AWAY(0.0f, -2000.0f, 0.0f);

const char *const WHEEL_FILES[CMenu::MENU_WHEELS] = {
    "prefabs\\traktory\\kolo_przod_lewe_nocenter.x",
    "prefabs\\traktory\\kolo_przod_prawe_nocenter.x", "prefabs\\traktory\\kolo_tyl_lewe_nocenter.x",
    "prefabs\\traktory\\kolo_tyl_prawe_nocenter.x"};
// Entry i is the tractor's socket for the wheel in WHEEL_FILES[i], so the two lists must keep the
// same order.
const char *const WHEEL_SOCKETS[CMenu::MENU_WHEELS] = {"kolo_lp", "kolo_pp", "kolo_lt", "kolo_pt"};
// A profile's m_iHat counts from 1, so hat 2 is entry 1 here; 0 matches none.
const char *const HAT_FILES[CMenu::MENU_HATS] = {"prefabs\\obiekty\\beret_nocenter.x",
                                                 "prefabs\\obiekty\\kapelusz_nocenter.x",
                                                 "prefabs\\obiekty\\uszatka_nocenter.x"};
const char *const PROFILE_ICON_FILES[CMenu::PROFILE_ICONS] = {
    "menu_ico2_profil.tga", "menu_ico2_kasa.tga", "menu_ico2_easy.tga", "menu_ico2_normal.tga",
    "menu_ico2_hard.tga"};
const char *const RACE_KIND_ICONS[CMenu::RACE_KINDS] = {
    "hud_ico_wyscig.tga",    "hud_ico_czasowka.tga",    "hud_ico_okrazenie.tga",
    "hud_ico_pojedynek.tga", "hud_ico_dowoz_kanki.tga", "hud_ico_dowoz_kumpla.tga",
    "hud_ico_arena.tga"};
// The values index PROFILE_ICON_FILES and m_ProfileIcons, so the enum and the file list change
// together.
enum ProfileIcon { ICON_PROFILE, ICON_MONEY, ICON_EASY, ICON_NORMAL, ICON_HARD };

constexpr float HEN_SCALE = 0.028f;
constexpr float HEN_MIN_DISTANCE = 1.2f, HEN_DISTANCE_SPREAD = 1.9f;
constexpr float HEN_SPACING = 0.3f;
// Every spot of the ring may in theory be taken; after this many the hen stays where it is.
constexpr int MAX_HEN_TRIES = 100;

constexpr float CAMERA_BOB = 0.2f, CAMERA_BOB_RATE = 0.15f;
constexpr float LOOK_AT_RAISE = 2.5f;
constexpr float SCENE_FOV = 0.95f, LOOKS_FOV = 0.6f, SCENE_FAR = 1000.0f;

constexpr uint32_t SKY_LIGHT_COLOR = 0x64646464;
constexpr uint32_t DARKEN_COLOR = 0xa0000000;
constexpr uint32_t PAUSE_BOX_TINT = 0xa0ffffff;
constexpr uint32_t HINT_COLOR = 0x80808080;

// Places 1 to 3, in the layout.
constexpr strMenuBox VICTORY_TYRE_PLACES[] = {
    {382, 642, 200, 460}, {580, 840, 340, 600}, {180, 440, 340, 600}};

const char *Text(const char *szKey) {
    return g_TextMgr.GetText(szKey);
}

// Where to put each of the hens about the centre, for a random spot and turn.
DV RandomHenOffset() {
    const auto signedFraction = [] {
        const float fValue = RandomFloat(1.0f);
        return plat::Random() % 2 ? -fValue : fValue;
    };
    DV vDirection(signedFraction(), 0.0f, signedFraction());
    // A vector of almost no length has no direction to normalise, so it gives way to the x axis.
    if (plat::Length(vDirection) < 1e-6f) {
        vDirection = DV(1.0f, 0.0f, 0.0f);
    }
    // Normalising first makes the distance depend on this last draw alone: a draw of 1.0 puts the
    // hen 2.2 from the centre.
    return plat::Normalize(vDirection) * (HEN_MIN_DISTANCE + RandomFloat(HEN_DISTANCE_SPREAD));
}

HOBJECT CreateSceneObject(ObjectType type, const char *szFile, uint32_t dwFlags) {
    const HOBJECT hObject = g_Engine.CreateObject(type, szFile, dwFlags, 0, &SCENE_ORIGIN, nullptr);
    // A missing object is reported and the null handle passed on, so the rest of the scene is
    // still built.
    if (!hObject) {
        g_Console.Print2("Nie ma ", szFile);
    }
    return hObject;
}

void DeleteSceneObject(HOBJECT *phObject) {
    // The handle comes by pointer so that the member can be cleared and does not outlive its
    // object.
    g_Engine.DeleteObject(*phObject);
    *phObject = nullptr;
}

void PutAway(HOBJECT hObject) {
    g_Engine.SetObjectPosition(hObject, &PUT_AWAY, false);
}

void DrawText(const char *szText, float fX, float fY, uint32_t dwColor, bool bCentred) {
    // Takes layout coordinates. The caller must have a font batch open, as this begins none.
    g_Font.DrawText(szText, fX * g_Config.sx, fY * g_Config.sy, dwColor, 20.0f, 0, bCentred, false);
}

} // namespace

// ---- Loading and releasing

// In a batch of its own, so that the colour tints the picture and its alpha fades it.
void CMenu::DrawRect(ERect *pRect) {
    pRect->BeginDraw(false);
    pRect->Draw(true);
    pRect->EndDraw();
}

void CMenu::LoadTextures() {
    FitPicture(&m_IntroPicture, "misc\\loading\\intro.bmp", &m_iIntroLeft, &m_iIntroWidth);
    m_iIntroTop = 0;
    m_iIntroHeight = g_Config.screenheight;

    // Shown at once: building the scene takes a while.
    if (g_pD3DInterface) {
        gfx::Device &device = *g_pD3DInterface;
        device.Clear(gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0xff000000, 1.0f, 0);
        // One whole frame is drawn and presented from here; if the scene cannot begin, the picture
        // is skipped and loading goes on.
        if (device.BeginScene() == gfx::Result::Ok) {
            m_IntroPicture.DrawAt(m_iIntroLeft, m_iIntroTop);
            g_Font.BeginRender();
            g_Font.DrawText(Text(">MLoading"), 512.0f * g_Config.sx, 600.0f * g_Config.sy,
                            MENU_TITLE_COLOR, 48.0f, 0, true, false);
            g_Font.EndRender();
            device.EndScene();
            device.Present();
        }
    }

    CreateScene();
    CreatePreviewTractors();

    g_SkyShadowMaps.Deactivate();
    g_SkyShadowMaps.Activate();
    const DV vSkyLight = plat::Normalize(DV(-0.2f, -0.3f, 0.2f));
    g_Environment.SetSkyLightDirection(&vSkyLight);
    g_Environment.SetSkyLightColor(SKY_LIGHT_COLOR);
    g_Environment.SetSkyLightProjector(2048, 120, 500, 0.1f);

    const float fWidth = static_cast<float>(g_Config.screenwidth);
    const float fHeight = static_cast<float>(g_Config.screenheight);
    for (int i = 0; i < RACE_KINDS; ++i) {
        CreateRect(&m_RaceKindIcons[i], RACE_KIND_ICONS[i], 0, 0, 68, 68, 0xffffffff);
    }
    // The carousel's arrows and the sliders' pictures are the framework's: Open makes them.
    CreateRect(&m_LogoRect, "haulvin2_logo.tga", 32, 32, 224, 32 + 96 * g_Config.sx, 0xffffffff);
    CreateRect(&m_MenuBlackRect, "menu_czarne.tga", 0, 0, fWidth, fHeight, 0xffffffff);
    int iProfileLeft = 0, iProfileWidth = 0;
    FitPicture(&m_ProfileBackground, "misc\\hud\\hud_menu.bmp", &iProfileLeft, &iProfileWidth);
    // Stored in the picture because DrawProfileBackground calls Draw without giving a place.
    m_ProfileBackground.m_iDestX = iProfileLeft;
    m_ProfileBackground.m_iDestY = 0;
    for (int i = 0; i < PROFILE_ICONS; ++i) {
        CreateRect(&m_ProfileIcons[i], PROFILE_ICON_FILES[i], 0, 0, 22, 22, MENU_PRESSED_COLOR);
    }
}

// The screen's height, and a width in the picture's proportions: a wider picture than the
// screen loses as much on each side.
void CMenu::FitPicture(EScreenPicture *pPicture, const char *szFile, int *piLeft, int *piWidth) {
    const int iHeight = g_Config.screenheight;
    // At 1280 by 1024 the width is 1600 and the left edge -160, so the source is cut to 160..1440
    // and drawn from 0. At 1920 by 1080 the width is 1687 and the left edge 116, so nothing is
    // cut.
    const int iWidth = iHeight * 1600 / 1024;
    int iLeft = (g_Config.screenwidth - iWidth) / 2;
    // Load reports success as 0. A failure is only logged, and the position is still worked out
    // for the caller.
    if (pPicture->Load(szFile, iWidth, iHeight) != 0) {
        g_Console.Print2("Nie ma ", szFile);
    }
    if (iLeft < 0) {
        pPicture->SetSourceRect(-iLeft, 0, iWidth + iLeft, iHeight);
        iLeft = 0;
    }
    *piLeft = iLeft;
    *piWidth = iWidth;
}

void CMenu::CreateScene() {
    // The set stays at SCENE_ORIGIN, where the other objects start too; PlaceHens, PlaceFarmer and
    // PlaceShownTractor move those to their sockets later.
    m_hSet = CreateSceneObject(OT_MESH, "prefabs\\menu\\menu_pl.x", SCENE_FLAGS);
    for (int i = 0; i < MENU_WHEELS; ++i) {
        m_hWheels[i] = CreateSceneObject(OT_MESH, WHEEL_FILES[i], SCENE_PART_FLAGS);
    }
    m_hSteeringWheel =
        CreateSceneObject(OT_MESH, "prefabs\\traktory\\kierownica_nocenter.x", SCENE_PART_FLAGS);
    for (HOBJECT &hHen : m_hHens) {
        hHen = CreateSceneObject(OT_SKINMESH, "models\\postacie\\kura\\kura.x", SCENE_FLAGS);
    }
    m_hFarmer = CreateSceneObject(OT_SKINMESH, "models\\postacie\\farmer01\\farmer.x", SCENE_FLAGS);
    // The flag is written through the handle itself, so a farmer that failed to load must be
    // skipped.
    if (m_hFarmer) {
        // The profile's clothes and face are swapped in for the model's own.
        m_hFarmer->m_bHasSubstitution = true;
    }
    for (int i = 0; i < MENU_HATS; ++i) {
        m_hHats[i] = CreateSceneObject(OT_MESH, HAT_FILES[i], SCENE_PART_FLAGS);
    }
    g_Engine.SetAnimation(m_hFarmer, "wygrana", false, 0.2f);
}

void CMenu::ReleaseScene() {
    if (m_bFullMode) {
        g_SkyShadowMaps.Deactivate();
    }
    DeleteSceneObject(&m_hSet);
    for (HOBJECT &hWheel : m_hWheels) {
        DeleteSceneObject(&hWheel);
    }
    DeleteSceneObject(&m_hSteeringWheel);
    for (HOBJECT &hHen : m_hHens) {
        DeleteSceneObject(&hHen);
    }
    DeleteSceneObject(&m_hFarmer);
    for (HOBJECT &hHat : m_hHats) {
        DeleteSceneObject(&hHat);
    }
    DeletePreviewTractors();

    m_IntroPicture.Release();
    m_PausePicture.Release();
    m_ProfileBackground.Release();
    // The list holds pointers, since an initializer list of ERect values would release copies.
    for (ERect *pRect : {&m_MenuBlackRect, &m_LogoRect}) {
        pRect->Release();
    }
    for (ERect &icon : m_ProfileIcons) {
        icon.Release();
    }
    for (ERect &icon : m_RaceKindIcons) {
        icon.Release();
    }
}

// ---- The hens, the farmer and his hat

void CMenu::PlaceHens() {
    g_Console.Print("Rozstawiam kury");
    DV vCentre = SCENE_ORIGIN;
    g_Engine.GetSocketDV(m_hSet, "kury", &vCentre, nullptr);
    DV vPlaced[MENU_HENS];
    const DV vScale(HEN_SCALE, HEN_SCALE, HEN_SCALE);
    for (int i = 0; i < MENU_HENS; ++i) {
        vPlaced[i] = vCentre + RandomHenOffset();
        // The spot drawn above counts as the first try, so at most 99 tests run. After the last
        // failed one the new spot is taken untested, which ends the loop even when the ring is
        // full.
        for (int iTry = 1; iTry < MAX_HEN_TRIES; ++iTry) {
            int iClose = -1;
            // Only hens already placed are compared; later entries of vPlaced hold no spot yet.
            for (int j = 0; j < i && iClose < 0; ++j) {
                if (plat::Distance(vPlaced[i], vPlaced[j]) < HEN_SPACING) {
                    iClose = j;
                }
            }
            if (iClose < 0) {
                break;
            }
            g_Console.Printf("Kura za blisko: %i Poprzednia: %i", i, iClose);
            vPlaced[i] = vCentre + RandomHenOffset();
        }
        const EOrientation turn = EOrientation().InitFromYawPitchRoll(RandomFloat(TWO_PI), 0, 0);
        g_Engine.SetObjectScale(m_hHens[i], &vScale);
        g_Engine.SetObjectPositionAndOrientation(m_hHens[i], &vPlaced[i], &turn, false);
    }
    g_Console.Print("Kury rozstawione");
}

void CMenu::AnimateHens() {
    for (const HOBJECT hHen : m_hHens) {
        // A running animation is left alone; restarting it on every call would keep it at its
        // first moments.
        if (IsLive(hHen) && g_Engine.IsAnimationFinished(hHen)) {
            const char *szAnimation = plat::Random() % 2 == 0 ? "kura_drapie" : "kura_dziobie";
            g_Engine.SetAnimation(hHen, szAnimation, false, 0.2f);
        }
    }
}

// Every hat goes away with the farmer: one not worn would lie on the garage's floor.
void CMenu::PlaceFarmer() {
    // Put away first, so that the first two early returns below leave farmer and hats out of
    // sight. The third comes after he is seated and leaves him without a hat.
    PutAway(m_hFarmer);
    for (const HOBJECT hHat : m_hHats) {
        PutAway(hHat);
    }
    const strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    const int iHat = profile.m_iHat;

    const HOBJECT hTractor = m_iShownTractor >= 0 && m_iShownTractor < PREVIEW_TRACTORS
                                 ? m_hPreviewTractors[m_iShownTractor]
                                 : nullptr;
    if (!hTractor || !g_ProfileMgr.IsProfileChosen() || !profile.m_bLooksChosen ||
        m_iScreen == MENU_SCREEN_PROFILES || m_iScreen == MENU_SCREEN_DIFFICULTY) {
        return;
    }
    DV vSeat;
    EOrientation seat;
    if (!g_Engine.GetSocketDV(hTractor, "farmer", &vSeat, &seat)) {
        return;
    }
    // The farmer must be seated before his czapka socket is read, because its place follows his
    // own.
    g_Engine.SetObjectPositionAndOrientation(m_hFarmer, &vSeat, &seat, false);
    DV vHead;
    if (!g_Engine.GetSocketDV(m_hFarmer, "czapka", &vHead, nullptr)) {
        return;
    }
    for (int i = 0; i < MENU_HATS; ++i) {
        DV vHat = vHead;
        // With m_iHat at 2, entry 1 sits on the head and the others go 20 units below it; with 0
        // no index equals -1, so none is worn.
        if (i != iHat - 1) {
            vHat.y -= 20.0f;
        }
        g_Engine.SetObjectPositionAndOrientation(m_hHats[i], &vHat, &seat, false);
    }
}

// ---- Drawing

// Before the frame's drawing is prepared, so that a screen shows its set and its tractor from its
// first frame.
void CMenu::PlaceScene() {
    g_Engine.SetObjectFlags(m_hSet, FLAG_MENU_SCENE, FLAG_MENU_SCENE);
    PlaceSceneCamera();
    // Turned before the tractor is placed, so PlaceShownTractor uses this frame's yaw.
    TurnPreview();
    PlaceShownTractor();
}

void CMenu::RenderScene() {
    DrawSceneObjects();
    DrawOverlay();
}

void CMenu::PlaceSceneCamera() {
    DV vCamera = SCENE_ORIGIN;
    g_Engine.GetSocketDV(m_hSet, "kamera", &vCamera, nullptr);
    // The camera rises and sinks by up to 0.2; at 0.15 radians a second one full swing takes about
    // 42 seconds.
    vCamera.y += CAMERA_BOB * std::sin(m_fCameraPhase);
    m_fCameraPhase += CAMERA_BOB_RATE * m_fFrameTime;
    if (m_fCameraPhase > TWO_PI) {
        m_fCameraPhase -= TWO_PI;
    }

    g_Camera.SetFOV(m_iScreen == MENU_SCREEN_LOOKS ? LOOKS_FOV : SCENE_FOV);
    g_Camera.SetFarZ(SCENE_FAR);
    DV vTarget = SCENE_ORIGIN;
    g_Engine.GetSocketDV(m_hSet, "samochod", &vTarget, nullptr);
    // The raise aims the camera above the point where the tractor stands. Being larger than the
    // bob, it also keeps the vector below from having no length if both places were the same.
    vTarget.y += LOOK_AT_RAISE;
    const DV vForward = plat::Normalize(vTarget - vCamera);
    const EOrientation look = EOrientation().InitFromForward(&vForward);
    g_Camera.SetPosition(&vCamera);
    g_Camera.SetOrientation(&look);
    g_Camera.UpdateProjection();
    g_Camera.UpdateViewMatrix();
}

// The wheel turns the target; the tractor follows it at a radian a second.
void CMenu::TurnPreview() {
    // A wheel reading of 360 is one radian; 120 moves the target by a third of that, about 19
    // degrees.
    m_fPreviewTargetYaw += static_cast<float>(g_Mouse.m_State.dWheel / 360.0);
    // Cleared once used, so the same movement is not added again in the next frame.
    g_Mouse.m_State.dWheel = 0.0;
    MoveTowards(&m_fPreviewYaw, m_fPreviewTargetYaw, m_fFrameTime);
}

void CMenu::PlaceShownTractor() {
    const int iShown = m_iScreen == MENU_SCREEN_DIFFICULTY ? -1 : m_iShownTractor;
    HOBJECT hShown = nullptr;
    for (int i = 0; i < PREVIEW_TRACTORS; ++i) {
        // A tractor whose object is no longer live counts as not shown, and the loose parts go
        // away too.
        if (i == iShown && IsLive(m_hPreviewTractors[i])) {
            hShown = m_hPreviewTractors[i];
        } else {
            PutAway(m_hPreviewTractors[i]);
        }
    }
    if (!hShown) {
        // One set of wheels and one steering wheel serve all the preview tractors, so without a
        // tractor they would be left standing where last placed.
        for (const HOBJECT hPart : m_hWheels) {
            PutAway(hPart);
        }
        PutAway(m_hSteeringWheel);
        PutAway(m_hFarmer);
        const int iHat = g_ProfileMgr.GetCurrentProfile().m_iHat;
        PutAway(iHat >= 1 && iHat <= MENU_HATS ? m_hHats[iHat - 1] : nullptr);
        return;
    }
    DV vPlace = SCENE_ORIGIN;
    g_Engine.GetSocketDV(m_hSet, "samochod", &vPlace, nullptr);
    const EOrientation turn = EOrientation().InitFromYawPitchRoll(m_fPreviewYaw, 0, 0);
    // Must come before the socket lookups below, which give places on the tractor where it now
    // stands.
    g_Engine.SetObjectPositionAndOrientation(hShown, &vPlace, &turn, false);
    g_Engine.SetObjectFlags(hShown, FLAG_MENU_SCENE | FLAG_VISIBLE, FLAG_MENU_SCENE | FLAG_VISIBLE);

    const DV vUp(0.0f, 1.0f, 0.0f);
    for (int i = 0; i < MENU_WHEELS; ++i) {
        DV vWheel;
        EOrientation wheel;
        // A tractor without this socket leaves the wheel where it was.
        if (g_Engine.GetSocketDV(hShown, WHEEL_SOCKETS[i], &vWheel, &wheel)) {
            wheel.RotateAxis(&vUp, std::numbers::pi_v<float>);
            g_Engine.SetObjectPositionAndOrientation(m_hWheels[i], &vWheel, &wheel, false);
        }
    }
    DV vSteering;
    EOrientation steering;
    if (g_Engine.GetSocketDV(hShown, "kierownica", &vSteering, &steering)) {
        g_Engine.SetObjectPositionAndOrientation(m_hSteeringWheel, &vSteering, &steering, false);
    }
}

void CMenu::DrawSceneObjects() {
    g_EngineObject.PrepareMenuShaderData();
    // Opaque parts first, then alpha-tested, translucent last, so that see-through surfaces blend
    // over what stands behind them.
    g_Renderer.RenderSkyLight({.bMenu = true});
    g_Renderer.RenderSkyLight({.bAlphaTested = true, .bMenu = true});
    g_Renderer.RenderSkyLight({.bTranslucent = true, .bMenu = true});
    // The menu's own characters only, in the menu's light.
    g_Renderer.RenderSkinMeshSkyLight(false, true);
}

void CMenu::DrawOverlay() {
    const float fWidth = static_cast<float>(g_Config.screenwidth);
    const float fHeight = static_cast<float>(g_Config.screenheight);
    if (m_bDarkenScene) {
        // m_Black is shared with the pause box, so place and colour are set before each use.
        m_Black.SetRect(0, 0, fWidth, fHeight);
        m_Black.SetColor(DARKEN_COLOR);
        DrawRect(&m_Black);
    }
    DrawRect(&m_MenuBlackRect);
    if (m_bTrackGridMode) {
        DrawTrackGrid();
    }
    // Called before the font batch begins, because the panel draws pictures and opens a batch of
    // its own.
    DrawProfilePanel();

    g_Font.BeginRender();
    const bool bTractorShown = m_iShownTractor >= 0;
    if (!bTractorShown) {
        DrawText(m_szNoCarText, 512, 500, MENU_PRESSED_COLOR, true);
    }
    if (m_iScreen == MENU_SCREEN_TUNING || m_iScreen == MENU_SCREEN_ENGINE ||
        m_iScreen == MENU_SCREEN_BRAKES) {
        DrawTuningStatus();
    }
    if (m_iScreen != MENU_SCREEN_RACE_CHOICE && bTractorShown && !m_bDarkenScene) {
        DrawText(Text(">G81"), 512, 245, HINT_COLOR, true);
    }
    g_Font.EndRender();
}

void CMenu::DrawProfilePanel() {
    m_LogoRect.SetRect(32, 32, 224, 32 + 96 * g_Config.sx);
    if (!g_ProfileMgr.IsProfileChosen()) {
        return;
    }
    const strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    const int iDifficultyIcon = profile.m_iDifficulty == 1   ? ICON_NORMAL
                                : profile.m_iDifficulty == 2 ? ICON_HARD
                                                             : ICON_EASY;
    const int iIcons[3] = {ICON_PROFILE, iDifficultyIcon, ICON_MONEY};
    const float sx = g_Config.sx, sy = g_Config.sy;
    for (int iRow = 0; iRow < 3; ++iRow) {
        // Gives tops of 16, 46 and 76, the same as the three lines of text below; a change to one
        // needs the other.
        const float fTop = 16.0f + 30.0f * iRow;
        ERect &icon = m_ProfileIcons[iIcons[iRow]];
        icon.SetRect(35 * sx, fTop * sy, 57 * sx, (fTop + 22) * sy);
        icon.SetColor(MENU_PRESSED_COLOR);
        DrawRect(&icon);
    }
    const char *const DIFFICULTY_KEYS[3] = {">M42", ">M43", ">M44"};
    const int iDifficulty = std::clamp(profile.m_iDifficulty, 0, 2);
    // The longest int, -2147483648, needs 12 characters with its end mark.
    char szMoney[16];
    std::snprintf(szMoney, sizeof szMoney, "%i", profile.m_iMoney);
    g_Font.BeginRender();
    DrawText(profile.m_szName, 60, 16, MENU_PRESSED_COLOR, false);
    DrawText(Text(DIFFICULTY_KEYS[iDifficulty]), 60, 46, MENU_PRESSED_COLOR, false);
    DrawText(szMoney, 60, 76, MENU_PRESSED_COLOR, false);
    g_Font.EndRender();
}

void CMenu::DrawTuningStatus() {
    // Draws into the font batch DrawOverlay has open. Without a tractor both levels read as 0;
    // levels above the last text share it, so engine level 5 shows as 2.
    const strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
    const uint32_t dwEngine = pTractor ? std::min<uint32_t>(pTractor->m_dwEngineLevel, 2) : 0;
    const uint32_t dwBrakes = pTractor ? std::min<uint32_t>(pTractor->m_dwBrakeLevel, 1) : 0;
    const char *const ENGINE_KEYS[3] = {">T03", ">T05", ">T06"};
    const char *const BRAKE_KEYS[2] = {">T09", ">T12"};
    char szLine[MAX_MENU_TEXT];
    std::snprintf(szLine, sizeof szLine, "%s %s", Text(">T01"), Text(ENGINE_KEYS[dwEngine]));
    DrawText(szLine, 512, 530, MENU_TITLE_COLOR, true);
    std::snprintf(szLine, sizeof szLine, "%s %s", Text(">T07"), Text(BRAKE_KEYS[dwBrakes]));
    DrawText(szLine, 512, 560, MENU_TITLE_COLOR, true);
}

// ---- The pictures behind the other screens

// Kept in memory: the start directory may be read-only or shared.
void CMenu::CapturePauseBackground() {
    // The old capture goes first, so a failed one leaves no picture from an earlier pause.
    m_PausePicture.Release();
    if (!m_PausePicture.CaptureBackBuffer()) {
        g_Console.Print("The pause screen has no picture: the back buffer cannot be read");
    }
}

void CMenu::DrawPauseBox() {
    m_PausePicture.DrawAt(0, 0);
    const float sx = g_Config.sx, sy = g_Config.sy;
    // Centred across a layout 1024 wide: 312 units stay free on each side.
    m_Black.SetRect(312 * sx, 200 * sy, 712 * sx, 480 * sy);
    m_Black.SetColor(PAUSE_BOX_TINT);
    DrawRect(&m_Black);
}

// The won or lost picture the race left, and the victory tyre on the podium's step of its place.
void CMenu::DrawResult() {
    g_Player.m_ResultPicture.DrawAt(0, 0);
    const int iPlace = g_Player.m_iResult;
    // Place 0 or 4 shows the picture alone. The test must precede the lookup, as place 1 uses
    // entry 0.
    if (iPlace < 1 || iPlace > static_cast<int>(std::size(VICTORY_TYRE_PLACES))) {
        return;
    }
    const strMenuBox &place = VICTORY_TYRE_PLACES[iPlace - 1];
    const float sx = g_Config.sx, sy = g_Config.sy;
    m_VictoryTyre.SetRect(place.fLeft * sx, place.fTop * sy, place.fRight * sx, place.fBottom * sy);
    DrawRect(&m_VictoryTyre);
}

void CMenu::DrawProfileBackground() {
    // The place was stored by LoadTextures, so that must have run first.
    m_ProfileBackground.Draw(nullptr);
}
