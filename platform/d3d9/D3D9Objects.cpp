// The Direct3D object, its adapter (the software device) and the resources a device creates.
#include "platform/d3d9/PictureDecoder.h"
#include "platform/d3d9/d3d9.h"
#include "platform/window/WindowBackend.h"

#include <algorithm>
#include <cstdio>

namespace platform::d3d9 {

// A single function-local settings object, created on first use, shared by the Direct3D object and
// every device in the process.
SeamSettings& Seam() {
    static SeamSettings settings;
    return settings;
}

namespace {

// Textures are limited to the largest picture side the picture decoder handles, and this limit is
// what GetDeviceCaps reports.
constexpr DWORD kMaxTextureSize = kMaxPictureSide;
// Any back buffer side larger than this makes CreateDevice fail.
constexpr UINT kMaxBackBuffer = 8192;

// These formats are accepted as adapter and back buffer formats, while the device itself always
// keeps 32-bit pixels.
bool IsBackBufferFormat(D3DFORMAT f) {
    switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_R5G6B5:
        return true;
    default:
        return false;
    }
}

// An unknown depth format makes CreateDevice return D3DERR_INVALIDCALL. A known format refused
// through DepthSupported returns D3DERR_NOTAVAILABLE instead.
bool IsDepthFormat(D3DFORMAT f) {
    switch (f) {
    case D3DFMT_D16:
    case D3DFMT_D15S1:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D32:
        return true;
    default:
        return false;
    }
}

bool DepthSupported(D3DFORMAT f) {
    return IsDepthFormat(f) && !(f == D3DFMT_D24S8 && Seam().refuseD24S8);
}

} // namespace
} // namespace platform::d3d9

using namespace platform::d3d9;

// --- Resources -------------------------------------------------------------------------------

IDirect3DTexture9::IDirect3DTexture9(UINT width, UINT height, DWORD, D3DPOOL)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

namespace {

// Only one lock may be open at a time. The size is compared against the bytes left after the
// offset, so the sum cannot overflow. For example, with 100 bytes, offset 90 and size 20, 20
// exceeds 10 and the lock is refused.
HRESULT LockBytes(std::vector<unsigned char>& bytes, bool& locked, UINT offset, UINT size,
                  void** data) {
    if (!data || locked || offset > bytes.size() || size > bytes.size() - offset) {
        return D3DERR_INVALIDCALL;
    }
    *data = bytes.data() + offset;
    locked = true;
    return D3D_OK;
}

// Unlocking a buffer that is not locked is rejected, so a double unlock is an error.
HRESULT UnlockBytes(bool& locked) {
    if (!locked) {
        return D3DERR_INVALIDCALL;
    }
    locked = false;
    return D3D_OK;
}

} // namespace

// The byte vector starts zero-filled at the requested length.
IDirect3DVertexBuffer9::IDirect3DVertexBuffer9(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : bytes_(length), usage_(usage), fvf_(fvf), pool_(pool) {}

// A size of 0 locks to the end, so offset 40 of 100 locks 60 bytes. An offset past the end keeps a
// size of 0, and LockBytes rejects that offset.
HRESULT IDirect3DVertexBuffer9::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD) {
    const UINT size =
        sizeToLock == 0 && offsetToLock <= Length() ? Length() - offsetToLock : sizeToLock;
    return LockBytes(bytes_, locked_, offsetToLock, size, data);
}

HRESULT IDirect3DVertexBuffer9::Unlock() {
    return UnlockBytes(locked_);
}

IDirect3DIndexBuffer9::IDirect3DIndexBuffer9(UINT length, DWORD usage, D3DFORMAT format,
                                             D3DPOOL pool)
    : bytes_(length), usage_(usage), format_(format), pool_(pool) {}

// Index buffers follow the same lock rules as vertex buffers.
HRESULT IDirect3DIndexBuffer9::Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD) {
    const UINT size =
        sizeToLock == 0 && offsetToLock <= Length() ? Length() - offsetToLock : sizeToLock;
    return LockBytes(bytes_, locked_, offsetToLock, size, data);
}

