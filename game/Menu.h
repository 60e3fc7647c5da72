// game/Menu.h: the front end: every screen between races, the pause and the results
//
// A screen is a list of items built by ShowScreen; what an item does is chosen by its index on
// the screen, so the order in which a screen adds its items is part of its behaviour.
// Positions are in the 1024 x 768 layout and scaled by the interface scale where they are used.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/os/NoCopy.h"
#include "render/Rect.h"
#include "render/ScreenPicture.h"
#include "world/ObjectHandle.h"

constexpr int MAX_MENU_BUTTONS = 64;
constexpr int MAX_MENU_SLIDERS = 16;
constexpr int MAX_MENU_ITEM_TEXT = 130; // with the terminating zero
constexpr int MAX_MENU_LABEL = 64;
constexpr int MAX_NEW_PROFILE_NAME = 32; // with the terminating zero
constexpr int MENU_KEY_ROWS = 12;
constexpr int MENU_KEY_COLUMNS = 2;

enum : int {
    MENU_SCREEN_NONE = -1,
    MENU_SCREEN_QUIT = 8,
    MENU_SCREEN_PROFILES = 9,
    MENU_SCREEN_MAIN = 10,
    MENU_SCREEN_DIFFICULTY = 11,
    MENU_SCREEN_RACE_ENTRY = 12,
    MENU_SCREEN_PAUSE = 13,
    MENU_SCREEN_RESULT = 14,
    MENU_SCREEN_RACE_CHOICE = 30,
    MENU_SCREEN_GARAGE = 40,
    MENU_SCREEN_CHANGE_TRACTOR = 41,
    MENU_SCREEN_BUY = 42,
    MENU_SCREEN_SELL = 43,
    MENU_SCREEN_LOOKS = 44,
    MENU_SCREEN_TUNING = 52,
    MENU_SCREEN_ACHIEVEMENTS = 60,
    MENU_SCREEN_OPTIONS = 70,
    MENU_SCREEN_PICTURE_SOUND = 71,
    MENU_SCREEN_KEYS = 73,
    MENU_SCREEN_CONTROLS = 74,
    MENU_SCREEN_CREDITS = 80,
    MENU_SCREEN_ENGINE = 520,
    MENU_SCREEN_BRAKES = 521,
    MENU_SCREEN_PAINT = 524,
};

enum : int {
    MENU_ITEM_LABEL = 0,    // drawn, never selectable
    MENU_ITEM_BUTTON = 1,   // selectable text
    MENU_ITEM_CAROUSEL = 3, // the label of an icon; its icon is what is clicked
};

// Text colours, ARGB.
constexpr uint32_t MENU_TITLE_COLOR = 0xffcfbc98;
constexpr uint32_t MENU_HOVERED_COLOR = 0xffffb630;
constexpr uint32_t MENU_PRESSED_COLOR = 0xffd9d5bf;
constexpr uint32_t MENU_SELECTABLE_COLOR = 0xff7fdfe8;
constexpr uint32_t MENU_GREY_COLOR = 0xff808080;

// In screen pixels. Contains means strictly inside.
struct strMenuBox {
    float fLeft = 0.0f, fRight = 0.0f, fTop = 0.0f, fBottom = 0.0f;

    bool Contains(float fX, float fY) const {
        return fX > fLeft && fX < fRight && fY > fTop && fY < fBottom;
    }
};

struct strMenuItem {
    int iIndex = 0;
    int iKind = MENU_ITEM_LABEL;
    bool bGrey = false;
    char szText[MAX_MENU_ITEM_TEXT] = {};
    float fX = 0.0f, fY = 0.0f; // the left and the top, after alignment
    float fWidth = 0.0f;
    bool bVisible = false; // a carousel label: its icon is the current one this frame
    strMenuBox box;        // a carousel label: the current icon
    strMenuItem *pNewer = nullptr;
    strMenuItem *pOlder = nullptr;
};

// An item of a screen's fixed list, centred on its place in the 1024 x 768 layout, with the text of
// a key.
struct strLayoutItem {
    int iKind = MENU_ITEM_LABEL;
    const char *szKey = nullptr;
    float fX = 0.0f, fY = 0.0f;
};

