// tests/support/Driver.h: for the tests that draw on a real X server
#pragma once

// Closing the display unloads Mesa's driver, and what its globals point to then looks leaked.
// Keeping it loaded settles that without hiding any leak. Call while a window draws.
void KeepDriverLoaded();
