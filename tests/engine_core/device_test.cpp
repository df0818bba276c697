// The device: creation and its failures, the present parameters, the default states, the three
// caches and the sampler filters.
#include "tests/engine_core/EngineFixture.h"

#include "platform/rtl/Cp1250.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"

#include <functional>

namespace {

using platform::d3d9::DeviceCall;
using Kind = platform::d3d9::DeviceCall::Kind;
using EngineDeviceTest = EngineTest;

// Builds an expected SetRenderState call from a state number and a value.
DeviceCall RenderState(DWORD state, DWORD value) {
    return {Kind::SetRenderState, state, value};
}

// NewCoreWithDevice makes a full-screen 1024x768 device on window_. The recorded calls are exactly
// the default states, in this order, each sent through the caches. Depth test and depth write are
// 0, the same values the depth cases expect for type 4.
TEST_F(EngineDeviceTest, CreationSetsTheDefaultStatesThroughTheCaches) {
    auto core = NewCoreWithDevice();
    const std::vector<DeviceCall> expected = {
        RenderState(D3DRS_ZENABLE, 0),
        RenderState(D3DRS_ZWRITEENABLE, 0),
        RenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL),
        RenderState(D3DRS_ALPHABLENDENABLE, 1),
        RenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA),
        RenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
        RenderState(D3DRS_LIGHTING, 0),
        RenderState(D3DRS_MULTISAMPLEANTIALIAS, 1),
        RenderState(D3DRS_ANTIALIASEDLINEENABLE, 0),
        {Kind::SetTextureStageState, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
        {Kind::SetTextureStageState, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {Kind::SetTextureStageState, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    };
    EXPECT_EQ(Calls(*core), expected);
    EXPECT_TRUE(core->FullScreen);
    EXPECT_FALSE(core->Windowed);
    EXPECT_EQ(core->Width, 1024);
    EXPECT_EQ(core->Height, 768);
    EXPECT_EQ(core->WindowHandle, window_);
}

// Full screen: VSync gives the default interval, BackBufferDepth 1 gives A1R5G5B5, and the default
// FPUPreserve adds D3DCREATE_FPU_PRESERVE. Windowed: the display's format is used whatever the
// depth, VSync off gives the immediate interval, and with Multithreaded set and FPUPreserve off
// the FPU flag gives way to D3DCREATE_MULTITHREADED.
TEST_F(EngineDeviceTest, PresentParametersFollowTheOptions) {
    const auto& seam = platform::d3d9::Seam();
    {
        auto core = NewCore();
        core->SetVSync(true);
        core->BackBufferDepth = 1;
        core->InitDevice(false, window_, 800, 600);
        const D3DPRESENT_PARAMETERS& p = seam.lastPresentParameters;
        EXPECT_EQ(p.BackBufferFormat, D3DFMT_A1R5G5B5);
        EXPECT_EQ(p.BackBufferWidth, 800u);
        EXPECT_EQ(p.BackBufferHeight, 600u);
        EXPECT_EQ(p.Windowed, FALSE_);
        EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_DISCARD);
        EXPECT_EQ(p.hDeviceWindow, window_);
        EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
        EXPECT_EQ(seam.lastBehaviorFlags,
                  D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE);
        EXPECT_EQ(seam.lastFocusWindow, window_);
    }
    {
        auto core = NewCore();
        core->SetMultithreaded(true);
        core->SetFPUPreserve(false);
        core->BackBufferDepth = 1; // windowed takes the display's format whatever this says
        core->InitDevice(true, window_, 640, 480);
        EXPECT_TRUE(core->Windowed);
        const D3DPRESENT_PARAMETERS& p = seam.lastPresentParameters;
        EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
        EXPECT_EQ(p.Windowed, TRUE_);
        EXPECT_EQ(p.PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
        EXPECT_EQ(seam.lastBehaviorFlags,
                  D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    }
}

struct DepthCase {
    // The value handed to SetZBufferType.
    uint8_t type;
    // Makes the seam reject D24S8, so the fallback or refusal path runs.
    bool refuseD24S8;
    BOOL autoDepth;
    D3DFORMAT format;
    uint8_t kind; // CardInfo.ZBufferKind afterwards (it starts at 0)
    // The depth-buffer name the log must print for the resulting kind.
    const char* reportName;
};

class EngineDepthBufferTest : public EngineTest, public ::testing::WithParamInterface<DepthCase> {};

// Each case sets the type, asks for a 320x200 windowed device, then checks the present parameters,
// CardInfo.ZBufferKind and the report line. The first two recorded calls are checked only when a
// device came up; depth test and write are off only for type 4.
TEST_P(EngineDepthBufferTest, TypeChoosesTheFormatAndTheKind) {
    const DepthCase& c = GetParam();
    platform::d3d9::Seam().refuseD24S8 = c.refuseD24S8;
    auto core = NewCore(true);
    core->SetZBufferType(c.type);
    core->InitDevice(true, window_, 320, 200);
    const D3DPRESENT_PARAMETERS& p = platform::d3d9::Seam().lastPresentParameters;
    EXPECT_EQ(p.EnableAutoDepthStencil, c.autoDepth);
    EXPECT_EQ(p.AutoDepthStencilFormat, c.format);
    EXPECT_EQ(core->CardInfo.ZBufferKind, c.kind);
    const std::string line = std::string("Typ aktualnego Z-Bufora: ") + c.reportName + ".";
    const auto messages = LogMessages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), line), messages.end()) << line;
    if (core->Device) {
        const DWORD on = c.type == 4 ? 0 : 1;
        EXPECT_EQ(Calls(*core)[0], RenderState(D3DRS_ZENABLE, on));
        EXPECT_EQ(Calls(*core)[1], RenderState(D3DRS_ZWRITEENABLE, on));
    }
}

