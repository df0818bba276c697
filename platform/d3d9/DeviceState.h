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

    // Draws wait here, set up, until the frame is needed; then they are drawn band by band, so
    // that the rows being drawn stay in the processor's cache. Each pixel still sees the draws
    // in their order. The textures are held until then.
    std::vector<RasterPrimitive> queue;
    std::vector<uint32_t> queuePipeline; // index into pipelines, one per queued primitive
    std::vector<RasterPipeline> pipelines;
    std::vector<ComPtr<IDirect3DBaseTexture9>> held;

    std::vector<DeviceCall> log;
};

} // namespace platform::d3d9
