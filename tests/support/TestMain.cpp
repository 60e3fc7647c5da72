// Entry point of every test program.
#include <cstdlib>

#include <gmock/gmock.h>

int main(int argc, char **argv) {
    // Tests never reach for a desktop, a graphics card or a speaker, wherever they run.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
