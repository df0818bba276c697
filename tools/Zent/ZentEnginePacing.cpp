// Frame pacing of the engine core: frame time, the frame-rate cap, frames per second, and the
// bracket of clear, begin scene, end scene and present around each frame.
#include "platform/d3d9/d3d9.h"
#include "platform/rtl/System.h"
#include "platform/win/Windows.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentSound.h"

namespace {

// Milliseconds from the last frame start to Now. A counter slower than 1000 ticks per second
// has no whole ticks per millisecond, so its time is taken from the frequency instead.
float ElapsedMs(const TZentCore& core, int64_t now) {
    const auto ticks = static_cast<double>(now - core.LastTick);
    if (core.TicksPerMs > 0) {
        return static_cast<float>(ticks / static_cast<double>(core.TicksPerMs));
    }
    if (core.TicksPerSecond > 0) {
        return static_cast<float>(ticks * 1000.0 / static_cast<double>(core.TicksPerSecond));
    }
    return 0.0f;
}

} // namespace

int64_t TZentCore::ReadCounter() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

void TZentCore::StartTiming() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    TicksPerSecond = frequency.QuadPart;
    TicksPerMs = TicksPerSecond / 1000;
    LastTick = ReadCounter();
    NextSecondTick = LastTick + TicksPerSecond;
    FPS = 0;
    FrameTime = 0;
    FramesThisSecond = 0;
}

void TZentCore::BeginFrame() {
    if (!Device) {
        return;
    }
    const D3DCOLOR clearColor = Render2D != nullptr ? Render2D->ClearColor : 0xFF000000u;

    int64_t now = ReadCounter();
    FrameTime = ElapsedMs(*this, now);
    // A counter that does not run cannot pace.
    if (FPSLimit > 0 && TicksPerSecond > 0) {
        const auto target = static_cast<float>(1.0 / FPSLimit * 1000.0);
        const double awake = static_cast<double>(target) - 1.0;
        if (target > 2.0f && awake > static_cast<double>(FrameTime)) {
            Sleep(static_cast<DWORD>(Round(awake - static_cast<double>(FrameTime))));
        }
        do {
            now = ReadCounter();
            FrameTime = ElapsedMs(*this, now);
        } while (FrameTime < target);
    }
    LastTick = now;

    ++FramesThisSecond;
    if (now >= NextSecondTick) {
        FPS = static_cast<uint16_t>(FramesThisSecond);
        NextSecondTick = now + TicksPerSecond;
        FramesThisSecond = 0;
        if (Scene != nullptr) {
            Scene->RollStatistics();
        }
    }

    Device->Clear(0, nullptr, D3DCLEAR_TARGET, clearColor, 1.0f, 0);
    if (ZBufferType != 4) {
        Device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, clearColor, 1.0f, 0);
    }
    Device->BeginScene();
    if (Render2D != nullptr && Render2D->ShowBackground) {
        Render2D->DrawBackground();
    }
    if (Sound != nullptr) {
        Sound->Update(FrameTime);
    }
}

void TZentCore::EndFrame() {
    EndFrameTo(nullptr);
}

void TZentCore::EndFrameTo(HWND Window) {
    if (!Device) {
        return;
    }
    Device->EndScene();
    Device->Present(nullptr, nullptr, Window, nullptr);
}
