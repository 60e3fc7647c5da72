// game/ItemMgr.h: the pickups lying along the player's path
//
// Three lanes of spinning pickups are laid at world start; the player's tractor or an opponent
// that drives through one takes it, and it grows back a few seconds later.
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/DV.h"
#include "shell/Orientation.h"
#include "world/ObjectHandle.h"

constexpr int MAX_ITEMS = 512;

enum EItemKind : int {
    ITEM_BARREL = 0,
    ITEM_BEAN = 1,
    ITEM_BOTTLE = 2,
    ITEM_OIL = 3,
    ITEM_RANDOM = 4, // turns into one of the four above when it is added
    ITEM_QUEST_MARK = 5,
    ITEM_MILK_CAN = 6,
};

struct strItem {
    bool bUsed = false;
    bool bTaken = false;
    float fTimer = 0.0f; // until a taken pickup can be taken again
    int iIndex = 0;
    HOBJECT hObject = nullptr;
    DV vScale{};
    DV vPosition{}; // where it rests; it is shown a little higher
    EOrientation Orientation;
    int iKind = ITEM_BARREL;
};

class ItemMgr : plat::NoCopy {
public:
    void InitWorld();
    void RemoveAll();
    void PlaceItems(); // along the player's start path, once the player stands on it
    void Update();

    strItem *AddItem(int iKind, const DV *pvPosition, const EOrientation *pOrientation);
    void UpdateItem(int iIndex);
    void PlayerPickup(strItem *pItem);
    void OpponentPickup(strItem *pItem);
    void RemoveItem(int iIndex); // ignores an index outside the table

    // The prefab, tint and label icon of a kind; a kind outside the table takes its nearest row.
    static const char *GetPrefab(int iKind);
    static const char *GetIcon(int iKind);

    float m_fFrameTime = 0.0f;
    strItem m_Items[MAX_ITEMS];
};

extern ItemMgr g_ItemMgr;
