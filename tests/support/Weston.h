// A Wayland compositor of the test's own: weston, shown as a window on the test's X server, with
// one output of a given size. Programs started with Environment() reach it and no X display; what
// they show is read from weston's window on the X server.
#pragma once

#include "tests/support/XServer.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class Weston {
public:
    // The output's colour wherever no program draws, one that no picture of the tests has.
    static constexpr uint32_t kBackground = 0xFF204060u;

    // Starts weston on server with one output of width x height, its desktop shell without a
    // panel over kBackground, its pointer in the bottom-right corner and the X input focus on its
    // window, and waits until the output shows that background elsewhere.
    Weston(XServer& server, int width, int height);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // The compositor shows its output; otherwise why not.
    bool Ready() const { return ready_; }
    const std::string& Failure() const { return failure_; }

    // The variables a program started on this compositor needs: its socket and runtime folder, no
    // X display at all, and SDL's video driver as given ("" leaves the choice to SDL).
    std::vector<std::string> Environment(const std::string& videoDriver) const;

    // What the output shows now (empty once weston's window is gone).
    ScreenPicture Capture();

    // Weston hands the keys of its X window, which has the X input focus from the start, to the
    // client with the keyboard focus: key (as xdotool names it) pressed or released there, or
    // both.
    void KeyDown(const std::string& key) { server_.KeyDown(key); }
    void KeyUp(const std::string& key) { server_.KeyUp(key); }
    void TapKey(const std::string& key) {
        KeyDown(key);
        KeyUp(key);
    }
    // The left button clicked at x, y of the output; the pointer then rests in its corner again.
    void Click(int x, int y);

    // Whether x, y of the output may show weston's pointer, which rests in the bottom-right corner
    // (a full-screen window there hides it), over what is drawn there.
    static bool UnderPointer(const ScreenPicture& shown, int x, int y) {
        return x >= shown.width - kPointerSize && y >= shown.height - kPointerSize;
    }

private:
    static constexpr int kPointerSize = 32; // the cursor's picture, around its hot spot
    bool ShowsBackground();

    XServer& server_;
    std::filesystem::path runtime_; // XDG_RUNTIME_DIR, mode 700
    pid_t weston_ = -1;
    ScreenWindow output_;
    bool ready_ = false;
    std::string failure_;
};

} // namespace test_support
