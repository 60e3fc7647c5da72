// The garage screens: changing, buying and selling tractors, the engine and brake upgrades and
// the paint. Every change is saved to the profile at once.
#include "game/Menu.h"

#include <cctype>
#include <string>

#include "game/ProfileMgr.h"
#include "platform/os/Number.h"
#include "render/TextMgr.h"
#include "shell/Config.h"
#include "shell/Console.h"
#include "shell/Text.h"
#include "world/Engine.h"
#include "world/Object.h"

namespace {

// Windows-1250, as every text the font draws: 0xaf is the capital Z with a dot.
constexpr const char *GARAGE_TITLE = "MENU GARA\xaf"
                                     "U.";

// The index is the tractor's number: CreatePreviewTractors pairs entry i with m_Tractors[i] of the
// profile, so the order here must follow the profile's. PAINT_MODELS is searched by file name
// instead and may stand in any order.
const char *const PREVIEW_FILES[CMenu::PREVIEW_TRACTORS] = {
    "prefabs\\traktory\\artus_nocenter.X", "prefabs\\traktory\\lens_nocenter.X",
    "prefabs\\traktory\\metz_nocenter.X",  "prefabs\\traktory\\jim_nocenter.X",
    "prefabs\\traktory\\fort_nocenter.X",
};
// All the previews are created at this one height, far below the origin.
constexpr float PREVIEW_PARKING_Y = -1000.0f;
constexpr uint32_t PREVIEW_FLAGS = 0x20000081; // of the menu's scene, left out of the world's

// Ties a model to its paints. A model with iPaints paints accepts the numbers 0 to iPaints - 1,
// and paint n is the texture named by szBaseTexture followed by n.
struct strPaintModel {
    const char *szModelPart; // found in the object's file name, whatever the case
    const char *szBaseTexture;
    int iPaints;
};
constexpr strPaintModel PAINT_MODELS[] = {
    {"artus_nocenter", "ursus", 7}, {"fort_nocenter", "ford", 13}, {"jim_nocenter", "john", 7},
    {"lens_nocenter", "lanz", 3},   {"metz_nocenter", "mtz", 7},
};

const char *Text(const char *szKey) {
    return g_TextMgr.GetText(szKey);
}

// Lowers copies of both texts and looks for the part anywhere in the first, so a folder before the
// file name or an extension after it does not matter.
bool ContainsIgnoringCase(const char *szText, const char *szPart) {
    std::string sText(szText), sPart(szPart);
    for (char &c : sText) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char above 0x7f can have.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (char &c : sPart) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return sText.find(sPart) != std::string::npos;
}

// Returns the first entry whose part occurs in the file name, or null, which SetSkin reports on
// the console. The pointer is into the constant table, so it stays valid.
const strPaintModel *FindPaintModel(const char *szFileName) {
    for (const strPaintModel &model : PAINT_MODELS) {
        if (ContainsIgnoringCase(szFileName, model.szModelPart)) {
            return &model;
        }
    }
    return nullptr;
}

// Brings any index into 0..MAX_TRACTORS - 1. The second addition is for steps backwards, as %
// keeps the sign: with five tractors, -1 % 5 is -1, plus 5 is 4, the last one; 5 becomes 0.
int Wrap(int iTractor) {
    return (iTractor % MAX_TRACTORS + MAX_TRACTORS) % MAX_TRACTORS;
}

strProfile &Profile() {
    return g_ProfileMgr.GetCurrentProfile();
}

bool IsTractor(int iTractor) {
    return iTractor >= 0 && iTractor < MAX_TRACTORS;
}

// Takes no index, so m_iCurrentTractor has to be written first. The places here that change it
// call this afterwards, before the profile is saved.
void FollowCurrentTractor() {
    g_ProfileMgr.SetCurrentTractor();
}

void SaveProfile() {
    g_ProfileMgr.SaveProfile(g_ProfileMgr.GetCurrentIndex());
}

std::string NameLine(const strTractor &tractor) {
    return plat::Format("%s %s", Text(">G06"), tractor.m_szName);
}

// The price is a parameter because the buy screen passes the full price and the sell screen half
// of it. A price of 1500 gives a line ending in "($1500)".
std::string PricedNameLine(const strTractor &tractor, int iPrice) {
    return plat::Format("%s %s ($%i)", Text(">G06"), tractor.m_szName, iPrice);
}

// Unlike the name lines, this takes two text keys and looks them up itself.
std::string PricedOffer(const char *szWhat, const char *szLevel, int iPrice) {
    return plat::Format("%s %s ($%i).", Text(szWhat), Text(szLevel), iPrice);
}

} // namespace

