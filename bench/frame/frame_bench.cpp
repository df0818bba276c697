// bench_frame [DIST_DIR]: plays the first demo level headless from a key script and times each
// frame's GameTick together with the end of its scene, where the device draws the frame's
// batches into the back buffer; the present is not timed. Prints
// "median_ms=<number> p99_ms=<number>".
#include "game/Unit1.h"
#include "game/uLevel.h"
#include "harness/Harness.h"
#include "platform/d3d9/d3d9.h"
#include "platform/window/WindowBackend.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentInput.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFrames = 3000;

// The script: walk right through the level firing and jumping; the player is put across the pit
// and, at the far end, back at the start, so the run sees the whole level.
void Keys(platform::HeadlessBackend& keys, int frame) {
    TPlayer& p = Players[CurrentPlayer];
    if (p.X > 1400.0f && p.X < 1700.0f) {
        p.X = 1760.0f;
        p.Y = 450.0f;
    } else if (p.X > 3300.0f) {
        p.X = 100.0f;
        p.Y = 450.0f;
    }
    if (frame == 0) {
        keys.PressKey(SDL_SCANCODE_RIGHT);
        keys.PressKey(SDL_SCANCODE_LCTRL);
    }
    if (frame % 90 == 10) {
        keys.PressKey(SDL_SCANCODE_UP);
    } else if (frame % 90 == 40) {
        keys.ReleaseKey(SDL_SCANCODE_UP);
    }
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    harness::Options options;
    options.dir = argc > 1 ? argv[1] : VORBEL_DIST_DIR;
    options.seed = 1;
    options.level = "demo";
    harness::Harness game(options);
    game.Start();
    // Through the loading screen into play, as the harness does it.
    for (int i = 0; i < 2000 && !(GameState == gsPlaying && Fade < 1.0f); ++i) {
        game.Step();
    }
    if (GameState != gsPlaying) {
        std::fprintf(stderr, "bench_frame: the level did not start\n");
        return 1;
    }
    // The frame's pieces as the idle handler runs them (end frame is end scene and present),
    // timing GameTick and the end of the scene.
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (int frame = 0; frame < kFrames && !game.Ended(); ++frame) {
        Keys(game.Backend(), frame);
        Form1->Input->ReadKeyboard();
        Form1->Core->BeginFrame();
        const auto start = std::chrono::steady_clock::now();
        GameTick();
        Form1->Core->Device->EndScene();
        const auto end = std::chrono::steady_clock::now();
        Form1->Core->Device->Present(nullptr, nullptr, nullptr, nullptr);
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    const float x = Players[CurrentPlayer].X;
    game.Stop();
    std::fprintf(stderr, "frames=%zu player_x=%.0f\n", ms.size(), static_cast<double>(x));
    std::printf("median_ms=%.3f p99_ms=%.3f\n", Percentile(ms, 0.5), Percentile(ms, 0.99));
    return 0;
}
