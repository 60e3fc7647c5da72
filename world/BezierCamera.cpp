/*
 * Creates and removes the marker meshes that stand for a camera and its target on a bezier path.
 * Start splits one argument text into two names and hands them to StartOnPath, which stores them
 * and creates the markers. Stop removes the markers, recognising them by the names they were
 * created with, and starting again while running goes through Stop first.
 */
#include "world/BezierCamera.h"

#include <cstring>
#include <string_view>

#include "shell/Console.h"
#include "shell/Text.h"
#include "world/Engine.h"

EBezierCamera g_BezierCamera;

namespace {

constexpr const char *MARKER_FILE = "prefabs\\special\\marker.x";
constexpr uint32_t MARKER_FLAGS = 128;
constexpr size_t MAX_TARGET = 63;

} // namespace

void EBezierCamera::Start(const char *szArguments) {
    if (m_bRunning) {
        Stop();
    }
    if (!szArguments || !szArguments[0]) {
        return;
    }
    // Only the first blank splits: "loop_a big door" gives the node "loop_a" and the target "big
    // door". Without a blank, substr(0, npos) takes the whole text and the target stays empty.
    const std::string_view arguments(szArguments);
    const size_t uBlank = arguments.find(' ');
    char szStart[sizeof(m_szStartNode)] = {};
    char szTarget[MAX_TARGET + 1] = {};
    CopyToField("bezier camera node", szStart, arguments.substr(0, uBlank));
    if (uBlank != std::string_view::npos) {
        CopyToField("bezier camera target", szTarget, arguments.substr(uBlank + 1));
    }
    StartOnPath(szStart, szTarget);
    m_bRunning = true;
}

HOBJECT EBezierCamera::CreateMarker(const char *szName) {
    const DV vOrigin;
    const HOBJECT hMarker =
        g_Engine.CreateObject(OT_MESH, MARKER_FILE, MARKER_FLAGS, 0, &vOrigin, nullptr);
    if (hMarker) {
        // Stop compares this name before deleting, so the texts passed here must match those in
        // its MARKERS table.
        CopyCut(hMarker->m_pParams->m_szName, szName);
    }
    return hMarker;
}

void EBezierCamera::StartOnPath(const char *szStartNode, const char *szTarget) {
    if (m_bRunning) {
        Stop();
    }
    if (!szStartNode || !szStartNode[0]) {
        return;
    }
    CopyCut(m_szStartNode, szStartNode);
    CopyCut(m_szTarget, szTarget ? szTarget : "");
    m_hCamera = CreateMarker("Bezier camera");
    if (!m_hCamera) {
        g_Console.Print("Camera mesh not created!");
        return;
    }
    if (m_szTarget[0]) {
        m_hTarget = CreateMarker("Bezier target");
        if (!m_hTarget) {
            // A missing target is only reported; the camera marker stays in use.
            g_Console.Print("Target mesh not created!");
        }
    }
}

void EBezierCamera::Stop() {
    const struct {
        HOBJECT *phMarker;
        const char *szName;
    } MARKERS[] = {{&m_hCamera, "Bezier camera"}, {&m_hTarget, "Bezier target"}};
    // The table holds addresses of the fields, so the loop can also null each handle, and a second
    // Stop finds nothing to delete.
    for (const auto [phMarker, szName] : MARKERS) {
        // A world's end may have taken the marker already, and given its slot to another object.
        if (IsLive(*phMarker) && strcmp((*phMarker)->m_pParams->m_szName, szName) == 0) {
            g_Engine.StopBezierMoving(*phMarker);
            g_Engine.DeleteObject(*phMarker);
        }
        *phMarker = nullptr;
    }
    g_Mouse.m_State = m_MouseState;
    m_bRunning = false;
}
