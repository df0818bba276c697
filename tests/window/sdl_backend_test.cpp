#include "platform/window/SdlBackend.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

// A window that belongs to another is named its owner's, and a dialog, whenever it is given the
// owner: window managers read both when the window is mapped, and SDL types every window as a
// normal one. The owner is told at the window's creation, or later by a restyle, before the window
// is shown or while it is. (First in the file: SDL's video runs on the X server only where no
// other test of the process has started it on another driver.)
TEST(SdlBackend, AWindowThatBelongsToAnotherIsItsDialogOnX11) {
    test_support::XServer server(640, 480);
    ASSERT_TRUE(server.Ready()) << server.Failure();
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", server.Name().c_str(), 1);
    platform::SdlBackend backend;
    platform::WindowDesc desc;
    desc.title = "owner";
    desc.clientWidth = 64;
    desc.clientHeight = 48;
    const HWND owner = backend.CreateWindow(desc);
    ASSERT_NE(owner, nullptr) << backend.Failure();
    backend.ShowWindow(owner, true);
    const std::optional<test_support::ScreenWindow> ownerShown =
        server.FindWindow(::getpid(), "owner", 30s);
    ASSERT_TRUE(ownerShown);

    enum class Told { AtCreation, BeforeShown, WhileShown };
    for (const Told told : {Told::AtCreation, Told::BeforeShown, Told::WhileShown}) {
        const std::string title = "owned " + std::to_string(static_cast<int>(told));
        SCOPED_TRACE(title);
        platform::WindowDesc owned = desc;
        owned.title = title;
        owned.owner = told == Told::AtCreation ? owner : nullptr;
        const HWND window = backend.CreateWindow(owned);
        ASSERT_NE(window, nullptr) << backend.Failure();
        owned.owner = owner;
        if (told == Told::BeforeShown) {
            backend.Restyle(window, owned);
        }
        backend.ShowWindow(window, true);
        const std::optional<test_support::ScreenWindow> shown =
            server.FindWindow(::getpid(), title, 30s);
        ASSERT_TRUE(shown);
        if (told == Told::WhileShown) {
            backend.Restyle(window, owned);
        }
        EXPECT_EQ(server.Property(shown->id, "WM_TRANSIENT_FOR"),
                  std::vector<long>{static_cast<long>(ownerShown->id)});
        EXPECT_EQ(server.Property(shown->id, "_NET_WM_WINDOW_TYPE"),
                  std::vector<long>{server.Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
        backend.DestroyWindow(window);
    }
    EXPECT_EQ(server.Property(ownerShown->id, "_NET_WM_WINDOW_TYPE"),
              std::vector<long>{server.Atom("_NET_WM_WINDOW_TYPE_NORMAL")});
}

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
