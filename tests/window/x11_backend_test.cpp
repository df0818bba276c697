// The SDL window backend in this process, on an X server of the test's own with no window
// manager: what reaches a window when the program reads its events late, as a busy one does.
#include "platform/window/WindowBackend.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using platform::InputEvent;
using test_support::ScreenWindow;
using test_support::XServer;

namespace {

constexpr char kTitle[] = "late reader";

// The events the backend hands on, kept as they come.
struct Events {
    platform::WindowBackend& backend;
    std::vector<InputEvent> seen;

    // Reads events until done() holds, within limit.
    bool ReadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) {
                return false;
            }
            InputEvent event;
            if (backend.WaitEvent(event, 20)) {
                seen.push_back(event);
            }
        }
        return true;
    }
    const InputEvent* Find(InputEvent::Kind kind) const {
        for (const InputEvent& event : seen) {
            if (event.kind == kind) {
                return &event;
            }
        }
        return nullptr;
    }
};

} // namespace

TEST(SdlBackendOnX11, AClickReadTogetherWithTheFocusThatCameBeforeItReachesTheWindow) {
    XServer server(640, 480);
    ASSERT_TRUE(server.Ready()) << server.Failure();
    ::setenv("DISPLAY", server.Name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::WindowBackend& backend = platform::CurrentBackend();
    platform::WindowDesc desc;
    desc.title = kTitle;
    desc.clientWidth = 200;
    desc.clientHeight = 100;
    const HWND window = backend.CreateWindow(desc);
    ASSERT_NE(window, nullptr) << backend.Failure();
    backend.ShowWindow(window, true);
    Events events{backend, {}};
    ASSERT_TRUE(events.ReadUntil([&] { return backend.HasFocus(window); }, 30s));
    const std::optional<ScreenWindow> shown = server.FindWindow(::getpid(), kTitle, 30s);
    ASSERT_TRUE(shown);
    server.MovePointer(*shown, 50, 40);

    // The focus leaves the window, and the program has seen it go.
    server.Focus(ScreenWindow{});
    ASSERT_TRUE(events.ReadUntil([&] { return !backend.HasFocus(window); }, 30s));
    // The focus comes back and the window is clicked while the program reads nothing: it then
    // reads both at once.
    server.Focus(*shown);
    server.Click(*shown, 50, 40);
    events.seen.clear();
    EXPECT_TRUE(events.ReadUntil([&] { return events.Find(InputEvent::Kind::MouseUp); }, 10s))
        << "the click was lost";
    const InputEvent* press = events.Find(InputEvent::Kind::MouseDown);
    ASSERT_NE(press, nullptr) << "the press was lost";
    EXPECT_EQ(press->window, window);
    EXPECT_EQ(press->x, 50);
    EXPECT_EQ(press->y, 40);
    EXPECT_TRUE(backend.HasFocus(window));
    backend.DestroyWindow(window);
}
