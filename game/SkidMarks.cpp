/*
 * Turns the sideways slide of the player's tractor into a pair of ribbons on the road, looping
 * sounds and joystick effects. Update runs through a frame: it settles the direction of travel,
 * ages the strips, adds to the profile's skid time and, when the sample timer runs out, calls
 * Sample, which measures the slip and drives marks, sounds and rumble from it. The strips form a
 * fixed pool: a skid holds two by index, lets go of them when it ends, and ageing later returns
 * them. InitWorld has to come first, since it decides whether marks are drawn at all.
 */
#include "game/SkidMarks.h"

#include "audio/SoundMgr.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "physics/TruckSlot.h"
#include "render/Renderer.h"
#include "shell/Console.h"
#include "shell/JoystickMgr.h"
#include "shell/Orientation.h"
#include "world/Engine.h"

CSkidMarks g_SkidMarks;

namespace {

constexpr float LEFT_MARK_LIFT = 0.1f;
constexpr float RIGHT_MARK_LIFT = 0.4f; // the right ribbon lies higher than the left one
constexpr float MARK_LEAD = 0.1f;       // ahead of the wheel, along the motion
constexpr float MARK_HALF_WIDTH = 0.4f;

// Horizontal and of unit length; a vertical or zero vector keeps its (zero) length.
DV Flattened(const DV &v) {
    const DV vFlat(v.x, 0.0f, v.z);
    const float fLength = plat::Length(vFlat);
    return vFlat / (fLength > 0.0f ? fLength : 1.0f);
}

} // namespace

CSkidMarks::CSkidMarks() : m_pPlayer(&g_Player) {}

void CSkidMarks::InitWorld() {
    // Without their texture the marks are left out; the sounds and the rumble stay.
    m_bMarks = g_Renderer.IsTextureOnDisk(SKID_TEXTURE);
    if (!m_bMarks) {
        g_Console.Print2("No skid marks without ", SKID_TEXTURE);
    }
    for (strSkidStrip &strip : m_Strips) {
        if (m_bMarks) {
            strip.Ribbon.Create(SKID_TEXTURE, SKID_FADE_RATE, SKID_COLOR);
        }
        strip.bUsed = false;
        strip.fAge = 0.0f;
    }
    // A skid cut off by the end of the last world must not go on in strips now free.
    m_iLeftStrip = m_iRightStrip = NO_SKID_STRIP;
    // A timer at zero makes the first Update take a sample at once.
    m_fSampleTimer = 0.0f;
    m_bSkidding = false;
}

void CSkidMarks::Release() {
    for (strSkidStrip &strip : m_Strips) {
        strip.Ribbon.Release();
        strip.bUsed = false;
    }
    m_iLeftStrip = m_iRightStrip = NO_SKID_STRIP;
    m_pPlayer->PlaySound(nullptr, &m_pSkidSound, false, false);
    m_pPlayer->PlaySound(nullptr, &m_pGravelSound, false, false);
    m_bSkidding = false;
}

// Half the speed times the sine of the angle between the steered axis and the direction of travel,
// both laid flat. At speed 20 with the wheels 30 degrees off, that is 0.5 * 20 * 0.5 = 5. The sign
// tells the side, so a caller that wants the amount takes the absolute value.
float CSkidMarks::GetSlip(const CPlayer &player, const DV &vVelocity) {
    EOrientation steered = player.m_SmoothedOrientation;
    steered.RotateAxis(&plat::AXIS_Y, player.m_fSteering);
    const DV vSteeredAxis = Flattened(steered.m_vForward);
    const DV vHeading = Flattened(vVelocity);
    EOrientation heading;
    heading.InitFromForward(&vHeading);
    const DV vAcross = Flattened(heading.m_vRight);
    return plat::Dot(vAcross, vSteeredAxis) * player.m_fSpeed * 0.5f;
}

// The player's forward axis turns with the body while it spins on oil, but the tractor goes on the
// way it went; so that way is held until the spin ends, and the spin shows as a slide.
void CSkidMarks::FollowTravelDirection() {
    if (m_pPlayer->m_fOilSpin <= 0.0f) {
        m_vTravel = m_pPlayer->m_vForward;
    }
}

