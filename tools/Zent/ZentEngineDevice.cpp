// The Direct3D side of the engine core: device creation and release, the adapter report, the
// default states and the cached state setters.
#include "platform/d3d9/d3d9.h"
#include "platform/rtl/Cp1250.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Windows.h"
#include "tools/Zent/ZentEngine.h"

#include <cstring>

namespace {

// The shared error line for every failed step of device creation, kept in the log's code page
// through the _cp suffix.
constexpr std::string_view kCannotInitDirectX = "Nie mogę zainicjować DirectX 9.0."_cp;

// The adapter identifier's text fields are fixed-size char arrays that need not hold a terminator,
// so strnlen stops at the array's end at most.
std::string FixedText(const char* field, std::size_t size) {
    return std::string(field, strnlen(field, size));
}

// Only the full-screen back buffer takes its format from BackBufferDepth: 0 gives 32-bit ARGB, 1
// gives 16-bit with one alpha bit, and any other depth leaves the format unknown.
D3DFORMAT FullScreenFormat(uint8_t backBufferDepth) {
    switch (backBufferDepth) {
    case 0:
        return D3DFMT_A8R8G8B8;
    case 1:
        return D3DFMT_A1R5G5B5;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// 1..15 give 2..16 samples; the non-maskable type is never chosen.
D3DMULTISAMPLE_TYPE MultiSampleOf(uint8_t antiAliasing) {
    // For example, AntiAliasing 3 gives D3DMULTISAMPLE_4_SAMPLES; 0 and anything above 15 give no
    // multisampling.
    if (antiAliasing >= 1 && antiAliasing <= 15) {
        return static_cast<D3DMULTISAMPLE_TYPE>(antiAliasing + 1);
    }
    return D3DMULTISAMPLE_NONE;
}

// A shader version's low 16 bits as a number: major + minor / 10.
double ShaderVersionNumber(int32_t version) {
    // The major number sits in bits 8..15 and the minor in bits 0..7, so 0x0300 gives 3.0 and
    // 0x0201 gives 2.1.
    return static_cast<double>((version >> 8) & 0xFF) + static_cast<double>(version & 0xFF) / 10.0;
}

std::string_view ZBufferKindName(uint8_t kind) {
    // The index is the kind that ChooseDepthFormat stores: 0 for D32, 1 for D16, 2 for D24S8, 3
    // for D15S1 and 4 for no depth buffer; any other kind gives empty text.
    constexpr std::string_view names[] = {"32 bit", "16 bit", "24 bit + 8 bit stencil buffer",
                                          "15 bit + 1 bit stencil buffer", "none"};
    return kind < std::size(names) ? names[kind] : std::string_view();
}

// Copies only what LogCardInfo reports: the names, the device id, the low 32 bits of the driver
// version, the shader versions without their high word, and five raster capability flags.
void FillCardInfo(TZentCardInfo& info, const D3DADAPTER_IDENTIFIER9& id, const D3DCAPS9& caps) {
    info.Driver = FixedText(id.Driver, sizeof id.Driver);
    info.Description = FixedText(id.Description, sizeof id.Description);
    info.DeviceId = id.DeviceId;
    info.DriverVersion = static_cast<int32_t>(id.DriverVersion.u.LowPart);
    info.VertexShaderVersion = static_cast<int32_t>(caps.VertexShaderVersion & 0xFFFF);
    info.PixelShaderVersion = static_cast<int32_t>(caps.PixelShaderVersion & 0xFFFF);
    info.ZBufferlessHSR = (caps.RasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR) != 0;
    info.ZTest = (caps.RasterCaps & D3DPRASTERCAPS_ZTEST) != 0;
    info.ZFog = (caps.RasterCaps & D3DPRASTERCAPS_ZFOG) != 0;
    info.WBuffer = (caps.RasterCaps & D3DPRASTERCAPS_WBUFFER) != 0;
    info.WFog = (caps.RasterCaps & D3DPRASTERCAPS_WFOG) != 0;
}

// Picks the depth format for the wanted type; a type whose format cannot be chosen (2 without
// support, or above 5) leaves the format unknown and the kind as it was.
void ChooseDepthFormat(TZentCore& core, D3DPRESENT_PARAMETERS& params) {
    // Type 5 tries D24S8 first and falls back to D16, while type 2 takes D24S8 only when the
    // adapter reports it usable with the chosen back buffer format.
    const uint8_t type = core.ZBufferType;
    if ((type == 5 || type == 2) &&
        core.D3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params.BackBufferFormat,
                                    D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                    D3DFMT_D24S8) == D3D_OK) {
        params.AutoDepthStencilFormat = D3DFMT_D24S8;
        core.CardInfo.ZBufferKind = 2;
        return;
    }
    switch (type) {
    case 5:
    case 1:
        params.AutoDepthStencilFormat = D3DFMT_D16;
        core.CardInfo.ZBufferKind = 1;
        break;
    case 3:
        params.AutoDepthStencilFormat = D3DFMT_D15S1;
        core.CardInfo.ZBufferKind = 3;
        break;
    case 0:
        params.AutoDepthStencilFormat = D3DFMT_D32;
        core.CardInfo.ZBufferKind = 0;
        break;
    // Type 4 sets no format, because InitDevice already turned the automatic depth buffer off for
    // it.
    case 4:
        core.CardInfo.ZBufferKind = 4;
        break;
    default:
        break;
    }
}

// Clearing both flags makes IsInitialized false, which is how callers learn that creation failed.
void ClearModeFlags(TZentCore& core) {
    core.Windowed = false;
    core.FullScreen = false;
}

// Fails the creation: the error line, no Direct3D object, no mode.
void FailCreation(TZentCore& core, std::string_view message) {
    // Dropping the Direct3D object means a later InitDevice starts from nothing, and ReleaseDevice
    // has nothing left to release.
    core.LogError(message);
    core.D3D.Reset();
    ClearModeFlags(core);
}

} // namespace

void TZentCore::InitDeviceForControl(uint16_t Width, uint16_t Height, TWinControl* Control,
                                     bool Windowed) {
    // A zero size takes the control's client size here, so InitDevice receives nonzero values and
    // does not query the window itself.
    if (Width == 0) {
        Width = static_cast<uint16_t>(Control->ClientWidth());
    }
    if (Height == 0) {
        Height = static_cast<uint16_t>(Control->ClientHeight());
    }
    InitDevice(Windowed, Control->Handle(), Width, Height);
}

void TZentCore::InitDevice(bool Windowed, HWND Window, uint16_t Width, uint16_t Height) {
    TIMECAPS timeCaps{};
    timeGetDevCaps(&timeCaps, sizeof timeCaps);
    // Raises the system timer resolution to its finest period, so the Sleep in BeginFrame wakes
    // close to the time asked; the destructor ends this period.
    TimerPeriod = timeCaps.wPeriodMin;
    timeBeginPeriod(TimerPeriod);

    // The mode flags are set before anything can fail, and every failure path below clears them
    // again.
    this->Windowed = Windowed;
    FullScreen = !Windowed;
    WindowHandle = Window;

    if (Width != 0 && Height != 0) {
        this->Width = Width;
        this->Height = Height;
    } else {
        RECT client{};
        if (!GetClientRect(Window, &client)) {
            LogError("Nieprawidłowy uchwyt do okna."_cp);
            ClearModeFlags(*this);
            return;
        }
        // The client rectangle starts at 0,0, so its right and bottom edges are the width and
        // height.
        this->Width = client.right;
        this->Height = client.bottom;
    }

    LogFmt(kCategoryInit, "Tworzenie obiektu DirectX 9.0.", {});
    // Attach takes the returned reference without adding another, so the ComPtr holds the only
    // reference.
    D3D.Attach(Direct3DCreate9(0x8000001Fu));
    if (!D3D) {
        FailCreation(*this, kCannotInitDirectX);
        return;
    }

    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DCAPS9 caps{};
    D3DDISPLAYMODE mode{};
    // Any of the three adapter queries failing ends creation; CardInfo is filled only after all
    // three succeed.
    if (FAILED(D3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_WHQL_LEVEL, &identifier)) ||
        FAILED(D3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps)) ||
        FAILED(D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        FailCreation(*this, kCannotInitDirectX);
        return;
    }
    FillCardInfo(CardInfo, identifier, caps);

    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = static_cast<UINT>(this->Width);
    params.BackBufferHeight = static_cast<UINT>(this->Height);
    // A windowed device must match the desktop's current format, while full screen uses the format
    // chosen by BackBufferDepth.
    params.BackBufferFormat = Windowed ? mode.Format : FullScreenFormat(BackBufferDepth);
    params.BackBufferCount = 0;
    params.MultiSampleType = MultiSampleOf(AntiAliasing);
    params.MultiSampleQuality = 0;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = Window;
    params.Windowed = Windowed ? TRUE_ : FALSE_;
    // Type 4 means no depth buffer, and both the Z states and the depth clear in BeginFrame test
    // for the same value.
    params.EnableAutoDepthStencil = ZBufferType != 4 ? TRUE_ : FALSE_;
    params.Flags = 0;
    params.FullScreen_RefreshRateInHz = 0;
    params.PresentationInterval =
        VSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
    // This must run after BackBufferFormat is set, because the D24S8 check is made against that
    // format.
    ChooseDepthFormat(*this, params);

