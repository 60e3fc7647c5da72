// The menu's machinery: items, the icon carousel, the back button, sliders, the cursor, keys,
// opening and closing, and the order of one frame. The screens themselves are in
// Menu_Screens.cpp.
#include "game/Menu.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "audio/MusicPlaylist.h"
#include "audio/SoundMgr.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "platform/os/Path.h"
#include "platform/os/Random.h"
#include "platform/window/Keys.h"
#include "render/Camera.h"
#include "render/D3DMain.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/TextMgr.h"
#include "render/TextureCatalogue.h"
#include "shell/CommandMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Debug.h"
#include "shell/FileIO.h"
#include "shell/Mouse.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/Engine.h"

// Runs the menu frame by frame on state kept in this one object: a linked list of items, fixed
// arrays of carousel buttons and sliders, and the mouse position and button state. The functions
// that build a screen fill these after ClearItems has emptied them. Update then lays out the
// carousel and back button, reads the mouse, finds the hovered item and acts on clicks, and Render
// draws what Update has placed. Open and Close bracket this by saving and restoring the mouse
// state and the camera orientation. Pictures are optional throughout: a rectangle that could not
// be created is skipped by the IsCreated tests.
CMenu g_Menu;

namespace {

// Passed both when an item is allocated and when it is freed, so the debug count balances only
// while AddItem and ClearItems use the same tag.
constexpr const char *ITEM_TAG = "submenu";
constexpr int MENU_FONT = 0;
constexpr float ITEM_TEXT_SIZE = 20.0f;
constexpr float PI = std::numbers::pi_v<float>;

// The carousel's row, in the layout.
constexpr float CAROUSEL_TOP = 678.0f;
// Layout units, turned into pixels by g_Config.sx and sy. The previous icon ends where the current
// one starts (480) and the next one starts where it ends (568), so the three icons touch.
constexpr float CURRENT_ICON_LEFT = 480.0f, CURRENT_ICON_RIGHT = 568.0f;
constexpr float CURRENT_ICON_HEIGHT = 88.0f;
constexpr float PREVIOUS_ICON_LEFT = 412.0f;
constexpr float NEXT_ICON_RIGHT = 636.0f;
constexpr float SIDE_ICON_HEIGHT = 68.0f;
constexpr float LEFT_ARROW_LEFT = 344.0f, LEFT_ARROW_RIGHT = 412.0f;
constexpr float RIGHT_ARROW_LEFT = 676.0f, RIGHT_ARROW_RIGHT = 744.0f;
// One slide covers a progress of 1, so it takes a quarter of a second at any frame rate.
constexpr float SLIDES_PER_SECOND = 4.0f;
constexpr float CAROUSEL_LABEL_X = 532.0f;
constexpr float CAROUSEL_LABEL_SIZE = 26.0f;
constexpr uint32_t CURRENT_ICON_COLOR = 0xffffffff;
constexpr uint32_t SIDE_ICON_COLOR = 0xa0a0a0a0;
constexpr uint32_t HIGHLIGHT_COLOR = 0xffdeb90f;
constexpr uint32_t ARROW_COLOR = 0x60808080;
constexpr uint32_t ARROW_HOVER_COLOR = 0x80a0a0a0;

constexpr float BACK_LEFT = 880.0f, BACK_TOP = 670.0f, BACK_SIDE = 78.0f;
constexpr float ICON_SIDE = 64.0f;

constexpr float CURSOR_SIDE = 32.0f;
constexpr float CURSOR_MARGIN = 8.0f;
constexpr uint32_t BLACK_COLOR = 0xa0000000;

// Distance from a slider's top to the line its knob runs on. For a slider 36 pixels high at scale
// 1 this is the middle, and the bar inset of 12 leaves a bar from 12 to 24 around it.
constexpr float SLIDER_KNOB_LINE = 18.0f;
constexpr float SLIDER_BAR_INSET = 12.0f;

// The slider's 0 to 1 stands for a gamma of 0 to 3, so a gamma of 1.5 puts the knob in the middle.
constexpr float GAMMA_PER_SLIDER = 3.0f;
constexpr int SKIPPED_MUSIC_TRACKS = 10;

constexpr float WARNING_X = 512.0f, WARNING_Y = 700.0f, WARNING_STEP = 30.0f;
constexpr float WARNING_SIZE = 48.0f;
constexpr uint32_t WARNING_COLOR = 0xffff0000;

constexpr float PROFILE_MARKER_X = 104.0f, PROFILE_MARKER_Y = 212.0f, PROFILE_ROW_STEP = 36.0f;

float ScreenWidth() {
    return static_cast<float>(g_Config.screenwidth);
}

float ScreenHeight() {
    return static_cast<float>(g_Config.screenheight);
}

// A place of the resting carousel: -1 previous, 0 current, 1 next.
strMenuBox CarouselPlace(int iPlace) {
    const float sx = g_Config.sx, sy = g_Config.sy;
    strMenuBox box;
    box.fTop = CAROUSEL_TOP * sy;
    if (iPlace == 0) {
        box.fLeft = CURRENT_ICON_LEFT * sx;
        box.fRight = CURRENT_ICON_RIGHT * sx;
        // The height is scaled by sx, not sy, to keep the icon square on any screen shape: with sx
        // = 2 and sy = 1.5 it is 176 by 176 pixels. Only the top follows sy.
        box.fBottom = box.fTop + CURRENT_ICON_HEIGHT * sx;
    } else {
        // Any negative place counts as the previous one and any positive place as the next, so
        // callers have to filter out icons further away themselves.
        box.fLeft = (iPlace < 0 ? PREVIOUS_ICON_LEFT : CURRENT_ICON_RIGHT) * sx;
        box.fRight = (iPlace < 0 ? CURRENT_ICON_LEFT : NEXT_ICON_RIGHT) * sx;
        box.fBottom = box.fTop + SIDE_ICON_HEIGHT * sx;
    }
    return box;
}

uint32_t CarouselColor(int iPlace) {
    return iPlace == 0 ? CURRENT_ICON_COLOR : SIDE_ICON_COLOR;
}

strMenuBox LerpBox(const strMenuBox &from, const strMenuBox &to, float t) {
    // strMenuBox is filled in the order left, right, top, bottom, while ERect::SetRect takes left,
    // top, right, bottom. Keep the two apart when adding boxes.
    return {LerpClamped(from.fLeft, to.fLeft, t), LerpClamped(from.fRight, to.fRight, t),
            LerpClamped(from.fTop, to.fTop, t), LerpClamped(from.fBottom, to.fBottom, t)};
}

// The pictures are tinted by their colours, which only a batch's states do.
void DrawTinted(const ERect &rect) {
    static ERect batch; // holds the states of the batch; never created
    if (rect.IsCreated()) {
        batch.BeginDraw(false);
        rect.Draw(true);
        batch.EndDraw();
    }
}

// Places, colours and draws in one go, so a single ERect can be drawn at several places in a
// frame; DrawSliders relies on this to share one bar and one knob among the sliders.
void DrawRectAt(ERect *pRect, const strMenuBox &box, uint32_t dwColor) {
    if (!pRect->IsCreated()) {
        return;
    }
    pRect->SetRect(box.fLeft, box.fTop, box.fRight, box.fBottom);
    pRect->SetColor(dwColor);
    DrawTinted(*pRect);
}

} // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() {
    ClearItems();
}