// Type 4 means no depth buffer (kind 4). Type 5 tries D24S8, then D16. Type 2 takes D24S8 only, so
// a refusal leaves no format. Type 9 is no known type, so it also gets no format. Types 1, 0 and 3
// give D16, D32 and D15S1. Kind 0 is reported as "32 bit", which is why both no-format cases print
// that name.
INSTANTIATE_TEST_SUITE_P(
    Types, EngineDepthBufferTest,
    ::testing::Values(DepthCase{4, false, FALSE_, D3DFMT_UNKNOWN, 4, "none"},
                      DepthCase{5, false, TRUE_, D3DFMT_D24S8, 2, "24 bit + 8 bit stencil buffer"},
                      DepthCase{5, true, TRUE_, D3DFMT_D16, 1, "16 bit"},
                      DepthCase{2, false, TRUE_, D3DFMT_D24S8, 2, "24 bit + 8 bit stencil buffer"},
                      // No format chosen: the kind stays as it was and the device is refused.
                      DepthCase{2, true, TRUE_, D3DFMT_UNKNOWN, 0, "32 bit"},
                      DepthCase{9, false, TRUE_, D3DFMT_UNKNOWN, 0, "32 bit"},
                      DepthCase{1, false, TRUE_, D3DFMT_D16, 1, "16 bit"},
                      DepthCase{0, false, TRUE_, D3DFMT_D32, 0, "32 bit"},
                      DepthCase{3, false, TRUE_, D3DFMT_D15S1, 3,
                                "15 bit + 1 bit stencil buffer"}));

// The log holds 15 messages: the engine-version line written when the log opens, three creation
// steps and an eleven-line adapter report. The seam's 64 << 20 bytes of texture memory come back
// as 64MB in the fifth report line, messages[8].
TEST_F(EngineDeviceTest, SuccessfulCreationLogsItsStepsAndTheAdapterReport) {
    platform::d3d9::Seam().textureMemory = 64u << 20;
    auto core = NewCore(true);
    core->SetZBufferType(4);
    core->InitDevice(false, window_, 1024, 768);
    const auto messages = LogMessages();
    ASSERT_EQ(messages.size(), 1u + 3u + 11u);
    EXPECT_EQ(messages[1], "Tworzenie obiektu DirectX 9.0.");
    EXPECT_EQ(messages[2], "Inicjowanie karty dla rozdzielczości 1024x768, formacie 22."_cp);
    EXPECT_EQ(messages[3], "Inicjowanie trybu pełno-ekranowego, zakończone pomyślnie :)."_cp);
    EXPECT_EQ(messages[4], "Wykryta karta: \\b " + core->CardInfo.Description +
                               "\\b0; identyfikator \\b 0\\b0.");
    // Report lines carry the adapter label rather than the label used by the creation steps.
    EXPECT_EQ(LogEntries()[4].rfind("\\cf0 KARTA GRAFIKI\\tab\\tab\\b0\\cf0 ", 0), 0u);
    EXPECT_EQ(core->CardInfo.TextureMemory, 64u << 20);
    EXPECT_EQ(messages[8], "Dostępnej pamięci wideo: 64MB."_cp);
}

