// A signal on a real process of the staged programs: the game, its error report and the exit
// screen each end as when their window is closed, the game by starting the exit screen; the exit
// screen's error box ends with it, whichever way it is shown.
#include "tests/support/ChildProcess.h"
#include "tests/support/ShownBox.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::DistDir;
using test_support::XServer;

namespace {

// True once the process catches the signal (the program's handlers are in place).
bool WaitUntilCaught(pid_t pid, int signal) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0 &&
                (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0) {
                return true;
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The wait status once the process ended within the time; -1 (and the process killed) if not.
int WaitForEnd(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

} // namespace

TEST(Signals, EachProgramEndsOnTermInterruptAndHangUpAsWhenItsWindowCloses) {
    enum class Program { Game, GameWithReport, ExitScreen };
    struct Case {
        const char* name;
        Program program;
        int signal;
    };
    const Case cases[] = {
        {"game, SIGTERM", Program::Game, SIGTERM},
        {"game, SIGINT", Program::Game, SIGINT},
        // No configuration file: the error report shows during the form's creation.
        {"game's error report, SIGTERM", Program::GameWithReport, SIGTERM},
        {"exit screen, SIGTERM", Program::ExitScreen, SIGTERM},
        {"exit screen, SIGINT", Program::ExitScreen, SIGINT},
        // The terminal that started them closes.
        {"game, SIGHUP", Program::Game, SIGHUP},
        {"game's error report, SIGHUP", Program::GameWithReport, SIGHUP},
        {"exit screen, SIGHUP", Program::ExitScreen, SIGHUP},
    };
    const fs::path root = test_support::MakeFolder("signals");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game runs from a folder of its own whose exit screen records that it was started.
        const fs::path folder = root / std::to_string(&c - cases);
        fs::create_directories(folder / "data");
        if (c.program == Program::Game) {
            fs::copy_file(DistDir() / "data" / "config.cfg", folder / "data" / "config.cfg");
        }
        std::ofstream(folder / "data" / "splash.exe") << "#!/bin/sh\n: > exit-screen-started\n";
        fs::permissions(folder / "data" / "splash.exe", fs::perms::owner_all);

        const bool exitScreen = c.program == Program::ExitScreen;
        const fs::path output = folder / "output.txt";
        const pid_t pid =
            exitScreen ? test_support::StartProgram(DistDir() / "data" / "splash.exe", {},
                                                    DistDir(), output)
                       : test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output);
        ASSERT_GT(pid, 0);
        if (!WaitUntilCaught(pid, c.signal)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ADD_FAILURE() << "the program never took over the signal";
            continue;
        }
        ASSERT_EQ(::kill(pid, c.signal), 0);
        // The game may still be loading when the signal comes (its handlers are set once its
        // window exists); the request is taken at the first message after that. The limit
        // allows for a slow sanitizer build; a program that ignores the request never ends.
        const int status = WaitForEnd(pid, 30s);
        if (status == -1) {
            ADD_FAILURE() << "still running 30 s after the signal";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << test_support::ReadFile(output);
        if (!exitScreen) {
            // The form was destroyed as on any way out: the engine freed, the exit screen started.
            EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 5s))
                << test_support::ReadFile(output);
        }
    }
    fs::remove_all(root);
}

TEST(Signals, AQuitRequestEndsTheExitScreensErrorBoxAndTheProgram) {
    const fs::path root = test_support::MakeFolder("box");
    // Each way SDL shows the box: drawn by SDL where the X server has core fonts, by the helper
    // program zenity where it has none.
    for (const XServer::Fonts fonts : {XServer::Fonts::Installed, XServer::Fonts::BuiltIn}) {
        XServer x(1024, 768, XServer::WindowManager::Off, fonts);
        ASSERT_TRUE(x.Ready()) << "no X server for the box: " << x.Failure();
        for (const int signal : {SIGTERM, SIGINT}) {
            const std::string name =
                (fonts == XServer::Fonts::Installed ? "core-fonts-" : "no-core-fonts-") +
                std::to_string(signal);
            SCOPED_TRACE(name);
            // No "data\scr\splash.bmp" here: the error box comes up before the window.
            const fs::path folder = root / name;
            test_support::ShownBox box(x, fonts, folder, "info screen");
            const pid_t pid =
                test_support::StartProgram(DistDir() / "data" / "splash.exe", {}, folder,
                                           folder / "output.txt", box.Environment());
            ASSERT_GT(pid, 0);
            if (!box.WaitShown(pid, 30s)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                ADD_FAILURE() << "the box never came up: "
                              << test_support::ReadFile(folder / "output.txt");
                continue;
            }
            ASSERT_EQ(::kill(pid, signal), 0);
            const int status = WaitForEnd(pid, 30s);
            ASSERT_NE(status, -1) << "still running 30 s after the signal";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << test_support::ReadFile(folder / "output.txt");
            EXPECT_TRUE(box.WaitGone(10s)) << "the box is still up";
        }
    }
    fs::remove_all(root);
}