// ---- Opening and closing ------------------------------------------------------------------------

void CMenu::Open(int iScreen, bool bFullMode) {
    // A second Open while the menu is up would save the menu's own mouse state and camera
    // orientation over the game's, and Close would then restore the wrong ones.
    if (m_bActive || g_Engine.IsForcedLookActive()) {
        return;
    }
    m_iDeleteRow = -1;
    m_bFullMode = bFullMode;
    if (iScreen == MENU_SCREEN_PAUSE) {
        CapturePauseBackground();
    }
    // Full mode takes the place of the world, which is ended before the menu's own textures, music
    // and hens are set up. Without it the world is left standing behind the menu.
    if (m_bFullMode) {
        g_Engine.EndWorld();
        LoadTextures();
        g_MusicPlaylist.Start();
        // The modulo below would divide by zero for an empty playlist.
        if (g_MusicPlaylist.m_dwTracks > 0) {
            // The next track played is a random one of the first ten.
            const uint32_t dwSkipped = static_cast<uint32_t>(plat::Random() % SKIPPED_MUSIC_TRACKS);
            // Stores the track before the chosen one, because the playlist moves on before it
            // plays. With 12 tracks and 3 skipped this gives (3 + 11) % 12 = 2, so track 3 comes
            // next; with 0 skipped it gives 11, the last, which precedes track 0. Adding the track
            // count before subtracting 1 keeps the unsigned sum from wrapping below zero.
            g_MusicPlaylist.m_dwActualTrack =
                (dwSkipped + g_MusicPlaylist.m_dwTracks - 1) % g_MusicPlaylist.m_dwTracks;
        }
        PlaceHens();
    }
    LayoutTrackGrid();

    // The sizes given here are mostly placeholders: the cursor, arrows, bar and knob get their
    // real rectangles while the menu runs. The black picture is created at the size of the whole
    // screen.
    CreateRect(&m_Cursor, "hud_kursor.tga", 0.0f, 0.0f, 48.0f, 48.0f, 0xffffffff);
    CreateRect(&m_Black, "czarne.tga", 0.0f, 0.0f, ScreenWidth(), ScreenHeight(), BLACK_COLOR);
    CreateRect(&m_LeftArrow, "menu_strzalka_lewo.tga", 0.0f, 0.0f, SIDE_ICON_HEIGHT,
               SIDE_ICON_HEIGHT, ARROW_COLOR);
    CreateRect(&m_RightArrow, "menu_strzalka_prawo.tga", 0.0f, 0.0f, SIDE_ICON_HEIGHT,
               SIDE_ICON_HEIGHT, ARROW_COLOR);
    CreateRect(&m_SliderBar, "hud_menu_slider_bar.tga", 0.0f, 0.0f, 1.0f, 1.0f, 0xffffffff);
    CreateRect(&m_SliderKnob, "hud_menu_slider.tga", 0.0f, 0.0f, 1.0f, 1.0f, 0xffffffff);
    CreateRect(&m_VictoryTyre, "hud_wygrana_opona.tga", 0.0f, 0.0f, 1.0f, 1.0f, 0xffffffff);
    ClearButtons();
    m_fMenuGamma = g_Camera.GetGamma() / GAMMA_PER_SLIDER;
    // Starting with both values equal keeps Render from setting the gamma again until the slider
    // has really moved.
    m_fAppliedGamma = m_fMenuGamma;

    // The mouse's angles become the place of the cursor, which starts in the top left corner.
    g_Engine.ReleaseKeyboard();
    // The state has to be saved before the angles are zeroed, since Close puts back what was saved
    // here.
    g_Mouse.SaveState();
    g_Mouse.m_State.dYaw = g_Mouse.m_State.dPitch = 0.0;
    g_Camera.SaveOrientation();

    m_bActive = true;
    g_bGameActive = false;

    // Without a chosen profile, full mode opens on the profile screen whatever screen was asked
    // for. A mouse button still held from before is ignored until it is let go, so it can't pick a
    // row by accident.
    if (!g_ProfileMgr.IsProfileChosen() && m_bFullMode) {
        ClearItems();
        m_bWaitForRelease = true;
        ShowScreen(MENU_SCREEN_PROFILES);
    } else {
        ShowScreen(iScreen);
    }
}

