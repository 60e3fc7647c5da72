// tools/demo_assets/Assets.h: the makers of the demo's binary files
//
// Each writes below the start directory, gives the same bytes on every run, and returns false
// after logging a failure. What they write is listed in .gitignore.
#pragma once

bool WriteForceFeedbackEffects();
bool WriteDemoSounds();     // waves and music, each a tone of its own
bool WriteDemoCharacters(); // skinned models and their animations
bool WriteEffectTextures();
bool WriteDemoTextures(); // those the engine asks for, and the demo world's
bool WriteDemoMeshes();
bool WriteDemoFonts();        // copies of Debian's DejaVu fonts, with their licence
bool WriteDemoPictures();     // the loading and the end-of-game pictures
bool WriteDemoMenuTextures(); // the cursor, the arrows, the sliders and the icons
bool WriteDemoHudTextures();

bool WriteDemoDrivingMeshes();
// The pickups, the tyre marks, the leaves and the feathers.
bool WriteDemoRaceDetails(); // the tractor, its wheels and the ramp

// Fence pieces, the road's verges and the scripted vehicle.
bool WriteDemoRoadsideMeshes();

// A road along each path a race follows, from the worlds' path files.
bool WriteDemoRoadMeshes();

// The menu's garage room, the tractors on show and their paints, the hats, the menu's icons and
// the pictures behind the menu.
bool WriteDemoGarage();
