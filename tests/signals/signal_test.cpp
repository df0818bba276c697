// A signal on a real process of the staged programs: the game, its error report and the exit
// screen each end as when their window is closed, the game by starting the exit screen.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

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

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(Signals, EachProgramEndsOnTermAndInterruptAsWhenItsWindowCloses) {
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
    };
    char pattern[] = "/tmp/vorbel-signals-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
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
        EXPECT_EQ(WEXITSTATUS(status), 0) << Read(output);
        if (!exitScreen) {
            // The form was destroyed as on any way out: the engine freed, the exit screen started.
            EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 5s))
                << Read(output);
        }
    }
    fs::remove_all(root);
}
