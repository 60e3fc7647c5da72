#include "platform/gfx/gl/GLContext.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/egl.h>

#include "platform/os/Log.h"
#include "platform/window/Window.h"

#ifdef __SANITIZE_ADDRESS__
// GCC 12's sanitizer guesses the extent of a loaded driver's thread-local block from its address,
// and now and then guesses wrong and crashes the leak check. Leaks are found without the guess.
extern "C" const char *__asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace gfx {

namespace {

constexpr int VERSION_MAJOR = 3;
constexpr int VERSION_MINOR = 3;

class WindowContext final : public GLContext {
public:
    WindowContext(SDL_Window *pWindow, SDL_GLContext hContext)
        : m_uWindowId(SDL_GetWindowID(pWindow)), m_hContext(hContext) {}
    ~WindowContext() override { SDL_GL_DeleteContext(m_hContext); }

    void MakeCurrent() override {
        if (SDL_Window *pWindow = FindWindow()) {
            SDL_GL_MakeCurrent(pWindow, m_hContext);
        }
    }

    void DescribeScreen(Caps &caps) const override {
        const int iDisplay = SDL_GetWindowDisplayIndex(FindWindow());
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(iDisplay, &mode) != 0) {
            return;
        }
        caps.desktopMode = {mode.w, mode.h};

        // SDL lists the largest first, and a size once for each refresh rate.
        caps.screenModes.clear();
        for (int iMode = SDL_GetNumDisplayModes(iDisplay) - 1; iMode >= 0; --iMode) {
            if (SDL_GetDisplayMode(iDisplay, iMode, &mode) == 0) {
                caps.screenModes.push_back({mode.w, mode.h});
            }
        }
        const auto repeats = std::ranges::unique(caps.screenModes);
        caps.screenModes.erase(repeats.begin(), repeats.end());
    }

    std::optional<Size> GetWindowSize() const override {
        SDL_Window *pWindow = FindWindow();
        if (!pWindow) {
            return std::nullopt;
        }
        Size size;
        SDL_GL_GetDrawableSize(pWindow, &size.iWidth, &size.iHeight);
        return size;
    }

    // The desktop keeps its mode; Present scales the picture to it.
    void SetFullScreen(bool bFullScreen) override {
        SDL_Window *pWindow = FindWindow();

        // Where there is no window manager, nobody else would size the window.
        SDL_Rect screen;
        if (bFullScreen && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(pWindow), &screen) == 0) {
            SDL_SetWindowPosition(pWindow, screen.x, screen.y);
            SDL_SetWindowSize(pWindow, screen.w, screen.h);
        }
        if (SDL_SetWindowFullscreen(pWindow, bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
            0) {
            plat::Log("Graphics: the window cannot change its mode: %s", SDL_GetError());
        }
    }

    void SwapBuffers() override { SDL_GL_SwapWindow(FindWindow()); }

private:
    // By id, because the window may be closed before the device is released.
    SDL_Window *FindWindow() const { return SDL_GetWindowFromID(m_uWindowId); }

    const Uint32 m_uWindowId;
    const SDL_GLContext m_hContext;
};

// The display stays initialised for the life of the process: it is shared with any other user of
// EGL, and terminating it would unload the driver.
class HeadlessContext final : public GLContext {
public:
    HeadlessContext(EGLDisplay hDisplay, EGLContext hContext)
        : m_hDisplay(hDisplay), m_hContext(hContext) {}

    ~HeadlessContext() override {
        eglMakeCurrent(m_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_hDisplay, m_hContext);
    }

    void MakeCurrent() override {
        eglMakeCurrent(m_hDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, m_hContext);
    }

private:
    const EGLDisplay m_hDisplay;
    const EGLContext m_hContext;
};

std::unique_ptr<GLContext> CreateOnWindow(SDL_Window *pWindow) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, VERSION_MAJOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, VERSION_MINOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const SDL_GLContext hContext = SDL_GL_CreateContext(pWindow);
    SDL_GL_ResetAttributes();
    if (!hContext) {
        plat::Log("Graphics: the window gets no OpenGL 3.3 context: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    return std::make_unique<WindowContext>(pWindow, hContext);
}

std::unique_ptr<GLContext> CreateHeadless() {
    // libepoxy ends the process when it is asked for a function that nobody provides.
    if (!epoxy_has_egl() ||
        !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        plat::Log("Graphics: rendering without a screen needs Mesa's EGL");
        return nullptr;
    }

    constexpr EGLint ATTRIBUTES[] = {
        EGL_CONTEXT_MAJOR_VERSION,
        VERSION_MAJOR,
        EGL_CONTEXT_MINOR_VERSION,
        VERSION_MINOR,
        EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE,
    };
    const EGLDisplay hDisplay =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    EGLContext hContext = EGL_NO_CONTEXT;
    if (eglInitialize(hDisplay, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_API)) {
        hContext = eglCreateContext(hDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ATTRIBUTES);
    }
    if (hContext == EGL_NO_CONTEXT) {
        plat::Log("Graphics: no headless OpenGL 3.3 context (EGL error 0x%x)", eglGetError());
        return nullptr;
    }

    auto pContext = std::make_unique<HeadlessContext>(hDisplay, hContext);
    pContext->MakeCurrent();
    return pContext;
}

} // namespace

std::unique_ptr<GLContext> GLContext::Create(void *pNativeWindow) {
    if (pNativeWindow && plat::HasDisplay()) {
        return CreateOnWindow(static_cast<SDL_Window *>(pNativeWindow));
    }
    return CreateHeadless();
}

} // namespace gfx
