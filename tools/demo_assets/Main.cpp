// Writes the demo's binary files into the current directory. The build runs it in data/demo.
#include <cstdlib>

#include "tools/demo_assets/Assets.h"

int main() {
    const bool bEffects = WriteForceFeedbackEffects();
    const bool bSounds = WriteDemoSounds();
    const bool bCharacters = WriteDemoCharacters();
    const bool bTextures = WriteEffectTextures();
    return bEffects && bSounds && bCharacters && bTextures ? EXIT_SUCCESS : EXIT_FAILURE;
}
