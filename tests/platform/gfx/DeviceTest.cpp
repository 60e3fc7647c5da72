/*
 * Puts a device through loss, reset, resource creation and draw calls, and checks both the
 * returned result and the faults reported beside it. The tests bring about a state with an Inject
 * call, a held reference or a bad argument, then make the call under test. TakeFaults empties the
 * list of faults as it returns it, so a check sees what was raised since the check before. The
 * last test goes through the adapter directly and chooses its backend by the environment.
 */
#include "tests/support/Graphics.h"

using namespace gfx;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

using DeviceTest = NullGraphicsTest;

TEST_F(DeviceTest, ALostDeviceDrawsNothingUntilItIsReset) {
    m_pDevice->EditRenderStates().bZEnable = false;
    m_pDevice->InjectStatus(Result::DeviceLost);
    m_pDevice->BeginScene();
    // A draw on a lost device still returns Ok and merely records nothing; the loss shows in
    // Present, Reset and TestCooperativeLevel.
    EXPECT_EQ(FillViewport(RED), Result::Ok);
    m_pDevice->EndScene();
    EXPECT_THAT(m_pRecorder->GetDraws(""), IsEmpty());
    EXPECT_EQ(m_pDevice->Present(), Result::DeviceLost);
    EXPECT_EQ(m_pDevice->Reset(PARAMS), Result::DeviceLost);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), Result::DeviceLost);

    // DeviceNotReset is the state from which a reset can succeed. An injected failure comes back
    // from Reset unchanged and leaves the device in this state, so a caller may try again.
    m_pDevice->InjectStatus(Result::DeviceNotReset);
    m_pDevice->InjectResetFailure(Result::OutOfVideoMemory);
    EXPECT_EQ(m_pDevice->Reset(PARAMS), Result::OutOfVideoMemory);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), Result::DeviceNotReset);

    m_pDevice->InjectResetFailure(Result::Ok);
    EXPECT_EQ(m_pDevice->Reset(PARAMS), Result::Ok);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), Result::Ok);
    // The bZEnable edit at the top of the test must not survive: a successful reset puts the
    // render states back to a default-constructed RenderStates.
    EXPECT_EQ(m_pDevice->GetState().render, RenderStates{});
}

TEST_F(DeviceTest, AResetCountsHeldSharesButNotItsOwnBindings) {
    // The device's own binding holds the last reference to this texture, so it must not count
    // against the reset.
    m_pDevice->SetTexture(3, MakeTarget("OnlyBound"));
    Ref<Surface> pBackBuffer = m_pDevice->GetRenderTarget(0);
    // The texture's own reference ends with this statement, but its surface still counts as a
    // share and is reported under the texture's name.
    Ref<Surface> pSurface = MakeTarget("HeldByItsSurface")->GetSurface();
    EXPECT_EQ(m_pDevice->Reset(PARAMS), Result::InvalidCall);
    // ElementsAre also fixes the number of faults, so a report about "OnlyBound" would fail here.
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("BackBuffer"), HasSubstr("HeldByItsSurface")));

    // Without a back buffer, nothing may reach for one.
    m_pDevice->Clear(CLEAR_ALL, BLACK);
    EXPECT_EQ(m_pDevice->Present(), Result::DeviceLost);

    // Both references must go before the next Reset, or it would be refused for held shares again
    // and never show how it treats the format.
    pBackBuffer = pSurface = nullptr;
    EXPECT_EQ(m_pDevice->Reset({WIDTH, HEIGHT, Format::D15S1}), Result::InvalidCall);
    EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr("no back buffer")));
    EXPECT_EQ(m_pDevice->Reset(PARAMS), Result::Ok);
}

TEST_F(GraphicsTest, AResourceThatOutlivesTheDeviceIsReportedAndHarmless) {
    const Ref<Texture> pTexture = MakeTexture("Leaked", 1, {RED});
    CloseDevice();
    EXPECT_THAT(TakeFaults(), ElementsAre("\"Leaked\" is still alive at shutdown"));
    // The device is already closed when these pixels are written, so the surface must not need it.
    SetPixels(*pTexture->GetSurface(), {GREEN});
}

TEST_F(DeviceTest, ImpossibleTexturesAreRefused) {
    // Each entry breaks one rule: a zero side, a negative side, a side of 1 << 20 = 1048576, a
    // depth format without depth usage, depth usage on a colour format, a compressed render
    // target, a cube of 4 by 2, and a negative level count.
    const TextureDesc DESCS[] = {
        {0, 4},
        {4, -1},
        {1 << 20, 4},
        {4, 4, Format::D24S8},
        {4, 4, Format::A8R8G8B8, Usage::DepthStencil},
        {4, 4, Format::DXT1, Usage::RenderTarget},
        {.iWidth = 4, .iHeight = 2, .bCube = true},
        {.iLevels = -1},
    };
    for (const TextureDesc &desc : DESCS) {
        // The pointer difference prints the index of the entry that was wrongly accepted.
        EXPECT_FALSE(m_pDevice->CreateTexture("Bad", desc)) << &desc - DESCS;
    }
    // Eight refusals give eight faults here, although the log below keeps a single line for them.
    EXPECT_EQ(TakeFaults().size(), std::size(DESCS));
    EXPECT_EQ(ReadLines("!console.txt").size(), 1u) << "a repeated fault is logged once";
}