// Returns the paint number that was settled on, which PaintCurrentTractor stores in the profile.
// An object that is not live or whose file name matches no model gives 0.
int CMenu::SetSkin(HOBJECT hTractor, int iPaint, int) {
    if (!IsLive(hTractor)) {
        return 0;
    }
    const char *szFileName = hTractor->m_pParams->m_szFileName;
    const strPaintModel *pModel = FindPaintModel(szFileName);
    if (!pModel) {
        g_Console.Print2("SetSkin() nie zidentyfikowala samochodu ", szFileName);
        return 0;
    }
    // A number out of range on either side becomes 0. For "lanz" with 3 paints, 2 is kept and 3
    // turns into 0, which is what makes repeated painting go round.
    if (iPaint < 0 || iPaint >= pModel->iPaints) {
        iPaint = 0;
    }
    // For "lanz" and paint 2 this names "lanz.tga", the texture the model refers to, and
    // "lanz2.tga", the one shown in its place.
    const std::string sBase = plat::Format("%s.tga", pModel->szBaseTexture);
    const std::string sPaint = plat::Format("%s%i.tga", pModel->szBaseTexture, iPaint);
    if (!HasTexture(sBase.c_str()) || !HasTexture(sPaint.c_str())) {
        return iPaint; // the paint is kept, though it cannot be shown
    }
    g_Engine.SetTextureSwap(hTractor, 0, sBase.c_str(), sPaint.c_str());
    g_Console.Print4("Ustawiam skin ", sPaint.c_str(), " dla tekstury bazowej ", sBase.c_str());
    return iPaint;
}

// Starts by deleting the earlier set, so it can be called again without leaving objects behind. A
// model that cannot be created leaves a null handle in its place and the others are still made.
void CMenu::CreatePreviewTractors() {
    DeletePreviewTractors();
    const DV vParking(0.0f, PREVIEW_PARKING_Y, 0.0f);
    for (int i = 0; i < PREVIEW_TRACTORS; ++i) {
        const HOBJECT hTractor =
            g_Engine.CreateObject(OT_MESH, PREVIEW_FILES[i], PREVIEW_FLAGS, 0, &vParking, nullptr);
        m_hPreviewTractors[i] = hTractor;
        if (!hTractor) {
            g_Console.Print2("Nie ma ", PREVIEW_FILES[i]);
            continue;
        }
        // The returned number is dropped here, so building the previews does not alter the paint
        // kept in the profile.
        SetSkin(hTractor, Profile().m_Tractors[i].m_iPaint);
        hTractor->m_bHasSubstitution = true;
    }
}

// The handles are cleared after deletion so that nobody keeps one to an object that is gone. On
// the first call from CreatePreviewTractors they are still null and are passed to DeleteObject as
// such.
void CMenu::DeletePreviewTractors() {
    for (HOBJECT &hTractor : m_hPreviewTractors) {
        g_Engine.DeleteObject(hTractor);
        hTractor = nullptr;
    }
}

// ---- Screens

// Every item of these screens is centred on its place in the 1024 x 768 layout.
bool CMenu::BuildGarageScreen(int iScreen) {
    switch (iScreen) {
    case MENU_SCREEN_GARAGE:
        BuildGarageMain();
        break;
    case MENU_SCREEN_CHANGE_TRACTOR:
        BuildChangeScreen();
        break;
    case MENU_SCREEN_BUY:
        BuildBuyScreen();
        break;
    case MENU_SCREEN_SELL:
        BuildSellScreen();
        break;
    case MENU_SCREEN_TUNING:
        BuildTuningScreen();
        break;
    case MENU_SCREEN_ENGINE:
        BuildEngineScreen();
        break;
    case MENU_SCREEN_BRAKES:
        BuildBrakesScreen();
        break;
    case MENU_SCREEN_PAINT:
        BuildPaintScreen();
        break;
    default:
        return false;
    }
    return true;
}

// Sets the scene back to the current tractor. This matters after the buy screen, which points
// m_iShownTractor at the tractor being browsed.
void CMenu::RecountShownTractor() {
    g_ProfileMgr.RecountOwned();
    m_iShownTractor = Profile().m_iCurrentTractor;
}

