/*
 * Counts the used slots of g_FXMgr whose name equals the given one.
 */
#include "tests/support/Effects.h"

#include <string_view>

#include "render/FXMgr.h"

int CountLiveEffects(const char *szName) {
    int iCount = 0;
    for (unsigned uSlot = 0; uSlot < MAX_FX; uSlot++) {
        const strFX &fx = g_FXMgr.GetEffect(uSlot);
        // Adds 1 or 0; the name of an unused slot is not looked at.
        iCount += fx.m_bUsed && std::string_view(fx.name) == szName;
    }
    return iCount;
}
