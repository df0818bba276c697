// The staged programs on a Wayland desktop with no X display: weston, shown on an X server of the
// test's own, is all they reach, with SDL choosing its video driver and told to use Wayland, and
// with libdecor's plugin, which draws the frames of windows on weston, and without it. Each makes
// its window, draws its picture there and ends on SIGTERM as on closing it.
#include "harness/FrameImage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ExitPicture.h"
#include "tests/support/Letterbox.h"
#include "tests/support/Weston.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

namespace fs = std::filesystem;
using test_support::DistDir;
using test_support::GameFolder;
using test_support::ReadFile;
using test_support::StartedProgram;
using test_support::WaitUntil;
using namespace std::chrono_literals;
using test_support::LetterboxMismatch;
using test_support::ScreenPicture;
using test_support::Weston;
using test_support::XServer;

namespace {

struct Driver {
    const char* name;
    const char* videoDriver; // SDL_VIDEODRIVER, or "" for none
};
const Driver kDrivers[] = {{"SDL_VIDEODRIVER unset", ""}, {"SDL_VIDEODRIVER=wayland", "wayland"}};

// libdecor draws the frames of windows on a compositor that leaves them to its clients, as weston
// does, with the plugin that it finds in its folder of plugins; an empty folder leaves it none,
// as on a machine where none is installed.
struct Plugin {
    const char* name;
    bool found;
};
const Plugin kPlugins[] = {{"PluginInstalled", true}, {"NoPlugin", false}};
void PrintTo(const Plugin& plugin, std::ostream* out) {
    *out << plugin.name;
}

harness::FrameImage Golden(const std::string& file) {
    harness::FrameImage picture;
    EXPECT_TRUE(harness::LoadPng(file, picture)) << file;
    return picture;
}

// The environment of a program started on weston with SDL's video driver as given; libdecor
// looks for its plugins in plugins when it is not empty.
std::vector<std::string> ProgramEnvironment(const Weston& weston, const Driver& driver,
                                            const fs::path& plugins) {
    std::vector<std::string> environment = weston.Environment(driver.videoDriver);
    if (!plugins.empty()) {
        environment.push_back("LIBDECOR_PLUGIN_DIR=" + plugins.string());
    }
#ifdef VORBEL_KEEP_LOADED
    // Loaded ahead of the sanitizer's run time, which then lets the program start.
    const char* options = std::getenv("ASAN_OPTIONS");
    environment.push_back("LD_PRELOAD=" VORBEL_KEEP_LOADED);
    environment.push_back(std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
                          ":verify_asan_link_order=0");
#endif
    return environment;
}

// An X server just as large as weston's one output, which shows nothing else.
struct Desktop {
    XServer server;
    Weston weston;
    Desktop(int width, int height) : server(width, height), weston(server, width, height) {}
};

// Why the exit picture is not shown whole, pixel for pixel, somewhere on the output; empty when
// it is.
std::string ExitPictureMismatch(const ScreenPicture& shown) {
    using test_support::kExitPictureHeight;
    using test_support::kExitPictureWidth;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const auto point = test_support::ExitPicturePoint(shown.At(x, y));
            if (!point || Weston::UnderPointer(shown, x, y)) {
                continue;
            }
            const int left = x - point->first, top = y - point->second;
            if (left < 0 || top < 0 || left + kExitPictureWidth > shown.width ||
                top + kExitPictureHeight > shown.height) {
                return "cut off at " + std::to_string(left) + ", " + std::to_string(top);
            }
            for (int py = 0; py < kExitPictureHeight; ++py) {
                for (int px = 0; px < kExitPictureWidth; ++px) {
                    if (shown.At(left + px, top + py) != test_support::ExitPictureColour(px, py) &&
                        !Weston::UnderPointer(shown, left + px, top + py)) {
                        return "differs at " + std::to_string(px) + ", " + std::to_string(py);
                    }
                }
            }
            return "";
        }
    }
    return "not shown";
}

// True when the w x h area at gx, gy of golden is shown with its top-left corner at x, y.
bool ShowsArea(const ScreenPicture& shown, int x, int y, const harness::FrameImage& golden, int gx,
               int gy, int w, int h) {
    if (x < 0 || y < 0 || x + w > shown.width || y + h > shown.height) {
        return false;
    }
    for (int dy = 0; dy < h; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
            const uint32_t expected =
                0xFF000000u |
                golden.argb[static_cast<std::size_t>((gy + dy) * golden.width + gx + dx)];
            if (shown.At(x + dx, y + dy) != expected &&
                !Weston::UnderPointer(shown, x + dx, y + dy)) {
                return false;
            }
        }
    }
    return true;
}

// True when the output shows the report's compact box (its picture, and its buttons below the
// message) anywhere.
bool ShowsReport(const ScreenPicture& shown, const harness::FrameImage& compact) {
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (ShowsArea(shown, x, y, compact, 0, 0, 72, 73) &&
                ShowsArea(shown, x, y + 74, compact, 0, 74, 451, 72)) {
                return true;
            }
        }
    }
    return false;
}

