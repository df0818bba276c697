// The staged programs on a 1280x1024 screen, with no window manager and under matchbox, which
// gives every window but a dialog a size of its own: a window draws its client area 1:1 from its
// top-left corner, the rest in the form's colour, and reads the mouse where it draws; each
// window carries its program's icon.
#include "harness/FrameImage.h"
#include "platform/win/IconGroup.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExitPicture.h"
#include "tests/support/LateWindowManager.h"
#include "tests/support/LeftBehindCheck.h"
#include "tests/support/Letterbox.h"
#include "tests/support/PictureArea.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace fs = std::filesystem;
using test_support::DistDir;
using test_support::ReadFile;
using test_support::StartedProgram;
using test_support::WaitUntil;
using namespace std::chrono_literals;
using test_support::AreaMismatch;
using test_support::LetterboxMismatch;
using test_support::ScreenPicture;
using test_support::ScreenWindow;
using test_support::XServer;

namespace {

constexpr uint32_t kButtonFace = 0xFFD4D0C8u;
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// The first pixel where the exit screen's window differs from its picture drawn at the corner
// over the form's colour; empty when none does.
std::string ExitScreenMismatch(const ScreenPicture& shown) {
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t expected =
                x < test_support::kExitPictureWidth && y < test_support::kExitPictureHeight
                    ? test_support::ExitPictureColour(x, y)
                    : kButtonFace;
            if (shown.At(x, y) != expected) {
                std::ostringstream text;
                text << std::hex << "at " << std::dec << x << ", " << y << std::hex << ": 0x"
                     << shown.At(x, y) << " instead of 0x" << expected;
                return text.str();
            }
        }
    }
    return shown.width > 0 ? "" : "nothing shown";
}

harness::FrameImage Golden(const std::string& name,
                           const std::string& folder = VORBEL_REPORT_GOLDEN_DIR) {
    harness::FrameImage picture;
    EXPECT_TRUE(harness::LoadPng(folder + "/" + name + ".png", picture)) << name;
    return picture;
}

// The window's icons as the X server holds them are every image of the program file's group
// "MAINICON", pixel for pixel, for task bars and window switchers to choose from.
void ExpectProgramIcon(XServer& server, unsigned long window, const std::string& file) {
    const std::optional<platform::IconGroup> group =
        platform::LoadIconGroup((DistDir() / file).string(), "MAINICON");
    ASSERT_TRUE(group) << file;
    std::vector<uint32_t> expected;
    for (const platform::IconImage& image : group->images) {
        expected.push_back(static_cast<uint32_t>(image.width));
        expected.push_back(static_cast<uint32_t>(image.height));
        expected.insert(expected.end(), image.argb.begin(), image.argb.end());
    }
    // Xlib hands 32-bit items over sign-extended into longs.
    const std::vector<long> items = server.Property(window, "_NET_WM_ICON");
    const std::vector<uint32_t> shown(items.begin(), items.end());
    EXPECT_TRUE(shown == expected)
        << file << ": " << shown.size() << " items instead of " << expected.size();
}

struct Desktop {
    const char* name;
    XServer::WindowManager windowManager;
};
const Desktop kDesktops[] = {{"no window manager", XServer::WindowManager::Off},
                             {"matchbox", XServer::WindowManager::Matchbox}};

} // namespace

TEST(Desktop, ExitScreenDrawsItsPictureFromTheWindowsCornerAndEndsOnAClickOnIt) {
    for (const Desktop& desktop : kDesktops) {
        SCOPED_TRACE(desktop.name);
        XServer server(kScreenWidth, kScreenHeight, desktop.windowManager);
        ASSERT_TRUE(server.Ready()) << server.Failure();
        const fs::path folder = test_support::MakeFolder("desktop");
        test_support::WriteExitPicture(folder / "data" / "scr" / "splash.bmp");
        const fs::path output = folder / "output.txt";
        StartedProgram program{test_support::StartProgram(DistDir() / "data" / "splash.exe", {},
                                                          folder, output, server.Environment())};
        const pid_t pid = program.pid;
        ASSERT_GT(pid, 0);
        std::optional<ScreenWindow> window = server.FindWindow(pid, "info", 30s);
        ASSERT_TRUE(window) << ReadFile(output);
        ExpectProgramIcon(server, window->id, "data/splash.exe");
        if (desktop.windowManager == XServer::WindowManager::Off) {
            // Nobody moves or sizes it: centred on the screen at its designed size.
            EXPECT_EQ(window->x, 128);
            EXPECT_EQ(window->y, 128);
            EXPECT_EQ(window->width, 1024);
            EXPECT_EQ(window->height, 768);
        }
        std::string mismatch;
        WaitUntil(
            [&] {
                window = server.Locate(window->id).value_or(*window);
                mismatch = ExitScreenMismatch(server.Capture(*window));
                return mismatch.empty();
            },
            30s);
        EXPECT_EQ(mismatch, "") << window->width << "x" << window->height;
        server.Click(*window, 1000, 700);
        EXPECT_EQ(program.ExitCode(30s), 0) << ReadFile(output);
        fs::remove_all(folder);
    }
}

