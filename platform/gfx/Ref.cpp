/*
 * Destroys a counted object when its last share is released.
 */
#include "platform/gfx/Ref.h"

namespace gfx {

void RefCounted::Release() const {
    if (--m_iRefCount == 0) {
        delete this;
    }
}

} // namespace gfx
