// The SDL window backend in this process, on an X server of the test's own with no window
// manager: a click that a busy program reads late reaches its window, and a window that belongs
// to another is its dialog.
#include "platform/window/WindowBackend.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

// SDL's video part starts once per process: the tests share one server, and each test's windows
// end with it.
class SdlBackendOnX11 : public testing::Test {
protected:
    static void SetUpTestSuite() {
        shared = std::make_unique<XServer>(640, 480);
        ::setenv("DISPLAY", shared->Name().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void SetUp() override { ASSERT_TRUE(server.Ready()) << server.Failure(); }
    void TearDown() override {
        for (const HWND window : made) {
            backend.DestroyWindow(window);
        }
    }

    HWND Create(const platform::WindowDesc& desc) {
        const HWND window = backend.CreateWindow(desc);
        made.push_back(window);
        return window;
    }
    // A shown window of 200 x 100, once it has the focus.
    HWND ShowWindow() {
        platform::WindowDesc desc;
        desc.title = kTitle;
        desc.clientWidth = 200;
        desc.clientHeight = 100;
        const HWND window = Create(desc);
        if (window != nullptr) {
            backend.ShowWindow(window, true);
            events.ReadUntil([&] { return backend.HasFocus(window); }, 30s);
        }
        return window;
    }

    static inline std::unique_ptr<XServer> shared;
    XServer& server = *shared;
    platform::WindowBackend& backend = platform::CurrentBackend();
    Events events{backend, {}};
    std::vector<HWND> made;
};

} // namespace

TEST_F(SdlBackendOnX11, AClickReadTogetherWithTheFocusThatCameBeforeItReachesTheWindow) {
    const HWND window = ShowWindow();
    ASSERT_NE(window, nullptr) << backend.Failure();
    ASSERT_TRUE(backend.HasFocus(window));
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
}

// A window that belongs to another is named its owner's, and a dialog, whenever it is given the
// owner: window managers read both when the window is mapped, and SDL types every window as a
// normal one. The owner is told at the window's creation, or later by a restyle, before the window
// is shown or while it is.
TEST_F(SdlBackendOnX11, AWindowThatBelongsToAnotherIsItsDialog) {
    platform::WindowDesc desc;
    desc.title = "owner";
    desc.clientWidth = 64;
    desc.clientHeight = 48;
    const HWND owner = Create(desc);
    ASSERT_NE(owner, nullptr) << backend.Failure();
    backend.ShowWindow(owner, true);
    const std::optional<ScreenWindow> ownerShown = server.FindWindow(::getpid(), "owner", 30s);
    ASSERT_TRUE(ownerShown);

    enum class Told { AtCreation, BeforeShown, WhileShown };
    for (const Told told : {Told::AtCreation, Told::BeforeShown, Told::WhileShown}) {
        const std::string title = "owned " + std::to_string(static_cast<int>(told));
        SCOPED_TRACE(title);
        platform::WindowDesc owned = desc;
        owned.title = title;
        owned.owner = told == Told::AtCreation ? owner : nullptr;
        const HWND window = Create(owned);
        ASSERT_NE(window, nullptr) << backend.Failure();
        owned.owner = owner;
        if (told == Told::BeforeShown) {
            backend.Restyle(window, owned);
        }
        backend.ShowWindow(window, true);
        const std::optional<ScreenWindow> shown = server.FindWindow(::getpid(), title, 30s);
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
