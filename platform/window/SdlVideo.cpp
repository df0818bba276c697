#include "platform/window/SdlVideo.h"

#include "platform/window/MessageBoxProcess.h"

#include <SDL.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace platform {

namespace {

// How often the wait for a message box looks for a quit request.
constexpr Uint32 kBoxPollMs = 20;

// What a box shows of a text: SDL's own box grows with its text, past the screen and past what an
// X window can be, and wraps no line; this much fits on a screen of 1024x768.
constexpr std::size_t kBoxLines = 20;
constexpr std::size_t kBoxLineBytes = 100;
constexpr char kCutMark[] = "...";

// The first kBoxLines lines of text, each cut to kBoxLineBytes at the start of a UTF-8 character,
// with the cuts marked; cut tells whether anything was left out.
std::string BoxText(const std::string& text, bool& cut) {
    std::string shown;
    cut = false;
    std::size_t start = 0;
    for (std::size_t line = 0; start < text.size(); ++line) {
        if (line == kBoxLines) {
            cut = true;
            return shown + kCutMark;
        }
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        std::size_t end = newline;
        if (end - start > kBoxLineBytes) {
            end = start + kBoxLineBytes;
            while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                --end;
            }
            cut = true;
        }
        shown.append(text, start, end - start);
        if (end < newline) {
            shown += kCutMark;
        }
        if (newline < text.size()) {
            shown += '\n';
        }
        start = newline + 1;
    }
    return shown;
}

// SDL's drivers that draw into memory or only read input: a window there is seen by nobody.
bool ShowsWindows(const char* driver) {
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "evdev") != 0;
}

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// libwayland finds its socket through XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is a full path or a
// socket is handed over; without any of them it cannot connect and only prints a complaint.
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return Set("WAYLAND_SOCKET") || Set("XDG_RUNTIME_DIR") ||
           (display != nullptr && display[0] == '/');
}

// SDL's drivers in SDL's order of preference, comma-separated, leaving out those that cannot
// show a window here.
std::string DriversThatShowWindows() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!ShowsWindows(driver) || (std::strcmp(driver, "wayland") == 0 && !WaylandReachable())) {
            continue;
        }
        if (!list.empty()) {
            list += ',';
        }
        list += driver;
    }
    return list;
}

void ForwardHangUp(int) {
    std::raise(SIGTERM);
}

// SDL turns SIGTERM and SIGINT into quit requests but leaves SIGHUP at its default, which would
// kill the program before it could end as it should. A hang-up that was ignored when the program
// started (nohup) stays ignored.
void EndOnHangUpAsOnTerminate() {
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction forward {};
    forward.sa_handler = ForwardHangUp;
    sigemptyset(&forward.sa_mask);
    sigaction(SIGHUP, &forward, nullptr);
}

// While a box is up the program's windows take no input, and nobody reads the window system's
// events: SDL keeps them off its queue, which would otherwise fill up (each X event queues one of
// each) until it drops the quit request too. Window events stay: SDL keeps one of each kind. So do
// the releases of keys and buttons, which are few (SDL sends one only for a key or button it knew
// held): without them the program would take one held when the box came up for held on.
class InputIgnored {
public:
    InputIgnored() {
        for (std::size_t i = 0; i < std::size(kIgnored); ++i) {
            before_[i] = SDL_EventState(kIgnored[i], SDL_IGNORE);
        }
    }
    ~InputIgnored() {
        for (std::size_t i = 0; i < std::size(kIgnored); ++i) {
            SDL_EventState(kIgnored[i], before_[i]);
        }
    }
    InputIgnored(const InputIgnored&) = delete;
    InputIgnored& operator=(const InputIgnored&) = delete;

private:
    static constexpr Uint32 kIgnored[] = {SDL_SYSWMEVENT,      SDL_KEYDOWN,         SDL_TEXTEDITING,
                                          SDL_TEXTINPUT,       SDL_TEXTEDITING_EXT, SDL_MOUSEMOTION,
                                          SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL,      SDL_FINGERDOWN,
                                          SDL_FINGERUP,        SDL_FINGERMOTION};
    Uint8 before_[std::size(kIgnored)] = {};
};

// Waits until the box's process ends, or until the program is asked to quit, which ends the box;
// false when the box could not be shown.
bool WaitForBox(pid_t box) {
    const InputIgnored ignored;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(box, &status, WNOHANG);
        if (ended == box) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0 && errno != EINTR) {
            return false;
        }
        SDL_PumpEvents();
        if (SDL_HasEvent(SDL_QUIT) == SDL_TRUE) {
            ::kill(-box, SIGKILL);
            while (::waitpid(box, &status, 0) < 0 && errno == EINTR) {
            }
            return true;
        }
        SDL_Delay(kBoxPollMs);
    }
}

} // namespace

bool StartSdlVideo(std::string& failure) {
    if (!Set("SDL_VIDEODRIVER")) {
        const std::string drivers = DriversThatShowWindows();
        if (drivers.empty()) {
            failure = "SDL has no video driver that shows windows";
            return false;
        }
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    EndOnHangUpAsOnTerminate();
    return true;
}

void WriteBoxTextToErrorStream(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

void ShowSdlMessageBox(bool error, const std::string& title, const std::string& text,
                       unsigned long owner) {
    bool cut = false;
    const std::string shown = BoxText(text, cut);
    // The box lives in a process of its own, which the wait below can end whole.
    const pid_t box = StartMessageBoxProcess(error, title, shown, owner);
    if (box < 0) {
        WriteBoxTextToErrorStream(title, text);
        return;
    }
    // The whole of a text the box shows only the beginning of is on the error stream while the box
    // is up: a program killed meanwhile, or ended by a quit request, loses nothing of it.
    if (cut) {
        WriteBoxTextToErrorStream(title, text);
    }
    if (!WaitForBox(box) && !cut) {
        WriteBoxTextToErrorStream(title, text);
    }
}

} // namespace platform
