// Test seam of the Direct3D stand-in: failures on demand and a log of the calls that reached the
// device. It is part of the stand-in, so tests of the engine exercise its real failure paths.
#pragma once

#include "platform/d3d9/d3d9.h"

namespace platform::d3d9 {

// One call that reached a device. Arguments in the call's own order; unused ones are 0.
struct DeviceCall {
    enum class Kind {
        SetRenderState,       // a = state, b = value
        SetFVF,               // a = fvf
        SetTexture,           // a = stage, object = texture (nullptr for none)
        SetTextureStageState, // a = stage, b = type, c = value
        SetSamplerState,      // a = sampler, b = type, c = value
        Clear,                // a = flags, b = colour
        BeginScene,
        EndScene,
        Present,              // object = destination window override
        DrawPrimitive,        // a = type, b = start vertex, c = primitive count
        DrawIndexedPrimitive, // a = type, b = start index, c = primitive count
        DrawPrimitiveUP,      // a = type, c = primitive count
    };
    Kind kind;
    DWORD a = 0, b = 0, c = 0;
    const void* object = nullptr;

    friend bool operator==(const DeviceCall&, const DeviceCall&) = default;
};

struct SeamSettings {
    bool recordCalls = false;        // devices append to their call log (off: nothing kept)
    bool failDirect3DCreate = false; // Direct3DCreate9 gives no object
    bool failAdapterIdentifier = false;
    bool failDeviceCaps = false;
    bool failDisplayMode = false;
    bool failCreateDevice = false; // CreateDevice gives D3DERR_NOTAVAILABLE
    bool refuseD24S8 = false;      // the adapter refuses D3DFMT_D24S8 depth buffers
    // GetAvailableTextureMem; 0: the memory the machine has available, at most 4 GB - 1.
    UINT textureMemory = 0;

    // Filled by every IDirect3D9::CreateDevice, also by one that fails.
    int createDeviceCalls = 0;
    D3DPRESENT_PARAMETERS lastPresentParameters{};
    DWORD lastBehaviorFlags = 0;
    HWND lastFocusWindow = nullptr;
};

// The settings in force; tests put them back with `Seam() = {};`.
SeamSettings& Seam();

} // namespace platform::d3d9
