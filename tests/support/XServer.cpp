#include "tests/support/XServer.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FocusHistory.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace std::chrono_literals;

namespace test_support {

namespace {

constexpr auto kStartLimit = 20s;

void Stop(pid_t& pid) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        WaitExitCode(pid, 5s);
        pid = -1;
    }
}

// Ends the process and the processes it started. A runner such as dbus-run-session does not
// always wait for its bus and its program before it ends; this process takes them over meanwhile
// and waits for them itself, as the system's first process may never do (not every container's
// does), which would leave them as zombies for good.
void StopWithItsChildren(pid_t& pid) {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const std::vector<pid_t> children = ChildrenOf(pid);
    Stop(pid);
    for (const pid_t child : children) {
        ::kill(child, SIGTERM);
        WaitExitCode(child, 5s);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Reads the display number that Xvfb writes to the pipe once it listens.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        number += c;
    }
    return number;
}

// A window that went away between two requests is not the test's failure: requests on it fail
// and the test sees the window gone, instead of Xlib ending the process.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

XServer::XServer(int width, int height, WindowManager windowManager, Fonts fonts) {
    XSetErrorHandler(IgnoreError);
    const bool started = StartServer(width, height, fonts);
    if (started) {
        focusHistory_ = std::make_unique<FocusHistory>(name_);
    }
    if (started && windowManager != WindowManager::Off && !StartWindowManager(windowManager)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XServer::~XServer() {
    focusHistory_.reset();
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    StopWithItsChildren(windowManager_);
    Stop(server_);
    if (!folder_.empty()) {
        std::filesystem::remove_all(folder_);
    }
}

bool XServer::StartServer(int width, int height, Fonts fonts) {
    int fds[2];
    if (::pipe(fds) != 0) {
        failure_ = "no pipe";
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments{
        "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
    if (fonts == Fonts::BuiltIn) {
        arguments.insert(arguments.end(), {"-fp", "built-ins"});
    }
    server_ = StartProgram("/usr/bin/Xvfb", arguments, "/", "/dev/null");
    ::close(fds[1]);
    const std::string number = server_ > 0 ? ReadDisplayNumber(fds[0]) : "";
    ::close(fds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start";
        return false;
    }
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        failure_ = "cannot open " + name_;
        return false;
    }
    // A test says when a held key goes up, however long the programs take meanwhile.
    XAutoRepeatOff(display_);
    return true;
}

bool XServer::StartWindowManager(WindowManager windowManager) {
    std::vector<std::string> environment{"DISPLAY=" + name_};
    std::string program;
    std::vector<std::string> arguments;
    switch (windowManager) {
    case WindowManager::Off:
        return true;
    case WindowManager::Hung:
        // The server's own connection takes the requests, and nobody reads them.
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
        XSync(display_, False);
        return true;
    case WindowManager::Matchbox:
        program = "/usr/bin/matchbox-window-manager";
        arguments = {"-display", name_};
        break;
    case WindowManager::Openbox:
        folder_ = MakeFolder("openbox");
        windowManagerOutput_ = folder_ + "/window-manager.txt";
        // Its focus decisions, line by line as they come (it buffers its output otherwise).
        program = "/usr/bin/stdbuf";
        arguments = {"-oL", "/usr/bin/openbox", "--sm-disable", "--debug", "--debug-focus"};
        break;
    case WindowManager::I3: {
        // A configuration of its own: the machine's default one starts a bar and applets.
        folder_ = MakeFolder("i3");
        std::ofstream(folder_ + "/config") << "# i3 config file (v4)\nfont pango:DejaVu Sans 8\n";
        program = "/usr/bin/i3";
        arguments = {"-c", folder_ + "/config"};
        break;
    }
    case WindowManager::Metacity:
    case WindowManager::Marco:
        // Standalone, as outside their desktops, on a session bus that ends with them. Without
        // the accessibility bridge, which would start a bus of its own that outlives them.
        program = "/usr/bin/dbus-run-session";
        arguments = {windowManager == WindowManager::Metacity ? "metacity" : "marco", "--replace"};
        environment.emplace_back("NO_AT_BRIDGE=1");
        break;
    }
    windowManager_ = StartProgram(program, arguments, "/",
                                  windowManagerOutput_.empty() ? "/dev/null" : windowManagerOutput_,
                                  environment);
    // The manager is in charge once it has announced itself on the root window.
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < end) {
        if (!Property(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK").empty()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    failure_ = program + " did not start";
    return false;
}

std::vector<std::string> XServer::Environment() const {
    return {"DISPLAY=" + name_, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11"};
}

namespace {

// The items of a window's property of the given format (long for 32-bit items, char for 8-bit
// ones, as Xlib hands them over); empty when the window has none.
template <class Item>
std::vector<Item> ReadProperty(Display* display, Window window, const std::string& name, Atom type,
                               int format) {
    const Atom property = XInternAtom(display, name.c_str(), False);
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    // Enough for the whole of any property a test reads (a window's icons, ten thousand items).
    constexpr long kMostItems = 1 << 20;
    if (XGetWindowProperty(display, window, property, 0, kMostItems, False, type, &actualType,
                           &actualFormat, &count, &after, &data) == Success &&
        data != nullptr && actualFormat == format) {
        const auto* values = reinterpret_cast<const Item*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

std::string Title(Display* display, Window window) {
    const std::vector<char> title = ReadProperty<char>(
        display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 8);
    return {title.begin(), title.end()};
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

} // namespace

long XServer::Atom(const std::string& name) {
    return static_cast<long>(XInternAtom(display_, name.c_str(), False));
}

std::vector<long> XServer::Property(unsigned long window, const std::string& name) {
    return ReadProperty<long>(display_, window, name, AnyPropertyType, 32);
}

std::optional<ScreenWindow> XServer::FindWindow(pid_t pid, const std::string& title,
                                                std::chrono::milliseconds limit) {
    return FindShown(
        [&](unsigned long window) {
            const std::vector<long> owner = Property(window, "_NET_WM_PID");
            return !owner.empty() && owner[0] == pid && Title(display_, window) == title;
        },
        limit);
}

std::optional<ScreenWindow> XServer::Locate(unsigned long window) {
    XSync(display_, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, window, &attributes) == 0 ||
        attributes.map_state != IsViewable) {
        return std::nullopt;
    }
    ScreenWindow place{window, 0, 0, attributes.width, attributes.height};
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &place.x, &place.y,
                          &child);
    return place;
}

ScreenPicture XServer::Capture(const ScreenWindow& window) {
    ScreenPicture picture;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), window.x, window.y,
                              static_cast<unsigned>(window.width),
                              static_cast<unsigned>(window.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return picture;
    }
    picture.width = window.width;
    picture.height = window.height;
    picture.pixels.resize(static_cast<std::size_t>(window.width * window.height));
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            picture.pixels[static_cast<std::size_t>(y * window.width + x)] =
                0xFF000000u | static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
        }
    }
    XDestroyImage(image);
    return picture;
}

void XServer::MovePointer(const ScreenWindow& window, int x, int y) {
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, window.x + x,
                 window.y + y);
    XSync(display_, False);
}

void XServer::SweepPointer(const ScreenWindow& window, int moves) {
    for (int i = 0; i < moves; ++i) {
        XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, window.x + 1 + i % 2,
                     window.y + 1);
    }
    XSync(display_, False);
}

void XServer::Click(const ScreenWindow& window, int x, int y) {
    MovePointer(window, x, y);
    Xdotool({"click", "1"});
}

void XServer::PressKey(const std::string& key, std::chrono::milliseconds hold) {
    KeyDown(key);
    std::this_thread::sleep_for(hold);
    KeyUp(key);
}

bool XServer::WaitForMapRequest(std::chrono::milliseconds limit) {
    XEvent request;
    return WaitUntil([&] { return XCheckTypedEvent(display_, MapRequest, &request) == True; },
                     limit);
}

bool XServer::HasInputFocus(unsigned long window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus == window;
}

std::string XServer::FocusHistoryText() {
    std::string text = focusHistory_ != nullptr ? focusHistory_->Text() : "";
    if (!windowManagerOutput_.empty()) {
        text += "the window manager's own account:\n" + ReadFile(windowManagerOutput_);
    }
    return text;
}

std::string XServer::WhyNoFocus(unsigned long window, std::chrono::milliseconds limit) {
    if (WaitUntil([&] { return HasInputFocus(window); }, limit)) {
        return "";
    }
    char id[24];
    std::snprintf(id, sizeof id, "0x%lx", window);
    return std::string("window ") + id + " has not the focus; what happened to it:\n" +
           FocusHistoryText();
}

bool XServer::Offers(unsigned long window, const std::string& action) {
    const long wanted = Atom(action);
    const std::vector<long> actions = Property(window, "_NET_WM_ALLOWED_ACTIONS");
    return std::find(actions.begin(), actions.end(), wanted) != actions.end();
}

void XServer::Minimise(unsigned long window) {
    Xdotool({"windowminimize", std::to_string(window)});
}

int XServer::RunClient(const std::string& program, const std::vector<std::string>& arguments) {
    return WaitExitCode(StartProgram(program, arguments, "/", "/dev/null", {"DISPLAY=" + name_}),
                        10s);
}

void XServer::Xdotool(const std::vector<std::string>& arguments) {
    RunClient("/usr/bin/xdotool", arguments);
}

bool XServer::I3Command(const std::string& command) {
    // i3-msg finds i3's socket named on the root window.
    return RunClient("/usr/bin/i3-msg", {command}) == 0;
}

void XServer::Focus(const ScreenWindow& window) {
    XSetInputFocus(display_, window.id, RevertToParent, CurrentTime);
    XSync(display_, False);
}

std::optional<ScreenWindow> XServer::FindWindow(const std::string& title,
                                                std::chrono::milliseconds limit) {
    return FindShown([&](unsigned long window) { return Title(display_, window) == title; }, limit);
}

std::optional<ScreenWindow> XServer::FindShown(const std::function<bool(unsigned long)>& wanted,
                                               std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::vector<Window> pending{DefaultRootWindow(display_)};
        while (!pending.empty()) {
            const Window window = pending.back();
            pending.pop_back();
            if (wanted(window) && Viewable(display_, window)) {
                if (std::optional<ScreenWindow> place = Locate(window)) {
                    return place;
                }
            }
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
                pending.insert(pending.end(), children, children + count);
                XFree(children);
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

} // namespace test_support
