// The game's methods that CallTrace hears of in the game's tests; tests/CMakeLists.txt wraps each.
#include "tests/support/CallTrace.h"

TRACE_METHOD(_ZN14CLoadingScreen13OnWorldLoadedEv)
TRACE_METHOD(_ZN14CLoadingScreen6RenderEv)
TRACE_METHOD(_ZN9CMainGame9InitWorldEv)
TRACE_METHOD(_ZN9CMainGame12OnStartWorldEv)
TRACE_METHOD(_ZN9CMainGame9PreUpdateEv)
TRACE_METHOD(_ZN9CMainGame12ReleaseWorldEv)
TRACE_METHOD(_ZN9CMainGame6UpdateEv)