struct strMenuButton {
    bool bUsed = false;
    bool bVisible = false;
    strMenuItem *pItem = nullptr;
    char szLabel[MAX_MENU_LABEL] = {};
    ERect Icon;
};

struct strMenuSlider {
    float fX = 0.0f, fY = 0.0f, fWidth = 0.0f, fHeight = 0.0f;
    float *pfValue = nullptr; // 0..1
};

class CMenu : plat::NoCopy {
public:
    CMenu();
    virtual ~CMenu(); // deletes the items

    // ---- Opening, closing and the frame (Menu.cpp)
    void Open(int iScreen, bool bFullMode);
    void Close();
    void Update();
    void Render();
    void OnKeyDown(int iVirtualKey);
    void OnKeyUp(int iVirtualKey);
    // Before the device goes, also while the menu is open: its items and pictures.
    void ReleasePictures();

    // ---- Items (Menu.cpp)
    int AddItem(int iKind, const char *szText, float fX, float fY, bool bCentered, bool bGrey,
                bool bRightAligned); // the item's index; positions in screen pixels
    int AddIconButton(const char *szIconTexture, const char *szLabel); // the label's index
    // Centred on the place in the layout, which the interface scale turns into screen pixels.
    int AddLayoutItem(int iKind, const char *szText, float fX, float fY);
    void AddLayoutItems(std::span<const strLayoutItem> items); // in their order
    void SetBackButton(const char *szIconTexture, const char *szLabel, int iTarget);
    void AddSlider(float fX, float fY, float fWidth, float fHeight, float *pfValue);
    void ClearItems();
    void SelectNext();
    void SelectPrevious();
    const strMenuItem *FindItem(int iIndex) const; // null when the screen has none
    int GetItemCount() const { return m_iItemCount; }

    // ---- The screens and what their items do (Menu_Screens.cpp)
    void ShowScreen(int iScreen);
    void ActivateItem();
    void EditProfileName(int iVirtualKey);

    // ---- The key-binding screen (Menu_Keys.cpp)
    void DrawKeyBindings();

    // Mode
    bool m_bActive = false;   // the menu takes the keys, the update and the drawing
    bool m_bFullMode = false; // opened with the world ended, over its own 3D scene
    int m_iScreen = 0;
    bool m_bDarkenScene = false;
    bool m_bTrackGridMode = false;

    // Items, newest first
    strMenuItem *m_pItems = nullptr;
    int m_iItemCount = 0;
    strMenuItem *m_pHoveredItem = nullptr;
    strMenuItem *m_pPressedItem = nullptr;

    // Carousel
    strMenuButton m_Buttons[MAX_MENU_BUTTONS];
    int m_iButtonCount = 0;
    int m_iCurrentButton = 0;
    bool m_bSliding = false;
    bool m_bSlideToPrevious = false;
    float m_fSlideProgress = 0.0f;
    strMenuBox m_LeftArrowBox, m_RightArrowBox, m_CurrentIconBox;

    // Back button
    bool m_bBackExists = false;
    ERect m_BackIcon;
    char m_szBackLabel[MAX_MENU_LABEL] = {};
    int m_iBackTarget = MENU_SCREEN_NONE;
    strMenuBox m_BackBox;

    // Sliders
    strMenuSlider m_Sliders[MAX_MENU_SLIDERS];
    int m_iSliderCount = 0;

    float m_fMenuGamma = 1.0f / 3.0f; // the device gamma is three times this
    float m_fAppliedGamma = -1.0f;

    // Mouse
    float m_fMouseX = 0.0f, m_fMouseY = 0.0f;
    bool m_bButtonDown = false;
    bool m_bButtonDownBefore = false;
    bool m_bWaitForRelease = false; // the left button counts as up until released once

    float m_fFrameTime = 0.0f;

    // Pictures
    ERect m_Cursor;
    ERect m_LeftArrow, m_RightArrow;
    ERect m_SliderBar, m_SliderKnob;
    ERect m_Black;
    ERect m_VictoryTyre;