HRESULT IDirect3DIndexBuffer9::Unlock() {
    return UnlockBytes(locked_);
}

// --- The Direct3D object ---------------------------------------------------------------------

IDirect3D9* Direct3DCreate9(UINT) {
    // The requested SDK version is ignored; only the seam can make creation fail.
    if (Seam().failDirect3DCreate) {
        return nullptr;
    }
    return new IDirect3D9();
}

// Adapter 0 is the only adapter, and every call taking an adapter number rejects any other.
UINT IDirect3D9::GetAdapterCount() {
    return 1;
}

// The identifier is zeroed first, and each string is written with snprintf, so long text is
// truncated to fit its field. The description names the desktop's adapter or falls back to a
// placeholder.
HRESULT IDirect3D9::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) {
    if (adapter != 0 || !id || Seam().failAdapterIdentifier) {
        return D3DERR_INVALIDCALL;
    }
    *id = D3DADAPTER_IDENTIFIER9{};
    const platform::DisplayMode desktop = platform::CurrentBackend().Desktop();
    std::snprintf(id->Driver, sizeof id->Driver, "software rasterizer");
    std::snprintf(id->Description, sizeof id->Description, "Software rasterizer on %s",
                  desktop.adapterName.empty() ? "an unnamed display" : desktop.adapterName.c_str());
    std::snprintf(id->DeviceName, sizeof id->DeviceName, "\\\\.\\DISPLAY1");
    id->DriverVersion.QuadPart = 1;
    return D3D_OK;
}

// Only the HAL device type exists, and other types report D3DERR_NOTAVAILABLE. The caps are filled
// positionally in the field order of this d3d9.h. Both maximum texture sides are the picture
// limit, and both shader versions are 0.0.
HRESULT IDirect3D9::GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) {
    if (adapter != 0 || !caps || Seam().failDeviceCaps) {
        return D3DERR_INVALIDCALL;
    }
    if (deviceType != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    // No shaders and no depth or fog capabilities: the software device has none of them.
    *caps = D3DCAPS9{D3DDEVTYPE_HAL,
                     0,
                     D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE,
                     0,
                     kMaxTextureSize,
                     kMaxTextureSize,
                     D3DVS_VERSION(0, 0),
                     D3DPS_VERSION(0, 0)};
    return D3D_OK;
}

// Negative desktop values are clamped to 0, and the format is always X8R8G8B8.
HRESULT IDirect3D9::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
    if (adapter != 0 || !mode || Seam().failDisplayMode) {
        return D3DERR_INVALIDCALL;
    }
    const platform::DisplayMode desktop = platform::CurrentBackend().Desktop();
    *mode = D3DDISPLAYMODE{static_cast<UINT>(std::max(desktop.width, 0)),
                           static_cast<UINT>(std::max(desktop.height, 0)),
                           static_cast<UINT>(std::max(desktop.refreshRate, 0)), D3DFMT_X8R8G8B8};
    return D3D_OK;
}

