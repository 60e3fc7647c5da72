// game/SkidMarks.h: tyre marks, skid and gravel sounds and the surface rumble of the player's
// tractor
//
// The tractor is sampled ten times a second. While it slides, each front wheel lays a fading
// ribbon; the ribbons are recycled some time after their last segment.
#pragma once

#include "platform/os/NoCopy.h"
#include "render/TyreTrack.h"
#include "shell/DV.h"

class CPlayer;
struct strSound;

constexpr int MAX_SKID_STRIPS = 128;
constexpr int NO_SKID_STRIP = -1;
constexpr float SKID_SAMPLE_INTERVAL = 0.1f;
constexpr float SKID_STRIP_LIFE = 20.0f; // seconds after its last segment
// A slip value beyond it slides. The steering's own limit keeps the first tractor below it at
// full lock at every speed it reaches (about 1.65 at 10 units a second); a spin on oil, or a
// tractor fast enough, passes it.
constexpr float SKID_SLIP_LIMIT = 1.8f;
constexpr float SKID_MIN_SPEED = 2.0f;

constexpr const char *SKID_TEXTURE = "opona_przod.tga";
constexpr float SKID_FADE_RATE = 0.05f;
constexpr uint32_t SKID_COLOR = 0x40FFFFFF;
constexpr const char *SKID_SOUND = "sounds\\peep.wav";
constexpr const char *GRAVEL_SOUND = "sounds\\zwirek.wav";

struct strSkidStrip {
    bool bUsed = false;
    ETyreTrack Ribbon;
    float fAge = 0.0f; // since its last new segment
};

class CSkidMarks : plat::NoCopy {
public:
    CSkidMarks();

    void InitWorld();
    void Release();
    void Update();
    void Render();
    void AddSegments(int iAxle); // one segment under each front wheel; only axle 0 is marked

    // How hard the tractor slides: half its speed times the sine of the angle between where its
    // steered wheels point and where it is going (vVelocity). The speed, as the physics layer
    // gives it, is in world units a second and the steering in radians: the units the limit is
    // given in, so it needs no conversion.
    static float GetSlip(const CPlayer &player, const DV &vVelocity);

    strSkidStrip m_Strips[MAX_SKID_STRIPS];
    strSound *m_pSkidSound = nullptr;
    strSound *m_pGravelSound = nullptr;
    int m_iLeftStrip = NO_SKID_STRIP;
    int m_iRightStrip = NO_SKID_STRIP;
    DV m_vWheelPoints[4]{};
    DV m_vSteeredAxis{};
    DV m_vSteeredRight{};
    DV m_vTravel{}; // the player's forward axis, held while it spins on oil
    float m_fSlip = 0.0f;
    float m_fFrameTime = 0.0f;
    float m_fSampleTimer = 0.0f;
    CPlayer *m_pPlayer;
    bool m_bSkidding = false; // the last sample laid marks
    bool m_bMarks = false;    // the ribbons' texture is there

private:
    void AgeStrips();
    void FollowTravelDirection();
    DV TravelVelocity() const;
    void Sample();
    int TakeFreeStrip();
    void UpdateSounds(bool bSkidding, bool bOnGravel);
    void UpdateRumble(bool bSkidding, bool bOnGravel) const;
};

extern CSkidMarks g_SkidMarks;
