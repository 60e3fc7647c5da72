#include "render/RenderOccluder.h"

ERenderOccluder g_RenderOccluder;

void ERenderOccluder::Create() {
    // TODO: create the target and the occlusion query.
}

void ERenderOccluder::Release() {
    // TODO: release the target and the occlusion query.
}
