/*
 * Tests the scripted, display-free window backend by checking what it records and what it queues.
 * Each test makes its own backend. ShownWindow creates and shows a window, then drains whatever
 * showing queued, so each later Drain sees only the events from the test's own calls. The wait
 * test installs a virtual clock for its length, so the sleeps it checks are counted rather than
 * taken.
 */
#include "platform/base/Clock.h"
#include "platform/window/WindowBackend.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

using platform::HeadlessBackend;
using platform::InputEvent;
using Kind = platform::InputEvent::Kind;

namespace {

// Polls until PollEvent returns false, so the result is the whole queue in queued order and the
// queue is left empty.
std::vector<InputEvent> Drain(HeadlessBackend& backend) {
    std::vector<InputEvent> events;
    InputEvent e;
    while (backend.PollEvent(e)) {
        events.push_back(e);
    }
    return events;
}

// The drain throws away the events the show queued, such as focus changes, so they cannot be
// mistaken for the test's own input.
HWND ShownWindow(HeadlessBackend& backend, int width = 16, int height = 8) {
    platform::WindowDesc desc;
    desc.clientWidth = width;
    desc.clientHeight = height;
    const HWND window = backend.CreateWindow(desc);
    backend.ShowWindow(window, true);
    Drain(backend);
    return window;
}

} // namespace

TEST(HeadlessBackend, KeysUpdateStateAndQueueOneEventPerChange) {
    HeadlessBackend backend;
    const HWND window = ShownWindow(backend);

    backend.PressKey(SDL_SCANCODE_A);
    backend.PressKey(SDL_SCANCODE_A); // held: a script keyboard does not repeat
    EXPECT_EQ(backend.KeyState()[SDL_SCANCODE_A], 1);
    std::vector<InputEvent> events = Drain(backend);
    // Two presses give one event, and that event is not marked as a repeat.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::KeyDown);
    EXPECT_EQ(events[0].window, window);
    EXPECT_EQ(events[0].scancode, SDL_SCANCODE_A);
    EXPECT_FALSE(events[0].repeat);
    EXPECT_EQ(events[0].text, "a");

    backend.PressKey(SDL_SCANCODE_LSHIFT);
    backend.PressKey(SDL_SCANCODE_B);
    events = Drain(backend);
    ASSERT_EQ(events.size(), 2u);
    // Shift queues a KeyDown with no text, and while Shift is held, B's text is the capital
    // letter.
    EXPECT_EQ(events[0].text, "");
    EXPECT_EQ(events[1].text, "B");

    backend.ReleaseKey(SDL_SCANCODE_A);
    // Releasing a key that is already up queues nothing and changes no state, and B stays down
    // throughout.
    backend.ReleaseKey(SDL_SCANCODE_A);
    EXPECT_EQ(backend.KeyState()[SDL_SCANCODE_A], 0);
    EXPECT_EQ(backend.KeyState()[SDL_SCANCODE_B], 1);
    events = Drain(backend);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::KeyUp);
    EXPECT_EQ(events[0].scancode, SDL_SCANCODE_A);
}

TEST(HeadlessBackend, ShownWindowTakesFocusAndFramesAreKeptPacked) {
    HeadlessBackend backend;
    const HWND first = ShownWindow(backend, 3, 2);
    EXPECT_TRUE(backend.HasFocus(first));

    platform::WindowDesc desc;
    desc.clientWidth = 4;
    desc.clientHeight = 4;
    const HWND second = backend.CreateWindow(desc);
    EXPECT_FALSE(backend.HasFocus(second));
    backend.ShowWindow(second, true);
    EXPECT_TRUE(backend.HasFocus(second));
    EXPECT_FALSE(backend.HasFocus(first));
    // Showing the second window moves the focus, so the first window's FocusLost comes before the
    // second window's FocusGained.
    const std::vector<InputEvent> events = Drain(backend);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::FocusLost);
    EXPECT_EQ(events[0].window, first);
    EXPECT_EQ(events[1].kind, Kind::FocusGained);
    EXPECT_EQ(events[1].window, second);

    // Pitch 4: the last pixel of each row is padding.
    const uint32_t pixels[] = {1, 2, 3, 99, 4, 5, 6, 99};
    // With width 3, height 2 and pitch 4, rows are read from offsets 0 and 4, so both 99s are
    // dropped and six pixels are kept.
    backend.Present(first, pixels, 3, 2, 4, true);
    int width = 0, height = 0;
    const std::vector<uint32_t>& frame = backend.LastFrame(first, width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(frame, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(backend.PresentCount(), 1u);

    // Once the window is destroyed, its size lookup fails and its last frame is gone.
    backend.DestroyWindow(first);
    EXPECT_FALSE(backend.GetClientSize(first, width, height));
    EXPECT_TRUE(backend.LastFrame(first, width, height).empty());
}

TEST(HeadlessBackend, WaitEventAsksTheHookElseSleepsOnTheClock) {
    platform::VirtualClock clock;
    platform::InstallClock(&clock);
    HeadlessBackend backend;
    InputEvent e;
    // With no hook set and no events queued, the wait sleeps the full 50 ms on the installed clock
    // and returns false.
    EXPECT_FALSE(backend.WaitEvent(e, 50));
    EXPECT_EQ(clock.SleptMs(), 50u);

    int asked = 0;
    backend.OnWait = [&](int timeoutMs) {
        ++asked;
        EXPECT_EQ(timeoutMs, 20);
        backend.QueueEvent({.kind = Kind::Close});
    };
    // With OnWait set, the hook runs once with the timeout and the event it queues is returned.
    // The clock still reads 50, so no sleep was taken.
    ASSERT_TRUE(backend.WaitEvent(e, 20));
    EXPECT_EQ(e.kind, Kind::Close);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(clock.SleptMs(), 50u);
    // Cleared here, before the local clock goes out of scope.
    platform::InstallClock(nullptr);
}

TEST(HeadlessBackend, RecordsMessageBoxesAndStyleChanges) {
    HeadlessBackend backend;
    const HWND window = ShownWindow(backend);
    backend.ShowMessageBox(window, "Title", "Text", true);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_EQ(backend.MessageBoxes()[0].title, "Title");
    EXPECT_EQ(backend.MessageBoxes()[0].text, "Text");
    EXPECT_TRUE(backend.MessageBoxes()[0].error);

    platform::WindowDesc style;
    style.borderless = true;
    style.topMost = true;
    style.hideCursor = true;
    // Restyle sets the three flags and keeps the 16 by 8 size that ShownWindow gave.
    backend.Restyle(window, style);
    const platform::WindowDesc* desc = backend.Describe(window);
    ASSERT_NE(desc, nullptr);
    EXPECT_TRUE(desc->borderless);
    EXPECT_TRUE(desc->topMost);
    EXPECT_TRUE(desc->hideCursor);
    EXPECT_EQ(desc->clientWidth, 16); // the size is kept
}