// What is wrong with weston's output by check once nothing is (empty) or the program has ended,
// within limit; an output still wrong then is kept beside the test as keptAs.png.
std::string WaitForPicture(Weston& weston, const StartedProgram& program,
                           const std::function<std::string(const ScreenPicture&)>& check,
                           std::chrono::milliseconds limit, const std::string& keptAs) {
    ScreenPicture shown;
    std::string mismatch;
    WaitUntil(
        [&] {
            shown = weston.Capture();
            mismatch = check(shown);
            return mismatch.empty() || !program.Running();
        },
        limit);
    if (!mismatch.empty()) {
        harness::SavePng(keptAs + ".png",
                         harness::FrameImage{shown.width, shown.height, shown.pixels});
    }
    return mismatch;
}

// Each test runs with libdecor's plugin as installed on the machine, or with none.
class Wayland : public testing::TestWithParam<Plugin> {
protected:
    void TearDown() override { fs::remove_all(noPlugins_); }
    std::vector<std::string> Environment(const Weston& weston, const Driver& driver) const {
        return ProgramEnvironment(weston, driver, GetParam().found ? fs::path() : noPlugins_);
    }

private:
    fs::path noPlugins_ = test_support::MakeFolder("no-plugins");
};

// A game folder whose first level is cut short: the game raises an error when Start loads it.
fs::path GameFolderWithCutLevel() {
    const fs::path folder = GameFolder(false);
    const fs::path levels = folder / "data" / "level";
    fs::remove(levels);
    fs::create_directory(levels);
    for (const fs::directory_entry& level : fs::directory_iterator(DistDir() / "data" / "level")) {
        fs::create_symlink(level.path(), levels / level.path().filename());
    }
    fs::remove(levels / "demo.lvl");
    const std::string whole = ReadFile(DistDir() / "data" / "level" / "demo.lvl");
    std::ofstream(levels / "demo.lvl", std::ios::binary) << whole.substr(0, 300);
    return folder;
}

} // namespace

TEST_P(Wayland, ExitScreenDrawsItsPictureWhole) {
    for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        Desktop desktop(1280, 1024);
        ASSERT_TRUE(desktop.weston.Ready()) << desktop.weston.Failure();
        const fs::path folder = test_support::MakeFolder("wayland");
        test_support::WriteExitPicture(folder / "data" / "scr" / "splash.bmp");
        const fs::path output = folder / "output.txt";
        StartedProgram program{test_support::StartProgram(DistDir() / "data" / "splash.exe", {},
                                                          folder, output,
                                                          Environment(desktop.weston, driver))};
        ASSERT_GT(program.pid, 0);
        EXPECT_EQ(WaitForPicture(desktop.weston, program, ExitPictureMismatch, 20s,
                                 std::string("wayland_exit_screen_") + driver.videoDriver),
                  "")
            << ReadFile(output);
        EXPECT_EQ(program.EndOnTerminate(10s), 0) << ReadFile(output);
        fs::remove_all(folder);
    }
}

TEST_P(Wayland, GameShowsItsErrorReport) {
    const harness::FrameImage compact =
        Golden(std::string(VORBEL_REPORT_GOLDEN_DIR) + "/compact.png");
    for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        Desktop desktop(1280, 1024);
        ASSERT_TRUE(desktop.weston.Ready()) << desktop.weston.Failure();
        // No configuration file: the game shows its report box while its form is created.
        const fs::path folder = GameFolder(true);
        const fs::path output = folder / "output.txt";
        StartedProgram program{test_support::StartProgram(
            DistDir() / "vorbel.dll", {}, folder, output, Environment(desktop.weston, driver))};
        ASSERT_GT(program.pid, 0);
        const auto report = [&compact](const ScreenPicture& shown) {
            return ShowsReport(shown, compact) ? "" : std::string("the report is not shown");
        };
        EXPECT_EQ(WaitForPicture(desktop.weston, program, report, 20s,
                                 std::string("wayland_report_") + driver.videoDriver),
                  "")
            << ReadFile(output);
        EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(output);
        fs::remove_all(folder);
    }
}

TEST_P(Wayland, GameFillsTheOutputScaledAndLetterboxed) {
    // The menu that follows the intro, as the headless harness draws it.
    const harness::FrameImage menu =
        Golden(std::string(VORBEL_GAME_GOLDEN_DIR) + "/menu_start.png");
    ASSERT_EQ(menu.width, 1024);
    for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        // Twice the frame's width, so that it is scaled by 2 with bars of 32 rows above and below.
        Desktop desktop(2048, 1600);
        ASSERT_TRUE(desktop.weston.Ready()) << desktop.weston.Failure();
        const fs::path folder = GameFolder(false);
        const fs::path output = folder / "output.txt";
        StartedProgram program{test_support::StartProgram(
            DistDir() / "vorbel.dll", {}, folder, output, Environment(desktop.weston, driver))};
        ASSERT_GT(program.pid, 0);
        // The intro takes 1014 frames, about 16 s at the game's frame rate: far longer on a loaded
        // machine or in a sanitizer build.
        const auto letterboxed = [&menu](const ScreenPicture& shown) {
            return LetterboxMismatch(shown, menu);
        };
        EXPECT_EQ(WaitForPicture(desktop.weston, program, letterboxed, 180s,
                                 std::string("wayland_game_") + driver.videoDriver),
                  "")
            << ReadFile(output);
        EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(output);
        fs::remove_all(folder);
    }
}

