// platform/os/Log.h: how the layers report a problem without knowing the engine's console
#pragma once

namespace plat {

using LogHandler = void (*)(const char *szLine);

// Null restores the default, which writes to stderr.
void SetLogHandler(LogHandler pfnHandler);

void Log(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

} // namespace plat
