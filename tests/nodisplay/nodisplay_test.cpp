// The staged programs started with no display (an ssh session, a service): each says so in one
// line on its error stream and ends; nothing goes on running unseen.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path DistDir() {
    return std::getenv("VORBEL_DIST_DIR");
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The exit code once the child has ended within the time; -1 (and the child killed) if not.
int ExitCodeWithin(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

// Processes other than zombies whose current directory is folder; with kill, they are ended.
int RunningIn(const fs::path& folder, bool kill = false) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        if (fs::read_symlink(entry.path() / "cwd", error) != folder) {
            continue;
        }
        std::ifstream status(entry.path() / "status");
        std::string line;
        while (std::getline(status, line) && line.rfind("State:", 0) != 0) {
        }
        if (line.find('Z') == std::string::npos) {
            ++count;
            if (kill) {
                ::kill(std::stoi(entry.path().filename().string()), SIGKILL);
            }
        }
    }
    return count;
}

} // namespace

TEST(NoDisplay, EachProgramSaysSoInOneLineAndEndsWithNothingLeftRunning) {
    if (fs::exists("/dev/dri")) {
        GTEST_SKIP() << "this machine has a console display that SDL could open";
    }
    struct Case {
        const char* name;
        const char* program; // in dist/
        const char* driver;  // SDL_VIDEODRIVER, nullptr: unset
        int exitCode;
    };
    const Case cases[] = {
        {"game", "vorbel.dll", nullptr, 1},
        {"game, x11 asked for", "vorbel.dll", "x11", 1},
        {"exit screen", "data/splash.exe", nullptr, 1},
        // The launcher ends at once as always; the game it starts says why it ends.
        {"launcher", "vorbrun", nullptr, 0},
    };
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("WAYLAND_SOCKET");
    ::unsetenv("XDG_RUNTIME_DIR"); // a desktop session's Wayland socket would be found there
    char pattern[] = "/tmp/vorbel-nodisplay-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.driver != nullptr) {
            ::setenv("SDL_VIDEODRIVER", c.driver, 1);
        } else {
            ::unsetenv("SDL_VIDEODRIVER");
        }
        // A copy of the programs whose exit screen records that it was started.
        const fs::path folder = root / std::to_string(&c - cases);
        fs::create_directories(folder / "data");
        fs::copy_file(DistDir() / "vorbel.dll", folder / "vorbel.dll");
        fs::copy_file(DistDir() / "vorbrun", folder / "vorbrun");
        fs::copy_file(DistDir() / "data" / "config.cfg", folder / "data" / "config.cfg");
        if (std::string(c.program) == "data/splash.exe") {
            fs::copy_file(DistDir() / "data" / "splash.exe", folder / "data" / "splash.exe");
        } else {
            std::ofstream(folder / "data" / "splash.exe") << "#!/bin/sh\n: > exit-screen-started\n";
            fs::permissions(folder / "data" / "splash.exe", fs::perms::owner_all);
        }
        const fs::path output = folder / "output.txt";
        const pid_t pid = test_support::StartProgram(folder / c.program, {}, folder, output);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ExitCodeWithin(pid, 30s), c.exitCode);
        // The game started by the launcher is no child of the test: its line says it has ended.
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (RunningIn(folder) > 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_EQ(RunningIn(folder, true), 0);
        const std::string text = Read(output);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find("no display to show a window on (SDL: "), std::string::npos) << text;
        EXPECT_NE(text.find(" not available)"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(folder / "exit-screen-started"));
    }
    fs::remove_all(root);
}
