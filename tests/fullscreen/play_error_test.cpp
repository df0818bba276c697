// An error during play on the desktops a player may have: the game runs full screen on a 1280x1024
// screen with no window manager, under matchbox, openbox (which draws caption buttons whatever a
// window asks), i3 (which keeps a window of nobody's behind a full-screen one), metacity and marco
// (which stack a window that belongs to a full-screen one under it unless it is a dialog). A level
// file cut short raises out of the frame when Start is chosen: the report shows over the game, on
// the screen; after its OK the game is full screen again and takes keys, and Quit starts the exit
// screen. A quit request while the report is up ends the game as on any other way out, also while
// the user is on another of i3's workspaces, where the game's window is mapped but not viewable.
#include "harness/FrameImage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Letterbox.h"
#include "tests/support/PictureArea.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ReadFile;
using test_support::ScreenWindow;
using test_support::StartedProgram;
using test_support::WaitUntil;
using test_support::XServer;

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
constexpr char kReportTitle[] = "Wyst\u0105pi\u0142 b\u0142\u0105d";

harness::FrameImage Golden(const std::string& name,
                           const std::string& folder = VORBEL_GAME_GOLDEN_DIR) {
    harness::FrameImage picture;
    EXPECT_TRUE(harness::LoadPng(folder + "/" + name + ".png", picture)) << name;
    return picture;
}

// The game with the demo data but a level file cut short in its header, and an exit screen that
// only says it was started.
fs::path GameWithBrokenLevel() {
    const fs::path folder = test_support::GameFolder(false);
    fs::remove(folder / "data" / "level");
    fs::create_directory(folder / "data" / "level");
    const std::string level = ReadFile(test_support::DistDir() / "data" / "level" / "demo.lvl");
    std::ofstream(folder / "data" / "level" / "demo.lvl", std::ios::binary) << level.substr(0, 300);
    std::ofstream(folder / "data" / "splash.exe") << "#!/bin/sh\ntouch exit-screen-started\n";
    return folder;
}

struct Desktop {
    const char* name;
    XServer::WindowManager windowManager;
};
void PrintTo(const Desktop& desktop, std::ostream* out) {
    *out << desktop.name;
}
std::string DesktopName(const testing::TestParamInfo<Desktop>& info) {
    return info.param.name;
}