TEST(Desktop, ReportBoxDrawsAsDesignedAndTakesClicksWhereItDraws) {
    const harness::FrameImage compact = Golden("compact");
    const harness::FrameImage general = Golden("expanded_general");
    const harness::FrameImage modules = Golden("expanded_modules");
    ASSERT_EQ(general.width, 630);
    for (const Desktop& desktop : kDesktops) {
        SCOPED_TRACE(desktop.name);
        XServer server(kScreenWidth, kScreenHeight, desktop.windowManager);
        ASSERT_TRUE(server.Ready()) << server.Failure();
        // No configuration file: the game shows its report box while its form is created.
        const fs::path folder = test_support::MakeFolder("desktop");
        const fs::path output = folder / "output.txt";
        StartedProgram program{test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder,
                                                          output, server.Environment())};
        const pid_t pid = program.pid;
        ASSERT_GT(pid, 0);
        std::optional<ScreenWindow> window =
            server.FindWindow(pid, "Wyst\u0105pi\u0142 b\u0142\u0105d", 30s);
        ASSERT_TRUE(window) << ReadFile(output);
        ExpectProgramIcon(server, window->id, "vorbel.dll");
        // The frame offers no caption buttons: only moving, and resizing once expanded.
        const std::vector<long> hints = server.Property(window->id, "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 3u);
        EXPECT_EQ(hints[0] & 1, 1) << "functions given";
        EXPECT_EQ(hints[1], 4) << "move only";

        // Compact: the picture, the message and the buttons at the designed places.
        const auto showsCompact = [&](std::string& why) {
            window = server.Locate(window->id).value_or(*window);
            const ScreenPicture shown = server.Capture(*window);
            why = AreaMismatch(shown, 0, 0, compact, 0, 0, 72, 73);
            if (why.empty()) {
                why = AreaMismatch(shown, 0, 74, compact, 0, 74, 451, 72);
            }
            int text = 0;
            for (int y = 0; why.empty() && y < 73; ++y) {
                for (int x = 72; x < 451; ++x) {
                    text += (shown.At(x, y) & 0xFFFFFF) < 0x404040 ? 1 : 0;
                }
            }
            if (why.empty() && text < 50) {
                why = "no message";
            }
            const bool wider = shown.width > 451, higher = shown.height > 146;
            if (why.empty() && ((wider && shown.At(shown.width - 1, 0) != kButtonFace) ||
                                (higher && shown.At(0, shown.height - 1) != kButtonFace))) {
                why = "the rest of the window is not the form's colour";
            }
            return why.empty();
        };
        std::string why;
        EXPECT_TRUE(WaitUntil([&] { return showsCompact(why); }, 30s)) << why;

        // "Szczegóły >>" opens the pages: the top and bottom panels keep their heights in
        // whatever size the window then has, and the tabs sit under the top panel.
        server.Click(*window, 385, 94);
        const auto showsExpanded = [&](const harness::FrameImage& page, std::string& why) {
            window = server.Locate(window->id).value_or(*window);
            server.MovePointer(*window, 5, 5);
            const ScreenPicture shown = server.Capture(*window);
            const int bottom = shown.height - 72;
            why = AreaMismatch(shown, 0, 73, page, 0, 73, 312, 22);
            if (why.empty()) {
                why = AreaMismatch(shown, shown.width - 251, bottom, page, 379, 298, 251, 72);
            }
            if (why.empty()) {
                why = AreaMismatch(shown, 0, bottom, page, 0, 298, 200, 72);
            }
            return why.empty();
        };
        EXPECT_TRUE(WaitUntil([&] { return showsExpanded(general, why); }, 30s)) << why;
        // The report belongs to the game's form, as its dialog: matchbox, which gives every other
        // window a size of its own, keeps a dialog at the size it asks for.
        EXPECT_EQ(window->width, 630);
        EXPECT_EQ(window->height, 370);

        // A click on the drawn tab "Moduły" selects it.
        server.Click(*window, 161, 86);
        EXPECT_TRUE(WaitUntil([&] { return showsExpanded(modules, why); }, 30s)) << why;

        // The drawn "OK" closes the box; the game goes on and ends on a quit request.
        server.Click(*window, window->width - 251 + 60, window->height - 72 + 20);
        EXPECT_TRUE(WaitUntil([&] { return !server.Locate(window->id); }, 30s));
        ::kill(pid, SIGTERM);
        EXPECT_EQ(program.ExitCode(30s), 0) << ReadFile(output);
        fs::remove_all(folder);
    }
}

