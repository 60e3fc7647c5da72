#include "render/FXMgr.h"

#include "shell/Console.h"
#include "world/Engine.h"

EFXMgr g_FXMgr;

void EFXMgr::Init() {
    // TODO: read the templates in "afx".
}

void EFXMgr::Release() {
    // TODO: free the templates and the live effects.

    // Objects hold their looping effects by pointer, and an object may outlive the effects: the
    // world's end releases them before it deletes the objects.
    for (strObject &object : g_Engine.GetSlots(0, MAX_OBJECTS)) {
        object.m_pFX = nullptr;
    }
}

strFX *EFXMgr::SpawnByName(const char *szName, const DV *, const EOrientation *) {
    // TODO: search the templates and start a copy of the one found.
    if (szName && szName[0]) {
        g_Console.Printf("Effect %s not found", szName);
    }
    return nullptr;
}

void EFXMgr::KillEffect(unsigned) {
    // TODO: end the live effect and delete its mesh object.
}

void EFXMgr::Update() {
    // TODO: move the live effects on.
}

void EFXMgr::PrepareRender() {
    // TODO: fill the vertex buffers of the live effects.
}

void EFXMgr::Render() {
    // TODO: draw the live effects.
}
