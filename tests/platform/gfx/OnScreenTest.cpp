// Runs under an X server of its own (see tests/CMakeLists.txt), and looks at that server's screen.
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/window/Message.h"
#include "tests/support/Driver.h"
#include "tests/support/Graphics.h"

namespace {

constexpr const char *SCREEN_FILE_VARIABLE = "QUARLEN_X_SCREEN";

// The server keeps its screen in a file: a header of big-endian fields, a palette, the pixels.
class Screen {
public:
    // Reads the whole file once, so an object is a snapshot; seeing a newer picture takes a new
    // Screen. The variable must be set, which SetUp ensures by skipping the test otherwise.
    Screen() {
        std::ifstream file(std::getenv(SCREEN_FILE_VARIABLE), std::ios::binary);
        m_sBytes.resize(file.seekg(0, std::ios::end).tellg());
        file.seekg(0).read(m_sBytes.data(), std::ssize(m_sBytes));
    }

    plat::WindowRect GetRect() const { return {0, 0, GetField(WIDTH), GetField(HEIGHT)}; }

    // Clockwise from the top left.
    std::vector<gfx::Color> GetCorners(const plat::WindowRect &rect) const {
        // The last column and row lie inside the rectangle: a left edge of 10 and a width of 200
        // give 209.
        const int iRight = rect.iLeft + rect.iWidth - 1;
        const int iBottom = rect.iTop + rect.iHeight - 1;
        return {GetColor(rect.iLeft, rect.iTop), GetColor(iRight, rect.iTop),
                GetColor(iRight, iBottom), GetColor(rect.iLeft, iBottom)};
    }

private:
    // These count 32-bit words, not bytes: WIDTH = 4 is read at byte 16.
    enum Field { HEADER_BYTES = 0, WIDTH = 4, HEIGHT = 5, ROW_BYTES = 12, PALETTE_ENTRIES = 19 };
    static constexpr int PALETTE_ENTRY_BYTES = 12;

    uint32_t GetWord(size_t uOffset) const {
        uint32_t uWord = 0;
        // Copying the bytes avoids an unaligned read, and at() throws if the offset lies beyond
        // the file.
        std::memcpy(&uWord, &m_sBytes.at(uOffset), sizeof(uWord));
        return uWord;
    }

    // Header fields are big-endian and need swapping on a little-endian host; GetColor takes
    // pixels unswapped.
    int GetField(Field field) const { return __builtin_bswap32(GetWord(field * sizeof(uint32_t))); }

    gfx::Color GetColor(int iX, int iY) const {
        // Pixels follow the header and the palette: a header of 100 bytes and 256 entries would
        // put the first at 100 + 256 * 12 = 3172. Rows are stepped by ROW_BYTES, since they may be
        // padded beyond their visible width.
        const int iFirst = GetField(HEADER_BYTES) + GetField(PALETTE_ENTRIES) * PALETTE_ENTRY_BYTES;
        // BLACK supplies the alpha bits, so that a pixel compares equal to the opaque colours
        // whatever the server keeps in its top byte.
        return BLACK | GetWord(iFirst + iY * GetField(ROW_BYTES) + iX * sizeof(gfx::Color));
    }

    std::string m_sBytes;
};

class OnScreenTest : public GraphicsTest {
protected:
    // Does not call the base SetUp: the adapter needs a native window, so each test opens its
    // window first and then calls OpenDevice itself. The video driver must be chosen before that
    // window is opened.
    void SetUp() override {
        if (!std::getenv(SCREEN_FILE_VARIABLE)) {
            GTEST_SKIP() << "needs the X server that CTest starts for it";
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    // The base class cleans up while the windows still exist, and the offscreen driver is put back
    // last for tests that follow in this process. GoogleTest calls this after a skipped SetUp too.
    void TearDown() override {
        GraphicsTest::TearDown();
        plat::ShutdownWindows();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    // The server shows a picture in its own time, which on a loaded machine can be many seconds,
    // so this keeps presenting until it has or a generous time has passed.
    void ExpectPictureIn(const plat::WindowRect &rect) {
        constexpr auto MAX_WAIT = std::chrono::seconds(60);
        // The texture is given row by row and the corners are read clockwise, so white comes
        // before blue here. The ramp turns full green, 0xff, into 0x40, which makes green
        // 0xff004000 and white 0xffff40ff. An upside-down picture or an ignored ramp would not
        // match.
        const std::vector<gfx::Color> expected = {RED, 0xff004000, 0xffff40ff, BLUE};

        KeepDriverLoaded();

        gfx::GammaRamp ramp;
        ramp.green[255] = 0x4040;
        m_pDevice->SetGammaRamp(ramp);
        m_pDevice->SetTexture(0, MakeTexture("Quadrants", 2, {RED, GREEN, BLUE, WHITE}));
        const auto giveUp = std::chrono::steady_clock::now() + MAX_WAIT;
        // Each turn reads the screen file afresh, and the picture is presented again until the
        // corners match or the time is up.
        while (std::chrono::steady_clock::now() < giveUp && Screen().GetCorners(rect) != expected) {
            // Empties the message queue on each turn; the messages themselves do not matter.
            for (plat::Message message; plat::TakeMessage(&message);) {
            }
            m_pDevice->Clear(gfx::CLEAR_ALL, BLACK);
            m_pDevice->BeginScene();
            FillViewport(WHITE);
            m_pDevice->EndScene();
            ASSERT_EQ(m_pDevice->Present(), gfx::Result::Ok);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After a timeout this fails and prints the colours that were found.
        EXPECT_EQ(Screen().GetCorners(rect), expected);
    }
};

TEST_F(OnScreenTest, AWindowShowsTheBackBufferUprightAndThroughTheRamp) {
    const plat::WindowHandle hWnd =
        plat::OpenWindow({.style = plat::WindowStyle::Captioned, .iWidth = 200, .iHeight = 100});
    // A fatal failure inside OpenDevice only leaves that function, so this wrapper is needed to
    // stop the test before it uses the device.
    ASSERT_NO_FATAL_FAILURE(OpenDevice(gfx::Adapter::Open(plat::GetNativeWindow(hWnd))));
    ExpectPictureIn(plat::GetWindowRect(hWnd));

    // The device outlives its window.
    plat::DestroyWindow(hWnd);
    EXPECT_EQ(m_pDevice->Present(), gfx::Result::Ok);
}

TEST_F(OnScreenTest, AFullScreenDeviceSpreadsItsWindowOverTheScreen) {
    const plat::WindowHandle hWnd = plat::OpenWindow({});
    ASSERT_NO_FATAL_FAILURE(OpenDevice(gfx::Adapter::Open(plat::GetNativeWindow(hWnd))));
    // Asks for a full-screen back buffer with 4 samples. It keeps the size WIDTH by HEIGHT, yet
    // the picture must reach the corners of the whole screen.
    ASSERT_EQ(m_pDevice->Reset({WIDTH, HEIGHT, gfx::Format::D24S8, 4, false}), gfx::Result::Ok);
    const plat::WindowRect screen = Screen().GetRect();
    ExpectPictureIn(screen);

    const gfx::Caps &caps = m_pDevice->GetCaps();
    EXPECT_EQ(caps.desktopMode, (gfx::Size{screen.iWidth, screen.iHeight}));
    EXPECT_THAT(caps.screenModes, testing::Contains(caps.desktopMode));
}

} // namespace
