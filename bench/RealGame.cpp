// The benchmarks measure the engine running the real game.
#include "game/GameLink.h"

namespace {

const bool s_bRealGame = (InstallGame(), true);

} // namespace
