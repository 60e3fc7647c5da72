// Dialogs on the screen: a window of their own, drawn with Dear ImGui through OpenGL 3.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/dialog/Internal.h"
#include "platform/os/CodePage.h"
#include "platform/os/Log.h"

namespace plat {
namespace {

// Shows a dialog in an SDL window of its own until its procedure ends it. OpenScreenView builds
// the window, the OpenGL context, the Dear ImGui context and the font, and returns null when the
// window, the context or a drawing backend fails. RunUntilEnded then repeats three stages: events
// become presses, a frame is drawn from the control states, and the clicks noted while drawing are
// carried out. Drawing only reads the control states, which live in the OpenDialog. Two statics
// outlast a single call: the current view, whose frame can be read, and the quit flag, which also
// closes later dialogs.
constexpr float FONT_PIXELS = 15.0f;
constexpr const char *FONT_FAMILY = "DejaVu Sans";
// Where Debian's fonts-dejavu-core puts it, for a system whose fontconfig cannot be asked.
constexpr const char *FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Names another font file (a host path) in place of both.
constexpr const char *FONT_VARIABLE = "PX_DIALOG_FONT";

// Every character of code page 1250.
constexpr ImWchar CP1250_RANGES[] = {0x0020, 0x017F, 0x02C7, 0x02DD, 0x2013, 0x203A, 0x20AC,
                                     0x20AC, 0x2122, 0x2122, 0xFFFD, 0xFFFD, 0};
// Ą Ć Ę Ł Ń Ó Ś Ź Ż and ą ć ę ł ń ó ś ź ż
constexpr ImWchar POLISH_LETTERS[] = {0x0104, 0x0106, 0x0118, 0x0141, 0x0143, 0x00D3,
                                      0x015A, 0x0179, 0x017B, 0x0105, 0x0107, 0x0119,
                                      0x0142, 0x0144, 0x00F3, 0x015B, 0x017A, 0x017C};

// The longest wait for an event before the next frame is drawn anyway, which gives about 60 frames
// a second while nothing happens.
constexpr Uint32 FRAME_WAIT_MILLISECONDS = 16;

// Returns the path of the closest match, or an empty string when fontconfig fails. The match may
// be of another family, which is why LoadFont still checks its letters.
std::string FindFontWithFontconfig() {
    std::string sFile;
    FcConfig *pConfig = FcInitLoadConfigAndFonts();
    FcPattern *pPattern = FcNameParse(reinterpret_cast<const FcChar8 *>(FONT_FAMILY));
    if (pConfig && pPattern && FcConfigSubstitute(pConfig, pPattern, FcMatchPattern)) {
        // FcFontMatch expects a pattern that has been through both substitutions, the
        // configuration's first and then the defaults.
        FcDefaultSubstitute(pPattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern *pMatch = FcFontMatch(pConfig, pPattern, &result)) {
            FcChar8 *szFile = nullptr;
            if (FcPatternGetString(pMatch, FC_FILE, 0, &szFile) == FcResultMatch) {
                // The path belongs to pMatch, so it is copied before the pattern is destroyed.
                sFile = reinterpret_cast<const char *>(szFile);
            }
            FcPatternDestroy(pMatch);
        }
    }
    if (pPattern) {
        FcPatternDestroy(pPattern);
    }
    if (pConfig) {
        FcConfigDestroy(pConfig);
    }
    return sFile;
}

// Nothing is returned only when the file cannot be opened. An empty file gives an empty string,
// which LooksLikeTrueType turns down later.
std::optional<std::string> ReadFontFile(const std::string &sFile) {
    std::ifstream file(sFile, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The font's bytes, which the atlas reads but does not own.
std::optional<std::string> LoadFontBytes() {
    // The first file that opens is taken: the variable's, then fontconfig's, then the fixed path.
    // Whether it is a usable font is decided afterwards, in LoadFont.
    if (const char *szFile = std::getenv(FONT_VARIABLE)) {
        if (std::optional<std::string> bytes = ReadFontFile(szFile)) {
            return bytes;
        }
        Log("Dialogs: cannot read the font %s", szFile);
    }
    const std::string sFound = FindFontWithFontconfig();
    if (!sFound.empty()) {
        if (std::optional<std::string> bytes = ReadFontFile(sFound)) {
            return bytes;
        }
    }
    return ReadFontFile(FONT_FILE);
}

bool HasPolishLetters(const ImFont &font) {
    // The plain FindGlyph would return the fallback glyph for a missing letter, and every font
    // would pass. The atlas must be built before this is asked.
    return std::ranges::all_of(POLISH_LETTERS, [&font](ImWchar letter) {
        return font.FindGlyphNoFallback(letter) != nullptr;
    });
}

// A font that is no TrueType font would stop the atlas in an assertion, so only the first bytes
// are trusted to tell.
bool LooksLikeTrueType(const std::string &sBytes) {
    // The length is given because the signature starts with a zero byte: read as a C string it
    // would be an empty prefix, which any file has.
    return sBytes.starts_with(std::string_view("\0\1\0\0", 4)) || sBytes.starts_with("true") ||
           sBytes.starts_with("OTTO") || sBytes.starts_with("ttcf");
}

class ScreenView;
ScreenView *s_pCurrentView = nullptr; // the one whose frame ReadDialogFrame reads

// A quit asked for while a dialog is up (the desktop's, Ctrl+C) closes that dialog and every one
// that follows it.
bool s_bQuitAsked = false;

// A click noted while a frame is drawn and carried out after it. The dialog procedure may change
// controls or end the dialog, which must not happen while DrawFrame walks the controls. iIndex
// counts only for Pick.
struct DeferredAction {
    enum class Kind { Press, Pick } kind = Kind::Press;
    int iControl = 0;
    int iIndex = 0;
};

// Owns all that one dialog on the screen needs. The handles start null and the backend flags
// false, so the destructor can also clear up a view that was only partly opened.
class ScreenView final : public DialogView {
public:
    static std::unique_ptr<ScreenView> Open(const OpenDialog &dialog);
    ~ScreenView() override;

    void RunUntilEnded(OpenDialog &dialog) override;
    DialogFrame ReadFrame() const;

    DialogHandle m_hDlg = DialogHandle::None;
    // True only while the hook runs, the one time ReadFrame returns pixels.
    bool m_bInFrameHook = false;

private:
    bool CreateWindow(const OpenDialog &dialog);
    void LoadFont();
    void HandleEvents(OpenDialog &dialog);
    void HandleKey(OpenDialog &dialog, const SDL_KeyboardEvent &event);
    void DrawFrame(OpenDialog &dialog);
    void DrawControl(ControlState &control);
    void DrawComboBox(const ControlState &control);

    SDL_Window *m_pWindow = nullptr;
    SDL_GLContext m_hContext = nullptr;
    ImGuiContext *m_pImGui = nullptr;
    bool m_bSdlBackend = false;
    bool m_bGlBackend = false;
    // The atlas points into these bytes, so they must stay unchanged while the ImGui context
    // exists. As a member they are freed after the destructor's body has destroyed it.
    std::string m_sFontBytes;
    // Filled by DrawControl and DrawComboBox, emptied by RunUntilEnded after each frame.
    std::vector<DeferredAction> m_Actions;
};

// On each early return the unique_ptr destroys the view, which releases whatever had been created
// by then.
std::unique_ptr<ScreenView> ScreenView::Open(const OpenDialog &dialog) {
    auto pView = std::make_unique<ScreenView>();
    pView->m_hDlg = dialog.hDlg;
    if (!pView->CreateWindow(dialog)) {
        return nullptr;
    }
    IMGUI_CHECKVERSION();
    pView->m_pImGui = ImGui::CreateContext();
    ImGuiIO &io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of the dialog is kept between runs
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsLight();
    // The font has to be in place before the first frame, when the OpenGL backend uploads the
    // atlas as a texture.
    pView->LoadFont();

    // Both results are kept before either is tested, so that the destructor shuts down exactly the
    // backends that started.
    pView->m_bSdlBackend = ImGui_ImplSDL2_InitForOpenGL(pView->m_pWindow, pView->m_hContext);
    pView->m_bGlBackend = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!pView->m_bSdlBackend || !pView->m_bGlBackend) {
        Log("Dialog %d: Dear ImGui cannot draw in its window", dialog.pTemplate->iId);
        return nullptr;
    }
    return pView;
}

bool ScreenView::CreateWindow(const OpenDialog &dialog) {
    SDL_Window *pOwner = static_cast<SDL_Window *>(GetNativeWindow(dialog.hOwner));
    const char *szTitle = pOwner ? SDL_GetWindowTitle(pOwner) : "";
    m_pWindow = SDL_CreateWindow(szTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 dialog.pTemplate->iWidth, dialog.pTemplate->iHeight,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!m_pWindow) {
        Log("Dialog %d: cannot open a window: %s", dialog.pTemplate->iId, SDL_GetError());
        return false;
    }
    // Version 3.3 core is what the shader header "#version 330 core" in Open requires.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    m_hContext = SDL_GL_CreateContext(m_pWindow);
    // These attributes are global to SDL. Without the reset, a context created later elsewhere in
    // the process would inherit them.
    SDL_GL_ResetAttributes();
    if (!m_hContext) {
        Log("Dialog %d: no OpenGL 3.3 for its window: %s", dialog.pTemplate->iId, SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(m_pWindow, m_hContext);
    SDL_GL_SetSwapInterval(1);
    SDL_RaiseWindow(m_pWindow);
    return true;
}

void ScreenView::LoadFont() {
    ImFontAtlas &atlas = *ImGui::GetIO().Fonts;
    std::optional<std::string> bytes = LoadFontBytes();
    if (bytes && LooksLikeTrueType(*bytes)) {
        m_sFontBytes = std::move(*bytes);
        ImFontConfig config;
        // Otherwise the atlas would free the buffer, which belongs to m_sFontBytes.
        config.FontDataOwnedByAtlas = false;
        const ImFont *pFont =
            atlas.AddFontFromMemoryTTF(m_sFontBytes.data(), static_cast<int>(m_sFontBytes.size()),
                                       FONT_PIXELS, &config, CP1250_RANGES);
        // The order matters: glyphs can be looked up only after Build has made them.
        if (pFont && atlas.Build() && HasPolishLetters(*pFont)) {
            return;
        }
    }
    Log("Dialogs: no font with the Polish letters; set %s to one", FONT_VARIABLE);
    // Removes the rejected font first. ImGui draws with the first font of the atlas by default, so
    // the built-in one would otherwise go unused.
    atlas.Clear();
    atlas.AddFontDefault();
}

// Takes things down in the reverse order of Open: the OpenGL backend deletes its objects while
// their context still exists, both backends go before the ImGui context that holds their data, and
// the window goes last.
ScreenView::~ScreenView() {
    // The game's window is to hear of the quit too, once the dialogs are gone.
    if (s_bQuitAsked) {
        SDL_Event quit{.type = SDL_QUIT};
        SDL_PushEvent(&quit);
    }
    if (s_pCurrentView == this) {
        s_pCurrentView = nullptr;
    }
    if (m_bGlBackend) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (m_bSdlBackend) {
        ImGui_ImplSDL2_Shutdown();
    }
    if (m_pImGui) {
        ImGui::DestroyContext(m_pImGui);
    }
    if (m_hContext) {
        SDL_GL_DeleteContext(m_hContext);
    }
    if (m_pWindow) {
        SDL_DestroyWindow(m_pWindow);
    }
}

void ScreenView::RunUntilEnded(OpenDialog &dialog) {
    // An earlier dialog saw the quit, so this one is told to close before its first frame. If its
    // procedure does not end it, the loop below runs as usual.
    if (s_bQuitAsked) {
        PressCloseBox(dialog);
    }
    while (!dialog.bEnded) {
        HandleEvents(dialog);
        // An event may have ended the dialog, and then no further frame is drawn.
        if (!dialog.bEnded) {
            DrawFrame(dialog);
        }
        // The list is swapped for an empty one before it is walked, so nothing done by an action
        // can disturb the loop. Once an action ends the dialog, those behind it are dropped.
        for (const DeferredAction &action : std::exchange(m_Actions, {})) {
            if (dialog.bEnded) {
                break;
            }
            if (action.kind == DeferredAction::Kind::Press) {
                PressControl(dialog, action.iControl);
            } else {
                PickComboBoxItem(dialog, action.iControl, action.iIndex);
            }
        }
    }
}

// The dialog is modal: every event is its own, and the owner's wait until it is gone.
void ScreenView::HandleEvents(OpenDialog &dialog) {
    SDL_Event event;
    // When the wait runs out the caller still draws a frame, so ImGui's own timing, such as a
    // hover or a blink, goes on without input.
    if (!SDL_WaitEventTimeout(&event, FRAME_WAIT_MILLISECONDS)) {
        return;
    }
    do {
        // ImGui sees each event first, including the keys that HandleKey acts on.
        ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_QUIT) {
            s_bQuitAsked = true;
            PressCloseBox(dialog);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                   event.window.windowID == SDL_GetWindowID(m_pWindow)) {
            PressCloseBox(dialog);
        } else if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            // Repeats are left out, so holding Enter down presses the default button once and not
            // again and again.
            HandleKey(dialog, event.key);
        }
    } while (!dialog.bEnded && SDL_PollEvent(&event));
}

// An open list takes Enter and Escape for itself.
void ScreenView::HandleKey(OpenDialog &dialog, const SDL_KeyboardEvent &event) {
    // A combo box's list is an ImGui popup. Events are handled between frames, so this tells
    // whether a list was open in the last one.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) {
        return;
    }
    const SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_ESCAPE) {
        PressCancel(dialog);
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        PressDefaultButton(dialog);
    }
}

void ScreenView::DrawFrame(OpenDialog &dialog) {
    // The backends go first: they supply the display size and the input that ImGui::NewFrame works
    // from.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    const ImGuiIO &io = ImGui::GetIO();
    // The ImGui window covers the whole SDL window, so a control's place in the template serves
    // directly as its cursor position.
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize(io.DisplaySize);
    constexpr ImGuiWindowFlags FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("##dialog", nullptr, FLAGS);
    for (ControlState &control : dialog.controls) {
        DrawControl(control);
    }
    ImGui::End();
    ImGui::Render();

    // The viewport is in framebuffer pixels: a 400 by 300 window at a scale of 2 needs 800 by 600.
    glViewport(0, 0, static_cast<GLsizei>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
               static_cast<GLsizei>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
    const ImVec4 background = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    // The hook has to run before the swap, after which the back buffer's contents are undefined.
    if (const DialogFrameHook pfnHook = GetDialogFrameHook()) {
        m_bInFrameHook = true;
        pfnHook(dialog.hDlg);
        m_bInFrameHook = false;
    }
    SDL_GL_SwapWindow(m_pWindow);
}

// Each control draws inside an id of its own, so that controls of the same text stay apart.
void ScreenView::DrawControl(ControlState &control) {
    const ControlTemplate &layout = control.layout;
    // ImGui takes UTF-8, while the dialog's texts are in code page 1250.
    const std::string sText = Cp1250ToUtf8(control.sText);
    const ImVec2 size(static_cast<float>(layout.iWidth), static_cast<float>(layout.iHeight));
    ImGui::SetCursorPos({static_cast<float>(layout.iX), static_cast<float>(layout.iY)});

    ImGui::PushID(layout.iId);
    // ImGui reports no click on a disabled item, so none is queued for it. Each Push and Begin
    // here needs its counterpart after the switch.
    ImGui::BeginDisabled(!control.bEnabled);
    switch (layout.kind) {
    case ControlKind::Label:
        // The limit is a position in the window and not a width: a label at x 10 that is 200 wide
        // wraps at 210.
        ImGui::PushTextWrapPos(static_cast<float>(layout.iX + layout.iWidth));
        ImGui::TextUnformatted(sText.c_str(), sText.c_str() + sText.size());
        ImGui::PopTextWrapPos();
        break;
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
        // The button that Enter presses is framed.
        const bool bDefault = layout.kind == ControlKind::DefaultButton;
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, bDefault ? 1.0f : 0.0f);
        if (ImGui::Button(sText.c_str(), size)) {
            m_Actions.push_back({DeferredAction::Kind::Press, layout.iId});
        }
        ImGui::PopStyleVar();
        break;
    }
    case ControlKind::CheckBox: {
        // The click flips the state when it is taken, as a script's does.
        bool bChecked = control.bChecked;
        // ImGui flips only the local copy. Given the real state, it would flip that at once and
        // PressControl would then flip it back.
        if (ImGui::Checkbox(sText.c_str(), &bChecked)) {
            m_Actions.push_back({DeferredAction::Kind::Press, layout.iId});
        }
        break;
    }
    case ControlKind::ComboBox:
        DrawComboBox(control);
        break;
    }
    ImGui::EndDisabled();
    ImGui::PopID();
}

