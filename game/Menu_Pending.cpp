// First forms of the garage, the race choice and the menu's 3D scene, which the screens call.
// Each is replaced by the whole one in Menu_Garage.cpp, Menu_RaceChoice.cpp or Menu_Scene.cpp.
#include "game/Menu.h"

bool CMenu::BuildGarageScreen(int) {
    // TODO: the items of the garage's screens 40, 41, 42, 43, 52, 520, 521 and 524.
    return false;
}

bool CMenu::ActivateGarageItem(int) {
    // TODO: change, buy, sell, upgrade and paint the tractors.
    return false;
}

bool CMenu::BuildRaceChoiceScreen(int) {
    // TODO: the track grid (screen 30) and the race entry (screen 12).
    return false;
}

bool CMenu::ActivateRaceChoiceItem(int) {
    // TODO: start the race from the entry screen.
    return false;
}

void CMenu::LayoutTrackGrid() {
    // TODO: the forty cells of the track grid.
}

void CMenu::UpdateTrackGrid() {
    // TODO: the hovered cell's information and the click that leads to the entry screen.
}

void CMenu::LoadTextures() {
    // TODO: the intro picture, the scene, the preview tractors, the sky light and the pictures.
}

void CMenu::ReleaseScene() {
    // TODO: delete the scene's objects and release its pictures.
}

void CMenu::DeletePreviewTractors() {
    // TODO: delete the five preview tractors.
}

void CMenu::PlaceHens() {
    // TODO: put the hens round the set's "kury" socket.
}

void CMenu::AnimateHens() {
    // TODO: start a new animation on every hen whose last one has ended.
}

void CMenu::PlaceFarmer() {
    // TODO: the farmer and his hat on the shown tractor.
}

void CMenu::RenderScene() {
    // TODO: the 3D scene, its overlay and the profile's panel.
}

void CMenu::CapturePauseBackground() {
    // TODO: keep the race's last picture behind the pause screen.
}

void CMenu::DrawPauseBox() {
    // TODO: the race's picture with the translucent box over it.
}

void CMenu::DrawProfileBackground() {
    // TODO: the profile screen's picture.
}
