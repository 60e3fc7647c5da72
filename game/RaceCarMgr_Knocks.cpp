// What follows when a car touches another car or the player's tractor: impacts and sounds, the
// farmer's gesture, money for the player who rams traffic, and speed bonuses for opponents.
#include <algorithm>
#include <cstdio>

#include "audio/SoundMgr.h"
#include "game/MainGame.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/RaceCarShared.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Random.h"
#include "render/FXMgr.h"
#include "shell/JoystickMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

// Finds contacts of a driven car and applies what follows from them. TrafficContacts and
// OpponentContacts test the car against the other slots first and against the player second, and a
// contact with another slot ends the call. Their effects reach other code through the slot:
// m_bKnocked lets CheckTrafficDistance teleport a traffic car, while m_fBonusSpeed and the reset
// m_fTimeSincePhysicsOn raise the speed DriveOpponent aims for.
constexpr const char *IMPACT_EFFECT = "impact1";
constexpr int IMPACT_BURST = 16;
constexpr float KNOCK_RAISE = 0.6f;
constexpr float KNOCK_SPEED = 1.0f; // slower cars knock nothing
constexpr float KNOCK_SOUND_RANGE = 800.0f;
constexpr float TRAFFIC_IGNORES_CONTACTS = 2.0f; // after its placement or teleport
constexpr float TRAFFIC_NEAR_PLAYER = 50.0f;
constexpr float CONTACT_REACH = 18.0f;
constexpr int RAMMING_REWARD = 100;
constexpr const char *RAMMING_LABEL = "ico_pkty_100.tga";
constexpr double OPPONENT_NEAR_PLAYER = 100.0; // path gap within which opponents meet each other
constexpr float CONTACT_SETTLE = 1.0f;         // time since physics on before they can
constexpr float BONUS_DECAY = 0.5f;

void PlayKnockSound(const DV *pvPoint) {
    char szName[32];
    // The remainder 0 to 4 plus 1 picks one of hit1.wav to hit5.wav.
    std::snprintf(szName, sizeof(szName), "sounds\\hit%i.wav", plat::Random() % 5 + 1);
    g_SoundMgr.PlayOneShot3D(szName, pvPoint, KNOCK_SOUND_RANGE);
}

// -1 or +1, from the low bit of the generator.
float RandomSign() {
    return (plat::Random() & 1) ? 1.0f : -1.0f;
}

} // namespace

// A null point spawns nothing. A burst scatters 16 effects around the point, a plain call puts one
// exactly on it.
void CRaceCarMgr::SpawnImpact(const DV *pvPoint, bool bBurst) {
    if (!pvPoint) {
        return;
    }
    if (!bBurst) {
        g_FXMgr.SpawnByName(IMPACT_EFFECT, pvPoint, nullptr);
        return;
    }
    for (int i = 0; i < IMPACT_BURST; i++) {
        DV vOffset;
        // A draw of 16384 moves the effect half a unit to one side or the other; each axis takes
        // its own sign and size.
        vOffset.x = RandomSign() * static_cast<float>(plat::Random()) / 32768.0f;
        vOffset.y = RandomSign() * static_cast<float>(plat::Random()) / 32768.0f;
        vOffset.z = RandomSign() * static_cast<float>(plat::Random()) / 32768.0f;
        const DV vAt = *pvPoint + vOffset;
        g_FXMgr.SpawnByName(IMPACT_EFFECT, &vAt, nullptr);
    }
}

void CRaceCarMgr::FarmerGesture(const strRaceCar *pCar) const {
    g_Engine.SetAnimation(pCar->m_hFarmer, "przegrana", false, 0.2f);
}