class PlayError : public testing::TestWithParam<Desktop> {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Ready()) << server.Failure();
        program.pid = test_support::StartProgram(test_support::DistDir() / "vorbel.dll", {}, folder,
                                                 Output(), server.Environment());
        ASSERT_GT(program.pid, 0);
        game = server.FindWindow(program.pid, "VorbelDEMO", 30s);
        ASSERT_TRUE(game) << ReadFile(Output());
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path Output() const { return folder / "output.txt"; }

    // Why the game does not show picture over the whole screen; empty once it does, within limit.
    std::string WaitForFullScreen(const harness::FrameImage& picture, std::chrono::seconds limit) {
        std::string mismatch;
        WaitUntil(
            [&] {
                const std::optional<ScreenWindow> place = server.Locate(game->id);
                if (!place) {
                    mismatch = "the game's window is not shown";
                } else if (place->width != kScreenWidth || place->height != kScreenHeight) {
                    mismatch = "not full screen: " + std::to_string(place->width) + "x" +
                               std::to_string(place->height);
                } else {
                    mismatch = test_support::LetterboxMismatch(server.Capture(*place), picture);
                }
                return mismatch.empty() || !program.Running();
            },
            limit);
        return mismatch;
    }

    // Why the screen does not show the compact report where it is: its picture and its row of
    // buttons as designed. A report stacked under the game is viewable all the same, but the screen
    // shows the game there. Empty once it shows.
    std::string ReportNotOnScreen(unsigned long report) {
        const std::optional<ScreenWindow> place = server.Locate(report);
        if (!place) {
            return "the report is not shown";
        }
        const test_support::ScreenPicture shown = server.Capture(*place);
        std::string why = test_support::AreaMismatch(shown, 0, 0, compact_, 0, 0, 72, 73);
        return why.empty() ? test_support::AreaMismatch(shown, 0, 74, compact_, 0, 74, 451, 72)
                           : why;
    }

    // Shows the menu, after the intro (about 16 s; far longer on a loaded machine or in a
    // sanitizer build), then chooses Start: the level file fails and the report comes up on the
    // screen, and takes the keys while Return is still held.
    std::optional<ScreenWindow> RaiseTheError() {
        const std::string menu = WaitForFullScreen(Golden("menu_start"), 180s);
        if (!menu.empty()) {
            ADD_FAILURE() << "no menu: " << menu << "\n" << ReadFile(Output());
            return std::nullopt;
        }
        server.KeyDown("Return");
        std::optional<ScreenWindow> report = server.FindWindow(program.pid, kReportTitle, 30s);
        std::string hidden;
        std::string noKeys;
        if (report && !(noKeys = server.WhyNoFocus(report->id, 30s)).empty()) {
            ADD_FAILURE() << "the report never has the keys: " << noKeys;
            report.reset();
        } else if (report && !WaitUntil(
                                 [&] {
                                     hidden = ReportNotOnScreen(report->id);
                                     return hidden.empty();
                                 },
                                 30s)) {
            ADD_FAILURE() << "the screen does not show the report: " << hidden;
            report.reset();
        }
        server.KeyUp("Return");
        return report;
    }

    // Return on the report's OK, which has the focus, hides it: the game has the keys again,
    // without taking the Return still held for a press of its own (which would start the level
    // again), and is full screen. Quit then ends it and starts the exit screen.
    void CarryOnThenQuit(const ScreenWindow& report) {
        ASSERT_EQ(server.WhyNoFocus(report.id, 30s), "") << "the report lost the keys";
        server.KeyDown("Return");
        ASSERT_TRUE(WaitUntil([&] { return !server.Locate(report.id); }, 30s));
        ASSERT_EQ(server.WhyNoFocus(game->id, 30s), "") << "the game never has the keys again";
        std::this_thread::sleep_for(500ms); // frames that see the key held
        server.KeyUp("Return");
        ASSERT_EQ(WaitForFullScreen(Golden("menu_start"), 30s), "") << ReadFile(Output());
        server.PressKey("Down", 50ms);
        ASSERT_EQ(WaitForFullScreen(Golden("menu_info"), 30s), "") << ReadFile(Output());
        server.PressKey("Down", 50ms);
        ASSERT_EQ(WaitForFullScreen(Golden("menu_quit"), 30s), "") << ReadFile(Output());
        // The menu takes Return at its next frame, and only while the key is still held: a slow
        // frame may come after a short press has gone.
        server.KeyDown("Return");
        EXPECT_EQ(program.ExitCode(30s), 0) << ReadFile(Output());
        server.KeyUp("Return");
        EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 10s));
    }

    XServer server{kScreenWidth, kScreenHeight, GetParam().windowManager};
    fs::path folder = GameWithBrokenLevel();
    StartedProgram program;
    std::optional<ScreenWindow> game;

private:
    const harness::FrameImage compact_ = Golden("compact", VORBEL_REPORT_GOLDEN_DIR);
};

const Desktop kDesktops[] = {
    {"bare", XServer::WindowManager::Off},          {"matchbox", XServer::WindowManager::Matchbox},
    {"openbox", XServer::WindowManager::Openbox},   {"i3", XServer::WindowManager::I3},
    {"metacity", XServer::WindowManager::Metacity}, {"marco", XServer::WindowManager::Marco}};

