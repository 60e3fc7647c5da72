// Writes the demo's binary files into the current directory. The build runs it in data/demo.
#include <cstdlib>

#include "tools/demo_assets/Assets.h"

int main() {
    // Each result is kept in a variable of its own and combined only at the end. Chaining the
    // calls themselves with && would skip every writer after the first failure.
    const bool bEffects = WriteForceFeedbackEffects();
    const bool bSounds = WriteDemoSounds();
    const bool bCharacters = WriteDemoCharacters();
    const bool bEffectTextures = WriteEffectTextures();
    const bool bTextures = WriteDemoTextures();
    const bool bMeshes = WriteDemoMeshes();
    const bool bDriving = WriteDemoDrivingMeshes();
    const bool bRoadside = WriteDemoRoadsideMeshes();
    const bool bRoads = WriteDemoRoadMeshes();
    const bool bFonts = WriteDemoFonts();
    const bool bPictures = WriteDemoPictures();
    const bool bGarage = WriteDemoGarage();
    const bool bMenu = WriteDemoMenuTextures();
    const bool bHud = WriteDemoHudTextures();
    const bool bRaceDetails = WriteDemoRaceDetails();
    // One failed writer is enough for a failing exit status, which lets the build notice it. Files
    // the other writers have already written stay in place.
    return bEffects && bSounds && bCharacters && bEffectTextures && bTextures && bMeshes &&
                   bDriving && bRoadside && bRoads && bFonts && bPictures && bGarage && bMenu &&
                   bHud && bRaceDetails
               ? EXIT_SUCCESS
               : EXIT_FAILURE;
}
