// platform/os/Log.h: how the layers report a problem without knowing the engine's console
#pragma once

namespace plat {

// Both are called on the thread that logs. One set replaces the other.
using LogHandler = void (*)(const char *szLine);
// With the format that the line was made from, so that lines of one format can be told apart
// from those of another.
using FormatLogHandler = void (*)(const char *szFormat, const char *szLine);

// Null restores the default, which writes to stderr.
void SetLogHandler(LogHandler pfnHandler);
void SetFormatLogHandler(FormatLogHandler pfnHandler);

void Log(const char *szFormat, ...) __attribute__((format(printf, 1, 2)));

} // namespace plat