void CMenu::BuildGarageMain() {
    RecountShownTractor();
    CopyToField("the text without a tractor", m_szNoCarText, ViewOf(Text(">MNoCar")));
    AddLayoutItem(MENU_ITEM_LABEL, GARAGE_TITLE, 864, 16);
    // The title has index 0, so these icons are 1 to 4: change, tuning, buy, sell.
    // ActivateGarageItem tests those numbers, so a new or moved icon needs the same change there.
    AddIconButton("menu_ico_zamien.tga", Text(">M74"));
    AddIconButton("menu_ico_tuning.tga", Text(">M79"));
    AddIconButton("menu_ico_kup.tga", Text(">M75"));
    AddIconButton("menu_ico_sprzedaj.tga", Text(">M76"));
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_MAIN);
}

void CMenu::BuildChangeScreen() {
    RecountShownTractor();
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M80"), 512, 16);
    // Without a current tractor a blank still fills the label, so the buttons below keep their
    // indices 2, 3 and 4.
    const std::string sName =
        IsTractor(m_iShownTractor) ? NameLine(Profile().m_Tractors[m_iShownTractor]) : " ";
    AddLayoutItem(MENU_ITEM_LABEL, sName.c_str(), 512, 210);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">MOK"), 512, 530);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">G03"), 312, 530);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">G04"), 712, 530);
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_GARAGE);
}

void CMenu::BuildBuyScreen() {
    // The scene then shows the tractor on offer rather than the current one. The garage, change
    // and sell screens undo this through RecountShownTractor.
    m_iShownTractor = m_iShopTractor;
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M81"), 512, 16);
    // Both branches add exactly one label, which keeps the buy button at index 2 and the two step
    // buttons at 3 and 4.
    if (!IsTractor(m_iShopTractor)) {
        AddLayoutItem(MENU_ITEM_LABEL, " ", 512, 210);
    } else {
        const strTractor &tractor = Profile().m_Tractors[m_iShopTractor];
        SetSkin(m_hPreviewTractors[m_iShopTractor], tractor.m_iPaint);
        AddLayoutItem(MENU_ITEM_LABEL, PricedNameLine(tractor, tractor.m_iPrice).c_str(), 512, 210);
    }
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">G05"), 512, 530);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">G03"), 312, 530);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">G04"), 712, 530);
    // These notices are added after the buttons because they come and go, and placed earlier they
    // would shift the indices of the buttons. Both can appear at once, so they have different
    // heights. Money equal to the price is enough, as in BuyShopTractor.
    if (IsTractor(m_iShopTractor)) {
        const strTractor &tractor = Profile().m_Tractors[m_iShopTractor];
        if (Profile().m_iMoney < tractor.m_iPrice) {
            AddLayoutItem(MENU_ITEM_LABEL, Text(">G57"), 512, 278);
        }
        if (tractor.m_bLocked) {
            AddLayoutItem(MENU_ITEM_LABEL, Text(">G91"), 512, 310);
        }
    }
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_GARAGE);
}

void CMenu::BuildSellScreen() {
    RecountShownTractor();
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M82"), 512, 16);
    // Half the price, rounded down by the integer division: 1501 is offered at 750.
    // SellCurrentTractor pays by the same expression, and the two must stay equal for the player
    // to get what is shown.
    const std::string sName =
        IsTractor(m_iShownTractor)
            ? PricedNameLine(Profile().m_Tractors[m_iShownTractor],
                             Profile().m_Tractors[m_iShownTractor].m_iPrice / 2)
            : std::string(" ");
    AddLayoutItem(MENU_ITEM_LABEL, sName.c_str(), 512, 210);
    // With fewer than two tractors index 2 is a label, which cannot be selected, and indices 3 and
    // 4 do not exist.
    if (Profile().m_iOwnedCount < 2) {
        AddLayoutItem(MENU_ITEM_LABEL, Text(">G80"), 512, 530);
    } else {
        AddLayoutItem(MENU_ITEM_BUTTON, Text(">G59"), 512, 530);
        AddLayoutItem(MENU_ITEM_BUTTON, Text(">G03"), 312, 530);
        AddLayoutItem(MENU_ITEM_BUTTON, Text(">G04"), 712, 530);
    }
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_GARAGE);
}

void CMenu::BuildTuningScreen() {
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M84"), 864, 16);
    // Indices 1 to 3, in the order ActivateGarageItem expects: engine, brakes, paint.
    AddIconButton("menu_ico_tuning_silnik.tga", Text(">M85"));
    AddIconButton("menu_ico_tuning_hamulce.tga", Text(">M86"));
    AddIconButton("menu_ico_tuning_skin.tga", Text(">M89"));
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_GARAGE);
}