    // Profiles screen
    int m_iNewProfileSlot = -1;
    char m_szNewName[MAX_NEW_PROFILE_NAME] = {};
    int m_iNameCursor = 0;
    int m_iSelectedRow = -1;
    int m_iDeleteRow = -1;

    // Credits
    float m_fCreditsScroll = 0.0f;

    // Key-binding screen
    bool m_bCapturing = false;
    bool m_bClickLatch = false;
    int m_iKeyRow = 0;
    int m_iKeyColumn = 0;

    std::string m_sSelectedTrack; // the caption of the loading screen

    // A texture the menu asks for that is not there would end the program: it is left out, with
    // a console line.
    static bool HasTexture(const char *szFile);
    static bool CreateRect(ERect *pRect, const char *szFile, float fLeft, float fTop, float fRight,
                           float fBottom, uint32_t dwColor);

    // ==== Garage, race choice and the 3D scene
    // ==================================================== Defined in Menu_Garage.cpp,
    // Menu_RaceChoice.cpp and Menu_Scene.cpp. The screens of the garage (40, 41, 42, 43, 52, 520,
    // 521, 524) and of the race choice (30, 12): each answers whether the screen or the item was
    // one of its own.
    bool BuildGarageScreen(int iScreen);
    bool ActivateGarageItem(int iIndex);
    bool BuildRaceChoiceScreen(int iScreen);
    bool ActivateRaceChoiceItem(int iIndex);

    // The paint of a tractor object, by swapping its model's base texture; the paint used.
    int SetSkin(HOBJECT hTractor, int iPaint, int iUnused = 0);
    void CreatePreviewTractors();
    void DeletePreviewTractors();

    void LayoutTrackGrid();
    void DrawTrackGrid();
    void UpdateTrackGrid();
    void SetTrackInfo(int iRow);
    void StartRace(int iTrack);

    void LoadTextures();
    void CreateScene();
    void ReleaseScene();
    void PlaceHens();
    void AnimateHens();
    void PlaceFarmer();
    void PlaceScene();
    void RenderScene();
    void CapturePauseBackground();
    void DrawPauseBox();
    void DrawProfileBackground(); // screen 9, in place of the scene
    void ResetPreviewYaw() { m_fPreviewTargetYaw = m_fPreviewYaw = PREVIEW_START_YAW; }

    static constexpr float PREVIEW_START_YAW = -0.5f;
    static constexpr int PREVIEW_TRACTORS = 5;
    static constexpr int MAX_TRACK_CELLS = 40;
    static constexpr int TRACK_INFO_LINES = 4;
    static constexpr int MAX_TRACK_INFO = 256;
    static constexpr int RACE_KINDS = 7;
    static constexpr int MENU_HENS = 5;
    static constexpr int MENU_HATS = 3;
    static constexpr int MENU_WHEELS = 4;
    static constexpr int PROFILE_ICONS = 5;
    static constexpr int MAX_MENU_TEXT = MAX_MENU_ITEM_TEXT;

    struct strTrackCell {
        float fLeft = 0.0f, fRight = 0.0f, fTop = 0.0f, fBottom = 0.0f;
        int iKind = 0;
    };

    // Garage
    int m_iShownTractor = -1; // the preview the scene shows
    int m_iShopTractor = -1;  // browsed on the buy screen
    HOBJECT m_hPreviewTractors[PREVIEW_TRACTORS] = {};
    char m_szNoCarText[MAX_MENU_ITEM_TEXT] = {}; // kept for the scene while no tractor is shown

    // Race choice
    strTrackCell m_TrackCells[MAX_TRACK_CELLS];
    int m_iTrackCellCount = 0;
    int m_iTrackCellsDrawn = 0; // only these can be chosen
    int m_iSelectedTrack = 0;
    char m_szTrackInfo[TRACK_INFO_LINES][MAX_TRACK_INFO] = {};
    ERect m_RaceKindIcons[RACE_KINDS];

