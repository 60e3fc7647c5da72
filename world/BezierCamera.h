// world/BezierCamera.h: marker objects for inspecting a bezier path
#pragma once

#include "platform/os/NoCopy.h"
#include "shell/Mouse.h"
#include "world/ObjectHandle.h"

class EBezierCamera : plat::NoCopy {
public:
    void Start(const char *szArguments); // a start node, then the name of a target
    void StartOnPath(const char *szStartNode, const char *szTarget);
    void Stop();

    bool IsRunning() const { return m_bRunning; }
    HOBJECT GetCamera() const { return m_hCamera; }
    HOBJECT GetTarget() const { return m_hTarget; }

private:
    HOBJECT CreateMarker(const char *szName);

    bool m_bRunning = false;
    HOBJECT m_hCamera = nullptr;
    HOBJECT m_hTarget = nullptr;
    char m_szStartNode[64] = {};
    char m_szTarget[68] = {};
    strMouseState m_MouseState; // nothing fills it, so stopping clears the mouse's state
};

extern EBezierCamera g_BezierCamera;
