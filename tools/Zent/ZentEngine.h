// The engine's root object: device options and the one Direct3D device with its state caches,
// frame pacing and statistics, the RTF debug log, and the services it creates on first request.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/d3d9/d3d9.h"
#include "platform/rtl/SysUtils.h"
#include "tools/Zent/ZentDecl.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

class TZent2D;
class TZentFilesManager;
class TZentSound;
class TZentInput;
class TZentMath;
class TZentScene;
class TWinControl;
class TMemoryStream;

// The render states the cache covers: D3DRS_ZENABLE (7) to the last one (209).
inline constexpr unsigned kFirstCachedRenderState = 7;
inline constexpr unsigned kLastCachedRenderState = 209;

class TZentCore {
public:
    // Seeds the random generator, sets the defaults and offers the log to the exception watcher.
    TZentCore();
    // Ends the timer period, frees the services, releases the device, closes the log.
    ~TZentCore();
    TZentCore(const TZentCore&) = delete;
    TZentCore& operator=(const TZentCore&) = delete;

    std::FILE* LogFile = nullptr;
    std::string LogFileName;
    bool LogEnabled = false;
    bool Windowed = false;
    bool FullScreen = false;
    int32_t Height = 0;
    int32_t Width = 0;
    HWND WindowHandle = nullptr;
    bool FPUPreserve = true;
    bool Multithreaded = false;
    bool VSync = false;
    uint16_t FPSLimit = 0;
    TZentCardInfo CardInfo;
    uint8_t AntiAliasing = 0;
    uint8_t ZBufferType = 5;
    uint8_t BackBufferDepth = 0;
    std::array<uint32_t, kLastCachedRenderState - kFirstCachedRenderState + 1> RenderStateCache;
    uint32_t CachedFVF = 0;
    ComPtr<IDirect3DBaseTexture9> CachedTexture;
    uint32_t CachedTextureStage = 0;
    float FrameTime = 0;
    uint16_t FPS = 0;
    int32_t FramesThisSecond = 0;
    int64_t TicksPerMs = 0;
    int64_t TicksPerSecond = 0;
    int64_t LastTick = 0;
    uint32_t TimerPeriod = 0;
    int64_t NextSecondTick = 0;
    ComPtr<IDirect3D9> D3D;
    ComPtr<IDirect3DDevice9> Device;
    TZent2D* Render2D = nullptr;
    TZentMath* Math = nullptr;
    TZentFilesManager* Files = nullptr;
    TZentScene* Scene = nullptr;
    TZentInput* Input = nullptr;
    TZentSound* Sound = nullptr;

    // Services, each created with this core as its owner on the first call.
    TZent2D* Get2D();
    TZentFilesManager* GetFilesManager();
    TZentSound* GetSound();
    TZentInput* GetInput();
    TZentMath* GetMath();

    bool IsInitialized() const { return Windowed || FullScreen; }

    // Options. All but the log are refused, with a logged error, once the device exists.
    void SetLogEnabled(bool Value);
    void SetFPUPreserve(bool Value);
    void SetMultithreaded(bool Value);
    void SetVSync(bool Value);
    void SetZBufferType(uint8_t Value);

    void Free2D();
    void FreeSound();
    void FreeInput();
    void FreeScene();
    void FreeMath();
    void FreeFilesManager();

    // The device. A zero Width or Height takes the control's client size.
    void InitDeviceForControl(uint16_t Width, uint16_t Height, TWinControl* Control, bool Windowed);
    // Failures are only logged; IsInitialized tells whether a device exists afterwards.
    void InitDevice(bool Windowed, HWND Window, uint16_t Width, uint16_t Height);
    void ReleaseDevice();
    void LogCardInfo();

    // Cached device states: only changes reach the device. With no device nothing happens,
    // the caches included; a number outside 7..209 is no render state and is ignored.
    void SetRenderState(uint8_t State, uint32_t Value);
    void SetZEnable(bool ZEnable, bool ZWrite);
    void SetFVF(uint32_t FVF, bool CacheOnly);
    void SetTexture(uint32_t Stage, IDirect3DBaseTexture9* Texture);
    // Uncached; nothing happens with no device.
    void SetTextureStageState(uint32_t Stage, D3DTEXTURESTAGESTATETYPE State, uint32_t Value);
    void SetSamplerFilters(uint8_t Stage, uint8_t MagFilter, uint8_t MinFilter, uint8_t MipFilter,
                           uint8_t MaxAnisotropy);

    // Frame pacing: BeginFrame measures, waits for the cap, counts, clears and begins the
    // scene; EndFrame ends and presents it. With no device both do nothing.
    int64_t ReadCounter();
    // The timing start of a successful device creation: counter frequency, counters to zero.
    void StartTiming();
    void BeginFrame();
    void EndFrame();
    void EndFrameTo(HWND Window);

    // The debug log. Nothing is written while it is off.
    void WriteLogLine(std::string_view Category, std::string_view Message, bool IsError);
    void LogFmt(std::string_view Category, std::string_view Format,
                std::initializer_list<FormatArg> Args, bool IsError = false);
    void LogError(std::string_view Message);
    void OpenLog();
    void CloseLog();
    // The crash-report hook: fills Stream with a complete copy of the log.
    void AppendLogToStream(TMemoryStream* Stream);
};

// A scene object: nothing in this system creates one, and the core calls it only when present.
class TZentScene {
public:
    explicit TZentScene(TZentCore* Core) : Core(Core) {}
    TZentCore* Core;
    enum TCullFlag : uint8_t { cfCCW = 1, cfCW = 2, cfNone = 4 };
    uint8_t CullMode = 0;
    // Per-frame counters and their copies from the last completed second.
    std::array<uint32_t, 3> Counters{};
    std::array<uint32_t, 3> LastSecondCounters{};

    void SetDefaultCullMode() { SetCullMode(cfCCW); }
    // Acts only when exactly one flag is set.
    void SetCullMode(uint8_t Flags);
    void RollStatistics();
};

// "tak" or "nie".
std::string_view YesNoText(bool Value);
// Sampler of a stage number: 0 and 1 give 0, 2..8 give 1..7, anything else 0.
uint32_t MapSamplerStage(uint8_t Stage);
// 0 none, 1 point, 2 linear, 3 anisotropic, 4 pyramidal quad, 5 gaussian quad, else none.
D3DTEXTUREFILTERTYPE MapTextureFilter(uint8_t Filter);
