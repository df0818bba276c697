// The device's state behind IDirect3DDevice9.
#pragma once

#include "platform/d3d9/Rasterizer.h"
#include "platform/d3d9/d3d9.h"

#include <array>
#include <vector>

namespace platform::d3d9 {

inline constexpr int kStages = 8;
inline constexpr int kSamplers = 16;
inline constexpr int kSamplerStates = 14;

struct DeviceState {
    ComPtr<IDirect3D9> d3d;
    HWND focusWindow = nullptr;
    DWORD behaviorFlags = 0;
    D3DPRESENT_PARAMETERS params{};

    std::array<DWORD, 256> renderStates{};
    std::array<std::array<DWORD, 33>, kStages> stageStates{};
    std::array<std::array<DWORD, kSamplerStates>, kSamplers> samplerStates{};
    std::array<ComPtr<IDirect3DBaseTexture9>, kStages> textures;
    DWORD fvf = 0;

    ComPtr<IDirect3DVertexBuffer9> stream;
    UINT streamOffset = 0, streamStride = 0;
    ComPtr<IDirect3DIndexBuffer9> indices;

    bool inScene = false;
    std::vector<uint32_t> backBuffer;
    Rasterizer rasterizer;
    std::vector<RasterVertex> vertices; // decoded vertices of one draw, reused

    std::vector<DeviceCall> log;
};

} // namespace platform::d3d9
