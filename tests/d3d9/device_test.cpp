// The Direct3D object and device: adapter description, format checks, creation and its
// failures on demand, the call log, presentation and draw validation.
#include "D3D9TestSupport.h"

#include <cstring>

using namespace d3d9test;
using platform::d3d9::DeviceCall;
using platform::d3d9::Seam;
using Kind = platform::d3d9::DeviceCall::Kind;

namespace {

// An empty subclass so these tests report under the name Device while keeping every fixture
// helper.
class Device : public DeviceFixture {};

TEST_F(Device, AdapterDescribesTheSoftwareDeviceAndTheDesktop) {
    // The desktop is set before the Direct3D object exists. The adapter description includes the
    // display's name, and the mode echoes its size and refresh rate.
    backend.SetDesktop(platform::DisplayMode{1280, 1024, 75, "screen"});
    // Passed a version value other than D3D_SDK_VERSION; creation still succeeds.
    d3d.Attach(Direct3DCreate9(0x8000001F));
    ASSERT_TRUE(d3d);
    D3DADAPTER_IDENTIFIER9 id;
    ASSERT_EQ(d3d->GetAdapterIdentifier(0, D3DENUM_WHQL_LEVEL, &id), D3D_OK);
    EXPECT_STREQ(id.Description, "Software rasterizer on screen");
    D3DCAPS9 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    // The shader version fields carry major and minor numbers in their low 16 bits, so zero there
    // means no vertex or pixel shaders. Z-test and w-buffer raster caps are absent too.
    EXPECT_EQ(caps.VertexShaderVersion & 0xFFFF, 0u);
    EXPECT_EQ(caps.PixelShaderVersion & 0xFFFF, 0u);
    EXPECT_EQ(caps.RasterCaps & (D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_WBUFFER), 0u);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1280u);
    EXPECT_EQ(mode.Height, 1024u);
    EXPECT_EQ(mode.RefreshRate, 75u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
}

TEST_F(Device, FormatChecksAnswerAsTheEngineAsks) {
    d3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    // Asks whether f can be a depth-stencil surface for an A8R8G8B8 adapter format.
    auto depth = [&](D3DFORMAT f) {
        return d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, f);
    };
    EXPECT_EQ(depth(D3DFMT_D24S8), D3D_OK);
    EXPECT_EQ(depth(D3DFMT_D16), D3D_OK);
    EXPECT_EQ(depth(D3DFMT_A8R8G8B8), D3DERR_NOTAVAILABLE);
    // The flag removes only D24S8; D16 stays available.
    Seam().refuseD24S8 = true;
    EXPECT_EQ(depth(D3DFMT_D24S8), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(depth(D3DFMT_D16), D3D_OK);
    DWORD levels = 0;
    // Without multisampling one quality level is reported. A real sample count is refused, even
    // with a null levels pointer.
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, 0,
                                              D3DMULTISAMPLE_NONE, &levels),
              D3D_OK);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, 0,
                                              D3DMULTISAMPLE_4_SAMPLES, nullptr),
              D3DERR_NOTAVAILABLE);
}

TEST_F(Device, CreationHonoursThePresentParameters) {
    // A 320x200 window, so a back buffer size taken from the window is told apart from a requested
    // one.
    window = backend.CreateWindow(platform::WindowDesc{"test", 0, 0, 320, 200});
    d3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    // Windowed with no size and no format: the window's client size and the display format.
    D3DPRESENT_PARAMETERS pp = WindowedParams(window, 0, 0);
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                device.ReleaseAndGetAddressOf()),
              D3D_OK);
    EXPECT_FALSE(backend.IsFullScreen(window)) << "a windowed device leaves the window as it is";
    int w = 0, h = 0, pitch = 0;
    device->SeamBackBuffer(w, h, pitch);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // CreateDevice writes the chosen format back into the caller's parameters as well as keeping
    // it on the device.
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device->SeamPresentParameters().BackBufferFormat, D3DFMT_X8R8G8B8);

    // Full screen 1024x768 with a 16-bit back buffer and no depth buffer.
    D3DPRESENT_PARAMETERS full = WindowedParams(window, 1024, 768);
    full.Windowed = 0;
    full.BackBufferFormat = D3DFMT_A1R5G5B5;
    full.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    // Creating into the same ComPtr releases the first device before the second is stored.
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window,
                                D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &full,
                                device.ReleaseAndGetAddressOf()),
              D3D_OK);
    device->SeamBackBuffer(w, h, pitch);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_TRUE(backend.IsFullScreen(window)) << "a full-screen device takes the display";
    EXPECT_EQ(device->SeamBehaviorFlags(),
              D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE);
    // The count covers both creations in this test. lastPresentParameters holds the latest
    // request.
    EXPECT_EQ(Seam().createDeviceCalls, 2);
    EXPECT_EQ(Seam().lastPresentParameters.BackBufferFormat, D3DFMT_A1R5G5B5);

    // Requests the device refuses, each a failed result with no device.
    struct Case {
        const char* what;
        void (*change)(D3DPRESENT_PARAMETERS&);
        HRESULT result;
    };
    // Each case names the request, the single change to a valid request, and the expected failure.
    const Case refusals[] = {
        {"full screen without a format",
         [](D3DPRESENT_PARAMETERS& p) {
             p.Windowed = 0;
             p.BackBufferFormat = D3DFMT_UNKNOWN;
         },
         D3DERR_INVALIDCALL},
        {"automatic depth buffer of unknown format",
         [](D3DPRESENT_PARAMETERS& p) { p.EnableAutoDepthStencil = 1; }, D3DERR_INVALIDCALL},
        {"multisampling",
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES; },
         D3DERR_INVALIDCALL},
    };
    for (const Case& c : refusals) {
        // Each case starts from a valid 64x64 windowed request, so only the one change can cause
        // the refusal.
        D3DPRESENT_PARAMETERS p = WindowedParams(window, 64, 64);
        c.change(p);
        // raw starts non-null, so the next check shows CreateDevice sets the out pointer to null
        // on failure rather than leaving it as it was.
        IDirect3DDevice9* raw = reinterpret_cast<IDirect3DDevice9*>(&p);
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &p, &raw), c.result) << c.what;
        EXPECT_EQ(raw, nullptr) << c.what;
    }
}