DV CSkidMarks::TravelVelocity() const {
    return m_vTravel * m_pPlayer->m_fSpeed;
}

void CSkidMarks::Update() {
    m_fFrameTime = g_Engine.GetFrameTime();
    // Before Sample, which reads the held direction through TravelVelocity for both the slip and
    // the lead of the marks.
    FollowTravelDirection();
    AgeStrips();
    // The flag is the verdict of the last sample, so every frame between two samples counts as
    // skidding or not along with it.
    if (m_bSkidding) {
        g_ProfileMgr.GetCurrentProfile().m_fSkidTime += m_fFrameTime;
    }
    m_fSampleTimer -= m_fFrameTime;
    if (m_fSampleTimer > 0.0f) {
        g_JoystickMgr.UpdateSpringEffect();
        return;
    }
    // Set to the full interval rather than added to it: a long frame gives one sample, not several
    // to catch up.
    m_fSampleTimer = SKID_SAMPLE_INTERVAL;
    Sample();
}

void CSkidMarks::AgeStrips() {
    for (strSkidStrip &strip : m_Strips) {
        if (!strip.bUsed) {
            continue;
        }
        // AddSegments sets the age back to zero, so a strip's life is counted from its last
        // segment and a long skid does not lose its ribbon midway.
        strip.fAge += m_fFrameTime;
        if (strip.fAge > SKID_STRIP_LIFE) {
            // Set up anew before the strip is marked free, with the same arguments as in
            // InitWorld, so the next skid to take it finds it ready.
            strip.Ribbon.Create(SKID_TEXTURE, SKID_FADE_RATE, SKID_COLOR);
            strip.bUsed = false;
        } else {
            strip.Ribbon.Update();
        }
    }
}

void CSkidMarks::Sample() {
    const CPlayer &player = *m_pPlayer;
    if (player.m_fSpeed < SKID_MIN_SPEED || !player.m_pTruck) {
        g_JoystickMgr.UpdateSpringEffect();
        return;
    }
    for (int i = 0; i < TC_COUNT; i++) {
        // Copied for AddSegments, which places the marks from these points.
        m_vWheelPoints[i] = player.m_pTruck->m_vWheelPoints[i];
    }
    EOrientation steered = player.m_SmoothedOrientation;
    steered.RotateAxis(&plat::AXIS_Y, player.m_fSteering);
    m_vSteeredAxis = Flattened(steered.m_vForward);
    m_vSteeredRight = Flattened(steered.m_vRight);
    m_fSlip = GetSlip(player, TravelVelocity());

    const bool bSkidding = std::abs(m_fSlip) > SKID_SLIP_LIMIT;
    if (bSkidding) {
        AddSegments(0);
    } else {
        // Only the indices are dropped. The strips stay in use, still updated and drawn until they
        // age out, and the next skid takes a fresh pair, so two separate skids are not joined by
        // one ribbon.
        m_iLeftStrip = m_iRightStrip = NO_SKID_STRIP;
    }
    const bool bOnGravel = player.m_iWheelsOnGravel != 0;
    UpdateSounds(bSkidding, bOnGravel);
    UpdateRumble(bSkidding, bOnGravel);
    g_JoystickMgr.UpdateSpringEffect();
    if (m_pGravelSound) {
        g_SoundMgr.SetSoundPosition(m_pGravelSound, &player.m_vPosition);
    }
}

void CSkidMarks::UpdateSounds(bool bSkidding, bool bOnGravel) {
    const bool bRaceOver = m_pPlayer->m_bRaceOver;
    if (bSkidding) {
        // The end of the race bars new sounds only; one already playing goes on until the skid
        // ends.
        if (!m_pSkidSound && !bRaceOver) {
            m_pPlayer->PlaySound(SKID_SOUND, &m_pSkidSound, true, false);
        }
    } else if (m_pSkidSound) {
        m_pPlayer->PlaySound(nullptr, &m_pSkidSound, false, false);
    }
    m_bSkidding = bSkidding;
    if (m_pSkidSound) {
        g_SoundMgr.SetSoundPosition(m_pSkidSound, &m_pPlayer->m_vPosition);
    }

    if (bOnGravel) {
        if (!m_pGravelSound && !bRaceOver) {
            m_pPlayer->PlaySound(GRAVEL_SOUND, &m_pGravelSound, true, false);
        }
    } else if (m_pGravelSound) {
        m_pPlayer->PlaySound(nullptr, &m_pGravelSound, false, false);
    }
}