// Undoes Open: the mouse state and camera orientation come back, and the items, preview tractors,
// scene and pictures are released. A call while the menu is closed does nothing, so the saved
// state is not restored twice.
void CMenu::Close() {
    if (!m_bActive) {
        return;
    }
    g_CommandMgr.SaveKeys();
    g_Mouse.RestoreState();
    g_bGameActive = true;
    m_bActive = false;
    g_Camera.RestoreOrientation();
    ClearItems();
    DeletePreviewTractors();
    ReleaseScene();
    ReleaseRects();
    // ApplyMusicOptions holds the effects at volume 0 while the menu is active, so the player's
    // own volume has to be put back here or the game would stay silent.
    g_SoundMgr.SetEffectsVolume(g_CommandMgr.m_SoundOptions.fEffectsVolume);
}

// Drops the items and pictures but leaves m_bActive and the saved mouse and camera state alone, so
// this does not close the menu.
void CMenu::ReleasePictures() {
    ClearItems();
    ReleaseScene();
    ReleaseRects();
}

// The file the renderer would load for the name: the renderer ends the game for a missing one,
// and a picture of the menu is not worth that.
bool CMenu::HasTexture(const char *szFile) {
    const std::string sName = ERenderer::GetTextureFileName(szFile);
    const strtexturepaths *pEntry = g_Renderer.FindTexturePath(sName.c_str());
    // A name that the renderer's path table doesn't list is itself taken as the path.
    const std::string sPath = pEntry ? std::string(pEntry->path) : sName;
    if (FileExists(plat::InStartDirectory(sPath.c_str()).c_str())) {
        return true;
    }
    g_Console.Print2("Nie ma tekstury ", szFile);
    return false;
}

bool CMenu::CreateRect(ERect *pRect, const char *szFile, float fLeft, float fTop, float fRight,
                       float fBottom, uint32_t dwColor) {
    // The old picture goes first, even if the new one can't be made. After a false result the
    // rectangle is therefore empty rather than showing the previous texture.
    pRect->Release();
    return g_pD3DInterface && HasTexture(szFile) &&
           pRect->Create(szFile, fLeft, fTop, fRight, fBottom, dwColor);
}

void CMenu::ReleaseRects() {
    for (ERect *pRect : {&m_Cursor, &m_Black, &m_LeftArrow, &m_RightArrow, &m_SliderBar,
                         &m_SliderKnob, &m_VictoryTyre}) {
        pRect->Release();
    }
}

// ---- Items --------------------------------------------------------------------------------------

int CMenu::AddLayoutItem(int iKind, const char *szText, float fX, float fY) {
    // Takes layout units and scales them, with fX as the centre of the text. AddItem itself works
    // in screen pixels.
    return AddItem(iKind, szText, fX * g_Config.sx, fY * g_Config.sy, true, false, false);
}

void CMenu::AddLayoutItems(std::span<const strLayoutItem> items) {
    for (const strLayoutItem &item : items) {
        AddLayoutItem(item.iKind, g_TextMgr.GetText(item.szKey), item.fX, item.fY);
    }
}

// Creates an item, puts it at the head of the list and returns its index. Indices count up from 0
// in the order of adding and start again after ClearItems, so one kept from an earlier screen may
// name a different item.
int CMenu::AddItem(int iKind, const char *szText, float fX, float fY, bool bCentered, bool bGrey,
                   bool bRightAligned) {
    auto *pItem = new strMenuItem;
    g_Debug.AddAllocation(ITEM_TAG);
    pItem->iIndex = m_iItemCount++;
    pItem->iKind = iKind;
    pItem->bGrey = bGrey;
    // A null or empty text becomes a single space, so the item still has something to measure and
    // draw.
    CopyCut(pItem->szText, szText && *szText ? szText : " ");
    // Measured on the stored copy, which is the text that gets drawn. From here fX turns into the
    // left edge: a centred text 80 pixels wide at 512 starts at 472, a right-aligned one at 432.
    pItem->fWidth = static_cast<float>(g_Font.GetTextWidth(pItem->szText, ITEM_TEXT_SIZE, MENU_FONT));
    if (bCentered) {
        fX -= pItem->fWidth / 2.0f;
    } else if (bRightAligned) {
        fX -= pItem->fWidth;
    }
    pItem->fX = fX;
    pItem->fY = fY;

    // The newest item is the head of the list. AddIconButton depends on this to reach the item it
    // has just added, and UpdateHover to settle which of two overlapping items wins.
    pItem->pOlder = m_pItems;
    if (m_pItems) {
        m_pItems->pNewer = pItem;
    }
    m_pItems = pItem;
    return pItem->iIndex;
}

