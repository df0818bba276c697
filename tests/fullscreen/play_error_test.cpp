// An error during play on the desktops a player may have: the game runs full screen on a 1280x1024
// screen with no window manager, under matchbox, openbox (which draws caption buttons whatever a
// window asks) and i3 (which keeps a window of nobody's behind a full-screen one). A level file
// cut short raises out of the frame when Start is chosen: the report shows over the game; after
// its OK the game is full screen again and takes keys, and Quit starts the exit screen. A quit
// request while the report is up ends the game as on any other way out.
#include "harness/FrameImage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Letterbox.h"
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
// The menu reads Return from the key state polled at each frame: a key held shorter than a frame
// may come and go between two polls.
constexpr auto kHold = 250ms;

harness::FrameImage Golden(const std::string& name) {
    harness::FrameImage picture;
    EXPECT_TRUE(
        harness::LoadPng(std::string(VORBEL_GAME_GOLDEN_DIR) + "/" + name + ".png", picture))
        << name;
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

    // Shows the menu, after the intro (about 16 s; far longer on a loaded machine or in a
    // sanitizer build), then chooses Start: the level file fails and the report comes up, and
    // takes the keys while Return is still held.
    std::optional<ScreenWindow> RaiseTheError() {
        const std::string menu = WaitForFullScreen(Golden("menu_start"), 180s);
        if (!menu.empty()) {
            ADD_FAILURE() << "no menu: " << menu << "\n" << ReadFile(Output());
            return std::nullopt;
        }
        server.KeyDown("Return");
        std::optional<ScreenWindow> report = server.FindWindow(program.pid, kReportTitle, 30s);
        if (report && !WaitUntil([&] { return server.HasInputFocus(report->id); }, 30s)) {
            ADD_FAILURE() << "the report never has the keys";
            report.reset();
        }
        server.KeyUp("Return");
        return report;
    }

    XServer server{kScreenWidth, kScreenHeight, GetParam().windowManager};
    fs::path folder = GameWithBrokenLevel();
    StartedProgram program;
    std::optional<ScreenWindow> game;
};

const Desktop kDesktops[] = {{"bare", XServer::WindowManager::Off},
                             {"matchbox", XServer::WindowManager::Matchbox},
                             {"openbox", XServer::WindowManager::Openbox},
                             {"i3", XServer::WindowManager::I3}};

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

    // Its OK button has the focus: Return hides it, and the game has the keys again, without
    // taking the Return still held for a press of its own (which would start the level again).
    ASSERT_TRUE(WaitUntil([&] { return server.HasInputFocus(report->id); }, 30s));
    server.KeyDown("Return");
    ASSERT_TRUE(WaitUntil([&] { return !server.Locate(report->id); }, 30s));
    ASSERT_TRUE(WaitUntil([&] { return server.HasInputFocus(game->id); }, 30s));
    std::this_thread::sleep_for(500ms); // frames that see the key held
    server.KeyUp("Return");
    ASSERT_EQ(WaitForFullScreen(Golden("menu_start"), 30s), "") << ReadFile(Output());
    server.PressKey("Down", 50ms);
    ASSERT_EQ(WaitForFullScreen(Golden("menu_info"), 30s), "") << ReadFile(Output());
    server.PressKey("Down", 50ms);
    ASSERT_EQ(WaitForFullScreen(Golden("menu_quit"), 30s), "") << ReadFile(Output());
    server.PressKey("Return", kHold);
    EXPECT_EQ(program.ExitCode(30s), 0) << ReadFile(Output());
    EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 10s));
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

INSTANTIATE_TEST_SUITE_P(Desktops, PlayError, testing::ValuesIn(kDesktops),
                         [](const testing::TestParamInfo<Desktop>& info) {
                             return std::string(info.param.name);
                         });
