// shell/ConsoleCommands.h: what the names that the console knows do
#pragma once

#include "shell/DV.h"

enum class AfterCommand { Continue, Stop };

// Sets the switch or number, or runs the command, of that name; an unknown name does nothing.
AfterCommand ApplyConsoleName(const char *szName, const char *szValue, bool bFromConfig);

// The direction that two console values give in degrees; one that was never set counts as 0.
DV DirectionFromVariables(const char *szYawName, const char *szPitchName);
