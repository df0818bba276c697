#include "tests/support/ShownBox.h"

#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace test_support {

namespace {

// SDL's own box draws its buttons with this border (its default colours).
constexpr uint32_t kButtonBorder = 0xFF8C8781u; // 140, 135, 129

// The helper's stand-in: it records its arguments and its process, then stays up until the test
// answers for the user (or has removed the folder, which a failed test leaves to its end).
constexpr char kStandIn[] = "#!/bin/sh\n"
                            "printf '%s\\n' \"$@\" > box-arguments\n"
                            "echo $$ > box.tmp && mv box.tmp box-shown\n"
                            "while [ -e box-shown ] && [ ! -e box-ok ]; do sleep 0.05; done\n";

struct Process {
    pid_t pid = 0, parent = 0, group = 0;
    char state = '?';
};

// A process's /proc stat line; empty once the process is gone (reading then fails, which the
// standard streams would throw on).
std::string ReadStat(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    char buffer[1024];
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

// Every process of the machine, as /proc shows it now.
std::vector<Process> Processes() {
    std::vector<Process> processes;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = ReadStat(entry.path() / "stat");
        const std::size_t afterName = stat.rfind(')');
        if (afterName == std::string::npos) {
            continue; // ended meanwhile
        }
        Process process{std::stoi(name)};
        std::istringstream fields(stat.substr(afterName + 1));
        fields >> process.state >> process.parent >> process.group;
        processes.push_back(process);
    }
    return processes;
}

// The child of program that leads a process group of its own: the box's process.
std::optional<pid_t> BoxGroup(pid_t program) {
    for (const Process& process : Processes()) {
        if (process.parent == program && process.group == process.pid) {
            return process.pid;
        }
    }
    return std::nullopt;
}

// A process of group that has not ended (a zombie has: its parent may be init, which reaps late).
bool GroupRuns(pid_t group) {
    for (const Process& process : Processes()) {
        if (process.group == group && process.state != 'Z') {
            return true;
        }
    }
    return false;
}

// The middle of the first button that SDL drew in picture; nullopt before it is drawn.
std::optional<std::pair<int, int>> ButtonMiddle(const ScreenPicture& picture) {
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == kButtonBorder) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return std::pair{(left + right) / 2, (top + bottom) / 2};
}

} // namespace

ShownBox::ShownBox(XServer& server, XServer::Fonts fonts, fs::path folder, std::string title)
    : server_(server), fonts_(fonts), folder_(std::move(folder)), title_(std::move(title)) {
    fs::create_directories(folder_ / "bin");
    std::ofstream(folder_ / "bin" / "zenity") << kStandIn;
    fs::permissions(folder_ / "bin" / "zenity", fs::perms::owner_all);
}

std::vector<std::string> ShownBox::Environment() const {
    std::vector<std::string> environment = server_.Environment();
    environment.push_back("PATH=" + (folder_ / "bin").string() + ":" + std::getenv("PATH"));
    return environment;
}

bool ShownBox::WaitShown(pid_t program, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const auto left = [&end] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
    };
    if (SdlDrawsIt()) {
        const std::optional<ScreenWindow> window = server_.FindWindow(title_, limit);
        if (!window) {
            return false;
        }
        window_ = *window;
        // Shown and drawn.
        if (!WaitUntil([this] { return ButtonMiddle(server_.Capture(window_)).has_value(); },
                       left())) {
            return false;
        }
    } else if (!WaitForFile(folder_ / "box-shown", limit)) {
        return false;
    }
    return WaitUntil(
        [this, program] {
            group_ = BoxGroup(program).value_or(-1);
            return group_ > 0;
        },
        left());
}

void ShownBox::PressOk() {
    if (!SdlDrawsIt()) {
        std::ofstream(folder_ / "box-ok").flush();
        return;
    }
    if (const std::optional<ScreenWindow> place = server_.Locate(window_.id)) {
        window_ = *place; // SDL may have moved it since it came up
    }
    if (const std::optional<std::pair<int, int>> middle = ButtonMiddle(server_.Capture(window_))) {
        server_.Click(window_, middle->first, middle->second);
    }
}

bool ShownBox::WaitGone(std::chrono::milliseconds limit) {
    return WaitUntil(
        [this] { return !(SdlDrawsIt() && server_.Locate(window_.id)) && !GroupRuns(group_); },
        limit);
}

std::string ShownBox::StandInArguments() const {
    std::ifstream in(folder_ / "box-arguments");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace test_support