int CMenu::AddIconButton(const char *szIconTexture, const char *szLabel) {
    const int iIndex = AddItem(MENU_ITEM_CAROUSEL, szLabel, 0.0f, 0.0f, false, false, false);
    // With the button array full, the item still exists and its index is returned, but no icon is
    // made and the carousel has no entry for it.
    if (m_iButtonCount >= MAX_MENU_BUTTONS) {
        return iIndex;
    }
    strMenuButton &button = m_Buttons[m_iButtonCount++];
    button.bUsed = true;
    // A borrowed pointer: the list owns the item, and ClearItems resets the buttons after it has
    // deleted the items.
    button.pItem = m_pItems;
    CreateRect(&button.Icon, szIconTexture, 0.0f, 0.0f, ICON_SIDE, ICON_SIDE, CURRENT_ICON_COLOR);
    CopyCut(button.szLabel, m_pItems->szText);
    return iIndex;
}

void CMenu::SetBackButton(const char *szIconTexture, const char *szLabel, int iTarget) {
    m_BackIcon.Release();
    CreateRect(&m_BackIcon, szIconTexture, 0.0f, 0.0f, ICON_SIDE, ICON_SIDE, CURRENT_ICON_COLOR);
    CopyCut(m_szBackLabel, szLabel ? szLabel : "");
    m_iBackTarget = iTarget;
    // Set even when the picture could not be loaded, so the label is still drawn and the button
    // can still be pressed.
    m_bBackExists = true;
}

// Position and size are in screen pixels. The slider keeps pfValue and writes to it while dragged,
// so the variable has to outlive the screen; its range is 0 to 1. Sliders beyond MAX_MENU_SLIDERS
// are dropped with a console message.
void CMenu::AddSlider(float fX, float fY, float fWidth, float fHeight, float *pfValue) {
    if (m_iSliderCount >= MAX_MENU_SLIDERS) {
        g_Console.Print("MAX_MENU_SLIDERS hit!");
        return;
    }
    m_Sliders[m_iSliderCount++] = {fX, fY, fWidth, fHeight, pfValue};
}

// Frees the items and resets whatever refers to them, along with the sliders, the carousel and the
// back button. Pointers and indices to items are invalid afterwards, so code that may have led to
// a new screen must not go on using them.
void CMenu::ClearItems() {
    while (m_pItems) {
        // The link is read before the delete, because the item that holds it is gone afterwards.
        strMenuItem *pOlder = m_pItems->pOlder;
        delete m_pItems;
        g_Debug.RemoveAllocation(ITEM_TAG);
        m_pItems = pOlder;
    }
    // Both point into the list just freed; left as they were, the next click or draw could use a
    // deleted item.
    m_pHoveredItem = m_pPressedItem = nullptr;
    m_iItemCount = 0;
    m_iSliderCount = 0;
    ClearButtons();
    m_iCurrentButton = 0;
    m_bSliding = false;
    m_fSlideProgress = 0.0f;
    m_BackIcon.Release();
    m_szBackLabel[0] = '\0';
    m_bBackExists = false;
}

void CMenu::ClearButtons() {
    for (strMenuButton &button : m_Buttons) {
        button.Icon.Release();
        button.bUsed = button.bVisible = false;
        button.pItem = nullptr;
        button.szLabel[0] = '\0';
    }
    m_iButtonCount = 0;
}

const strMenuItem *CMenu::FindItem(int iIndex) const {
    for (const strMenuItem *pItem = m_pItems; pItem; pItem = pItem->pOlder) {
        if (pItem->iIndex == iIndex) {
            return pItem;
        }
    }
    return nullptr;
}

// Starts a slide and leaves m_iCurrentButton as it is; UpdateCarousel changes it when the slide
// ends. Calls during a slide or at the last entry are ignored, so the carousel doesn't wrap
// around. With no buttons the test is 0 < -1 and nothing starts.
void CMenu::SelectNext() {
    if (m_iCurrentButton < m_iButtonCount - 1 && !m_bSliding) {
        m_bSliding = true;
        m_bSlideToPrevious = false;
        m_fSlideProgress = 0.0f;
    }
}

void CMenu::SelectPrevious() {
    if (m_iCurrentButton > 0 && !m_bSliding) {
        m_bSliding = true;
        m_bSlideToPrevious = true;
        m_fSlideProgress = 0.0f;
    }
}

// ---- The frame ----------------------------------------------------------------------------------

void CMenu::Update() {
    if (!m_bActive) {
        return;
    }
    m_fFrameTime = g_Engine.GetFrameTime();
    if (m_iScreen == MENU_SCREEN_PROFILES && !g_CommandMgr.IsMouseButtonDown(0)) {
        m_bWaitForRelease = false;
    }
    g_Player.ApplyFarmerTextures(m_hFarmer);
    AnimateHens();
    PlaceFarmer();
    g_ProfileMgr.CheckAchievements();

    // The carousel and back button are laid out before the mouse is read. Their highlights and the
    // arrows thus use the last frame's cursor and button, while UpdateHover already tests against
    // this frame's icon box.
    UpdateCarousel();
    UpdateBackButton();
    UpdateMouse();
    if (m_bTrackGridMode) {
        UpdateTrackGrid();
    }
    // Items act when the button is let go over them, wherever it was pressed.
    if (m_bButtonDownBefore && !m_bButtonDown) {
        ActivateItem();
    }
    // An item may have closed the menu, so m_bActive is tested again before each later step. An
    // item and the back button can't both act in one frame: one needs the button going up, the
    // other going down.
    if (m_bActive) {
        PressBackButton();
    }
    if (m_bActive) {
        ApplyMusicOptions();
    }
    if (m_bActive && m_bFullMode) {
        PlaceScene();
    }
}

