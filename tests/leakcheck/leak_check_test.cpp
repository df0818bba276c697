// The leak check at a program's exit in the sanitizer build: it ends cleanly where a library
// loaded at run time has thread-local data that a live thread touched, it still reports a leak,
// and the staged programs carry the run time's defaults that make it so.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Ended {
    int exitCode;
    std::string output;
};

Ended RunProgram(const fs::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}) {
    const fs::path folder = test_support::MakeFolder("leakcheck");
    const fs::path output = folder / "output.txt";
    const pid_t pid = test_support::StartProgram(program, arguments, folder, output, environment);
    Ended run{pid > 0 ? test_support::WaitExitCode(pid, 60s) : -1, test_support::ReadFile(output)};
    fs::remove_all(folder);
    return run;
}

} // namespace

TEST(LeakCheck, EndsCleanlyWithThreadLocalDataOfALoadedLibraryAndStillReportsALeak) {
    const struct {
        const char* name;
        bool leak;
    } cases[] = {{"no leak", false}, {"a leak of 64 bytes", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{VORBEL_THREAD_DATA_LIBRARY};
        if (c.leak) {
            arguments.emplace_back("leak");
        }
        const Ended run = RunProgram(VORBEL_LEAK_CHECK_PROGRAM, arguments);
        EXPECT_EQ(run.output.find("LeakSanitizer has encountered a fatal error"), std::string::npos)
            << run.output;
        if (c.leak) {
            EXPECT_NE(run.exitCode, 0) << run.output;
            EXPECT_NE(run.output.find("Direct leak of 64 byte(s)"), std::string::npos)
                << run.output;
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
        }
    }
}

// With no display each program ends at once; the run time lists its settings as it starts.
TEST(LeakCheck, TheStagedProgramsLeaveTheThreadLocalDataWatchOff) {
    for (const char* program : {"vorbel.dll", "vorbrun", "data/splash.exe"}) {
        SCOPED_TRACE(program);
        const Ended run =
            RunProgram(test_support::DistDir() / program, {},
                       {"ASAN_OPTIONS=help=1", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        EXPECT_NE(run.output.find("intercept_tls_get_addr\n\t\t- Intercept __tls_get_addr. "
                                  "(Current Value: false)"),
                  std::string::npos)
            << run.output;
    }
}
