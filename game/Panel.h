// game/Panel.h: the HUD drawn over a race
//
// Everything is laid out in the 1024 x 768 layout and scaled by the interface scale. The HUD
// reads the race (the player, the opponents, the track row, the profile) once a frame into a
// strHudRaceState and changes none of it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gfx/Ref.h"
#include "platform/os/NoCopy.h"
#include "render/Rect.h"
#include "render/ScreenPicture.h"
#include "shell/DV.h"

namespace gfx {
class Texture;
class VertexBuffer;
} // namespace gfx

constexpr int MAX_HUD_LABELS = 64;
constexpr float HUD_LABEL_SIZE = 64.0f;
constexpr int GRAPH_SAMPLES = 200;
constexpr int GRAPH_VERTICES = 2 * GRAPH_SAMPLES;
constexpr int GRAPH_VERTEX_BYTES = 20; // x, y, z, 1 / w and a colour
constexpr int GRAPH_BUFFER_BYTES = GRAPH_VERTICES * GRAPH_VERTEX_BYTES;
constexpr int HUD_PICKUP_ICONS = 5;   // barrel, bean, bottle, dung, rocket
constexpr int HUD_START_PICTURES = 4; // the countdown's 1, 2 and 3, then the flag
constexpr int MAX_HUD_CARS = 8;
constexpr int MAX_HUD_BIRDS = 10;
constexpr int ARENA_BIRDS_TO_SCARE = 20;
constexpr float TIME_FLASH_SECONDS = 2.0f; // how long the clock stays red after a penalty

// The track map: a 1024 x 1024 texture over 1600 x 1600 world units round the world's origin.
constexpr int TRACK_MAP_SIZE = 1024;
constexpr float TRACK_MAP_UNITS_PER_TEXEL = 1.5625f;
constexpr uint32_t TRACK_MAP_BACKGROUND = 0x60000000;
constexpr uint32_t TRACK_MAP_ROAD = 0x80d0c8a0;
constexpr uint32_t TRACK_MAP_ROAD_EDGE = 0x70303030;

// A picture that pops up where something happened in the world, grows and fades.
struct strHudLabel {
    bool bUsed = false;
    ERect rect;
    float fLife = 0.0f; // 1 at creation, falls to 0
    float fX = 0.0f;    // the labelled point on the screen, in pixels
    float fY = 0.0f;
};

// A marker on the minimap: a world position.
struct strHudMarker {
    float fX = 0.0f;
    float fZ = 0.0f;
};

struct strHudRaceState {
    float fSpeed = 0.0f; // metres a second
    float fRaceClock = 0.0f;
    float fTimeLeft = 0.0f;
    int iCountdown = -1;             // 3, 2, 1 and 0 show a picture
    float fCountdownFraction = 0.0f; // 0..1 within the countdown's second
    // In the order of the icons: the rocket, beans, bottle and second-boost timers and the oil
    // spin.
    std::array<float, HUD_PICKUP_ICONS> fPowerUps{};
    float fRespawnCooldown = 0.0f;
    bool bMinimap = false;
    bool bRaceOver = false;
    float fTimeSinceKnock = 1000.0f; // the last money gain
    DV vPosition{};
    DV vForward{0.0f, 0.0f, 1.0f};
    double dPathProgress = 0.0;

    int iPlace = -1;       // -1 without opponents
    int iCompetitors = -1; // the player and the opponents
    int iLap = 1;
    DV vTrackDirection{0.0f, 0.0f, 1.0f}; // of the player's path where the player is
    std::array<strHudMarker, MAX_HUD_CARS> opponents{};
    int iOpponents = 0;

    int iBirdsScared = 0;
    std::array<strHudMarker, MAX_HUD_BIRDS> birds{};
    int iBirds = 0;