    // An unsupported multisample type does not fail creation: it drops to none, logs an error, and
    // creation goes on.
    if (D3D->CheckDeviceMultiSampleType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, params.BackBufferFormat,
                                        params.Windowed, params.MultiSampleType,
                                        nullptr) != D3D_OK) {
        params.MultiSampleType = D3DMULTISAMPLE_NONE;
        LogError("Wybrany typ anti-aliasingu nie jest obsługiwany przez kartę graficzną w wybranym "
                 "trybie."_cp);
    }
    params.MultiSampleQuality = 0;

    // Hardware vertex processing is always requested; the Multithreaded and FPUPreserve options
    // add their flags on top of it.
    DWORD behaviour = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    if (Multithreaded) {
        behaviour |= D3DCREATE_MULTITHREADED;
    }
    if (FPUPreserve) {
        behaviour |= D3DCREATE_FPU_PRESERVE;
    }

    LogFmt(kCategoryInit, "Inicjowanie karty dla rozdzielczości %dx%d, formacie %d."_cp,
           {this->Width, this->Height, static_cast<int64_t>(mode.Format)});
    // Any earlier device is released before a new one is requested on the same object.
    Device.Reset();
    if (FAILED(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Window, behaviour, &params,
                                 Device.ReleaseAndGetAddressOf()))) {
        Device.Reset();
        FailCreation(*this, kCannotInitDirectX);
        // CardInfo was already filled from the caps, so the log still shows the adapter after a
        // failed creation.
        LogCardInfo();
        return;
    }
    CardInfo.TextureMemory = Device->GetAvailableTextureMem();
    LogFmt(kCategoryInit,
           Windowed ? "Inicjowanie trybu w oknie, zakończone pomyślnie :)."_cp
                    : "Inicjowanie trybu pełno-ekranowego, zakończone pomyślnie :)."_cp,
           {});
    LogCardInfo();

    // The default states go through the cached setters, so they also set the cache entries that
    // later calls compare against.
    const bool depth = ZBufferType != 4;
    SetZEnable(depth, depth);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    SetRenderState(D3DRS_LIGHTING, 0);
    SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
    SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 0);
    SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);

    // Timing starts only after a successful creation, so the first frame time is measured from
    // here.
    StartTiming();
    if (Scene != nullptr) {
        Scene->SetDefaultCullMode();
    }
}

