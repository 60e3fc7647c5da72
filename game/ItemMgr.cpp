/*
 * Runs the pick-ups from a fixed table of slots, where a used slot stands for one item and its
 * world object. InitWorld empties the table; PlaceItems then lays items out along the player's
 * path, which g_Player must already hold. Update goes through the used slots: UpdateItem hides,
 * regrows and spins an item, then offers it to the player first and to the opponents after. Taken
 * items come back after a delay, except that a milk can taken by the player is removed and frees
 * its slot.
 */
#include "game/ItemMgr.h"

#include <algorithm>
#include <numbers>

#include "audio/SoundMgr.h"
#include "game/GroundProbe.h"
#include "game/Panel.h"
#include "game/Player.h"
#include "game/ProfileMgr.h"
#include "game/RaceCarMgr.h"
#include "game/TrackList.h"
#include "physics/PhysXEngineMgr.h"
#include "platform/os/Random.h"
#include "render/FXMgr.h"
#include "shell/Console.h"
#include "shell/Numbers.h"
#include "shell/Text.h"
#include "world/BezierMgr.h"
#include "world/Engine.h"
#include "world/Object.h"

ItemMgr g_ItemMgr;

namespace {

constexpr uint32_t ITEM_FLAGS = 0x81;
constexpr uint32_t ITEM_FLAGS2 = 0x38000000;

constexpr float SHOWN_HEIGHT = 0.8f;
constexpr float SPIN_RATE = 0.8f; // radians a second
constexpr float REGROW_TIME = 1.0f;
constexpr float MIN_REGROW_SCALE = 0.1f;

constexpr float PLAYER_REACH = 10.0f;
constexpr float OPPONENT_REACH = 3.0f;
constexpr float OPPONENT_PICKUP_INTERVAL = 1.0f;
constexpr float PLAYER_REGROW_DELAY = 5.0f;
constexpr float OPPONENT_REGROW_DELAY = 3.0f;

constexpr float ROCKET_TIME = 10.0f;
constexpr float BEANS_TIME = 5.0f;
constexpr float BOTTLE_TIME = 10.0f;
constexpr float OIL_SPIN = 4.0f * std::numbers::pi_v<float>;
constexpr float OPPONENT_ROCKET_TIME = 8.0f;
// Below zero, so that the opponent's next drive step picks a target speed with the rocket's bonus.
constexpr float OPPONENT_NEW_TARGET = -0.1f;

constexpr float MILK_CAN_SECONDS = 18.0f, MILK_CAN_SECONDS_PER_DIFFICULTY = 3.0f;
constexpr float MILK_CAN_TIME_CAPS[] = {90.99f, 60.99f, 30.99f};

// The layout: a station every 90 to 180 units (half that on milk-can tracks), its row moved in
// from a road edge that lies within 10.5 units of the path.
constexpr float STATION_STEP = 90.0f, MILK_CAN_STATION_STEP = 45.0f;
constexpr float FIRST_STATION_AHEAD = 90.0f;
constexpr float ROAD_PROBE_DEPTH = 64.0f;
constexpr float ROW_HEIGHT = 1.5f;
constexpr float EDGE_PROBE_REACH = 10.5f, EDGE_SHIFT = 3.5f;
constexpr float LANE_OFFSET = 7.0f;
constexpr int LAYOUT_KINDS = 6; // barrel, bean, bottle, oil, random and quest mark

constexpr const char *PICKUP_EFFECT = "pickup_emiter";
constexpr const char *PICKUP_SOUND = "sounds\\pickup.wav";
constexpr const char *ROCKET_SOUND = "sounds\\rakieta.wav";
constexpr const char *FART_SOUND = "sounds\\fart.wav";

struct strItemKindRow {
    const char *szPrefab;
    bool bTinted; // its colour below is given to the object
    float fTint[4];
    float fScale;
    const char *szIcon; // null: that of the kind it turns into
};

// By kind; kind 4 never reaches an object, so its row is never read.
constexpr strItemKindRow ITEM_KINDS[] = {
    {"prefabs\\items\\pickup_barrel.x", true, {0.3f, 1.0f, 0.3f, 1.0f}, 1.2f,
     "ico_pwrup_barrel.tga"},
    {"prefabs\\items\\pickup_bean.x", true, {1.0f, 1.0f, 0.0f, 1.0f}, 1.2f, "ico_pwrup_bean.tga"},
    {"prefabs\\items\\pickup_bottle.x", true, {1.0f, 0.2f, 0.2f, 1.0f}, 1.2f,
     "ico_pwrup_bottle.tga"},
    {"prefabs\\items\\pickup_oil.x", true, {1.0f, 1.0f, 0.0f, 1.0f}, 1.2f, "ico_pwrup_dung.tga"},
    {"prefabs\\items\\quest_mark.x", false, {}, 1.6f, nullptr},
    {"prefabs\\items\\quest_mark.x", false, {}, 1.6f, nullptr},
    {"prefabs\\items\\pickup_milkcan.x", false, {}, 1.8f, "hud_ico_kanka.tga"},
};

// Clamps the kind so that the table is not read outside its ends: 9 gives the last row, -1 the
// first.
const strItemKindRow &KindRow(int iKind) {
    return ITEM_KINDS[std::clamp(iKind, 0, static_cast<int>(std::size(ITEM_KINDS)) - 1)];
}

// Two times in five a barrel, one time in five each of the others.
int QuestMarkGift() {
    const int iKind = plat::Random() % 5;
    return iKind == ITEM_RANDOM ? ITEM_BARREL : iKind;
}

void PlayPickupTaken(const DV &vPoint, int iKind) {
    if (const char *szIcon = ItemMgr::GetIcon(iKind)) {
        g_Panel.CreateLabel(szIcon, &vPoint);
    }
    g_FXMgr.SpawnByName(PICKUP_EFFECT, &vPoint, nullptr);
    g_SoundMgr.PlayOneShot2D(PICKUP_SOUND, 1.0f, 0.0f);
}

// AddMilkCanTime uses the result as an index into the three caps, so it has to stay within 0 to 2.
int CurrentDifficulty() {
    return std::clamp(g_ProfileMgr.GetCurrentProfile().m_iDifficulty, 0, 2);
}

// Gains 18, 15 or 12 seconds for difficulty 0, 1 or 2, then cuts the sum to that difficulty's cap.
// At difficulty 2 with 25 seconds left, 25 + 12 = 37 becomes 30.99.
void AddMilkCanTime() {
    const int iDifficulty = CurrentDifficulty();
    const float fGained =
        MILK_CAN_SECONDS - MILK_CAN_SECONDS_PER_DIFFICULTY * static_cast<float>(iDifficulty);
    g_Player.m_fTimeLeft = std::min(g_Player.m_fTimeLeft + fGained, MILK_CAN_TIME_CAPS[iDifficulty]);
}

// Rocket and bottle cancel each other, so the one taken last is in force; beans and oil leave both
// alone. PlayerPickup settles quest marks and milk cans before this call, so they don't reach the
// switch.
void GivePlayer(int iKind) {
    strProfile &profile = g_ProfileMgr.GetCurrentProfile();
    switch (iKind) {
    case ITEM_BARREL:
        g_Player.m_fRocket = ROCKET_TIME;
        g_Player.m_fBottle = 0.0f;
        g_SoundMgr.PlayOneShot2D(ROCKET_SOUND, 1.0f, 0.0f);
        break;
    case ITEM_BEAN:
        g_Player.m_fBeansTime = BEANS_TIME;
        g_SoundMgr.PlayOneShot2D(FART_SOUND, 1.0f, 0.0f);
        profile.m_dwBeans++;
        break;
    case ITEM_BOTTLE:
        profile.m_dwBottles++;
        g_Player.m_fBottle = BOTTLE_TIME;
        g_Player.m_fRocket = 0.0f;
        break;
    case ITEM_OIL:
        g_Player.m_fOilSpin = OIL_SPIN;
        profile.m_dwOil++;
        break;
    default:
        break;
    }
}

void GiveOpponent(strRaceCar &car, int iKind) {
    switch (iKind) {
    case ITEM_BEAN:
        car.m_fFartTime = BEANS_TIME;
        car.m_fFartPuffTimer = 0.0f;
        break;
    case ITEM_BARREL:
    // This kind arises when OpponentPickup draws 0 to 4 for a quest mark; treating it as a barrel
    // gives the same two-in-five odds as QuestMarkGift.
    case ITEM_RANDOM:
        car.m_fRocketTime = OPPONENT_ROCKET_TIME;
        car.m_fTargetSpeedTimer = OPPONENT_NEW_TARGET;
        break;
    case ITEM_OIL:
        if (IsLive(car.m_hVehicle)) {
            car.m_hVehicle->m_bSpinning = true;
            car.m_hVehicle->m_fSpinAngle = OIL_SPIN;
        }
        break;
    default: // a bottle or a milk can does nothing to a computer's driving
        break;
    }
}

// Pulls a row in from a road edge close on either side of the path.
void KeepOffRoadEdges(DV *pvPoint, const DV &vRight) {
    // The second probe starts from where the first one left the point. With an edge 10 to the
    // right the row moves 3.5 left, so the lane at +7 ends up 3.5 right of the path and 6.5 from
    // the edge. Hits on both sides cancel out and leave the row where it was.
    DV vHit;
    if (ProbeSegment(*pvPoint, *pvPoint + vRight * EDGE_PROBE_REACH, SegmentFilterRoadSurface,
                     nullptr, &vHit)) {
        *pvPoint -= vRight * EDGE_SHIFT;
    }
    if (ProbeSegment(*pvPoint, *pvPoint - vRight * EDGE_PROBE_REACH, SegmentFilterRoadSurface,
                     nullptr, &vHit)) {
        *pvPoint += vRight * EDGE_SHIFT;
    }
}

} // namespace