TEST_F(Device, FailuresOnDemand) {
    // Each failure flag is set alone, and the Seam is reset straight after so the next call sees a
    // working adapter.
    Seam().failDirect3DCreate = true;
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    Seam() = {};

    window = backend.CreateWindow(platform::WindowDesc{"test", 0, 0, 64, 64});
    d3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    D3DADAPTER_IDENTIFIER9 id;
    D3DCAPS9 caps;
    D3DDISPLAYMODE mode;
    Seam().failAdapterIdentifier = true;
    EXPECT_TRUE(FAILED(d3d->GetAdapterIdentifier(0, D3DENUM_WHQL_LEVEL, &id)));
    Seam() = {};
    Seam().failDeviceCaps = true;
    EXPECT_TRUE(FAILED(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps)));
    Seam() = {};
    Seam().failDisplayMode = true;
    EXPECT_TRUE(FAILED(d3d->GetAdapterDisplayMode(0, &mode)));
    Seam() = {};

    D3DPRESENT_PARAMETERS pp = WindowedParams(window, 64, 64);
    Seam().failCreateDevice = true;
    EXPECT_TRUE(FAILED(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, device.ReleaseAndGetAddressOf())));
    // A failed creation leaves no device but still adds to the creation count.
    EXPECT_FALSE(device);
    EXPECT_EQ(Seam().createDeviceCalls, 1);
    Seam() = {};

    // An adapter without D24S8 refuses a device that asks for it, and takes D16.
    Seam().refuseD24S8 = true;
    // A missing depth format gives D3DERR_NOTAVAILABLE, not D3DERR_INVALIDCALL. Switching the same
    // request to D16 then succeeds.
    pp.EnableAutoDepthStencil = 1;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, device.ReleaseAndGetAddressOf()),
              D3DERR_NOTAVAILABLE);
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, 0, &pp, device.ReleaseAndGetAddressOf()),
              D3D_OK);
}