    // The 3D scene and the pictures behind the menu
    HOBJECT m_hSet = nullptr;
    HOBJECT m_hWheels[MENU_WHEELS] = {}; // front left, front right, rear left, rear right
    HOBJECT m_hSteeringWheel = nullptr;
    HOBJECT m_hHens[MENU_HENS] = {};
    HOBJECT m_hFarmer = nullptr;
    HOBJECT m_hHats[MENU_HATS] = {}; // the profile's hat index 1..3
    float m_fCameraPhase = 0.0f;
    float m_fPreviewTargetYaw = PREVIEW_START_YAW;
    float m_fPreviewYaw = PREVIEW_START_YAW; // the shown one, which follows the target
    int m_iIntroLeft = 0, m_iIntroTop = 0, m_iIntroWidth = 0, m_iIntroHeight = 0;
    EScreenPicture m_IntroPicture;
    EScreenPicture m_PausePicture;
    EScreenPicture m_ProfileBackground;
    ERect m_MenuBlackRect; // "menu_czarne.tga" over the whole screen
    ERect m_ProfileIcons[PROFILE_ICONS];
    ERect m_LogoRect;
    // ==== End of garage, race choice and the 3D scene
    // =============================================

private:
    // Menu_Garage.cpp, Menu_RaceChoice.cpp and Menu_Scene.cpp
    static void DrawRect(ERect *pRect);
    void RecountShownTractor();
    void StepCurrentTractor(int iStep);
    void StepShopTractor(int iStep);
    void BuyShopTractor();
    void SellCurrentTractor();
    void BuyEngineLevel(uint32_t dwLevel);
    void BuyBrakes();
    void PaintCurrentTractor();
    void BuildGarageMain();
    void BuildChangeScreen();
    void BuildBuyScreen();
    void BuildSellScreen();
    void BuildTuningScreen();
    void BuildEngineScreen();
    void BuildBrakesScreen();
    void BuildPaintScreen();
    void BuildEntryScreen();
    void DrawTuningStatus();
    void DrawProfilePanel();
    void PlaceSceneCamera();
    void TurnPreview();
    void PlaceShownTractor();
    void DrawSceneObjects();
    void DrawOverlay();
    static void FitPicture(EScreenPicture *pPicture, const char *szFile, int *piLeft, int *piWidth);

    // Menu.cpp
    void UpdateMouse();
    void UpdateHover();
    void UpdateSliders();
    void UpdateCarousel();
    void UpdateCarouselArrows();
    void LayOutCarouselIcons();
    void UpdateBackButton();
    void PressBackButton();
    void ApplyMusicOptions() const;
    void LeaveByBackTarget();
    void ReleaseRects();
    void ClearButtons();

    void DrawItems();
    void DrawItem(const strMenuItem &item) const;
    void DrawSliders();
    void DrawCarousel();
    void DrawBackButton();
    void DrawCursor();
    void DrawBackground();

    // Menu_Screens.cpp
    void BuildScreen(int iScreen);
    void BuildProfileScreen();
    void BuildMainScreen();
    void BuildResultScreen();
    void BuildAchievementsScreen();
    void BuildOptionsScreen();
    void BuildPictureSoundScreen();
    void BuildControlsScreen();
    void BuildCreditsScreen();
    void AddOptionSlider(float fLabelY, float fBelow, float *pfValue);
    void AddProfileRowItems(int iRow, const char *szFirst, float fFirstX, const char *szSecond,
                            float fSecondX);

    void ActivateQuitItem(int iIndex);
    void ActivateProfileItem(int iIndex);
    void ActivateMainItem(int iIndex);
    void ActivateDifficultyItem(int iIndex);
    void ActivatePauseItem(int iIndex);
    void ActivateResultItem(int iIndex);
    void ActivateLooksItem(int iIndex);
    void ActivateOptionsItem(int iIndex);
    void StartNewProfile();
    void ChooseProfile();
    void DeleteProfile();
    void CommitNewProfile();
    void Restart();
    void CloseAndQuit();
    void ReturnToMainMenu();

    void DrawProfileName() const;
    void DrawCredits();
    void DrawResult();

    // Menu_Keys.cpp
    void BuildKeysScreen();
    void CaptureKey();
    void DrawKeyRows(bool bNewClick);
};

extern CMenu g_Menu;