namespace {

// The game on weston with its first level cut short.
struct GameOnWeston {
    Desktop desktop{1280, 1024};
    fs::path folder = GameFolderWithCutLevel();
    fs::path output = folder / "output.txt";
    StartedProgram program;
    ~GameOnWeston() { fs::remove_all(folder); }

    std::string WaitFor(const harness::FrameImage& frame, std::chrono::milliseconds limit,
                        const std::string& keptAs) {
        const auto letterboxed = [&frame](const ScreenPicture& shown) {
            return LetterboxMismatch(shown, frame);
        };
        return WaitForPicture(desktop.weston, program, letterboxed, limit, keptAs);
    }
    // Starts the game and waits for the menu that follows its intro of about 16 s (far longer on
    // a loaded machine or in a sanitizer build).
    std::string StartAndWaitForMenu(const std::vector<std::string>& environment,
                                    const harness::FrameImage& menu, const std::string& keptAs) {
        if (!desktop.weston.Ready()) {
            return desktop.weston.Failure();
        }
        program.pid =
            test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output, environment);
        return program.pid > 0 ? WaitFor(menu, 180s, keptAs) : "the game did not start";
    }
    // Start loads the cut level: the error raised in the frame shows the report. Return is held
    // until then, as the game reads it in its frame.
    std::string StartAndWaitForReport(const harness::FrameImage& compact,
                                      const std::string& keptAs) {
        desktop.weston.KeyDown("Return");
        const std::string mismatch = WaitForPicture(
            desktop.weston, program,
            [&compact](const ScreenPicture& shown) {
                return ShowsReport(shown, compact) ? "" : std::string("no report over the game");
            },
            60s, keptAs);
        desktop.weston.KeyUp("Return");
        return mismatch;
    }
    // Both: the game shows its menu and then the report of the level that Start loads.
    std::string RaiseTheError(const std::vector<std::string>& environment,
                              const std::string& keptAs) {
        const harness::FrameImage start =
            Golden(std::string(VORBEL_GAME_GOLDEN_DIR) + "/menu_start.png");
        const harness::FrameImage compact =
            Golden(std::string(VORBEL_REPORT_GOLDEN_DIR) + "/compact.png");
        const std::string menu = StartAndWaitForMenu(environment, start, keptAs + "_menu");
        return menu.empty() ? StartAndWaitForReport(compact, keptAs + "_report") : menu;
    }
};

} // namespace

// The whole road of an error during play: the report over the full-screen game, OK, and then the
// game back on its menu, full screen and taking clicks and keys, until Quit ends it.
TEST_P(Wayland, AnErrorDuringPlayLeavesTheGamePlayable) {
    const std::string golden = VORBEL_GAME_GOLDEN_DIR;
    const harness::FrameImage start = Golden(golden + "/menu_start.png");
    const harness::FrameImage info = Golden(golden + "/menu_info.png");
    const harness::FrameImage quit = Golden(golden + "/menu_quit.png");
    const std::string kept = std::string("wayland_error_during_play_") + GetParam().name;
    GameOnWeston game;
    ASSERT_EQ(game.RaiseTheError(Environment(game.desktop.weston, kDrivers[0]), kept), "")
        << ReadFile(game.output);

    // OK is the report's default button; the game goes back to its menu, full screen.
    game.desktop.weston.TapKey("Return");
    ASSERT_EQ(game.WaitFor(start, 60s, kept + "_after_ok"), "") << ReadFile(game.output);
    // A click on the game, in the sky above the title, then keys.
    game.desktop.weston.Click(640, 60);
    game.desktop.weston.TapKey("Down");
    ASSERT_EQ(game.WaitFor(info, 60s, kept + "_info"), "") << ReadFile(game.output);
    game.desktop.weston.TapKey("Down");
    ASSERT_EQ(game.WaitFor(quit, 60s, kept + "_quit"), "") << ReadFile(game.output);
    game.desktop.weston.KeyDown("Return");
    EXPECT_EQ(game.program.ExitCode(60s), 0) << ReadFile(game.output);
    game.desktop.weston.KeyUp("Return");
}

TEST_P(Wayland, TerminateEndsTheGameWhileItsErrorReportIsUp) {
    const std::string kept = std::string("wayland_terminate_at_report_") + GetParam().name;
    GameOnWeston game;
    ASSERT_EQ(game.RaiseTheError(Environment(game.desktop.weston, kDrivers[0]), kept), "")
        << ReadFile(game.output);
    EXPECT_EQ(game.program.EndOnTerminate(30s), 0) << ReadFile(game.output);
}

INSTANTIATE_TEST_SUITE_P(Libdecor, Wayland, testing::ValuesIn(kPlugins),
                         [](const testing::TestParamInfo<Plugin>& info) {
                             return std::string(info.param.name);
                         });