const char *ItemMgr::GetPrefab(int iKind) {
    return KindRow(iKind).szPrefab;
}

const char *ItemMgr::GetIcon(int iKind) {
    return KindRow(iKind).szIcon;
}

void ItemMgr::InitWorld() {
    // The last world's objects went with it.
    for (strItem &item : m_Items) {
        item = strItem{};
    }
}

void ItemMgr::RemoveAll() {
    for (int i = 0; i < MAX_ITEMS; i++) {
        if (m_Items[i].bUsed) {
            RemoveItem(i);
        }
    }
}

// Takes the first free slot, or returns null when there is none. A random kind is settled here as
// 0 to 3, so the stored item has a kind with effects of its own. The result points into m_Items
// and stands for this item until its slot is cleared.
strItem *ItemMgr::AddItem(int iKind, const DV *pvPosition, const EOrientation *pOrientation) {
    strItem *pItem = std::ranges::find(m_Items, false, &strItem::bUsed);
    if (pItem == std::end(m_Items)) {
        g_Console.Print("MAX_ITEMS exceeded!");
        return nullptr;
    }
    *pItem = strItem{};
    pItem->bUsed = true;
    pItem->iKind = iKind == ITEM_RANDOM ? plat::Random() & 3 : iKind;
    // Lets PlayerPickup, which gets only a pointer, name the slot to RemoveItem.
    pItem->iIndex = static_cast<int>(pItem - m_Items);

    const strItemKindRow &row = KindRow(pItem->iKind);
    strObjectDesc desc;
    desc.m_Type = OT_MESH;
    CopyCut(desc.m_szFileName, ViewOf(row.szPrefab));
    desc.m_dwFlags = ITEM_FLAGS;
    desc.m_dwFlags2 = ITEM_FLAGS2;
    desc.m_vPosition = *pvPosition;
    desc.m_Orientation = *pOrientation;
    pItem->hObject = g_Engine.AddObject(&desc);
    if (pItem->hObject) {
        // The renderer multiplies by the tint, so the kinds without a colour of their own get
        // white, not the cleared object's black.
        constexpr float WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        pItem->hObject->m_bTinted = true;
        std::ranges::copy(row.bTinted ? row.fTint : WHITE, pItem->hObject->m_fTintColor);
    }
    // This stays the unlifted point: UpdateItem adds SHOWN_HEIGHT to a copy each frame, so the
    // height does not build up, and OpponentPickup measures from here.
    pItem->vPosition = *pvPosition;
    pItem->Orientation = *pOrientation;
    pItem->vScale = DV(row.fScale, row.fScale, row.fScale);
    g_Engine.SetObjectScale(pItem->hObject, &pItem->vScale);
    return pItem;
}