// Gravel rumbles on; a slide on the road pulses its effect on and off at every sample.
void CSkidMarks::UpdateRumble(bool bSkidding, bool bOnGravel) const {
    // Gravel wins over a slide: while a wheel is on it, the slide effect is not considered.
    if (bOnGravel) {
        g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_GRAVEL);
        return;
    }
    if (g_JoystickMgr.GetRunningSurfaceGroup() == FORCE_GROUP_GRAVEL) {
        g_JoystickMgr.StopSurfaceEffect();
    }
    // Asked again after the gravel effect may have been stopped, so that the slide can start in
    // this same sample.
    const bool bSlideRunning = g_JoystickMgr.GetRunningSurfaceGroup() == FORCE_GROUP_SLIDE;
    if (bSkidding && !bSlideRunning) {
        g_JoystickMgr.StartSurfaceEffect(FORCE_GROUP_SLIDE);
    } else if (bSlideRunning) {
        g_JoystickMgr.StopSurfaceEffect();
    }
}

// Claims the strip it returns; the caller must keep the index or clear bUsed, or the strip stays
// taken until it ages out.
int CSkidMarks::TakeFreeStrip() {
    for (int i = 0; i < MAX_SKID_STRIPS; i++) {
        if (!m_Strips[i].bUsed) {
            m_Strips[i].bUsed = true;
            return i;
        }
    }
    return NO_SKID_STRIP;
}

void CSkidMarks::AddSegments(int iAxle) {
    if (iAxle != 0 || !m_bMarks) {
        return;
    }
    if (m_iLeftStrip == NO_SKID_STRIP) {
        m_iLeftStrip = TakeFreeStrip();
        if (m_iLeftStrip == NO_SKID_STRIP) {
            return;
        }
    }
    if (m_iRightStrip == NO_SKID_STRIP) {
        m_iRightStrip = TakeFreeStrip();
        if (m_iRightStrip == NO_SKID_STRIP) {
            // A skid draws both ribbons or none. With no strip for the right wheel the left one
            // goes back to the pool, and the next skidding sample tries again for both.
            m_Strips[m_iLeftStrip].bUsed = false;
            m_iLeftStrip = NO_SKID_STRIP;
            return;
        }
    }
    const DV vLead = Flattened(TravelVelocity()) * MARK_LEAD;
    // Half to each side of the wheel point, so a ribbon is 0.8 wide, laid across the steered wheel
    // and not across the motion.
    const DV vHalf = m_vSteeredRight * MARK_HALF_WIDTH;
    const struct {
        int iStrip;
        int iWheel;
        float fLift;
    } marks[] = {{m_iLeftStrip, TC_FRONT_LEFT, LEFT_MARK_LIFT},
                 {m_iRightStrip, TC_FRONT_RIGHT, RIGHT_MARK_LIFT}};
    for (const auto &mark : marks) {
        const DV vPoint = m_vWheelPoints[mark.iWheel] + DV(0.0f, mark.fLift, 0.0f) + vLead;
        const DV vA = vPoint + vHalf, vB = vPoint - vHalf;
        strSkidStrip &strip = m_Strips[mark.iStrip];
        strip.Ribbon.AddSegment(&vA, &vB);
        strip.fAge = 0.0f;
        strip.Ribbon.Update();
    }
}

void CSkidMarks::Render() {
    ETyreTrack::BeginRender();
    for (const strSkidStrip &strip : m_Strips) {
        // Not only the current skid's pair: strips of ended skids are drawn too while they are in
        // use.
        if (strip.bUsed) {
            strip.Ribbon.Render();
        }
    }
    ETyreTrack::EndRender();
}
