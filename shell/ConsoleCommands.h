// shell/ConsoleCommands.h: what the names that the console knows do
#pragma once

enum class AfterCommand { Continue, Stop };

// Sets the switch or number, or runs the command, of that name; an unknown name does nothing.
AfterCommand ApplyConsoleName(const char *szName, const char *szValue, bool bFromConfig);