    bool bLaps = false;
    bool bWithOpponents = false;
    bool bArena = false;
    bool bTimeLimited = false; // the clock shows the time left
    int iMoney = 0;
    bool bPickupRowLow = false; // the key-binding option that moves the icons down
    bool bMenuActive = false;
};

class Panel : plat::NoCopy {
public:
    Panel();
    virtual ~Panel(); // releases what Init made

    void Init();
    void Release();
    void Update();
    void Render();
    void DrawFade(); // black over the screen, as dark as m_fFade

    // Nothing when all 64 labels are up, or when the point is beside or behind the camera.
    void CreateLabel(const char *szTexture, const DV *pvPoint);
    void UpdateLabels(); // by the frame time
    void PushGraphSample(float fValue);

    void BuildTrackMap();
    void DrawMinimap(const strHudRaceState &state);

    // The race as the HUD sees it now (Panel_RaceState.cpp).
    static strHudRaceState ReadRaceState();
    // Render with a given race; Render reads the race itself.
    void RenderState(const strHudRaceState &state);

    const strHudLabel &GetLabel(int iSlot) const { return m_Labels[iSlot]; }
    const gfx::Texture *GetTrackMap() const { return m_pTrackMap.Get(); }
    const ERect &GetMinimap() const { return m_Minimap; }
    const ERect &GetEnemyMarker() const { return m_EnemyMarker; } // as it was drawn last
    const ERect &GetSpeedNeedle() const { return m_SpeedNeedle; }
    const ERect &GetStartPicture(int i) const { return m_StartPictures[i]; } // 1, 2, 3, flag
    const ERect &GetPickupIcon(int i) const { return m_PickupIcons[i]; }

    float m_fFrameTime = 0.0f;
    float m_fSpeedKmh = 0.0f;
    float m_fTimeFlash = 0.0f; // seconds the race clock stays red
    float m_fFade = 1.0f;      // 1 is black; the level start holds it there until the HUD fades in
    float m_fWrongWayTime = 0.0f;

private:
    struct strHudPicture;
    static constexpr int HUD_PICTURES = 26;

    std::array<strHudPicture, HUD_PICTURES> Pictures();
    static void PlaceLabel(strHudLabel *pLabel);
    void DrawLabels() const;

    void DrawCountdown(const strHudRaceState &state);
    void DrawSpeedometer(const strHudRaceState &state);
    void DrawWrongWay(const strHudRaceState &state);
    void DrawPickupIcons(const strHudRaceState &state);
    void DrawRaceStatus(const strHudRaceState &state);
    void DrawRaceStatusPictures(const strHudRaceState &state);
    void DrawGraph();

    static void PaintTrackMap(const char *szPath, double dLength, std::span<std::byte> pixels);
    void DrawMinimapMarker(ERect *pRect, uint32_t dwColor, const strHudMarker &marker,
                           const strHudRaceState &state, float fCos, float fSin);

    ERect m_AnimalMarker, m_PlayerMarker, m_EnemyMarker, m_PoliceMarker;
    ERect m_MinimapFrame;
    ERect m_Forbidden;
    ERect m_StartPictures[HUD_START_PICTURES];
    ERect m_PickupIcons[HUD_PICKUP_ICONS];
    ERect m_WrongWay;
    ERect m_StatusTime, m_StatusPlace, m_StatusPoints, m_StatusLaps, m_StatusHens;
    ERect m_Speedometer;
    ERect m_Minimap;
    ERect m_SpeedNeedle;
    ERect m_FadeRect;
    ERect m_FarmerHealth; // loaded with the others, never drawn
    EScreenPicture m_PolicePicture;

    strHudLabel m_Labels[MAX_HUD_LABELS];
    gfx::Ref<gfx::Texture> m_pTrackMap;
    gfx::Ref<gfx::VertexBuffer> m_pGraphVB;
    float m_fGraph[GRAPH_SAMPLES] = {};
    float m_fLatestSample = 0.0f;
};

extern Panel g_Panel;
