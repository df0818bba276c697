#include "tests/support/Weston.h"

#include "tests/support/ChildProcess.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace test_support {

namespace {

constexpr auto kStartLimit = 20s;
constexpr const char* kSocket = "vorbel-test";
// The name weston's x11 backend gives the window of its one output.
constexpr const char* kOutputTitle = "Weston Compositor - screen0";

// The desktop shell with nothing over the background (no panel, no lock screen, no on-screen
// keyboard), so that the output shows only what the programs draw.
void WriteConfig(const std::filesystem::path& file) {
    std::ofstream config(file);
    config << std::hex << "[shell]\npanel-position=none\nlocking=false\nbackground-color=0x"
           << Weston::kBackground << "\n[input-method]\npath=\n";
}

} // namespace

Weston::Weston(XServer& server, int width, int height) : server_(server) {
    char pattern[] = "/tmp/vorbel-weston-XXXXXX"; // made with mode 700, as libwayland wants it
    if (!server.Ready() || ::mkdtemp(pattern) == nullptr) {
        failure_ = "no X server or no runtime folder";
        return;
    }
    runtime_ = pattern;
    WriteConfig(runtime_ / "weston.ini");
    const std::vector<std::string> x = server.Environment();
    const auto display = std::find_if(
        x.begin(), x.end(), [](const std::string& v) { return v.rfind("DISPLAY=", 0) == 0; });
    if (display == x.end()) {
        failure_ = "the X server names no display";
        return;
    }
    weston_ = StartProgram(
        "/usr/bin/weston",
        {"--backend=x11-backend.so", "--socket=" + std::string(kSocket),
         "--width=" + std::to_string(width), "--height=" + std::to_string(height), "--use-pixman",
         "--idle-time=0", "--config=" + (runtime_ / "weston.ini").string()},
        "/", runtime_ / "weston.log",
        {*display, "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR=" + runtime_.string()});
    std::optional<ScreenWindow> output =
        weston_ > 0 ? server_.FindWindow(kOutputTitle, kStartLimit) : std::nullopt;
    if (!output) {
        failure_ = "weston did not start: " + ReadFile(runtime_ / "weston.log");
        return;
    }
    output_ = *output;
    // Weston follows the X focus with its seat's keyboard focus. Its window takes the X focus
    // before any client maps, so that no later change of it moves the keyboard focus away from the
    // client that weston activated (a focus given only at the first key press lost it, at times).
    server_.Focus(output_);
    // Weston moves its pointer by the X server's pointer's moves once its seat is up, within the
    // output: a move across the whole output takes it to the far corner from anywhere.
    const auto end = std::chrono::steady_clock::now() + kStartLimit;
    while (!ShowsBackground() && std::chrono::steady_clock::now() < end) {
        server_.MovePointer(output_, 0, 0);
        server_.MovePointer(output_, width - 1, height - 1);
        std::this_thread::sleep_for(50ms);
    }
    ready_ = ShowsBackground();
    if (!ready_) {
        failure_ =
            "weston's desktop shell drew no background: " + ReadFile(runtime_ / "weston.log");
    }
}

Weston::~Weston() {
    if (weston_ > 0) {
        ::kill(weston_, SIGTERM);
        WaitExitCode(weston_, 10s);
    }
    if (!runtime_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
}

bool Weston::ShowsBackground() {
    const ScreenPicture shown = Capture();
    return shown.width > 0 && shown.At(0, 0) == kBackground &&
           shown.At(shown.width - 1, 0) == kBackground &&
           shown.At(0, shown.height - 1) == kBackground;
}

std::vector<std::string> Weston::Environment(const std::string& videoDriver) const {
    return {"WAYLAND_DISPLAY=" + std::string(kSocket), "XDG_RUNTIME_DIR=" + runtime_.string(),
            "DISPLAY", "WAYLAND_SOCKET",
            videoDriver.empty() ? "SDL_VIDEODRIVER" : "SDL_VIDEODRIVER=" + videoDriver};
}

void Weston::Click(int x, int y) {
    server_.Click(output_, x, y);
    server_.MovePointer(output_, output_.width - 1, output_.height - 1);
}

ScreenPicture Weston::Capture() {
    const std::optional<ScreenWindow> place = server_.Locate(output_.id);
    return place ? server_.Capture(*place) : ScreenPicture{};
}

} // namespace test_support