void ItemMgr::PlaceItems() {
    const char *szPath = g_Player.m_szStartPath;
    const double dLength = g_Player.m_dPathLength;
    const strTrack *pTrack = g_TrackList.GetCurrent();
    const bool bMilkCans = pTrack && pTrack->bMilkCan;
    const float fStep = bMilkCans ? MILK_CAN_STATION_STEP : STATION_STEP;
    double dDistance = g_Player.m_dPathProgress + FIRST_STATION_AHEAD + RandomFloat(STATION_STEP);
    bool bMilkCanTurn = false;

    // Stops at the end of the path without wrapping round; an empty path gives no stations. A
    // station can use three slots, so AddItem may run out of room before this count does.
    for (int iStation = 0; iStation < MAX_ITEMS && szPath[0] && dDistance <= dLength; iStation++) {
        DV vPoint{}, vDirection = plat::AXIS_Z;
        g_BezierMgr.GetPointAtDistance(szPath, dDistance, &vPoint, &vDirection);
        EOrientation orientation;
        orientation.InitFromForward(&vDirection);
        const DV vRight = orientation.m_vRight;

        DV vRoad;
        // A station with no road within 64 below it stays empty, but the distance and the milk-can
        // turn still move on.
        if (ProbeSegment(vPoint, vPoint - DV(0.0f, ROAD_PROBE_DEPTH, 0.0f),
                         SegmentFilterRoadSurface, nullptr, &vRoad)) {
            DV vRow = vRoad + DV(0.0f, ROW_HEIGHT, 0.0f);
            KeepOffRoadEdges(&vRow, vRight);
            // The turn starts false and flips at each station, so milk-can tracks alternate a row
            // of lanes with a single can in the middle.
            if (bMilkCans && bMilkCanTurn) {
                AddItem(ITEM_MILK_CAN, &vRow, &orientation);
            } else {
                for (const float fLane : {-LANE_OFFSET, 0.0f, LANE_OFFSET}) {
                    const int iKind = plat::Random() % LAYOUT_KINDS;
                    // Draws of 2, 3 and 4 out of 0 to 4 fill the lane: three in five, or 1.8 items
                    // to a row on average.
                    if (plat::Random() % 5 > 1) {
                        const DV vLane = vRow + vRight * fLane;
                        AddItem(iKind, &vLane, &orientation);
                    }
                }
            }
        }
        dDistance += fStep + RandomFloat(fStep);
        bMilkCanTurn = !bMilkCanTurn;
    }
}

