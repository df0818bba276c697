// An X server of the test's own (Xvfb), with or without a window manager, on which staged programs
// run as on a desktop: their windows are found, read pixel for pixel and clicked. The caller's
// display is never used: only the programs started with Environment() see this server.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace test_support {

class FocusHistory;

// A window as the screen shows it: its place on the screen and its size.
struct ScreenWindow {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// Pixels read from the screen, 0xFFRRGGBB, row by row.
struct ScreenPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class XServer {
public:
    // The core fonts the server offers: those installed on the machine (Xvfb's default font
    // path), or only its built-in ones, in which programs that draw text in core fonts find none.
    enum class Fonts { Installed, BuiltIn };
    // The window manager that runs on the server: none (Off); matchbox, which gives every window
    // but a dialog a size of its own; openbox, which frames windows with caption buttons; i3, which
    // tiles them and keeps a window that belongs to no other one behind a full-screen window;
    // metacity and marco, each with a session bus of its own, which stack a window that belongs to
    // a full-screen one under it unless it is a dialog; and a hung one, which takes every request
    // to show, place or size a window and grants none.
    enum class WindowManager { Off, Matchbox, Openbox, I3, Metacity, Marco, Hung };

    // Starts Xvfb on a free display with one screen of width x height at 24 bits, and the window
    // manager on it once the server is up.
    XServer(int width, int height, WindowManager windowManager = WindowManager::Off,
            Fonts fonts = Fonts::Installed);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The server (and its window manager) is up; otherwise why not.
    bool Ready() const { return display_ != nullptr; }
    const std::string& Failure() const { return failure_; }

    // The variables a program started on this server needs (DISPLAY, SDL's video driver).
    std::vector<std::string> Environment() const;
    // The server's display name (":N"), for a connection of a test's own.
    const std::string& Name() const { return name_; }

    // The shown window of process pid whose title is title (UTF-8), once there is one.
    std::optional<ScreenWindow> FindWindow(pid_t pid, const std::string& title,
                                           std::chrono::milliseconds limit);
    // The shown window whose title is title (UTF-8), whichever program made it (also one that
    // names no process), once there is one.
    std::optional<ScreenWindow> FindWindow(const std::string& title,
                                           std::chrono::milliseconds limit);
    // Where the window is now; nullopt once it is no longer shown.
    std::optional<ScreenWindow> Locate(unsigned long window);
    // What the screen shows over the window's area.
    ScreenPicture Capture(const ScreenWindow& window);
    // The pointer to x, y of the window.
    void MovePointer(const ScreenWindow& window, int x, int y);
    // The pointer moved moves times between two points near the window's top-left corner, as fast
    // as the server takes it.
    void SweepPointer(const ScreenWindow& window, int moves);
    // The left button pressed and released at x, y of the window.
    void Click(const ScreenWindow& window, int x, int y);
    // The key of that name (as xdotool names keys: "Return", "Down") pressed and held for hold,
    // in whichever window has the input focus. Keys do not repeat while held on this server.
    void PressKey(const std::string& key, std::chrono::milliseconds hold);
    void KeyDown(const std::string& key) { Xdotool({"keydown", key}); }
    void KeyUp(const std::string& key) { Xdotool({"keyup", key}); }
    // The left button pressed, or released, where the pointer is.
    void ButtonDown() { Xdotool({"mousedown", "1"}); }
    void ButtonUp() { Xdotool({"mouseup", "1"}); }
    // The window manager offers the action on the window (_NET_WM_ACTION_MINIMIZE, ...): it draws
    // the caption's button for it.
    bool Offers(unsigned long window, const std::string& action);
    // The window has the input focus: the keys go to it.
    bool HasInputFocus(unsigned long window);
    // Which windows had the focus since the server started, and what the programs and the window
    // manager asked of the server that may move it, with their times (see FocusHistory): what a
    // test prints when a wait for the focus fails.
    std::string FocusHistoryText();
    // Empty once the window has the input focus, within limit; otherwise why not: the history.
    std::string WhyNoFocus(unsigned long window, std::chrono::milliseconds limit);
    // Asks the window manager to minimise the window, as a caption's minimise button does.
    void Minimise(unsigned long window);
    // True once a program has asked the hung window manager to show a window, within limit.
    bool WaitForMapRequest(std::chrono::milliseconds limit);
    // Starts a window manager on a server that has none yet; false (and why in Failure) if it
    // did not take charge.
    bool StartWindowManager(WindowManager windowManager);
    // Has i3 carry out command ("workspace 2"), as its key bindings do; false if it did not.
    bool I3Command(const std::string& command);
    // The window takes the keyboard's input, as when a user clicks it.
    void Focus(const ScreenWindow& window);
    // The server's atom of that name ("_NET_WM_WINDOW_TYPE_DIALOG"), as properties hold it.
    long Atom(const std::string& name);
    // A property of 32-bit items of the window (empty when it has none).
    std::vector<long> Property(unsigned long window, const std::string& name);

private:
    bool StartServer(int width, int height, Fonts fonts);
    // Runs xdotool on this server and waits for it.
    void Xdotool(const std::vector<std::string>& arguments);
    // Runs a client program on this server and waits for it (10 s at most); its exit code.
    int RunClient(const std::string& program, const std::vector<std::string>& arguments);

    pid_t server_ = -1, windowManager_ = -1;
    std::string name_;                // ":N"
    std::string folder_;              // the window manager's configuration, when it needs one
    std::string windowManagerOutput_; // what it writes, when it tells its focus decisions
    std::string failure_;
    _XDisplay* display_ = nullptr;
    std::unique_ptr<FocusHistory> focusHistory_;

    // The first shown window that wanted accepts, once there is one.
    std::optional<ScreenWindow> FindShown(const std::function<bool(unsigned long)>& wanted,
                                          std::chrono::milliseconds limit);
};

} // namespace test_support