// Prices are those of the tractor on show, levels those of the current one.
void CMenu::BuildEngineScreen() {
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M90"), 864, 16);
    const strTractor *pCurrent = g_ProfileMgr.GetCurrentTractor();
    // Falls back to 0 so that the price arrays are never indexed with a negative tractor number.
    const int iShown = IsTractor(m_iShownTractor) ? m_iShownTractor : 0;
    const uint32_t dwLevel = pCurrent ? pCurrent->m_dwEngineLevel : 0;
    // The icon's index equals the engine level it stands for, and ActivateGarageItem passes it on
    // as such. At level 0 only icon 1 is there; at level 1 icon 1 is marked as bought and icon 2
    // is the offer; at level 2 both are marked as bought.
    if (dwLevel == 0) {
        AddIconButton("menu_ico_silnik_v1.tga",
                      PricedOffer(">T02", ">T05", Profile().m_iEngine1Price[iShown]).c_str());
    } else {
        AddIconButton("menu_ico_silnik_v1_kupiony.tga", Text(">T19"));
        if (dwLevel == 1) {
            AddIconButton("menu_ico_silnik_v2.tga",
                          PricedOffer(">T02", ">T06", Profile().m_iEngine2Price[iShown]).c_str());
        } else {
            AddIconButton("menu_ico_silnik_v2_kupiony.tga", Text(">T19"));
        }
    }
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_TUNING);
}

void CMenu::BuildBrakesScreen() {
    AddLayoutItem(MENU_ITEM_LABEL, Text(">M91"), 864, 16);
    const strTractor *pCurrent = g_ProfileMgr.GetCurrentTractor();
    const int iShown = IsTractor(m_iShownTractor) ? m_iShownTractor : 0;
    // Without a current tractor the offer is still drawn, but BuyBrakes then does nothing.
    if (!pCurrent || pCurrent->m_dwBrakeLevel == 0) {
        AddIconButton("menu_ico_hamulce_v1.tga",
                      PricedOffer(">T08", ">T12", Profile().m_iBrakePrice[iShown]).c_str());
    } else {
        AddIconButton("menu_ico_hamulce_v1_kupione.tga", Text(">T20"));
    }
    SetBackButton("menu_ico_wroc.tga", Text(">MBack"), MENU_SCREEN_TUNING);
}

void CMenu::BuildPaintScreen() {
    // The click that chose this screen may still be held down. Counting the button as up until it
    // is released keeps that click from acting on an item here as well.
    m_bWaitForRelease = true;
    // BuyShopTractor reads this to decide which screen follows a purchase. It is set in memory
    // here and written to disk by the next SaveProfile.
    Profile().m_bLooksChosen = true;
    AddLayoutItem(MENU_ITEM_LABEL, Text(">G89"), 512, 510);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">G90"), 512, 555);
    AddLayoutItem(MENU_ITEM_BUTTON, Text(">MAccept"), 512, 585);
}

// ---- Actions