void CMenu::UpdateMouse() {
    strMouseState &mouse = g_Mouse.m_State;
    // The clamped angles are written back to the mouse state, so movement past an edge isn't
    // stored up and the cursor turns back at once. The range 0 to pi spans the screen: pi / 2 on a
    // width of 1024 is pixel 512.
    mouse.dYaw = std::clamp(mouse.dYaw, 0.0, std::numbers::pi);
    mouse.dPitch = std::clamp(mouse.dPitch, 0.0, std::numbers::pi);
    // The cursor's hot spot is its top left corner, so this margin keeps a strip of it visible at
    // the right edge, as the one below does at the bottom.
    m_fMouseX = std::min(static_cast<float>(mouse.dYaw) / PI * ScreenWidth(),
                         ScreenWidth() - CURSOR_MARGIN * g_Config.sx);
    m_fMouseY = std::min(static_cast<float>(mouse.dPitch) / PI * ScreenHeight(),
                         ScreenHeight() - CURSOR_MARGIN * g_Config.sy);
    if (m_Cursor.IsCreated()) {
        m_Cursor.SetRect(m_fMouseX, m_fMouseY, m_fMouseX + CURSOR_SIDE * g_Config.sx,
                         m_fMouseY + CURSOR_SIDE * g_Config.sy);
    }

    m_bButtonDownBefore = m_bButtonDown;
    if (g_CommandMgr.IsMouseButtonDown(0)) {
        // While a release is awaited, a held button counts as up. Its release then isn't seen as a
        // click either, because m_bButtonDownBefore was false too.
        m_bButtonDown = !m_bWaitForRelease;
    } else {
        m_bWaitForRelease = false;
        m_bButtonDown = false;
    }
    UpdateHover();
    // Follows the cursor while the button is held, so dragging onto another item makes that one
    // the pressed item.
    m_pPressedItem = m_bButtonDown ? m_pHoveredItem : nullptr;
    if (m_bButtonDown) {
        UpdateSliders();
    }
}

// Walking from the newest item to the oldest, the last box that holds the mouse wins: of
// overlapping items the oldest is hovered.
void CMenu::UpdateHover() {
    m_pHoveredItem = nullptr;
    for (strMenuItem *pItem = m_pItems; pItem; pItem = pItem->pOlder) {
        // Labels and grey items can't be hovered and so can't be clicked. A carousel item counts
        // only when LayOutCarouselIcons made it visible this frame; otherwise its box may be out
        // of date.
        if (pItem->iKind == MENU_ITEM_LABEL || pItem->bGrey ||
            (pItem->iKind == MENU_ITEM_CAROUSEL && !pItem->bVisible)) {
            continue;
        }
        const strMenuBox box =
            pItem->iKind == MENU_ITEM_CAROUSEL
                ? pItem->box
                : strMenuBox{pItem->fX, pItem->fX + pItem->fWidth, pItem->fY,
                             pItem->fY + ITEM_TEXT_SIZE * g_Config.sy};
        if (box.Contains(m_fMouseX, m_fMouseY)) {
            m_pHoveredItem = pItem;
        }
    }
}

// Runs in each frame with the button held, so a slider follows the mouse as long as the cursor
// stays within half its height of the knob line. At x = 200 with a width of 100, a cursor at 250
// sets 0.5. The width test guards the division.
void CMenu::UpdateSliders() {
    for (int i = 0; i < m_iSliderCount; ++i) {
        const strMenuSlider &slider = m_Sliders[i];
        const float fLine = slider.fY + SLIDER_KNOB_LINE * g_Config.sy;
        if (m_fMouseX >= slider.fX && m_fMouseX <= slider.fX + slider.fWidth &&
            std::abs(m_fMouseY - fLine) <= slider.fHeight / 2.0f && slider.pfValue &&
            slider.fWidth > 0.0f) {
            *slider.pfValue = std::clamp((m_fMouseX - slider.fX) / slider.fWidth, 0.0f, 1.0f);
        }
    }
}

void CMenu::UpdateCarousel() {
    for (strMenuButton &button : m_Buttons) {
        // Visibility is worked out anew each frame; LayOutCarouselIcons turns it on again for the
        // icons near the current one.
        button.bVisible = false;
        if (button.pItem) {
            button.pItem->bVisible = false;
        }
    }
    if (m_bSliding) {
        const float fStep = SLIDES_PER_SECOND * m_fFrameTime;
        // Progress runs from 0 up to 1 towards the previous entry and from 0 down to -1 towards
        // the next. With frames of 0.1 s a step is 0.4, so the slide ends on the third frame, at
        // 1.2, and the excess is dropped.
        m_fSlideProgress += m_bSlideToPrevious ? fStep : -fStep;
        if (m_bSlideToPrevious && m_fSlideProgress > 1.0f) {
            // The index changes in the same frame in which progress returns to 0, so the icons
            // laid out below rest just where the slide has brought them.
            --m_iCurrentButton;
            m_bSliding = false;
            m_fSlideProgress = 0.0f;
        } else if (!m_bSlideToPrevious && m_fSlideProgress <= -1.0f) {
            ++m_iCurrentButton;
            m_bSliding = false;
            m_fSlideProgress = 0.0f;
        }
    }
    LayOutCarouselIcons();
    UpdateCarouselArrows();
}