// The device is released before the Direct3D object that created it, and the cleared mode flags
// make IsInitialized false.
void TZentCore::ReleaseDevice() {
    Device.Reset();
    D3D.Reset();
    ClearModeFlags(*this);
    LogFmt(kCategoryCleanup, "Czyszczenie silnika zakończone."_cp, {});
}

void TZentCore::LogCardInfo() {
    const TZentCardInfo& c = CardInfo;
    // The \b and \b0 in the formats are RTF control words that switch bold on and off in the log.
    const auto line = [this](std::string_view format, std::initializer_list<FormatArg> args) {
        LogFmt(kCategoryCard, format, args);
    };
    line("Wykryta karta: \\b %s\\b0; identyfikator \\b %d\\b0.",
         {c.Description, static_cast<int64_t>(c.DeviceId)});
    line("Aktualny sterownik: \\b %s\\b0; wersja \\b %d\\b0.", {c.Driver, c.DriverVersion});
    line("Wersja Vertex Shader: \\b v%2.1f\\b0.", {ShaderVersionNumber(c.VertexShaderVersion)});
    line("Wersja Pixel Shader: \\b v%2.1f\\b0.", {ShaderVersionNumber(c.PixelShaderVersion)});
    // TextureMemory is in bytes, and shifting by 20 gives megabytes: 268435456 gives 256.
    line("Dostępnej pamięci wideo: %dMB."_cp, {static_cast<int64_t>(c.TextureMemory >> 20)});
    line("Obsługuje bufor odległości HSL typu Z: %s."_cp, {YesNoText(c.ZBufferlessHSR)});
    line("Obsługuje testowanie bufora odległości typu Z: %s."_cp, {YesNoText(c.ZTest)});
    line("Obsługuje mgłę opartą na buforze odległości typu Z: %s."_cp, {YesNoText(c.ZFog)});
    line("Typ aktualnego Z-Bufora: %s."_cp, {ZBufferKindName(c.ZBufferKind)});
    line("Obsługuje bufor odległości typu W: %s."_cp, {YesNoText(c.WBuffer)});
    line("Obsługuje mgłę opartą na buforze odległości typu W: %s."_cp, {YesNoText(c.WFog)});
}