void ScreenView::DrawComboBox(const ControlState &control) {
    // Nothing selected, or an index outside the list, shows an empty preview and reads no entry.
    const bool bSelected =
        control.iSelection >= 0 && control.iSelection < std::ssize(control.items);
    const std::string sPreview = bSelected ? Cp1250ToUtf8(control.items[control.iSelection]) : "";
    ImGui::SetNextItemWidth(static_cast<float>(control.layout.iWidth));
    // The empty label is enough, as DrawControl has pushed the control's id. EndCombo may be
    // called only when this returned true.
    if (!ImGui::BeginCombo("", sPreview.c_str())) {
        return;
    }
    for (int i = 0; i < std::ssize(control.items); ++i) {
        // Keeps entries of the same text apart.
        ImGui::PushID(i);
        if (ImGui::Selectable(Cp1250ToUtf8(control.items[i]).c_str(), i == control.iSelection)) {
            m_Actions.push_back({DeferredAction::Kind::Pick, control.layout.iId, i});
        }
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

DialogFrame ScreenView::ReadFrame() const {
    DialogFrame frame;
    if (!m_bInFrameHook) {
        return frame;
    }
    // The size in pixels, as for the viewport, which can be larger than the window's own size.
    SDL_GL_GetDrawableSize(m_pWindow, &frame.iWidth, &frame.iHeight);
    std::vector<uint32_t> rows(static_cast<size_t>(frame.iWidth) * frame.iHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // This format and type put alpha in the top byte of each uint32_t whatever the machine's byte
    // order, giving 0xAARRGGBB. With four bytes to a pixel, rows have no padding at an alignment
    // of 4.
    glReadPixels(0, 0, frame.iWidth, frame.iHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 rows.data());
    // OpenGL counts rows from the bottom.
    frame.pixels.reserve(rows.size());
    // With three rows the copy takes 2, 1, 0, so the top row comes first.
    for (int iRow = frame.iHeight - 1; iRow >= 0; --iRow) {
        const auto first = rows.begin() + static_cast<ptrdiff_t>(iRow) * frame.iWidth;
        frame.pixels.insert(frame.pixels.end(), first, first + frame.iWidth);
    }
    return frame;
}

} // namespace

// The caller owns the view; the static only points at it and becomes null when opening fails. The
// view's destructor clears it if it still points there.
std::unique_ptr<DialogView> OpenScreenView(OpenDialog &dialog) {
    std::unique_ptr<ScreenView> pView = ScreenView::Open(dialog);
    s_pCurrentView = pView.get();
    return pView;
}

DialogFrame ReadScreenViewFrame(DialogHandle hDlg) {
    // A handle other than the current view's gets an empty frame.
    return s_pCurrentView && s_pCurrentView->m_hDlg == hDlg ? s_pCurrentView->ReadFrame()
                                                            : DialogFrame();
}

} // namespace plat
