// A window that belongs to another one of its program, with no window manager: hidden or destroyed
// it hands the focus back to its owner when it had the focus, or nothing had, and never takes the
// focus from another program's window; hidden before a window manager granted its show, it stays
// hidden.
#include "tests/support/ChildProcess.h"
#include "tests/support/LateWindowManager.h"
#include "tests/support/XServer.h"
#include "tests/window/OwnedWindowProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace owned_window_program;
using test_support::ReadFile;
using test_support::ScreenWindow;
using test_support::StartedProgram;
using test_support::WaitUntil;
using test_support::XServer;

namespace {

// A server of its own for the owned-window program (and another program beside it).
struct OwnedWindowRun {
    OwnedWindowRun() : folder(test_support::MakeFolder("owned-window")) {}
    ~OwnedWindowRun() { fs::remove_all(folder); }

    // The program started (as another program with other, in a folder of its own, where it finds
    // no command), and its first window once it is up.
    std::optional<ScreenWindow> Start(StartedProgram& started, const std::string& argument,
                                      const char* title) {
        const fs::path directory = folder / argument;
        fs::create_directories(directory);
        const std::vector<std::string> arguments =
            argument.empty() ? std::vector<std::string>{} : std::vector{argument};
        started.pid = test_support::StartProgram(VORBEL_OWNED_WINDOW_PROGRAM, arguments, directory,
                                                 directory / "output.txt", server.Environment());
        return started.pid > 0 ? server.FindWindow(started.pid, title, 30s) : std::nullopt;
    }

    // True once the program has carried out command.
    bool Do(const std::string& command) {
        std::ofstream(folder / "command.tmp") << command;
        fs::rename(folder / "command.tmp", folder / kCommandFile);
        return WaitUntil(
            [&] { return ReadFile(Output()).find(Done(command)) != std::string::npos; }, 30s);
    }

    fs::path Output() const { return folder / "output.txt"; }

    XServer server{800, 600};
    fs::path folder;
    StartedProgram program;
};

// Who has the focus when the owned window hides or goes.
enum class Focus { Owned, OtherProgram, Nobody };

struct FocusCase {
    const char* name;
    Focus focus;
    const char* command;
    bool toOwner; // the owner has the focus afterwards; else the other program keeps it
};

const FocusCase kFocusCases[] = {
    {"OwnedHides", Focus::Owned, kHide, true},
    {"OwnedGoes", Focus::Owned, kDestroy, true},
    {"NobodyWhileOwnedHides", Focus::Nobody, kHide, true},
    {"OtherProgramWhileOwnedHides", Focus::OtherProgram, kHide, false},
    {"OtherProgramWhileOwnedGoes", Focus::OtherProgram, kDestroy, false},
};

void PrintTo(const FocusCase& test, std::ostream* out) {
    *out << test.name;
}

class OwnedWindowFocus : public ::testing::TestWithParam<FocusCase> {};

} // namespace

TEST_P(OwnedWindowFocus, GoesToTheOwnerOnlyWhereTheOwnedWindowLeavesItWithNobody) {
    const FocusCase& test = GetParam();
    OwnedWindowRun run;
    ASSERT_TRUE(run.server.Ready()) << run.server.Failure();
    const std::optional<ScreenWindow> owner = run.Start(run.program, "", kOwnerTitle);
    ASSERT_TRUE(owner) << ReadFile(run.Output());
    ASSERT_TRUE(run.Do(kShow)) << ReadFile(run.Output());
    const std::optional<ScreenWindow> owned =
        run.server.FindWindow(run.program.pid, kOwnedTitle, 30s);
    ASSERT_TRUE(owned);
    ASSERT_EQ(run.server.WhyNoFocus(owned->id, 30s), "");

    StartedProgram otherProgram;
    std::optional<ScreenWindow> other;
    if (test.focus == Focus::OtherProgram) {
        // It takes the focus as it starts.
        other = run.Start(otherProgram, kOther, kOtherTitle);
        ASSERT_TRUE(other);
        ASSERT_EQ(run.server.WhyNoFocus(other->id, 30s), "");
    } else if (test.focus == Focus::Nobody) {
        run.server.Focus(ScreenWindow{}); // the window None
    }

    ASSERT_TRUE(run.Do(test.command)) << ReadFile(run.Output());
    if (test.toOwner) {
        EXPECT_EQ(run.server.WhyNoFocus(owner->id, 30s), "");
    } else {
        EXPECT_FALSE(WaitUntil([&] { return run.server.HasInputFocus(owner->id); }, 2s))
            << run.server.FocusHistoryText();
        EXPECT_TRUE(run.server.HasInputFocus(other->id)) << run.server.FocusHistoryText();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnedWindowFocus, ::testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OwnedWindow, HiddenBeforeAWindowManagerGrantedItsShowStaysHidden) {
    OwnedWindowRun run;
    ASSERT_TRUE(run.server.Ready()) << run.server.Failure();
    test_support::LateWindowManager manager{run.server.Name(), 0ms};
    ASSERT_TRUE(manager.Ready());
    ASSERT_TRUE(run.Start(run.program, "", kOwnerTitle)) << ReadFile(run.Output());
    manager.HoldMaps();
    ASSERT_TRUE(run.Do(kShow)) << ReadFile(run.Output());
    ASSERT_TRUE(WaitUntil([&] { return manager.HeldMaps() == 1; }, 30s));
    ASSERT_TRUE(run.Do(kHide)) << ReadFile(run.Output());
    // The program withdrew the window: the manager forgets its request.
    EXPECT_TRUE(WaitUntil([&] { return manager.HeldMaps() == 0; }, 10s));
    ASSERT_TRUE(manager.GrantHeldMaps());
    EXPECT_FALSE(run.server.FindWindow(run.program.pid, kOwnedTitle, 1s));
}