// Each icon near the current one at its resting place, or on its way to the next place while a
// slide runs. Only the current icon's label can be clicked, and only at rest.
void CMenu::LayOutCarouselIcons() {
    const float t = std::clamp(std::abs(m_fSlideProgress), 0.0f, 1.0f);
    // Going to the previous entry moves the icons one place to the right, going to the next moves
    // them one place to the left.
    const int iShift = m_bSliding ? (m_bSlideToPrevious ? 1 : -1) : 0;
    const bool bMouseOnCurrent = CarouselPlace(0).Contains(m_fMouseX, m_fMouseY);
    for (int i = 0; i < m_iButtonCount; ++i) {
        strMenuButton &button = m_Buttons[i];
        const int iFrom = i - m_iCurrentButton;
        const int iTo = iFrom + iShift;
        const bool bFromShown = std::abs(iFrom) <= 1, bToShown = std::abs(iTo) <= 1;
        if (!bFromShown && !bToShown) {
            continue;
        }
        // An icon with one end out of view stays at its visible place for the whole slide. With
        // entry 2 current and a slide to the next, icon 3 moves from place 1 to 0, icon 4 goes
        // from 2 to 1 and waits at 1, icon 1 goes from -1 to -2 and stays at -1, and icon 0 is
        // skipped.
        const int iStart = bFromShown ? iFrom : iTo;
        const int iEnd = bToShown ? iTo : iFrom;
        const strMenuBox box = LerpBox(CarouselPlace(iStart), CarouselPlace(iEnd), t);
        uint32_t dwColor = LerpColor(CarouselColor(iStart), CarouselColor(iEnd), t);
        if (!m_bSliding && iFrom == 0 && bMouseOnCurrent) {
            dwColor = HIGHLIGHT_COLOR;
        }
        button.bVisible = true;
        if (button.Icon.IsCreated()) {
            button.Icon.SetRect(box.fLeft, box.fTop, box.fRight, box.fBottom);
            button.Icon.SetColor(dwColor);
        }
        // During a slide no carousel item becomes visible, so a click on a moving icon hits
        // nothing.
        if (!m_bSliding && iFrom == 0) {
            m_CurrentIconBox = box;
            if (button.pItem) {
                button.pItem->box = box;
                button.pItem->bVisible = true;
            }
        }
    }
}

// The arrows' hit areas reach over the side icons up to the current one; holding the button on
// one slides entry after entry.
void CMenu::UpdateCarouselArrows() {
    const float sx = g_Config.sx, sy = g_Config.sy;
    const float fTop = CAROUSEL_TOP * sy, fBottom = fTop + SIDE_ICON_HEIGHT * sx;
    // The hit areas span 344 to 480 and 568 to 744 in layout units, wider than the arrow pictures
    // placed further down.
    m_LeftArrowBox = {LEFT_ARROW_LEFT * sx, CURRENT_ICON_LEFT * sx, fTop, fBottom};
    m_RightArrowBox = {CURRENT_ICON_RIGHT * sx, RIGHT_ARROW_RIGHT * sx, fTop, fBottom};
    if (m_iButtonCount == 0) {
        return;
    }
    const bool bOnLeft = m_LeftArrowBox.Contains(m_fMouseX, m_fMouseY);
    const bool bOnRight = m_RightArrowBox.Contains(m_fMouseX, m_fMouseY);
    if (m_bButtonDown && bOnLeft) {
        // Ignored while a slide runs. Since UpdateCarousel ends a slide just before this is
        // called, a held button starts the next one in the same frame.
        SelectPrevious();
    } else if (m_bButtonDown && bOnRight) {
        SelectNext();
    }
    const auto arrowColor = [&](bool bMouseOn, bool bSlidingThisWay) {
        // A running slide outranks hovering, so an arrow also lights up when the slide was started
        // from the keyboard.
        return bSlidingThisWay ? HIGHLIGHT_COLOR : bMouseOn ? ARROW_HOVER_COLOR : ARROW_COLOR;
    };
    const strMenuBox leftArrow{LEFT_ARROW_LEFT * sx, LEFT_ARROW_RIGHT * sx, fTop, fBottom};
    const strMenuBox rightArrow{RIGHT_ARROW_LEFT * sx, RIGHT_ARROW_RIGHT * sx, fTop, fBottom};
    if (m_LeftArrow.IsCreated()) {
        m_LeftArrow.SetRect(leftArrow.fLeft, leftArrow.fTop, leftArrow.fRight, leftArrow.fBottom);
        m_LeftArrow.SetColor(arrowColor(bOnLeft, m_bSliding && m_bSlideToPrevious));
    }
    if (m_RightArrow.IsCreated()) {
        m_RightArrow.SetRect(rightArrow.fLeft, rightArrow.fTop, rightArrow.fRight,
                             rightArrow.fBottom);
        m_RightArrow.SetColor(arrowColor(bOnRight, m_bSliding && !m_bSlideToPrevious));
    }
}

void CMenu::UpdateBackButton() {
    const float sx = g_Config.sx, sy = g_Config.sy;
    // The box is kept up to date even on screens without a back button, so PressBackButton has to
    // test m_bBackExists before it trusts a hit. The height uses sx to keep the box square.
    m_BackBox = {BACK_LEFT * sx, (BACK_LEFT + BACK_SIDE) * sx, BACK_TOP * sy,
                 BACK_TOP * sy + BACK_SIDE * sx};
    if (m_BackIcon.IsCreated()) {
        m_BackIcon.SetRect(m_BackBox.fLeft, m_BackBox.fTop, m_BackBox.fRight, m_BackBox.fBottom);
        m_BackIcon.SetColor(m_BackBox.Contains(m_fMouseX, m_fMouseY) ? HIGHLIGHT_COLOR
                                                                      : CURRENT_ICON_COLOR);
    }
}