// LogCardInfo prints the fields as set. DeviceId 0x0152 appears in decimal as 338, and the signed
// DriverVersion appears as -2. Shader versions take the major from the high byte and the minor
// from the low byte, so 0x0200 prints v2.0 and 0x0104 prints v1.4. Memory prints as bytes >> 20
// (128MB), each flag as a yes/no word, and ZBufferKind 1 as "16 bit".
TEST_F(EngineDeviceTest, AdapterReportPrintsVersionsMemoryAndCapabilities) {
    auto core = NewCore(true);
    TZentCardInfo& c = core->CardInfo;
    c.Description = "Card";
    c.DeviceId = 0x0152;
    c.Driver = "drv";
    c.DriverVersion = -2;
    c.VertexShaderVersion = 0x0200;
    c.PixelShaderVersion = 0x0104;
    c.TextureMemory = 128u << 20;
    c.ZBufferlessHSR = true;
    c.ZBufferKind = 1;
    c.WFog = true;
    core->LogCardInfo();
    const std::vector<std::string> expected = Texts({
        "Wersja silnika: 1.0",
        "Wykryta karta: \\b Card\\b0; identyfikator \\b 338\\b0.",
        "Aktualny sterownik: \\b drv\\b0; wersja \\b -2\\b0.",
        "Wersja Vertex Shader: \\b v2.0\\b0.",
        "Wersja Pixel Shader: \\b v1.4\\b0.",
        "Dostępnej pamięci wideo: 128MB."_cp,
        "Obsługuje bufor odległości HSL typu Z: tak."_cp,
        "Obsługuje testowanie bufora odległości typu Z: nie."_cp,
        "Obsługuje mgłę opartą na buforze odległości typu Z: nie."_cp,
        "Typ aktualnego Z-Bufora: 16 bit.",
        "Obsługuje bufor odległości typu W: nie."_cp,
        "Obsługuje mgłę opartą na buforze odległości typu W: tak."_cp,
    });
    EXPECT_EQ(LogMessages(), expected);
}

struct FailureCase {
    const char* name;
    // Switches on one failure in the device seam before the core is made.
    std::function<void()> arrange;
    // Passes handle 0x7777, which the backend never made, together with width 0, so the core has
    // to query that window's size.
    bool zeroSizeOnBadWindow;
    // Text that must appear inside the single error entry.
    std::string_view error;
    // True when the adapter report is the last thing logged before the failure.
    bool reportFollows;
};

class EngineDeviceFailureTest : public EngineTest,
                                public ::testing::WithParamInterface<FailureCase> {};