void ItemMgr::Update() {
    m_fFrameTime = g_Engine.GetFrameTime();
    for (int i = 0; i < MAX_ITEMS; i++) {
        if (m_Items[i].bUsed) {
            UpdateItem(i);
        }
    }
}

void ItemMgr::UpdateItem(int iIndex) {
    strItem &item = m_Items[iIndex];
    // The timer starts at 5 seconds after the player and 3 after an opponent. The item is hidden
    // until 1 second is left, then shown and growing. bTaken stays set until the timer runs out,
    // so a half-grown item can't be taken.
    if (item.bTaken) {
        item.fTimer -= m_fFrameTime;
        g_Engine.SetObjectFlags(item.hObject, 0, FLAG_VISIBLE);
        if (item.fTimer > REGROW_TIME) {
            return;
        }
        g_Engine.SetObjectFlags(item.hObject, FLAG_VISIBLE, FLAG_VISIBLE);
        if (item.fTimer < 0.0f) {
            // Put back to exactly zero so that the factor below comes out as 1 and the item ends
            // at full size.
            item.fTimer = 0.0f;
            item.bTaken = false;
        }
        // With 0.25 seconds left the factor is 0.75; the floor of 0.1 applies while more than 0.9
        // is left and keeps the scale away from zero.
        const DV vScale = item.vScale * std::max(REGROW_TIME - item.fTimer, MIN_REGROW_SCALE);
        g_Engine.SetObjectScale(item.hObject, &vScale);
    }
    item.Orientation.RotateAxis(&plat::AXIS_Y, m_fFrameTime * SPIN_RATE);
    const DV vShown = item.vPosition + DV(0.0f, SHOWN_HEIGHT, 0.0f);
    g_Engine.SetObjectPositionAndOrientation(item.hObject, &vShown, &item.Orientation, false);

    PlayerPickup(&item);
    if (!item.bTaken) {
        OpponentPickup(&item);
    }
}

