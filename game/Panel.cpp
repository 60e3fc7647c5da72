#include "game/Panel.h"

Panel g_Panel;

void Panel::Init() {
    // TODO: load the HUD's pictures and labels.
    m_fFade = 1.0f;
}

void Panel::Release() {
    // TODO: release the HUD's pictures.
}

void Panel::Update() {
    // TODO: the labels, the messages and the fade-in after the level start.
}

void Panel::Render() {
    // TODO: the speed, the places, the laps, the time and the map.
}

void Panel::DrawFade() {
    // TODO: a black rectangle over the screen with the fade as its alpha.
}