void TZentCore::SetRenderState(uint8_t State, uint32_t Value) {
    // The cache covers the render states 7..209; no other number is a render state.
    if (!Device || State < kFirstCachedRenderState || State > kLastCachedRenderState) {
        return;
    }
    // For example, D3DRS_ZENABLE (7) uses entry 0 and state 209 uses entry 202, the last of the
    // 203 entries.
    uint32_t& cached = RenderStateCache[State - kFirstCachedRenderState];
    if (cached == Value) {
        return;
    }
    cached = Value;
    Device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(State), Value);
}

void TZentCore::SetZEnable(bool ZEnable, bool ZWrite) {
    SetRenderState(D3DRS_ZENABLE, ZEnable ? 1 : 0);
    SetRenderState(D3DRS_ZWRITEENABLE, ZWrite ? 1 : 0);
}

void TZentCore::SetFVF(uint32_t FVF, bool CacheOnly) {
    // With CacheOnly the FVF is recorded but not sent, so a later call with the same FVF is
    // skipped as well.
    if (!Device || FVF == CachedFVF) {
        return;
    }
    CachedFVF = FVF;
    if (!CacheOnly) {
        Device->SetFVF(FVF);
    }
}

void TZentCore::SetTexture(uint32_t Stage, IDirect3DBaseTexture9* Texture) {
    // Only one texture is cached, together with its stage: the same texture set on a different
    // stage is sent again and replaces the cached pair.
    if (!Device || (CachedTexture.Get() == Texture && CachedTextureStage == Stage)) {
        return;
    }
    // Assigning a raw pointer to the ComPtr adds a reference, so the cached texture stays alive
    // until another texture replaces it.
    CachedTexture = Texture;
    CachedTextureStage = Stage;
    Device->SetTexture(Stage, Texture);
}

void TZentCore::SetTextureStageState(uint32_t Stage, D3DTEXTURESTAGESTATETYPE State,
                                     uint32_t Value) {
    if (Device) {
        Device->SetTextureStageState(Stage, State, Value);
    }
}

void TZentCore::SetSamplerFilters(uint8_t Stage, uint8_t MagFilter, uint8_t MinFilter,
                                  uint8_t MipFilter, uint8_t MaxAnisotropy) {
    if (!Device) {
        return;
    }
    // For example, stage 3 sets sampler 2, and stages 0 and 1 both set sampler 0; MaxAnisotropy is
    // passed on unchanged.
    const uint32_t sampler = MapSamplerStage(Stage);
    Device->SetSamplerState(sampler, D3DSAMP_MAGFILTER, MapTextureFilter(MagFilter));
    Device->SetSamplerState(sampler, D3DSAMP_MINFILTER, MapTextureFilter(MinFilter));
    Device->SetSamplerState(sampler, D3DSAMP_MIPFILTER, MapTextureFilter(MipFilter));
    Device->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, MaxAnisotropy);
}

std::string_view YesNoText(bool Value) {
    return Value ? "tak" : "nie";
}

uint32_t MapSamplerStage(uint8_t Stage) {
    return Stage >= 2 && Stage <= 8 ? Stage - 1u : 0u;
}

D3DTEXTUREFILTERTYPE MapTextureFilter(uint8_t Filter) {
    constexpr D3DTEXTUREFILTERTYPE filters[] = {D3DTEXF_NONE,          D3DTEXF_POINT,
                                                D3DTEXF_LINEAR,        D3DTEXF_ANISOTROPIC,
                                                D3DTEXF_PYRAMIDALQUAD, D3DTEXF_GAUSSIANQUAD};
    return Filter < std::size(filters) ? filters[Filter] : D3DTEXF_NONE;
}
