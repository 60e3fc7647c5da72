// tests/support/Effects.h: what the tests of effects ask of the live table
#pragma once

// The live effects started from the template of that name.
int CountLiveEffects(const char *szName);
