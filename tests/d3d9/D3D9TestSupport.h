// A headless window with a software device set up as the engine sets it up, and helpers to draw
// pre-transformed quads and to build textures.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace d3d9test {

struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Vertex) == 28);

constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Every field not set here stays zero, so there is no automatic depth buffer and no multisampling.
// A zero size and D3DFMT_UNKNOWN let CreateDevice choose: the window's client size and the display
// format, as the creation test checks.
inline D3DPRESENT_PARAMETERS WindowedParams(HWND window, UINT width, UINT height) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_UNKNOWN;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = 1;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

// SetUp gives each test a fresh headless backend. TearDown releases the device before the Direct3D
// object that created it, then removes the backend. It then clears the global Seam so failure
// flags, counters and call recording set by one test do not carry into the next.
class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallBackend(&backend); }
    void TearDown() override {
        device.Reset();
        d3d.Reset();
        platform::InstallBackend(nullptr);
        // Seam() returns a reference to shared settings, so assigning an empty value resets every
        // flag and counter at once.
        platform::d3d9::Seam() = {};
    }

    // A device of the given size with the engine's default states on stage 0.
    void MakeDevice(UINT width, UINT height) {
        // The window is always 64x64. The back buffer size comes from width and height, which are
        // non-zero here, not from the window.
        window = backend.CreateWindow(platform::WindowDesc{"test", 0, 0, 64, 64});
        d3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(d3d);
        D3DPRESENT_PARAMETERS pp = WindowedParams(window, width, height);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &pp, device.ReleaseAndGetAddressOf()),
                  D3D_OK);
        // Standard alpha blending, result = source * source alpha + destination * (1 - source
        // alpha). Stage 0 alpha is texture alpha times vertex alpha.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetFVF(kFvf);
        // The frame is cleared to opaque black and the scene is left open so tests can draw at
        // once. A test that presents must call EndScene first.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
    }

    // A texture of the given pixels, rows top first.
    static ComPtr<IDirect3DTexture9> MakeTexture(UINT width, UINT height,
                                                 std::initializer_list<uint32_t> pixels) {
        ComPtr<IDirect3DTexture9> texture;
        // Attach takes over the creator's reference without adding one. The list is copied in
        // order, so it should hold width * height values, row by row from the top.
        texture.Attach(new IDirect3DTexture9(width, height, 0, D3DPOOL_DEFAULT));
        std::copy(pixels.begin(), pixels.end(), texture->Pixels());
        return texture;
    }

    // A quad as the sprite batcher sends it: top-left, top-right, bottom-left, bottom-right.
    static std::vector<Vertex> QuadVertices(float x, float y, float x2, float y2, uint32_t color,
                                            float u1 = 0, float v1 = 0, float u2 = 1,
                                            float v2 = 1) {
        // All z and rhw are 1, so the positions are used as screen pixels. As a strip the four
        // vertices form triangles (TL, TR, BL) and (TR, BL, BR). Given x=1, x2=5, the filled
        // pixels are columns 1 to 4, because pixels on the right and bottom edges are left
        // unfilled.
        return {{x, y, 1, 1, color, u1, v1},
                {x2, y, 1, 1, color, u2, v1},
                {x, y2, 1, 1, color, u1, v2},
                {x2, y2, 1, 1, color, u2, v2}};
    }

    // Draws the quad as two strip primitives read from user memory. It needs an open scene, which
    // MakeDevice leaves, and it returns the device's result so tests can check refusals.
    HRESULT DrawQuad(float x, float y, float x2, float y2, uint32_t color, float u1 = 0,
                     float v1 = 0, float u2 = 1, float v2 = 1) {
        const std::vector<Vertex> v = QuadVertices(x, y, x2, y2, color, u1, v1, u2, v2);
        return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v.data(), sizeof(Vertex));
    }

    // Pitch is counted in pixels, since it indexes a uint32_t pointer directly. There is no range
    // check on x or y.
    uint32_t Pixel(int x, int y) const {
        int w = 0, h = 0, pitch = 0;
        const uint32_t* p = device->SeamBackBuffer(w, h, pitch);
        return p[static_cast<size_t>(y) * pitch + x];
    }

    // Copies only the first w pixels of the row, leaving out any padding up to pitch.
    std::vector<uint32_t> Row(int y) const {
        int w = 0, h = 0, pitch = 0;
        const uint32_t* p = device->SeamBackBuffer(w, h, pitch) + static_cast<size_t>(y) * pitch;
        return std::vector<uint32_t>(p, p + w);
    }

    // Copies h * pitch pixels, padding included. The Present test compares this with the frame the
    // backend received.
    std::vector<uint32_t> Frame() const {
        int w = 0, h = 0, pitch = 0;
        const uint32_t* p = device->SeamBackBuffer(w, h, pitch);
        return std::vector<uint32_t>(p, p + static_cast<size_t>(h) * pitch);
    }

    platform::HeadlessBackend backend;
    HWND window = nullptr;
    ComPtr<IDirect3D9> d3d;
    ComPtr<IDirect3DDevice9> device;
};

} // namespace d3d9test
