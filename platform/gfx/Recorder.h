// platform/gfx/Recorder.h: writes down what a device is asked to do, and what is wrong with it
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Commands.h"
#include "platform/gfx/DeviceState.h"

namespace gfx {

enum class EventType {
    SetRenderTarget,
    SetDepthStencil,
    Clear,
    BeginScene,
    EndScene,
    BeginPass,
    EndPass,
    Draw,
    StretchRect,
    GetRenderTargetData,
    UpdateSurface,
    Present,
    Reset,
};

// A call with the device's state at that moment. It holds names, so it keeps no resource alive.
struct Event {
    EventType type = EventType::Draw;

    ProgramOrigin pass; // empty outside a pass
    std::array<std::string, MAX_RENDER_TARGETS> targets;
    std::string sDepthStencil;
    Viewport viewport;
    RenderStates render;
    std::array<SamplerStates, MAX_SAMPLERS> samplers;
    std::array<TextureStage, MAX_TEXTURE_STAGES> stages;
    std::array<std::string, MAX_SAMPLERS> textures;

    ClearCall clear; // of a Clear

    Primitive primitive = Primitive::TriangleList; // of a Draw
    int iPrimitives = 0;
    std::map<std::string, std::vector<float>> parameters;

    std::string sSource; // of the three copies
    std::string sDest;
};

// Listens to a device of any backend for as long as it lives; a device has one at most. It may
// outlive the device, and then knows what was left alive at shutdown.
class Recorder : plat::NoCopy {
public:
    explicit Recorder(Device &device);
    ~Recorder();

    // Whether each draw also keeps the values of its effect's parameters.
    void KeepParameters(bool bKeep) { m_bKeepParameters = bKeep; }

    const std::vector<Event> &GetEvents() const { return m_Events; }

    // The draws of one technique; "" gives those of the fixed-function pipeline.
    std::vector<Event> GetDraws(std::string_view sTechnique) const;

    // The technique of every draw, and target 0 of every clear and draw, without repeats.
    std::vector<std::string> GetTechniqueSequence() const;
    std::vector<std::string> GetTargetSequence() const;

    // Every call the device refused, and every draw that breaks a rule too costly to check
    // without a recorder. A sound frame leaves this empty.
    const std::vector<std::string> &GetFaults() const { return m_Faults; }

    void Forget();

private:
    friend class Device;

    Event &OnEvent(EventType type);
    void OnClear(const ClearCall &clear);
    void OnCopy(EventType type, const Surface &source, const Surface &dest);
    void OnDraw(const Program &program, Primitive primitive, int iPrimitives);
    void OnFault(const std::string &sFault) { m_Faults.push_back(sFault); }

    void CheckTargets(const DeviceState &state, const Program &program);
    void CheckPipeline(const DeviceState &state, const Program &program);
    void CheckUnrenderedStates(const RenderStates &render);

    Device *m_pDevice;
    bool m_bKeepParameters = false;
    std::vector<Event> m_Events;
    std::vector<std::string> m_Faults;
};

} // namespace gfx