void CRaceCarMgr::TrafficContacts(strRaceCar *pCar) {
    // A car just placed may still overlap something, and the two seconds keep that from counting
    // as a knock. TeleportTraffic restarts this time.
    if (!g_MainGame.m_bStarted || pCar->m_fTimeSincePlaced < TRAFFIC_IGNORES_CONTACTS) {
        return;
    }
    if (pCar->m_fPlayerDistance < TRAFFIC_NEAR_PLAYER) {
        for (strRaceCar &other : m_Cars) {
            // The cheap distance test comes first, so the physics contact test runs only for cars
            // within 18 units.
            if (!other.m_bUsed || &other == pCar ||
                plat::Distance(other.m_vPosition, pCar->m_vPosition) > CONTACT_REACH) {
                continue;
            }
            DV vKnock{};
            if (!g_PhysXEngineMgr.TestContact(pCar->m_hVehicle, other.m_hVehicle, &vKnock)) {
                continue;
            }
            if (pCar->m_dSpeed > KNOCK_SPEED) {
                vKnock.y += KNOCK_RAISE;
                SpawnImpact(&vKnock, true);
                PlayKnockSound(&vKnock);
                FarmerGesture(pCar);
                pCar->m_bKnocked = true;
            }
            // Leaves after the first touching car even when this one was too slow for effects, so
            // the player is not tested in that frame.
            return;
        }
    }

    DV vKnock{};
    // The order of the conditions matters: distance spares the contact test, and the contact test
    // fills vKnock for the effects below. The speed that counts here is the player's, so a car
    // that drives into a standing player earns no reward.
    if (plat::Distance(g_Player.m_vPosition, pCar->m_vPosition) < CONTACT_REACH &&
        g_PhysXEngineMgr.TestContact(pCar->m_hVehicle, g_Player.m_hVehicle, &vKnock) &&
        g_Player.m_fSpeed > KNOCK_SPEED) {
        g_JoystickMgr.StartHitEffect(true);
        vKnock.y += KNOCK_RAISE;
        SpawnImpact(&vKnock, true);
        g_Player.m_bKnockedSomething = true;
        FarmerGesture(pCar);
        g_Panel.CreateLabel(RAMMING_LABEL, &pCar->m_vPosition);
        g_ProfileMgr.AddMoney(RAMMING_REWARD); // every frame the contact lasts
        ++m_iTrafficKnocks;
        g_Player.m_fTimeSinceKnock = 0.0f;
        g_Player.OnCarHit(true, &vKnock);
        // CheckTrafficDistance runs right after this in DriveTraffic and teleports a knocked car
        // as soon as it is out of view.
        pCar->m_bKnocked = true;
    }
}

void CRaceCarMgr::OpponentContacts(strRaceCar *pCar) {
    if (pCar->m_fBonusSpeed > 0.0f) {
        // The bonus fades by 0.5 a second: one of 3 is down to 0.5 when the five-second window in
        // DriveOpponent closes.
        pCar->m_fBonusSpeed = std::max(0.0f, pCar->m_fBonusSpeed - BONUS_DECAY * m_fFrameTime);
    }
    // Each knock below sets the time back to zero, so this car cannot start another one for a
    // second and a lasting contact does not renew the bonus every frame.
    if (pCar->m_dPathGap < OPPONENT_NEAR_PLAYER && pCar->m_fTimeSincePhysicsOn > CONTACT_SETTLE) {
        for (strRaceCar &other : m_Cars) {
            DV vKnock{};
            if (!other.m_bUsed || &other == pCar ||
                !g_PhysXEngineMgr.TestContact(pCar->m_hVehicle, other.m_hVehicle, &vKnock)) {
                continue;
            }
            if (pCar->m_dSpeed > KNOCK_SPEED) {
                vKnock.y += KNOCK_RAISE;
                SpawnImpact(&vKnock, true);
            }
            ResumeOpponentPhysics(&other);
            other.m_fTimeSincePhysicsOn = 0.0f;
            // The car further along the path gains speed, which pulls the two apart. With this car
            // at 120 and the other at 125, the other gets the bonus; at equal distances this one
            // does.
            if (pCar->m_dDistance < other.m_dDistance) {
                other.m_fBonusSpeed = R(1.0f) + 2.0f;
            } else {
                pCar->m_fBonusSpeed = R(1.0f) + 1.0f;
            }
            ResumeOpponentPhysics(pCar);
            pCar->m_fTimeSincePhysicsOn = 0.0f;
            return;
        }
    }

    DV vKnock{};
    if (!g_PhysXEngineMgr.TestContact(pCar->m_hVehicle, g_Player.m_hBody, &vKnock)) {
        return;
    }
    // Called even with physics on, since it also restarts the time that the bonus window is
    // measured from. The one-second settle time does not hold back contacts with the player.
    ResumeOpponentPhysics(pCar);
    pCar->m_fTimeSincePhysicsOn = 0.0f;
    g_Player.m_bKnockedSomething = true;
    g_JoystickMgr.StartHitEffect(true);
    if (pCar->m_dSpeed > KNOCK_SPEED || g_Player.m_fSpeed > KNOCK_SPEED) {
        vKnock.y += KNOCK_RAISE;
        g_FXMgr.SpawnByName(IMPACT_EFFECT, &vKnock, nullptr);
        g_Player.OnCarHit(true, &vKnock);
    }
    // Only an opponent behind the player gains from the touch, and by more than it would from
    // another car.
    if (pCar->m_bPlayerAhead) {
        pCar->m_fBonusSpeed = R(1.0f) + 3.0f;
    }
}
