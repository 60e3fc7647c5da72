#include "platform/os/Log.h"