// The report up, the user goes to i3's workspace 2: i3 unmaps the frames of the first one, and
// the game's window and the report's stay mapped but are no longer viewable.
class PlayErrorOnAnotherWorkspace : public PlayError {
protected:
    void LeaveForWorkspace2(const ScreenWindow& report) {
        ASSERT_TRUE(server.I3Command("workspace 2"));
        ASSERT_TRUE(
            WaitUntil([&] { return !server.Locate(game->id) && !server.Locate(report.id); }, 30s));
    }
};

} // namespace

TEST_P(PlayError, TheReportShowsOverTheFullScreenGameWhichGoesOnAfterItsOk) {
    const std::optional<ScreenWindow> report = RaiseTheError();
    ASSERT_TRUE(report) << ReadFile(Output());
    // The report belongs to the game's window, which stays full screen under it.
    const std::vector<long> owner = server.Property(report->id, "WM_TRANSIENT_FOR");
    ASSERT_EQ(owner.size(), 1u);
    EXPECT_EQ(static_cast<unsigned long>(owner[0]), game->id);
    const std::optional<ScreenWindow> place = server.Locate(game->id);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, kScreenWidth);
    EXPECT_EQ(place->height, kScreenHeight);
    // The key that raised it is no key press of the report's.
    EXPECT_TRUE(server.Locate(report->id)) << "the report is not above the game";
    // It has no minimise button; where a window manager draws one anyway (openbox), the report
    // minimised comes straight back instead of leaving a black screen.
    if (server.Offers(report->id, "_NET_WM_ACTION_MINIMIZE")) {
        server.Minimise(report->id);
        std::this_thread::sleep_for(1s);
        ASSERT_TRUE(WaitUntil([&] { return server.Locate(report->id).has_value(); }, 10s))
            << "the report stays minimised";
    }

    CarryOnThenQuit(*report);
}

TEST_P(PlayError, TheGameStaysFullScreenUnderTheOpenedReportWhichAQuitRequestEnds) {
    const std::optional<ScreenWindow> report = RaiseTheError();
    ASSERT_TRUE(report) << ReadFile(Output());
    // A click on "Szczegóły >>" opens the pages: the report grows and is centred anew. Where the
    // report is now: a window manager may have framed or moved it since it was found.
    const std::optional<ScreenWindow> shown = server.Locate(report->id);
    ASSERT_TRUE(shown) << "the report is not above the game";
    server.Click(*shown, 385, 94);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::optional<ScreenWindow> place = server.Locate(report->id);
            return place && place->width >= 630;
        },
        30s));
    const std::optional<ScreenWindow> place = server.Locate(game->id);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->width, kScreenWidth);
    EXPECT_EQ(place->height, kScreenHeight);
    EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(Output());
    EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 10s));
}

INSTANTIATE_TEST_SUITE_P(Desktops, PlayError, testing::ValuesIn(kDesktops), DesktopName);

// Hiding the report hands the focus back to the game, whose window the server then refuses it.
TEST_P(PlayErrorOnAnotherWorkspace, AQuitRequestEndsTheGameAndStartsTheExitScreen) {
    const std::optional<ScreenWindow> report = RaiseTheError();
    ASSERT_TRUE(report) << ReadFile(Output());
    LeaveForWorkspace2(*report);
    EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(Output());
    EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 10s));
}

TEST_P(PlayErrorOnAnotherWorkspace, TheGameGoesOnAfterTheReportsOkBackOnItsWorkspace) {
    const std::optional<ScreenWindow> report = RaiseTheError();
    ASSERT_TRUE(report) << ReadFile(Output());
    LeaveForWorkspace2(*report);
    ASSERT_TRUE(server.I3Command("workspace 1"));
    ASSERT_TRUE(WaitUntil([&] { return server.Locate(report->id).has_value(); }, 30s));
    CarryOnThenQuit(*report);
}

INSTANTIATE_TEST_SUITE_P(Desktops, PlayErrorOnAnotherWorkspace,
                         testing::Values(Desktop{"i3", XServer::WindowManager::I3}), DesktopName);