TEST(Desktop, FullScreenGameShowsItsWholePictureWithNoWindowManagerOnALargerScreen) {
    const harness::FrameImage menu = Golden("menu_start", VORBEL_GAME_GOLDEN_DIR);
    XServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.Ready()) << server.Failure();
    const fs::path folder = test_support::GameFolder(false);
    const fs::path output = folder / "output.txt";
    StartedProgram program{test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output,
                                                      server.Environment())};
    ASSERT_GT(program.pid, 0);
    std::optional<ScreenWindow> window = server.FindWindow(program.pid, "VorbelDEMO", 30s);
    ASSERT_TRUE(window) << ReadFile(output);
    ExpectProgramIcon(server, window->id, "vorbel.dll");
    // The intro pictures take about 18 s before the menu comes.
    std::string mismatch;
    WaitUntil(
        [&] {
            window = server.Locate(window->id).value_or(*window);
            mismatch = LetterboxMismatch(server.Capture(*window), menu);
            return mismatch.empty();
        },
        120s);
    EXPECT_EQ(mismatch, "");
    EXPECT_EQ(window->width, kScreenWidth);
    EXPECT_EQ(window->height, kScreenHeight);
    ::kill(program.pid, SIGTERM);
    EXPECT_EQ(program.ExitCode(30s), 0) << ReadFile(output);
    fs::remove_all(folder);
}

namespace {

constexpr int kCompactWidth = 451, kCompactHeight = 146, kExpandedWidth = 630,
              kExpandedHeight = 370;

// The window is shown at width x height; window follows where it is.
bool HasSize(XServer& server, std::optional<ScreenWindow>& window, int width, int height) {
    const std::optional<ScreenWindow> place = server.Locate(window->id);
    if (place) {
        window = place;
    }
    return place && place->width == width && place->height == height;
}

// The report box draws the panel of its buttons along its bottom edge, as on the page, in
// whatever size its window has.
bool DrawsButtonPanel(XServer& server, const ScreenWindow& window,
                      const harness::FrameImage& page) {
    const ScreenPicture shown = server.Capture(window);
    const int bottom = shown.height - 72, pageBottom = page.height - 72;
    return AreaMismatch(shown, 0, bottom, page, 0, pageBottom, 200, 72).empty() &&
           AreaMismatch(shown, shown.width - 251, bottom, page, page.width - 251, pageBottom, 251,
                        72)
               .empty();
}

// The game's report box under a window manager that grants each request a second late, once its
// compact size and place are granted and it draws there: where it takes clicks.
struct LateReport {
    XServer server{kScreenWidth, kScreenHeight};
    test_support::LateWindowManager manager{server.Name(), 1s};
    fs::path folder = test_support::MakeFolder("desktop");
    fs::path output = folder / "output.txt";
    StartedProgram program;
    std::optional<ScreenWindow> window;

    ::testing::AssertionResult Start(const harness::FrameImage& compact) {
        if (!server.Ready() || !manager.Ready()) {
            return ::testing::AssertionFailure() << "no server: " << server.Failure();
        }
        program.pid = test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output,
                                                 server.Environment());
        window = server.FindWindow(program.pid, "Wyst\u0105pi\u0142 b\u0142\u0105d", 30s);
        if (!window) {
            return ::testing::AssertionFailure() << "no report box: " << ReadFile(output);
        }
        if (!WaitUntil(
                [&] {
                    return manager.Idle() &&
                           HasSize(server, window, kCompactWidth, kCompactHeight) &&
                           DrawsButtonPanel(server, *window, compact);
                },
                30s)) {
            return ::testing::AssertionFailure() << "the compact box is not drawn";
        }
        return ::testing::AssertionSuccess();
    }

