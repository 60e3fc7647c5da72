// world/BezierCamera.h: marker objects for inspecting a bezier path
#pragma once

#include "platform/os/NoCopy.h"

class EBezierCamera : plat::NoCopy {
public:
    void Start(const char *szArguments); // a start node, then the name of a target
};

extern EBezierCamera g_BezierCamera;