// The back button acts when it is pressed, not when it is let go.
void CMenu::PressBackButton() {
    if (!m_bButtonDown || m_bButtonDownBefore || !m_bBackExists ||
        !m_BackBox.Contains(m_fMouseX, m_fMouseY)) {
        return;
    }
    // Both screens change the key-binding file's contents.
    if (m_iScreen == MENU_SCREEN_CONTROLS || m_iScreen == MENU_SCREEN_KEYS) {
        g_CommandMgr.SaveKeys();
    } else if (m_iScreen == MENU_SCREEN_BUY && m_iShopTractor < 0) {
        return;
    }
    ShowScreen(m_iBackTarget);
}

// The way back for the Escape key. Unlike PressBackButton it saves the keys on whatever screen it
// is called.
void CMenu::LeaveByBackTarget() {
    g_CommandMgr.SaveKeys();
    ShowScreen(m_iBackTarget);
}

// No effects are heard in the menu; the music follows its options.
void CMenu::ApplyMusicOptions() const {
    const strSoundOptions &options = g_CommandMgr.m_SoundOptions;
    g_SoundMgr.Music_SetVolume(options.fMusicVolume);
    g_SoundMgr.SetEffectsVolume(0.0f);
    if (options.bMusic) {
        g_SoundMgr.Music_Resume();
    } else {
        g_SoundMgr.Music_Pause();
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

void CMenu::OnKeyDown(int iVirtualKey) {
    if (!m_bActive) {
        return;
    }
    const bool bTyping = m_iScreen == MENU_SCREEN_PROFILES && m_iNewProfileSlot >= 0;
    switch (iVirtualKey) {
    case plat::VKEY_ENTER: {
        // Enter acts on the current carousel entry as if it had been clicked, by making its item
        // the hovered one. It goes to the profile name only when there is no usable entry. During
        // a slide the current entry is still the old one.
        const strMenuButton *pButton =
            m_iCurrentButton < m_iButtonCount ? &m_Buttons[m_iCurrentButton] : nullptr;
        if (pButton && pButton->bUsed && pButton->pItem) {
            m_pHoveredItem = pButton->pItem;
            ActivateItem();
        } else if (bTyping) {
            EditProfileName(iVirtualKey);
        }
        return;
    }
    case plat::VKEY_ESCAPE:
        // Escape closes a menu opened over the world. In full mode it goes to the back target; on
        // a profile screen without one it drops the name being typed by showing the screen again,
        // or quits the game if nothing is typed. Other full-mode screens without a back target
        // ignore it.
        if (!m_bFullMode) {
            Close();
        } else if (m_bBackExists) {
            LeaveByBackTarget();
        } else if (m_iScreen == MENU_SCREEN_PROFILES) {
            if (bTyping) {
                ShowScreen(MENU_SCREEN_PROFILES);
            } else {
                g_Engine.Quit();
            }
        }
        return;
    case plat::VKEY_F8:
        g_Engine.TakeScreenshot();
        return;
    default:
        break;
    }
    // While a name is being typed, the remaining keys go to the editor, so the left and right
    // arrows don't move the carousel.
    if (bTyping) {
        EditProfileName(iVirtualKey);
    } else if (iVirtualKey == plat::VKEY_RIGHT) {
        SelectNext();
    } else if (iVirtualKey == plat::VKEY_LEFT) {
        SelectPrevious();
    }
}

void CMenu::OnKeyUp(int) {}

// ---- Drawing ------------------------------------------------------------------------------------

void CMenu::Render() {
    if (!m_bActive) {
        return;
    }
    // Exact comparison is enough, since m_fAppliedGamma is a plain copy of the last value applied.
    // The camera is touched only after a change.
    if (m_fMenuGamma != m_fAppliedGamma) {
        g_Camera.SetGamma(GAMMA_PER_SLIDER * m_fMenuGamma);
        m_fAppliedGamma = m_fMenuGamma;
    }
    // Later calls draw over earlier ones: the background has to come first and the cursor last.
    DrawBackground();
    if (m_iScreen == MENU_SCREEN_KEYS) {
        DrawKeyBindings();
        if (!m_bActive || m_iScreen != MENU_SCREEN_KEYS) {
            // The screen was left from inside: its items are gone, the next frame draws anew.
            return;
        }
    } else if (m_iScreen == MENU_SCREEN_PROFILES) {
        DrawProfileName();
    }
    DrawItems();
    if (m_iScreen == MENU_SCREEN_CREDITS) {
        DrawCredits();
    }
    DrawCarousel();
    DrawBackButton();
    DrawCursor();
}

void CMenu::DrawBackground() {
    // Tested before full mode, because the profile screen has its own background even when the
    // menu is in full mode.
    if (m_iScreen == MENU_SCREEN_PROFILES) {
        DrawProfileBackground();
    } else if (m_bFullMode) {
        RenderScene();
    } else if (m_iScreen == MENU_SCREEN_RESULT) {
        DrawResult();
    } else {
        DrawPauseBox();
    }
}

void CMenu::DrawItems() {
    g_Font.BeginRender();
    g_Font.SetAdditive(false);
    // The marker stands beside the selected row: row 2 puts it at 212 + 2 * 36 = 284 in layout
    // units. A negative selection means no marker.
    if (m_iScreen == MENU_SCREEN_PROFILES && m_iSelectedRow >= 0 && m_iSelectedRow < MAX_PROFILES) {
        g_Font.DrawText(">", PROFILE_MARKER_X * g_Config.sx,
                        (PROFILE_MARKER_Y + PROFILE_ROW_STEP * m_iSelectedRow) * g_Config.sy,
                        MENU_HOVERED_COLOR, ITEM_TEXT_SIZE, MENU_FONT, false, false);
    }
    for (const strMenuItem *pItem = m_pItems; pItem; pItem = pItem->pOlder) {
        DrawItem(*pItem);
    }
    if (!g_bPS20Supported) {
        g_Font.DrawText(g_TextMgr.GetText(">WARN0"), WARNING_X, WARNING_Y, WARNING_COLOR,
                        WARNING_SIZE, MENU_FONT, true, false);
        g_Font.DrawText(g_TextMgr.GetText(">WARN1"), WARNING_X, WARNING_Y + WARNING_STEP,
                        WARNING_COLOR, WARNING_SIZE, MENU_FONT, true, false);
    }
    g_Font.EndRender();
    // The sliders are pictures with a batch of their own, so they wait until the text batch has
    // ended.
    DrawSliders();
}

void CMenu::DrawItem(const strMenuItem &item) const {
    uint32_t dwColor = MENU_SELECTABLE_COLOR;
    // DrawCarousel draws the icon and label of these items.
    if (item.iKind == MENU_ITEM_CAROUSEL) {
        return;
    }
    if (item.iKind == MENU_ITEM_LABEL) {
        dwColor = item.bGrey ? MENU_GREY_COLOR : MENU_TITLE_COLOR;
    } else if (item.bGrey) {
        // The pressed item is also the hovered one while the button is down, so it has to be
        // tested first or its colour would never show.
        dwColor = MENU_GREY_COLOR;
    } else if (&item == m_pPressedItem) {
        dwColor = MENU_PRESSED_COLOR;
    } else if (&item == m_pHoveredItem) {
        dwColor = MENU_HOVERED_COLOR;
    }
    g_Font.DrawText(item.szText, item.fX, item.fY, dwColor, ITEM_TEXT_SIZE, MENU_FONT, false,
                    false);
}

void CMenu::DrawSliders() {
    const float sy = g_Config.sy;
    for (int i = 0; i < m_iSliderCount; ++i) {
        const strMenuSlider &slider = m_Sliders[i];
        DrawRectAt(&m_SliderBar,
                   {slider.fX, slider.fX + slider.fWidth, slider.fY + SLIDER_BAR_INSET * sy,
                    slider.fY + slider.fHeight - SLIDER_BAR_INSET * sy},
                   0xffffffff);
        // The value belongs to other code and may be out of range or missing; clamping keeps the
        // knob on the bar without changing the variable. At x = 200, width 100 and height 36, a
        // value of 0.25 centres the knob on 225, from 207 to 243, so at either end it sticks out
        // by half its size.
        const float fValue = slider.pfValue ? std::clamp(*slider.pfValue, 0.0f, 1.0f) : 0.0f;
        const float fX = slider.fX + fValue * slider.fWidth;
        const float fY = slider.fY + SLIDER_KNOB_LINE * sy;
        const float fHalf = slider.fHeight / 2.0f;
        DrawRectAt(&m_SliderKnob, {fX - fHalf, fX + fHalf, fY - fHalf, fY + fHalf}, 0xffffffff);
    }
}

void CMenu::DrawCarousel() {
    for (int i = 0; i < m_iButtonCount; ++i) {
        if (m_Buttons[i].bVisible && m_Buttons[i].Icon.IsCreated()) {
            DrawTinted(m_Buttons[i].Icon);
        }
    }
    // Without entries the arrows were not placed by UpdateCarouselArrows either, so they are left
    // out.
    if (m_iButtonCount == 0) {
        return;
    }
    for (ERect *pArrow : {&m_LeftArrow, &m_RightArrow}) {
        if (pArrow->IsCreated()) {
            DrawTinted(*pArrow);
        }
    }
    // The label belongs to the resting entry and disappears during a slide.
    if (m_bSliding || m_iCurrentButton >= m_iButtonCount) {
        return;
    }
    const char *szLabel = m_Buttons[m_iCurrentButton].szLabel;
    const float fWidth = static_cast<float>(g_Font.GetTextWidth(szLabel, CAROUSEL_LABEL_SIZE,
                                                                MENU_FONT));
    float fX = CAROUSEL_LABEL_X * g_Config.sx;
    // fX is the centre of the label. If the right half would cross the screen's edge, the label
    // moves left by the excess: on a width of 1024, a text 1000 wide centred on 532 ends at 1032
    // and moves to 524.
    fX -= std::max(0.0f, fX + fWidth / 2.0f - ScreenWidth());
    const float fY = (CAROUSEL_TOP + 12.0f) * g_Config.sy - 0.45f * CURRENT_ICON_HEIGHT * g_Config.sx;
    g_Font.BeginRender();
    g_Font.DrawText(szLabel, fX, fY, MENU_TITLE_COLOR, CAROUSEL_LABEL_SIZE, MENU_FONT, true,
                    false);
    g_Font.EndRender();
}

void CMenu::DrawBackButton() {
    if (!m_bBackExists) {
        return;
    }
    if (m_BackIcon.IsCreated()) {
        DrawTinted(m_BackIcon);
    }
    const float fWidth = m_BackBox.fRight - m_BackBox.fLeft;
    g_Font.BeginRender();
    g_Font.DrawText(m_szBackLabel, (m_BackBox.fLeft + m_BackBox.fRight) / 2.0f,
                    m_BackBox.fTop - 0.45f * fWidth, 0xffffffff, ITEM_TEXT_SIZE, MENU_FONT, true,
                    false);
    g_Font.EndRender();
}

void CMenu::DrawCursor() {
    if (m_Cursor.IsCreated()) {
        DrawTinted(m_Cursor);
    }
}
