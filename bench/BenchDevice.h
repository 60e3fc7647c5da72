// bench/BenchDevice.h: the device and the running engine that a benchmark draws with
#pragma once

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/gfx/Adapter.h"
#include "platform/gfx/Device.h"
#include "platform/os/NoCopy.h"
#include "render/D3DMain.h"
#include "render/EffectMgr.h"
#include "render/FocusMgr.h"
#include "render/Font.h"
#include "render/TTFontMgr.h"
#include "render/VertexLayouts.h"
#include "shell/Config.h"
#include "world/Engine.h"

enum class BenchBackend {
    Null,   // keeps state and resources, makes no pixels
    OpenGL, // headless, through EGL
};

// A device that is the game's device for as long as it lives. Headless OpenGL may be missing on
// the machine; the device is then null, and the benchmark skips.
class BenchDevice : plat::NoCopy {
public:
    BenchDevice(BenchBackend backend, const gfx::PresentParams &params)
        : m_pAdapter(backend == BenchBackend::Null ? gfx::Adapter::OpenNull()
                                                   : gfx::Adapter::Open(nullptr)) {
        if (m_pAdapter) {
            m_pDevice = m_pAdapter->CreateDevice(params);
            g_pD3DInterface = m_pDevice.get();
        }
    }
    ~BenchDevice() { g_pD3DInterface = nullptr; }

    explicit operator bool() const { return m_pDevice != nullptr; }
    gfx::Device &operator*() const { return *m_pDevice; }
    gfx::Device *operator->() const { return m_pDevice.get(); }

private:
    std::unique_ptr<gfx::Adapter> m_pAdapter; // outlives its device
    std::unique_ptr<gfx::Device> m_pDevice;
};

// The null device at the layout's 1024 x 768, with the interface scale and the fonts of the 2D
// layer.
class BenchScreen : plat::NoCopy {
public:
    BenchScreen() {
        g_Config.screenwidth = 1024;
        g_Config.screenheight = 768;
        g_Config.ApplyInterfaceScale();
        g_TTFontMgr.CreateFonts();
        g_Font.BuildGlyphSheets();
    }
    ~BenchScreen() {
        g_Font.Release();
        g_TTFontMgr.ReleaseFonts();
    }

    gfx::Device &operator*() const { return *m_Device; }
    gfx::Device *operator->() const { return m_Device.operator->(); }

private:
    const BenchDevice m_Device{BenchBackend::Null, {1024, 768}};
};

// The engine started without a window on the current device, with the scene's vertex
// declaration and the effects of those names from "fx\"; a world it started ends with it.
class BenchEngine : plat::NoCopy {
public:
    explicit BenchEngine(std::initializer_list<const char *> effects) {
        g_pVertexDeclaration =
            g_pD3DInterface->CreateVertexDeclaration("PX_VERTEX", PX_VERTEX_ELEMENTS);
        g_Engine.Init(plat::WindowHandle::None);
        g_FocusMgr.m_bOnFocus = true;
        g_EffectMgr.Init();
        for (const char *szEffect : effects) {
            g_EffectMgr.Load(szEffect, (std::string("fx\\") + szEffect + ".fxc").c_str());
        }
    }
    ~BenchEngine() {
        g_Engine.EndWorld();
        g_EffectMgr.Release();
        g_Engine.Shutdown();
        g_FocusMgr.m_bOnFocus = false;
        g_pVertexDeclaration = nullptr;
    }
};

using BenchClock = std::chrono::steady_clock;

inline double MillisecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

inline double SecondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}
