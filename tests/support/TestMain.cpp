// Entry point of every test program.
#include <cstdlib>

#include <gmock/gmock.h>

#include "platform/gfx/Adapter.h"

namespace {

// Fails any test during which OpenGL refused a call.
class DriverErrorListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { m_iBefore = gfx::GetDriverErrorCount(); }
    void OnTestEnd(const testing::TestInfo &) override {
        EXPECT_EQ(gfx::GetDriverErrorCount(), m_iBefore) << "OpenGL reported errors";
    }

    int m_iBefore = 0;
};

} // namespace

int main(int argc, char **argv) {
    // Tests never reach for a desktop, a graphics card or a speaker, wherever they run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new DriverErrorListener);
    return RUN_ALL_TESTS();
}