TEST_F(Device, CallLogRecordsWhatReachedTheDevice) {
    Seam().recordCalls = true;
    MakeDevice(8, 8);
    // Clears the log after MakeDevice so its setup calls are not part of the expected list.
    device->SeamClearCallLog();
    ComPtr<IDirect3DTexture9> tex = MakeTexture(1, 1, {0xFFFFFFFF});
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device->SetFVF(kFvf);
    device->SetTexture(0, tex.Get());
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    DrawQuad(0, 0, 2, 2, 0xFFFFFFFF);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    // Each entry is a kind followed by its arguments in call order. The texture entry carries the
    // texture pointer in its fourth field, and the draw entry records type, 0 and a primitive
    // count of 2.
    const std::vector<DeviceCall> expected = {
        {Kind::SetRenderState, D3DRS_FILLMODE, D3DFILL_SOLID},
        {Kind::SetFVF, kFvf},
        {Kind::SetTexture, 0, 0, 0, tex.Get()},
        {Kind::SetSamplerState, 0, D3DSAMP_MAGFILTER, D3DTEXF_POINT},
        {Kind::SetTextureStageState, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {Kind::DrawPrimitiveUP, D3DPT_TRIANGLESTRIP, 0, 2},
        {Kind::EndScene},
        {Kind::Present},
    };
    EXPECT_EQ(device->SeamCallLog(), expected);
    device->SeamClearCallLog();
    EXPECT_TRUE(device->SeamCallLog().empty());
    // With recording off, calls still run but add nothing to the log.
    Seam().recordCalls = false;
    device->SetFVF(0);
    EXPECT_TRUE(device->SeamCallLog().empty());
}

TEST_F(Device, PresentHandsTheFrameToTheWindow) {
    MakeDevice(8, 4);
    // The new clear colour fills the frame. The quad from (0,0) to (1,1) then covers only pixel
    // (0,0), so pixel 0 is red and pixel 1 keeps the clear colour.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0);
    DrawQuad(0, 0, 1, 1, 0xFFFF0000);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL)
        << "inside the scene";
    device->EndScene();
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    int w = 0, h = 0;
    // The backend keeps the last presented frame for the window, and it matches the back buffer
    // pixel for pixel.
    const std::vector<uint32_t>& shown = backend.LastFrame(window, w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(shown, Frame());
    EXPECT_EQ(shown[0], 0xFFFF0000u);
    EXPECT_EQ(shown[1], 0xFF123456u);
}

TEST_F(Device, BuffersDrawLikeUserMemoryAndRejectBadRanges) {
    MakeDevice(8, 8);
    // With no texture bound the quad shows its plain vertex colour, green at (1,1).
    device->SetTexture(0, nullptr);
    const std::vector<Vertex> quad = QuadVertices(1, 1, 5, 5, 0xFF00FF00);
    ComPtr<IDirect3DVertexBuffer9> vb;
    ASSERT_EQ(device->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf,
                                         D3DPOOL_DEFAULT, vb.ReleaseAndGetAddressOf(), nullptr),
              D3D_OK);
    void* data = nullptr;
    // Offset 0 with size 0 locks the whole buffer. A second lock while it is still locked is
    // refused.
    ASSERT_EQ(vb->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    EXPECT_EQ(vb->Lock(0, 0, &data, 0), D3DERR_INVALIDCALL) << "locked twice";
    std::memcpy(data, quad.data(), 4 * sizeof(Vertex));
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    // Four bytes of offset plus the full 112-byte size run past the buffer's end.
    EXPECT_EQ(vb->Lock(4, 4 * sizeof(Vertex), &data, 0), D3DERR_INVALIDCALL) << "past the end";

    ComPtr<IDirect3DIndexBuffer9> ib;
    // 12 bytes hold six 16-bit indices, giving triangles (0,1,2) and (1,3,2), the same pair the
    // strip draws.
    ASSERT_EQ(device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                        ib.ReleaseAndGetAddressOf(), nullptr),
              D3D_OK);
    ASSERT_EQ(ib->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();

    device->SetStreamSource(0, vb.Get(), 0, sizeof(Vertex));
    device->SetIndices(ib.Get());
    // The strip drawn from stream 0 is saved, the target cleared, and the indexed list drawn. The
    // two results must match.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    const std::vector<uint32_t> strip = Frame();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Frame(), strip);
    // The quad spans 1 to 5, so pixel (1,1) is filled and pixel (5,5), on the right and bottom
    // edge, is not.
    EXPECT_EQ(strip[1 * 8 + 1], 0xFF00FF00u);
    EXPECT_EQ(strip[5 * 8 + 5], 0xFF000000u);

    // A strip of 2 starting at vertex 1 needs vertices 1 to 4, one past the four stored. A base
    // vertex of 2 pushes index 3 to vertex 5. Start index 1 with six indices reads a seventh index
    // from a six-index buffer.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 2, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 1, 2), D3DERR_INVALIDCALL);
    // Line lists are refused, and so is an FVF that differs from the buffer's layout.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_LINELIST, 0, 1), D3DERR_INVALIDCALL);
    device->SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL);
    device->SetFVF(kFvf);
    device->EndScene();
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3DERR_INVALIDCALL)
        << "outside the scene";
}

// SetTexture adds its own reference. After the caller's Release the count is 1 and the texture
// still draws: pixel (1,0) shows its texel. Unbinding drops the last reference.
TEST_F(Device, BoundTextureStaysAliveWhileSet) {
    MakeDevice(2, 1);
    IDirect3DTexture9* raw = new IDirect3DTexture9(1, 1, 0, D3DPOOL_DEFAULT);
    raw->Pixels()[0] = 0xFF0000FF;
    device->SetTexture(0, raw);
    EXPECT_EQ(raw->Release(), 1u) << "the device holds its own reference";
    ASSERT_EQ(DrawQuad(0, 0, 2, 1, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
    device->SetTexture(0, nullptr); // frees it
}

// Counts traced: Attach keeps 1. The base-type copy and other add one each, so AddRef returns 4
// and Release brings it back to 3. Leaving the block drops both, so AddRef returns 2. Moving
// empties owner without changing the count.
TEST(ComPtrTest, CountsReferences) {
    IDirect3DTexture9* raw = new IDirect3DTexture9(1, 1, 0, D3DPOOL_DEFAULT);
    ComPtr<IDirect3DTexture9> owner;
    owner.Attach(raw); // takes the creator's reference
    {
        ComPtr<IDirect3DBaseTexture9> copy = owner;
        ComPtr<IDirect3DTexture9> other(raw);
        EXPECT_EQ(raw->AddRef(), 4u);
        raw->Release();
    }
    EXPECT_EQ(raw->AddRef(), 2u);
    raw->Release();
    ComPtr<IDirect3DTexture9> moved = std::move(owner);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(moved == raw);
}

} // namespace