void ItemMgr::PlayerPickup(strItem *pItem) {
    DV vContact;
    // The order matters: IsLive guards the read of m_fPlayerDistance, and the contact test is made
    // only for an item that is near and not yet taken.
    if (!IsLive(pItem->hObject) || pItem->hObject->m_fPlayerDistance > PLAYER_REACH ||
        pItem->bTaken ||
        !g_PhysXEngineMgr.TestContact(g_Player.m_hVehicle, pItem->hObject, &vContact)) {
        return;
    }
    int iKind = pItem->iKind;
    if (iKind == ITEM_QUEST_MARK) {
        iKind = QuestMarkGift();
    }
    PlayPickupTaken(vContact, iKind);
    if (iKind == ITEM_MILK_CAN) {
        AddMilkCanTime();
        RemoveItem(pItem->iIndex);
        // RemoveItem has cleared the slot, so the lines below must not mark it as taken or start
        // its timer.
        return;
    }
    GivePlayer(iKind);
    pItem->bTaken = true;
    pItem->fTimer = PLAYER_REGROW_DELAY;
}

void ItemMgr::OpponentPickup(strItem *pItem) {
    if (!IsLive(pItem->hObject)) {
        return;
    }
    // Every opponent within reach takes it, even after another one has.
    for (strRaceCar &car : g_RaceCarMgr.m_Cars) {
        if (!car.m_bUsed || car.m_iKind != RACE_CAR_OPPONENT ||
            plat::Distance(car.m_vPosition, pItem->vPosition) > OPPONENT_REACH ||
            car.m_fTimeSincePickup < OPPONENT_PICKUP_INTERVAL) {
            continue;
        }
        // Milk cans come this way too: one taken by an opponent gives the car nothing, but is
        // hidden and grows back.
        pItem->fTimer = OPPONENT_REGROW_DELAY;
        pItem->bTaken = true;
        car.m_fTimeSincePickup = 0.0f;
        g_FXMgr.SpawnByName(PICKUP_EFFECT, &pItem->vPosition, nullptr);
        const int iKind = pItem->iKind == ITEM_QUEST_MARK ? plat::Random() % 5 : pItem->iKind;
        GiveOpponent(car, iKind);
    }
}

void ItemMgr::RemoveItem(int iIndex) {
    if (iIndex < 0 || iIndex >= MAX_ITEMS) {
        return;
    }
    strItem &item = m_Items[iIndex];
    if (IsLive(item.hObject)) {
        g_Engine.DeleteObject(item.hObject);
    }
    // Clearing the whole slot also resets bUsed, which is what frees it for AddItem.
    item = strItem{};
}
