// The staged programs on a Wayland desktop with no X display: weston, shown on an X server of the
// test's own, is all they reach, with SDL choosing its video driver and told to use Wayland. Each
// makes its window, draws its picture there and ends on SIGTERM as on closing it.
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

harness::FrameImage Golden(const std::string& file) {
    harness::FrameImage picture;
    EXPECT_TRUE(harness::LoadPng(file, picture)) << file;
    return picture;
}

// The environment of a program started on weston with SDL's video driver as given.
std::vector<std::string> ProgramEnvironment(const Weston& weston, const Driver& driver) {
    std::vector<std::string> environment = weston.Environment(driver.videoDriver);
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

} // namespace

TEST(Wayland, ExitScreenDrawsItsPictureWhole) {
    for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        Desktop desktop(1280, 1024);
        ASSERT_TRUE(desktop.weston.Ready()) << desktop.weston.Failure();
        const fs::path folder = test_support::MakeFolder("wayland");
        test_support::WriteExitPicture(folder / "data" / "scr" / "splash.bmp");
        const fs::path output = folder / "output.txt";
        StartedProgram program{
            test_support::StartProgram(DistDir() / "data" / "splash.exe", {}, folder, output,
                                       ProgramEnvironment(desktop.weston, driver))};
        ASSERT_GT(program.pid, 0);
        EXPECT_EQ(WaitForPicture(desktop.weston, program, ExitPictureMismatch, 20s,
                                 std::string("wayland_exit_screen_") + driver.videoDriver),
                  "")
            << ReadFile(output);
        EXPECT_EQ(program.EndOnTerminate(10s), 0) << ReadFile(output);
        fs::remove_all(folder);
    }
}

TEST(Wayland, GameShowsItsErrorReport) {
    const harness::FrameImage compact =
        Golden(std::string(VORBEL_REPORT_GOLDEN_DIR) + "/compact.png");
    for (const Driver& driver : kDrivers) {
        SCOPED_TRACE(driver.name);
        Desktop desktop(1280, 1024);
        ASSERT_TRUE(desktop.weston.Ready()) << desktop.weston.Failure();
        // No configuration file: the game shows its report box while its form is created.
        const fs::path folder = GameFolder(true);
        const fs::path output = folder / "output.txt";
        StartedProgram program{
            test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output,
                                       ProgramEnvironment(desktop.weston, driver))};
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

TEST(Wayland, GameFillsTheOutputScaledAndLetterboxed) {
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
        StartedProgram program{
            test_support::StartProgram(DistDir() / "vorbel.dll", {}, folder, output,
                                       ProgramEnvironment(desktop.weston, driver))};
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