// Depth usage is accepted only for surfaces in a supported depth format. Any other textures or
// surfaces must be A8R8G8B8 or X8R8G8B8.
HRESULT IDirect3D9::CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                      DWORD usage, D3DRESOURCETYPE resourceType,
                                      D3DFORMAT checkFormat) {
    if (adapter != 0 || !IsBackBufferFormat(adapterFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (deviceType != D3DDEVTYPE_HAL) {
        return D3DERR_NOTAVAILABLE;
    }
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
        return resourceType == D3DRTYPE_SURFACE && DepthSupported(checkFormat)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    }
    const bool textureLike = resourceType == D3DRTYPE_TEXTURE || resourceType == D3DRTYPE_SURFACE;
    return textureLike && (checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_X8R8G8B8)
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

// Only D3DMULTISAMPLE_NONE is supported, with a single quality level.
HRESULT IDirect3D9::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
                                               D3DFORMAT surfaceFormat, BOOL,
                                               D3DMULTISAMPLE_TYPE multiSampleType,
                                               DWORD* qualityLevels) {
    if (adapter != 0 || !(IsBackBufferFormat(surfaceFormat) || IsDepthFormat(surfaceFormat))) {
        return D3DERR_INVALIDCALL;
    }
    if (deviceType != D3DDEVTYPE_HAL || multiSampleType != D3DMULTISAMPLE_NONE) {
        return D3DERR_NOTAVAILABLE; // the software device has no multisampling
    }
    if (qualityLevels) {
        *qualityLevels = 1;
    }
    return D3D_OK;
}

// The seam records each call before any check, even when the device pointer is null. Checks run on
// a copy of the parameters, so the caller's structure is only rewritten on success. For example, a
// windowed 0×0 request on an 800×600 client area comes back as 800×600, X8R8G8B8, one back buffer.
// If the client size cannot be read, the sizes stay 0 and validation rejects them.
HRESULT IDirect3D9::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* pp,
                                 IDirect3DDevice9** device) {
    SeamSettings& seam = Seam();
    ++seam.createDeviceCalls;
    seam.lastBehaviorFlags = behaviorFlags;
    seam.lastFocusWindow = focusWindow;
    if (pp) {
        seam.lastPresentParameters = *pp;
    }
    if (!device) {
        return D3DERR_INVALIDCALL;
    }
    *device = nullptr;
    if (adapter != 0 || !pp) {
        return D3DERR_INVALIDCALL;
    }
    if (deviceType != D3DDEVTYPE_HAL || seam.failCreateDevice) {
        return D3DERR_NOTAVAILABLE;
    }
    D3DPRESENT_PARAMETERS p = *pp;
    const HWND window = p.hDeviceWindow ? p.hDeviceWindow : focusWindow;
    if (!window) {
        return D3DERR_INVALIDCALL;
    }
    if (p.Windowed) {
        // A windowed device takes the display's format and, where none is given, the window's size.
        if (p.BackBufferFormat == D3DFMT_UNKNOWN) {
            p.BackBufferFormat = D3DFMT_X8R8G8B8;
        }
        int w = 0, h = 0;
        if ((p.BackBufferWidth == 0 || p.BackBufferHeight == 0) &&
            platform::CurrentBackend().GetClientSize(window, w, h)) {
            p.BackBufferWidth = p.BackBufferWidth ? p.BackBufferWidth : static_cast<UINT>(w);
            p.BackBufferHeight = p.BackBufferHeight ? p.BackBufferHeight : static_cast<UINT>(h);
        }
    }
    if (!IsBackBufferFormat(p.BackBufferFormat) || p.BackBufferWidth == 0 ||
        p.BackBufferHeight == 0 || p.BackBufferWidth > kMaxBackBuffer ||
        p.BackBufferHeight > kMaxBackBuffer || p.BackBufferCount > 3 ||
        p.MultiSampleType != D3DMULTISAMPLE_NONE || p.SwapEffect < D3DSWAPEFFECT_DISCARD ||
        p.SwapEffect > D3DSWAPEFFECT_COPY) {
        return D3DERR_INVALIDCALL;
    }
    if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat)) {
        return D3DERR_INVALIDCALL;
    }
    if (p.EnableAutoDepthStencil && !DepthSupported(p.AutoDepthStencilFormat)) {
        return D3DERR_NOTAVAILABLE;
    }
    if (p.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT &&
        p.PresentationInterval != D3DPRESENT_INTERVAL_ONE &&
        p.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE) {
        return D3DERR_INVALIDCALL;
    }
    // A back buffer count of 0 is reported back as 1.
    p.BackBufferCount = std::max<UINT>(p.BackBufferCount, 1);
    if (!p.Windowed) {
        // A full-screen device takes the display: its window covers the desktop, the back buffer
        // scaled into it.
        platform::CurrentBackend().SetFullScreen(window, true);
    }
    *pp = p;
    *device = new IDirect3DDevice9(this, focusWindow, behaviorFlags, p);
    return D3D_OK;
}