// Whichever step fails, the core ends with no D3D object, no device and IsInitialized false. It
// must also have logged exactly one error entry, counted by the \cf3 colour prefix.
TEST_P(EngineDeviceFailureTest, FailureIsLoggedAndLeavesNoDeviceAndTheOptionsOpen) {
    const FailureCase& c = GetParam();
    c.arrange();
    auto core = NewCore(true);
    core->InitDevice(false, c.zeroSizeOnBadWindow ? reinterpret_cast<HWND>(0x7777) : window_,
                     c.zeroSizeOnBadWindow ? 0 : 1024, 768);
    EXPECT_FALSE(core->IsInitialized());
    EXPECT_FALSE(core->D3D);
    EXPECT_FALSE(core->Device);

    std::vector<std::string> errors;
    for (const std::string& entry : LogEntries()) {
        if (entry.rfind("\\cf3 ", 0) == 0) {
            errors.push_back(entry);
        }
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    const auto messages = LogMessages();
    EXPECT_EQ(messages.back().rfind("Obsługuje mgłę opartą na buforze odległości typu W"_cp, 0) ==
                  0,
              c.reportFollows);

    // Nothing to draw on: the frame and state calls touch nothing.
    core->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    core->SetSamplerFilters(0, 1, 1, 1, 0);
    core->BeginFrame();
    core->EndFrame();
    // Without a device, SetRenderState does not even fill its cache. The FILLMODE slot, at index
    // state minus 7, still holds 0xFFFFFFFF.
    EXPECT_EQ(core->RenderStateCache[D3DRS_FILLMODE - 7], 0xFFFFFFFFu);

    // The options are open again.
    core->SetVSync(true);
    core->SetZBufferType(9);
    // After a failure the setters behave as they do before creation, so both new values stick.
    EXPECT_TRUE(core->VSync);
    EXPECT_EQ(core->ZBufferType, 9);
}

// The shared error text for every failure after the window check.
constexpr std::string_view kCannotInit = "Nie mogę zainicjować DirectX 9.0."_cp;

// Only NoDevice ends with the adapter report, because the report is written before CreateDevice is
// tried. For the other failures the report is not the last message.
INSTANTIATE_TEST_SUITE_P(
    Failures, EngineDeviceFailureTest,
    ::testing::Values(
        FailureCase{"BadWindow", [] {}, true, "Nieprawidłowy uchwyt do okna."_cp, false},
        FailureCase{"NoDirect3D", [] { platform::d3d9::Seam().failDirect3DCreate = true; }, false,
                    kCannotInit, false},
        FailureCase{"NoIdentifier", [] { platform::d3d9::Seam().failAdapterIdentifier = true; },
                    false, kCannotInit, false},
        FailureCase{"NoCaps", [] { platform::d3d9::Seam().failDeviceCaps = true; }, false,
                    kCannotInit, false},
        FailureCase{"NoDisplayMode", [] { platform::d3d9::Seam().failDisplayMode = true; }, false,
                    kCannotInit, false},
        FailureCase{"NoDevice", [] { platform::d3d9::Seam().failCreateDevice = true; }, false,
                    kCannotInit, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Anti-aliasing level 3 is not available on the seam's device. Creation logs that right after the
// DirectX-object message, falls back to D3DMULTISAMPLE_NONE and still succeeds.
TEST_F(EngineDeviceTest, UnsupportedMultisamplingIsLoggedAndCreationGoesOn) {
    auto core = NewCore(true);
    core->SetZBufferType(4);
    core->AntiAliasing = 3;
    core->InitDevice(false, window_, 1024, 768);
    EXPECT_TRUE(core->IsInitialized());
    EXPECT_EQ(platform::d3d9::Seam().lastPresentParameters.MultiSampleType, D3DMULTISAMPLE_NONE);
    const auto messages = LogMessages();
    EXPECT_EQ(messages[2],
              "Wybrany typ anti-aliasingu nie jest obsługiwany przez kartę graficzną w wybranym "
              "trybie."_cp);
}

// A zero width alone makes the core take both dimensions from the window's client area. Asking for
// 0x768 on a 640x480 window gives 640x480.
TEST_F(EngineDeviceTest, ZeroSizeIsTakenFromTheWindowsClientArea) {
    platform::WindowDesc desc;
    desc.clientWidth = 640;
    desc.clientHeight = 480;
    const HWND small = backend_.CreateWindow(desc);
    auto core = NewCore();
    core->SetZBufferType(4);
    core->InitDevice(true, small, 0, 768);
    EXPECT_EQ(core->Width, 640);
    EXPECT_EQ(core->Height, 480);
    EXPECT_EQ(platform::d3d9::Seam().lastPresentParameters.BackBufferWidth, 640u);
}

// For a control, each zero dimension is replaced separately by the control's client size. On a
// 400x300 form, 1024x0 gives 1024x300 and 0x768 gives 400x768. The form's window handle is made on
// demand and becomes WindowHandle.
TEST_F(EngineDeviceTest, ForAControlAZeroSizeIsTheControlsClientSize) {
    const struct {
        uint16_t width, height;
        int32_t expectedWidth, expectedHeight;
    } cases[] = {{0, 0, 400, 300}, {1024, 0, 1024, 300}, {0, 768, 400, 768}, {800, 600, 800, 600}};
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBounds(0, 0, 400, 300);
        auto core = NewCore();
        core->SetZBufferType(4);
        core->InitDeviceForControl(c.width, c.height, &form, true);
        EXPECT_TRUE(core->IsInitialized());
        ASSERT_TRUE(form.HandleCreated()) << "the control's window is made when needed";
        EXPECT_EQ(core->WindowHandle, form.Handle());
        EXPECT_EQ(core->Width, c.expectedWidth);
        EXPECT_EQ(core->Height, c.expectedHeight);
    }
}

// Creation begins a timer period at wPeriodMin from timeGetDevCaps and keeps it in TimerPeriod.
// Destroying the core ends that period, so the list of open periods shrinks back to its earlier
// length.
TEST_F(EngineDeviceTest, TimerPeriodBegunByCreationEndsWithTheCore) {
    const std::size_t before = platform::TimerPeriods().size();
    {
        auto core = NewCoreWithDevice();
        TIMECAPS caps{};
        timeGetDevCaps(&caps, sizeof caps);
        EXPECT_EQ(core->TimerPeriod, caps.wPeriodMin);
        ASSERT_EQ(platform::TimerPeriods().size(), before + 1);
        EXPECT_EQ(platform::TimerPeriods().back(), caps.wPeriodMin);
    }
    EXPECT_EQ(platform::TimerPeriods().size(), before);
}

// ReleaseDevice drops both the device and the D3D object, and writes the same completion entry
// that destruction writes.
TEST_F(EngineDeviceTest, ReleaseClearsTheModeAndLogsTheEnd) {
    auto core = NewCoreWithDevice(true);
    core->ReleaseDevice();
    EXPECT_FALSE(core->IsInitialized());
    EXPECT_FALSE(core->Device);
    EXPECT_FALSE(core->D3D);
    EXPECT_EQ(LogEntries().back(), "\\cf0 CZYSZCZENIE\\tab\\tab\\b0\\cf0 " +
                                       Str("Czyszczenie silnika zakończone."_cp) + "\\par");
}

// One step of a cache scenario: a call and what reached the device because of it.
struct CacheStep {
    const char* what;
    std::function<void(TZentCore&, IDirect3DBaseTexture9*)> call;
    // The device calls the step caused, in order; an empty list means the cache absorbed the call.
    std::vector<DeviceCall> reached;
};

// Calls are cleared before each step, so each step is judged alone. Setting 0xFFFFFFFF is dropped
// because it equals the cache's starting value. State 209 is the last slot (209 - 7 = 202 of 203).
// SetZEnable sends only ZENABLE, because write off matches the 0 cached at creation. SetFVF with
// true only stores the format. The texture cache holds one texture for one stage, so the same
// texture on another stage is sent again.
TEST_F(EngineDeviceTest, CachesPassOnlyChangesToTheDevice) {
    auto core = NewCoreWithDevice();
    ComPtr<IDirect3DTexture9> texture;
    texture.Attach(new IDirect3DTexture9(4, 4, 0, D3DPOOL_MANAGED));
    IDirect3DBaseTexture9* t = texture.Get();
    ClearCalls(*core);

    const std::vector<CacheStep> steps = {
        {"first setting of a state",
         [](auto& c, auto) { c.SetRenderState(D3DRS_FILLMODE, 3); },
         {RenderState(D3DRS_FILLMODE, 3)}},
        {"same value again", [](auto& c, auto) { c.SetRenderState(D3DRS_FILLMODE, 3); }, {}},
        {"another value",
         [](auto& c, auto) { c.SetRenderState(D3DRS_FILLMODE, 2); },
         {RenderState(D3DRS_FILLMODE, 2)}},
        {"first setting to $FFFFFFFF",
         [](auto& c, auto) { c.SetRenderState(D3DRS_SHADEMODE, 0xFFFFFFFF); },
         {}},
        {"a default state set at creation",
         [](auto& c, auto) { c.SetRenderState(D3DRS_ALPHABLENDENABLE, 1); },
         {}},
        {"the last render state",
         [](auto& c, auto) { c.SetRenderState(209, 0); },
         {RenderState(209, 0)}},
        {"depth on",
         [](auto& c, auto) { c.SetZEnable(true, false); },
         {RenderState(D3DRS_ZENABLE, 1)}},
        {"format 0 first", [](auto& c, auto) { c.SetFVF(0, false); }, {}},
        {"format into the cache only", [](auto& c, auto) { c.SetFVF(0x144, true); }, {}},
        {"the cached format", [](auto& c, auto) { c.SetFVF(0x144, false); }, {}},
        {"a new format", [](auto& c, auto) { c.SetFVF(0x104, false); }, {{Kind::SetFVF, 0x104}}},
        {"no texture first", [](auto& c, auto) { c.SetTexture(0, nullptr); }, {}},
        {"a texture",
         [](auto& c, auto tex) { c.SetTexture(0, tex); },
         {{Kind::SetTexture, 0, 0, 0, t}}},
        {"the same texture", [](auto& c, auto tex) { c.SetTexture(0, tex); }, {}},
        {"the same on stage 1",
         [](auto& c, auto tex) { c.SetTexture(1, tex); },
         {{Kind::SetTexture, 1, 0, 0, t}}},
        {"back on stage 0",
         [](auto& c, auto tex) { c.SetTexture(0, tex); },
         {{Kind::SetTexture, 0, 0, 0, t}}},
        {"stage states are not cached",
         [](auto& c, auto) { c.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE); },
         {{Kind::SetTextureStageState, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE}}},
    };
    for (const CacheStep& step : steps) {
        ClearCalls(*core);
        step.call(*core, t);
        EXPECT_EQ(Calls(*core), step.reached) << step.what;
    }
}

// SetTexture takes its own reference. After the creator releases its reference, the texture stays
// alive in CachedTexture, and setting null on that stage releases it.
TEST_F(EngineDeviceTest, TextureCacheKeepsItsOwnReference) {
    auto core = NewCoreWithDevice();
    auto* texture = new IDirect3DTexture9(4, 4, 0, D3DPOOL_MANAGED);
    core->SetTexture(0, texture);
    texture->Release(); // the creator's reference; the cache still holds one
    EXPECT_EQ(core->CachedTexture.Get(), texture);
    EXPECT_EQ(texture->Width(), 4u);
    core->SetTexture(0, nullptr); // frees it
    EXPECT_FALSE(core->CachedTexture);
}

struct SamplerCase {
    uint8_t stage, mag, min, mip, anisotropy;
    DWORD sampler;
    D3DTEXTUREFILTERTYPE magF, minF, mipF;
};

// Stage n maps to sampler n-1 for stages 1 to 8; stages 0 and 9 both map to sampler 0. Filter
// codes 0 to 5 map to NONE, POINT, LINEAR, ANISOTROPIC, PYRAMIDALQUAD and GAUSSIANQUAD, codes 9
// and 255 give NONE, and mip code 6 gives NONE. Anisotropy passes through unchanged. Every call
// sends all four states, with no caching.
TEST_F(EngineDeviceTest, SamplerFiltersMapStagesAndFilters) {
    const SamplerCase cases[] = {
        {0, 1, 1, 1, 0, 0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
        {1, 2, 3, 0, 4, 0, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, D3DTEXF_NONE},
        {2, 4, 5, 6, 0, 1, D3DTEXF_PYRAMIDALQUAD, D3DTEXF_GAUSSIANQUAD, D3DTEXF_NONE},
        {8, 9, 255, 1, 16, 7, D3DTEXF_NONE, D3DTEXF_NONE, D3DTEXF_POINT},
        {9, 1, 1, 1, 0, 0, D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
    };
    auto core = NewCoreWithDevice();
    for (const SamplerCase& c : cases) {
        ClearCalls(*core);
        core->SetSamplerFilters(c.stage, c.mag, c.min, c.mip, c.anisotropy);
        const std::vector<DeviceCall> expected = {
            {Kind::SetSamplerState, c.sampler, D3DSAMP_MAGFILTER, c.magF},
            {Kind::SetSamplerState, c.sampler, D3DSAMP_MINFILTER, c.minF},
            {Kind::SetSamplerState, c.sampler, D3DSAMP_MIPFILTER, c.mipF},
            {Kind::SetSamplerState, c.sampler, D3DSAMP_MAXANISOTROPY, c.anisotropy},
        };
        EXPECT_EQ(Calls(*core), expected) << "stage " << int(c.stage);
    }
}

// When a scene exists at creation, the core's last creation call sets counter-clockwise culling.
// SetCullMode then acts only on a single flag and ignores a combination of flags.
TEST_F(EngineDeviceTest, ASceneObjectGetsItsCullModeAtCreation) {
    auto core = NewCore();
    core->Scene = new TZentScene(core.get());
    core->SetZBufferType(4);
    core->InitDevice(true, window_, 320, 200);
    EXPECT_EQ(core->Scene->CullMode, TZentScene::cfCCW);
    EXPECT_EQ(Calls(*core).back(), RenderState(D3DRS_CULLMODE, D3DCULL_CCW));
    ClearCalls(*core);
    core->Scene->SetCullMode(TZentScene::cfCW | TZentScene::cfNone); // not exactly one: ignored
    EXPECT_TRUE(Calls(*core).empty());
    core->Scene->SetCullMode(TZentScene::cfNone);
    EXPECT_EQ(Calls(*core), std::vector<DeviceCall>{RenderState(D3DRS_CULLMODE, D3DCULL_NONE)});
}

} // namespace
