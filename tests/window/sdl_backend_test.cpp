#include "platform/window/WindowBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// The real backend with SDL's dummy video driver: windows, frames and events work without a
// display.
TEST(SdlBackend, WorksUnderTheDummyVideoDriver) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::WindowBackend& backend = platform::CurrentBackend();
    EXPECT_FALSE(backend.Headless());

    platform::WindowDesc desc;
    desc.title = "smoke";
    desc.clientWidth = 64;
    desc.clientHeight = 48;
    desc.borderless = true;
    desc.topMost = true;
    const HWND window = backend.CreateWindow(desc);
    ASSERT_NE(window, nullptr);
    backend.ShowWindow(window, true);
    EXPECT_TRUE(backend.HasFocus(window)); // a shown window takes the focus, display or not
    int width = 0, height = 0;
    ASSERT_TRUE(backend.GetClientSize(window, width, height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);

    std::vector<uint32_t> frame(64 * 48, 0xFF336699u);
    backend.Present(window, frame.data(), 64, 48, 64, true);
    backend.Present(window, frame.data(), 32, 24, 64, false);
    backend.SetBounds(window, 10, 20, 80, 60);
    ASSERT_TRUE(backend.GetClientSize(window, width, height));
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 60);
    desc.hideCursor = true;
    backend.Restyle(window, desc);
    backend.SetFullScreen(window, true);
    EXPECT_TRUE(backend.IsFullScreen(window));
    ASSERT_TRUE(backend.GetClientSize(window, width, height));
    EXPECT_EQ(width, 80); // the client area keeps its size, scaled to the screen
    backend.Present(window, frame.data(), 64, 48, 64, false);
    backend.SetFullScreen(window, false);
    EXPECT_FALSE(backend.IsFullScreen(window));

    platform::InputEvent event;
    for (int i = 0; i < 100 && backend.PollEvent(event); ++i) {
    }
    (void)backend.WaitEvent(event, 1);
    EXPECT_NE(backend.KeyState(), nullptr);
    EXPECT_GT(backend.Desktop().width, 0);

    // Full screen keeps the client area at its own size; the picture is scaled.
    platform::WindowDesc full = desc;
    full.fullScreen = true;
    full.clientWidth = 1024;
    full.clientHeight = 768;
    const HWND screen = backend.CreateWindow(full);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(backend.GetClientSize(screen, width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);

    backend.DestroyWindow(screen);
    backend.DestroyWindow(window);
    EXPECT_FALSE(backend.GetClientSize(window, width, height));
}

// The wheel reaches the program in the class library's units, from SDL's precise amount, with a
// flipped wheel's direction turned back.
TEST(SdlBackend, TheWheelComesInNotchesOf120FromThePreciseAmount) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::WindowBackend& backend = platform::CurrentBackend();
    platform::WindowDesc desc;
    desc.clientWidth = 64;
    desc.clientHeight = 48;
    const HWND window = backend.CreateWindow(desc);
    ASSERT_NE(window, nullptr);
    backend.ShowWindow(window, true);
    platform::InputEvent event;
    while (backend.PollEvent(event)) {
    }
    const struct {
        float precise;
        Uint32 direction;
        int delta; // 0: no event
    } cases[] = {{1.0f, SDL_MOUSEWHEEL_NORMAL, 120},   {-3.0f, SDL_MOUSEWHEEL_NORMAL, -360},
                 {0.25f, SDL_MOUSEWHEEL_NORMAL, 30},   {1.0f, SDL_MOUSEWHEEL_FLIPPED, -120},
                 {-2.0f, SDL_MOUSEWHEEL_FLIPPED, 240}, {0.0f, SDL_MOUSEWHEEL_NORMAL, 0}};
    for (const auto& c : cases) {
        SDL_Event sdl{};
        sdl.type = SDL_MOUSEWHEEL;
        // The backend's handle of a window is SDL's id of it.
        sdl.wheel.windowID = static_cast<Uint32>(reinterpret_cast<uintptr_t>(window));
        sdl.wheel.y = static_cast<Sint32>(c.precise);
        sdl.wheel.preciseY = c.precise;
        sdl.wheel.direction = c.direction;
        sdl.wheel.mouseX = 7;
        sdl.wheel.mouseY = 9;
        ASSERT_EQ(SDL_PushEvent(&sdl), 1);
        // SDL's poll may first end a round of events that it began before this one came.
        const bool came = backend.PollEvent(event) || backend.PollEvent(event);
        if (c.delta == 0) {
            EXPECT_FALSE(came) << c.precise;
            continue;
        }
        ASSERT_TRUE(came) << c.precise;
        EXPECT_EQ(event.kind, platform::InputEvent::Kind::MouseWheel);
        EXPECT_EQ(event.window, window);
        EXPECT_EQ(event.wheelDelta, c.delta) << c.precise;
        EXPECT_EQ(event.x, 7);
        EXPECT_EQ(event.y, 9);
    }
    backend.DestroyWindow(window);
}
