#include "render/FXMgr.h"

#include "shell/Console.h"

EFXMgr g_FXMgr;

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

void EFXMgr::PrepareRender() {
    // TODO: fill the vertex buffers of the live effects.
}

void EFXMgr::Render() {
    // TODO: draw the live effects.
}
