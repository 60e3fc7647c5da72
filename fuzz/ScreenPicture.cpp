// The bytes as a picture file that the loading screen and the menus copy onto the screen: loaded
// at other sizes and drawn at places partly off the screen, on a device without a driver.
#include "render/ScreenPicture.h"
#include "fuzz/support/FuzzFiles.h"
#include "platform/gfx/Device.h"
#include "render/D3DMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t uSize) {
    static const bool s_bStarted = StartFuzzing();
    (void)s_bStarted;
    g_pD3DInterface = OpenNullDevice();

    WriteInput("misc\\loading\\input.bmp", pData, uSize);
    EScreenPicture picture;
    if (picture.Load("misc\\loading\\input.bmp", 100, 48) == 0) {
        picture.SetSourceRect(20, 0, 100, 48);
        picture.DrawAt(-10, 40);
        picture.DrawAt(30, 5);
    }
    if (picture.LoadFullScreen("misc\\loading\\input.bmp") == 0) {
        picture.DrawAt(0, 0);
    }
    picture.Release();
    g_pD3DInterface = nullptr;
    return 0;
}
