// The DebugLights page: how many effects and lights were drawn, and what lights the object in the
// middle of the view takes.
#include "shell/Debug.h"

#include "physics/IntersectSegment.h"
#include "platform/os/Number.h"
#include "render/Camera.h"
#include "render/FXMgr.h"
#include "render/Mesh.h"
#include "render/MeshMgr.h"
#include "shell/Console.h"
#include "shell/ViewLines.h"
#include "world/Engine.h"
#include "world/HitFilters.h"
#include "world/Object.h"

namespace {

// FindViewedObject scales the camera's forward vector by this, so with a unit vector the search
// ends 40000 units from the camera.
constexpr float VIEW_REACH = 40000.0f;
constexpr float VIEW_COARSE_DISTANCE = 1.0f; // every character met counts at its centre

// Why a light in an object's list may not shine on it; a blank for one that does.
const char *GetLightState(HOBJECT hLight) {
    // The order of the tests matters. The null test guards the reads after it, and the first
    // reason that applies hides the later ones: a light that is both out of view and turned off
    // reads "!bRender".
    if (!hLight) {
        return "null light object";
    }
    if (!hLight->m_bUsed) {
        return "light object not used";
    }
    if (!hLight->m_bIsLight) {
        return "NOT light!";
    }
    if (!hLight->m_bInView) {
        return "!bRender";
    }
    if (!hLight->m_bLightOn) {
        return "turned off";
    }
    if (!hLight->m_pParams->m_bApproved) {
        return "light render not approved";
    }
    return " ";
}

bool IsLitByGround(HOBJECT hObject) {
    return (hObject->m_dwFlags2 & FLAG2_LIT_BY_GROUND) != 0;
}

// Where the object last looked for the lights of the ground under it, marked in the world by an
// arrow and a spark.
void ShowLightPoint(HOBJECT hObject) {
    constexpr uint32_t ARROW_COLOR = 0xffffffff;
    constexpr const char *LIGHT_POINT_EFFECT = "iskra_test";

    const DV &vLightPoint = hObject->m_pParams->m_vLastProbePos;
    g_ViewLines.DrawArrow(&hObject->m_vPosition, &vLightPoint, ARROW_COLOR, nullptr);
    g_FXMgr.SpawnByName(LIGHT_POINT_EFFECT, &vLightPoint, nullptr);
}

} // namespace

std::vector<std::string> EDebug::GetLightsPage() const {
    int iLights = 0;
    for (const strObject &light : g_Engine.GetSlots(FIRST_LIGHT_SLOT, FIRST_SPRITE_SLOT)) {
        // A slot adds 1 only if it is in use as well, so a flag left behind in a free slot's
        // params does not count.
        iLights += light.m_bUsed && light.m_pParams->m_bLitThisFrame ? 1 : 0;
    }
    return {plat::Format("Total FX rendered: %i", g_FXMgr.GetDrawnCount()),
            plat::Format("Total lights rendered: %i", iLights)};
}

HOBJECT EDebug::FindViewedObject() const {
    const DV &vCamera = g_Camera.GetPosition();
    const DV vFar = vCamera + g_Camera.GetForward() * VIEW_REACH;
    const strSegmentQuery query{&vCamera, &vFar, HitFilterNotUser,     nullptr,
                                true,     true,  VIEW_COARSE_DISTANCE, false};
    strSegmentHit hit;
    // A hit alone is not enough: the type of its object is read next, so the object has to be live
    // too.
    if (!g_IntersectSegment.Intersect(&query, &hit) || !IsLive(hit.hObject)) {
        return nullptr;
    }
    const ObjectType type = hit.hObject->m_Type;
    // The type is judged after the search. A hit on anything but a mesh or a skinned mesh gives
    // null; the search does not go on to a mesh behind it.
    return type == OT_MESH || type == OT_SKINMESH ? hit.hObject : nullptr;
}