    // Shown at width x height, drawn for it, and nothing more asked of the window manager once
    // it draws so (the manager is asked last, so that it sees what came before the picture).
    bool Settled(const harness::FrameImage& page, int width, int height) {
        return HasSize(server, window, width, height) && DrawsButtonPanel(server, *window, page) &&
               manager.Idle();
    }

    ~LateReport() {
        if (program.pid > 0) {
            EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(output);
        }
        fs::remove_all(folder);
    }
};

} // namespace

TEST(Desktop, AWindowManagerThatGrantsSizesLateLeavesTheReportTheSizeItAskedFor) {
    const harness::FrameImage compact = Golden("compact");
    const harness::FrameImage expanded = Golden("expanded_general");
    LateReport report;
    ASSERT_TRUE(report.Start(compact));
    // "Szczegóły >>" asks for the expanded size; the manager grants it a second later.
    report.server.Click(*report.window, 385, 94);
    EXPECT_TRUE(
        WaitUntil([&] { return report.Settled(expanded, kExpandedWidth, kExpandedHeight); }, 30s))
        << report.window->width << "x" << report.window->height;
}

TEST(Desktop, AWindowManagersLateAnswerToAnOlderRequestLeavesTheReportTheSizeItAskedLast) {
    const harness::FrameImage compact = Golden("compact");
    const harness::FrameImage expanded = Golden("expanded_general");
    LateReport report;
    ASSERT_TRUE(report.Start(compact));
    // The manager's answer tells the compact size, and the program reads it after it asked for
    // the expanded one: the answer is older than that request.
    report.server.MovePointer(*report.window, 385, 94);
    ASSERT_TRUE(report.manager.ClickThenAnswerAnOlderRequest(report.window->id, 385, 94));
    EXPECT_TRUE(
        WaitUntil([&] { return report.Settled(expanded, kExpandedWidth, kExpandedHeight); }, 30s))
        << report.window->width << "x" << report.window->height;
}

// What an ended window manager can leave on the root window: a check naming a window that is
// gone, or one that names another window than itself. Each case runs as a test of its own, as each
// waits for the menu behind the intro pictures.
namespace {

struct LeftBehind {
    const char* name;
    test_support::LeftBehindCheck::Named named;
};
const LeftBehind kLeftBehind[] = {
    {"GoneWindow", test_support::LeftBehindCheck::Named::GoneWindow},
    {"WindowNamingAnother", test_support::LeftBehindCheck::Named::WindowNamingAnother}};

void PrintTo(const LeftBehind& leftBehind, std::ostream* out) {
    *out << leftBehind.name;
}

} // namespace

class EndedWindowManager : public ::testing::TestWithParam<LeftBehind> {};

TEST_P(EndedWindowManager, AFullScreenGameStillCoversTheScreenWhereItLeftItsCheckBehind) {
    const harness::FrameImage menu = Golden("menu_start", VORBEL_GAME_GOLDEN_DIR);
    XServer server(kScreenWidth, kScreenHeight);
    ASSERT_TRUE(server.Ready()) << server.Failure();
    const test_support::LeftBehindCheck leftBehind(server.Name(), GetParam().named);
    ASSERT_TRUE(leftBehind.Ready());
    const fs::path folder = test_support::GameFolder(false);
    const fs::path output = folder / "output.txt";
    StartedProgram program{test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output,
                                                      server.Environment())};
    std::optional<ScreenWindow> window = server.FindWindow(program.pid, "VorbelDEMO", 30s);
    ASSERT_TRUE(window) << ReadFile(output);
    // Nobody else makes the window cover the screen: the game must, and draws its whole picture
    // there once the menu comes, after about 18 s of intro pictures.
    std::string mismatch;
    WaitUntil(
        [&] {
            const bool running = program.Running();
            mismatch = !running ? "the game ended"
                       : HasSize(server, window, kScreenWidth, kScreenHeight)
                           ? LetterboxMismatch(server.Capture(*window), menu)
                           : "the window does not cover the screen";
            return mismatch.empty() || !running;
        },
        120s);
    EXPECT_EQ(mismatch, "") << window->width << "x" << window->height << "\n" << ReadFile(output);
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(output);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(LeftBehindCheck, EndedWindowManager, ::testing::ValuesIn(kLeftBehind),
                         [](const ::testing::TestParamInfo<LeftBehind>& info) {
                             return std::string(info.param.name);
                         });