bool CMenu::ActivateGarageItem(int iIndex) {
    const bool bAny = Profile().m_iOwnedCount > 0;
    switch (m_iScreen) {
    case MENU_SCREEN_GARAGE:
        // Changing, tuning and selling need an owned tractor; with none, the click does nothing.
        if ((iIndex == 1 || iIndex == 2 || iIndex == 4) && bAny) {
            ShowScreen(iIndex == 1   ? MENU_SCREEN_CHANGE_TRACTOR
                       : iIndex == 2 ? MENU_SCREEN_TUNING
                                     : MENU_SCREEN_SELL);
        } else if (iIndex == 3 && Profile().m_iOwnedCount <= 4) {
            // Starts the shop at the first tractor not yet owned: with 0 and 1 owned it opens on
            // 2. The limit on the owned count above means one of the five is still for sale.
            // Should the search run out, the index equals MAX_TRACTORS, which IsTractor rejects,
            // and the buy screen shows a blank name.
            m_iShopTractor = 0;
            while (m_iShopTractor < MAX_TRACTORS && Profile().m_bOwned[m_iShopTractor]) {
                ++m_iShopTractor;
            }
            ShowScreen(MENU_SCREEN_BUY);
        }
        break;
    case MENU_SCREEN_CHANGE_TRACTOR:
        if (iIndex == 2) {
            // Stepping changes the current tractor in memory only; this item is what writes the
            // choice to the profile file.
            SaveProfile();
            ShowScreen(MENU_SCREEN_GARAGE);
        } else if (iIndex == 3 || iIndex == 4) {
            StepCurrentTractor(iIndex == 3 ? -1 : 1);
            // Showing the same screen again rebuilds its items, which is how the name label picks
            // up the new tractor.
            ShowScreen(MENU_SCREEN_CHANGE_TRACTOR);
        }
        break;
    case MENU_SCREEN_BUY:
        if (iIndex == 2) {
            BuyShopTractor();
        } else if (iIndex == 3 || iIndex == 4) {
            StepShopTractor(iIndex == 3 ? -1 : 1);
            ShowScreen(MENU_SCREEN_BUY);
        }
        break;
    case MENU_SCREEN_SELL:
        if (iIndex == 2) {
            SellCurrentTractor();
        } else if ((iIndex == 3 || iIndex == 4) && Profile().m_iOwnedCount >= 2) {
            StepCurrentTractor(iIndex == 3 ? -1 : 1);
            ShowScreen(MENU_SCREEN_SELL);
        }
        break;
    case MENU_SCREEN_TUNING:
        if (iIndex >= 1 && iIndex <= 3) {
            ShowScreen(iIndex == 1   ? MENU_SCREEN_ENGINE
                       : iIndex == 2 ? MENU_SCREEN_BRAKES
                                     : MENU_SCREEN_PAINT);
        }
        break;
    case MENU_SCREEN_ENGINE:
        if (iIndex == 1 || iIndex == 2) {
            BuyEngineLevel(static_cast<uint32_t>(iIndex));
        }
        break;
    case MENU_SCREEN_BRAKES:
        if (iIndex == 1) {
            BuyBrakes();
        }
        break;
    case MENU_SCREEN_PAINT:
        // Painting leaves the screen as it is, since none of its texts depend on the paint. The
        // new paint reaches the file with the save under index 2.
        if (iIndex == 1) {
            PaintCurrentTractor();
        } else if (iIndex == 2) {
            SaveProfile();
            ShowScreen(MENU_SCREEN_TUNING);
        }
        break;
    default:
        // Only a screen missing from the switch gives false. An item without an action on one of
        // these screens still counts as handled.
        return false;
    }
    return true;
}

// To the next owned tractor that way, round the five, or nowhere when none is owned.
void CMenu::StepCurrentTractor(int iStep) {
    strProfile &profile = Profile();
    if (!IsTractor(profile.m_iCurrentTractor)) {
        return;
    }
    int iTractor = profile.m_iCurrentTractor;
    // At most one full round, so the loop ends even when nothing is owned, and a single owned
    // tractor leads back to itself. With 0 and 3 owned, a step of +1 from 3 passes 4 and stops at
    // 0.
    for (int i = 0; i < MAX_TRACTORS; ++i) {
        iTractor = Wrap(iTractor + iStep);
        if (profile.m_bOwned[iTractor]) {
            break;
        }
    }
    // Tested again because the loop can also end without having found an owned tractor.
    if (profile.m_bOwned[iTractor]) {
        profile.m_iCurrentTractor = iTractor;
    }
    FollowCurrentTractor();
    m_iShownTractor = profile.m_iCurrentTractor;
}

// The counterpart of StepCurrentTractor: it stops at tractors that are not owned. It changes only
// m_iShopTractor, and when all are owned that stays as it was. BuildBuyScreen carries the result
// to the scene.
void CMenu::StepShopTractor(int iStep) {
    if (!IsTractor(m_iShopTractor)) {
        return;
    }
    int iTractor = m_iShopTractor;
    for (int i = 0; i < MAX_TRACTORS; ++i) {
        iTractor = Wrap(iTractor + iStep);
        if (!Profile().m_bOwned[iTractor]) {
            m_iShopTractor = iTractor;
            return;
        }
    }
}