TEST_F(DeviceTest, BadCallsAreRefusedAndReported) {
    Device &device = *m_pDevice;
    const Ref<Texture> pImage = MakeTexture("Image", 1, {RED});
    const Ref<Surface> pSmall = device.CreateSystemSurface("Small", 1, 1, Format::X8R8G8B8);
    // The refused call is evaluated as an argument, before this body runs, so its fault is already
    // waiting when TakeFaults is reached.
    const auto ExpectRefused = [&](Result result, const char *szFault) {
        EXPECT_EQ(result, Result::InvalidCall) << szFault;
        EXPECT_THAT(m_pRecorder->GetDraws(""), IsEmpty());
        EXPECT_THAT(TakeFaults(), ElementsAre(HasSubstr(szFault)));
    };
    ExpectRefused(FillViewport(RED), "outside a scene");
    ExpectRefused(device.EndScene(), "outside a scene");
    // This scene stays open to the end of the test, so the later refusals cannot come from drawing
    // outside a scene.
    device.BeginScene();
    ExpectRefused(device.BeginScene(), "inside a scene");
    ExpectRefused(device.Present(), "inside a scene");

    ExpectRefused(device.SetRenderTarget(0, nullptr), "needs a render target");
    ExpectRefused(device.SetRenderTarget(1, pImage->GetSurface()), "needs a render target");
    ExpectRefused(device.SetDepthStencilSurface(device.GetBackBuffer()), "no depth buffer");
    // MAX_SAMPLERS is one past the last valid index.
    ExpectRefused(device.SetTexture(MAX_SAMPLERS, pImage), "no sampler");
    ExpectRefused(device.GetRenderTargetData(device.GetBackBuffer(), pSmall), "just like it");
    ExpectRefused(device.SetFvf(FVF_TEX1), "describes no vertex");

    constexpr int STRIDE = sizeof(plat::Vec4);
    constexpr Primitive LIST = Primitive::TriangleList;
    device.SetFvf(FVF_XYZRHW);
    ExpectRefused(device.DrawPrimitive(LIST, 0, 1), "fits its stride");
    // The buffer holds three vertices, exactly one triangle. Starting at vertex 1 asks for
    // vertices 1 to 3, and 3 is past the end; the indexed draw oversteps its three indices in the
    // same way.
    device.SetStreamSource(device.CreateVertexBuffer("Three", 3 * STRIDE), STRIDE);
    device.SetIndices(device.CreateIndexBuffer("Three", 3));
    ExpectRefused(device.DrawPrimitive(LIST, 1, 1), "past its vertex buffer");
    ExpectRefused(device.DrawPrimitive(LIST, 0, -1), "impossible number");
    ExpectRefused(device.DrawIndexedPrimitive(LIST, 0, 1, 1), "past its index buffer");
    // Format zero takes away the fixed vertex format, and with no effect pass open nothing is left
    // to describe the vertices.
    device.SetFvf(0);
    ExpectRefused(device.DrawPrimitive(LIST, 0, 1), "neither a pass nor a fixed vertex format");
}

TEST_F(DeviceTest, FormatZeroLeavesADeclarationInPlace) {
    const Ref<VertexDeclaration> pDeclaration =
        m_pDevice->CreateVertexDeclaration("Mesh", GetFvfElements(FVF_XYZ));
    // The order matters: the declaration is set after the format and replaces it, so clearing the
    // format afterwards must not touch the declaration.
    m_pDevice->SetFvf(FVF_XYZRHW);
    m_pDevice->SetVertexDeclaration(pDeclaration);
    m_pDevice->SetFvf(0);
    EXPECT_EQ(m_pDevice->GetState().pDeclaration, pDeclaration);
}

TEST(AdapterTest, TheEnvironmentCanAskForTheNullAdapter) {
    setenv("QUARLEN_GRAPHICS", "null", 1);
    const std::unique_ptr<gfx::Adapter> pNull = gfx::Adapter::Open(nullptr);
    // The variable has done its work once Open returns; left set, it would also steer adapters
    // opened later in this process.
    unsetenv("QUARLEN_GRAPHICS");
    ASSERT_TRUE(pNull);
    EXPECT_EQ(pNull->GetCaps().sDriver, ""); // OpenGL names its driver
    const std::unique_ptr<gfx::Device> pDevice = pNull->CreateDevice({64, 64});
    ASSERT_TRUE(pDevice);
    EXPECT_TRUE(pDevice->GetBackBuffer());
}

} // namespace