// Gives four to six lines. Name, file, sector and visibility are always there; the LOD line needs
// a video mesh and the ambient line needs FLAG2_LIT_BY_GROUND. DrawLights therefore uses the size
// of this list to place the light lines below it.
std::vector<std::string> EDebug::GetObjectDetail(HOBJECT hObject) const {
    if (!IsLive(hObject) || !hObject->Object) {
        return {};
    }
    const strObjectParams &params = *hObject->m_pParams;
    std::vector<std::string> lines = {
        plat::Format("Name: %s (radius == %i)", params.m_szName, int(hObject->m_fRange)),
        params.m_szFileName};
    const EMesh *pMesh = hObject->GetMesh();
    if (pMesh && pMesh->GetVideoMesh()) {
        lines.push_back(plat::Format("LOD set: %i, displayed faces: %i", int(hObject->m_iLod),
                                     int(pMesh->GetVideoMesh()->GetFaceCount())));
    }
    lines.emplace_back(hObject->m_bSectorHidden ? "Sector disabled!" : "Sector enabled!");
    if (IsLitByGround(hObject)) {
        // The stored ambient is shown times 255, and int() cuts the fraction: 0.5 becomes 127.5
        // and prints as 127.
        const DV vAmbient = params.m_vLitAmbient * 255.0f;
        lines.push_back(plat::Format("AutomaticLightSource. Ambient == %i, %i, %i", int(vAmbient.x),
                                     int(vAmbient.y), int(vAmbient.z)));
    }
    lines.emplace_back(hObject->m_dwFlags & FLAG_VISIBLE ? "FLAG_VISIBLE on!"
                                                         : "FLAG_VISIBLE off!");
    return lines;
}

std::vector<std::string> EDebug::GetObjectLightLines(HOBJECT hObject) const {
    std::vector<std::string> lines;
    if (!IsLive(hObject) || !hObject->Object) {
        return lines;
    }
    // At most MAX_LISTED_LIGHTS entries are read, whatever the object's own count says. The
    // comparison is unsigned, so a negative count would end at that limit too.
    const uint32_t uCount = std::min<uint32_t>(hObject->m_iNumLights, MAX_LISTED_LIGHTS);
    for (uint32_t i = 0; i < uCount; i++) {
        const HOBJECT hLight = hObject->m_hLights[i];
        // An entry can be null or name a light no longer in use. It still gets its line, with an
        // empty name and radius 0, and GetLightState supplies the reason. The params are read only
        // behind this test.
        const bool bKnown = hLight && hLight->m_bUsed;
        lines.push_back(plat::Format(
            "%s (radius == %i%s) %s %s %s", bKnown ? hLight->m_pParams->m_szName : "",
            bKnown ? int(hLight->m_fRange) : 0,
            bKnown && (hLight->m_dwFlags & FLAG_CASTS_SHADOW) ? ", shadowcaster" : "",
            bKnown && hLight->m_pParams->m_bLitThisFrame ? "Rendered" : "NOT rendered",
            GetLightState(hLight),
            bKnown && hLight->m_pParams->m_bHasShadowSlot ? "HasDepthBuffer" : "No depth buffer"));
    }
    return lines;
}

// Also on the console, where the lines outlast the frame. An object lit by the ground looks for
// its ground again.
void EDebug::CheckParticularMesh(HOBJECT hObject) const {
    if (!IsLive(hObject) || !hObject->Object) {
        return;
    }
    g_Console.Print2("CheckParticularMesh ", hObject->m_pParams->m_szName);
    if (IsLitByGround(hObject)) {
        // This only asks for a new probe. The arrow and the spark drawn next still mark the point
        // of the last one, since nothing in this method runs the probe.
        hObject->m_pParams->m_bProbeDone = false;
        ShowLightPoint(hObject);
    }
    // The text comes from the same methods that fill the page. DrawLights calls this each time it
    // draws a viewed object, so the lines repeat on the console while the page is on.
    for (const std::string &sLine : GetObjectDetail(hObject)) {
        g_Console.Print(sLine.c_str());
    }
    // GetObjectDetail leaves out its LOD line without a word in this case, so the console names
    // the cause.
    if (const EMesh *pMesh = hObject->GetMesh(); !pMesh || !pMesh->GetVideoMesh()) {
        g_Console.Print("!h->pVideoMesh");
    }
    for (const std::string &sLine : GetObjectLightLines(hObject)) {
        g_Console.Print(sLine.c_str());
    }
}
