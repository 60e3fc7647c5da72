/*
 * Takes a snapshot of the keys by asking IsKeyDown for each scan code, provided that the keyboard
 * is still acquired.
 */
#include "platform/input/Keyboard.h"

#include "platform/window/RawInput.h"

namespace plat {

InputResult Keyboard::GetState(KeyboardState *pState) {
    const InputResult result = CheckAcquired();
    if (result == InputResult::Ok) {
        for (int i = 0; i < NUM_SCAN_CODES; ++i) {
            (*pState)[i] = IsKeyDown(static_cast<ScanCode>(i)) ? INPUT_DOWN : 0;
        }
    }
    return result;
}

} // namespace plat