// The buy button is present even beside the notices about money and the lock, so the conditions
// are enforced here and a refused purchase changes nothing.
void CMenu::BuyShopTractor() {
    strProfile &profile = Profile();
    if (!IsTractor(m_iShopTractor) || profile.m_bOwned[m_iShopTractor]) {
        return;
    }
    const strTractor &tractor = profile.m_Tractors[m_iShopTractor];
    if (profile.m_iMoney < tractor.m_iPrice || tractor.m_bLocked) {
        return;
    }
    profile.m_iMoney -= tractor.m_iPrice;
    // Ownership is set before RecountOwned counts it, and the current tractor before
    // FollowCurrentTractor takes it up; the save comes last so that it holds all of this.
    profile.m_bOwned[m_iShopTractor] = true;
    profile.m_iCurrentTractor = m_iShopTractor;
    profile.m_bBoughtOnce[m_iShopTractor] = true;
    g_ProfileMgr.RecountOwned();
    FollowCurrentTractor();
    SaveProfile();
    // Copied before the shop index is reset to -1, which marks that nothing is being browsed.
    m_iShownTractor = m_iShopTractor;
    m_iShopTractor = -1;
    // A new farmer's looks come through the main menu, which marks them chosen: straight to
    // their screen they would be asked for twice.
    ShowScreen(profile.m_bLooksChosen ? MENU_SCREEN_GARAGE : MENU_SCREEN_MAIN);
}

// The last tractor cannot be sold: a profile needs one to race.
void CMenu::SellCurrentTractor() {
    strProfile &profile = Profile();
    const int iSold = profile.m_iCurrentTractor;
    if (!IsTractor(iSold) || !profile.m_bOwned[iSold] || profile.m_iOwnedCount < 2) {
        return;
    }
    // Only the tractor's own price counts; money spent on engine or brakes is not added.
    profile.m_iMoney += profile.m_Tractors[iSold].m_iPrice / 2;
    profile.m_bOwned[iSold] = false;
    // Looks upwards from the sold tractor for the next owned one. With 1 and 4 owned, selling 4
    // passes 0 and makes 1 current. The sold flag has to be cleared first, or the search would
    // stop at once on the tractor just sold.
    int iNext = iSold;
    for (int i = 0; i < MAX_TRACTORS && !profile.m_bOwned[iNext]; ++i) {
        iNext = Wrap(iNext + 1);
    }
    g_ProfileMgr.RecountOwned();
    profile.m_iCurrentTractor = profile.m_iOwnedCount > 0 ? iNext : NO_TRACTOR;
    FollowCurrentTractor();
    SaveProfile();
    m_iShownTractor = profile.m_iCurrentTractor;
    m_iShopTractor = -1;
    ShowScreen(MENU_SCREEN_GARAGE);
}

void CMenu::BuyEngineLevel(uint32_t dwLevel) {
    strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
    const int iShown = IsTractor(m_iShownTractor) ? m_iShownTractor : 0;
    if (!pTractor) {
        return;
    }
    strProfile &profile = Profile();
    // The price comes from the tractor on show, as in BuildEngineScreen, so the sum charged is the
    // sum on the label.
    const int iPrice =
        dwLevel == 1 ? profile.m_iEngine1Price[iShown] : profile.m_iEngine2Price[iShown];
    // Levels are bought one at a time: 1 needs level 0 and 2 needs level 1. This also makes a
    // click on an icon marked as bought do nothing.
    const bool bOffered =
        dwLevel == 1 ? pTractor->m_dwEngineLevel == 0 : pTractor->m_dwEngineLevel == 1;
    if (!bOffered || profile.m_iMoney < iPrice) {
        return;
    }
    pTractor->m_dwEngineLevel = dwLevel;
    profile.m_iMoney -= iPrice;
    SaveProfile();
    ShowScreen(MENU_SCREEN_TUNING);
}

// There is a single brake upgrade, so any level other than 0 counts as bought. The price index is
// chosen as in BuildBrakesScreen.
void CMenu::BuyBrakes() {
    strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
    const int iShown = IsTractor(m_iShownTractor) ? m_iShownTractor : 0;
    strProfile &profile = Profile();
    if (!pTractor || pTractor->m_dwBrakeLevel != 0 ||
        profile.m_iMoney < profile.m_iBrakePrice[iShown]) {
        return;
    }
    pTractor->m_dwBrakeLevel = 1;
    profile.m_iMoney -= profile.m_iBrakePrice[iShown];
    SaveProfile();
    ShowScreen(MENU_SCREEN_TUNING);
}

// SetSkin wraps a paint past the model's last one back to the first.
void CMenu::PaintCurrentTractor() {
    strTractor *pTractor = g_ProfileMgr.GetCurrentTractor();
    if (!pTractor || !IsTractor(m_iShownTractor)) {
        return;
    }
    // Asks for the next paint and stores what SetSkin settled on: a "ford" at 12 asks for 13,
    // which is past its 13 paints, and gets 0.
    pTractor->m_iPaint = SetSkin(m_hPreviewTractors[m_iShownTractor], pTractor->m_iPaint + 1);
}
