// A message box over a program's focused window, on a screen with and without a window manager
// and each way SDL shows boxes (drawn by SDL where the X server has core fonts, through zenity
// where it has none): once the box's OK is pressed the program goes on, its window draws and takes
// clicks; a quit request while the box is up ends the box and the program, also after a flood of
// events; a killed program takes its box with it; a long text shows cut in a box, and whole on the
// error stream however the box ends; a key and a button let go while the box is up are let go for
// the program too; a box that cannot be shown leaves its text on the error stream. Nothing of the
// program runs in the box's process.
#include "tests/messagebox/BoxProgram.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ShownBox.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;
using test_support::ReadFile;
using namespace std::chrono_literals;
using namespace box_program;
using test_support::ShownBox;
using test_support::WaitUntil;
using test_support::XServer;

namespace {

struct Desktop {
    const char* name;
    XServer::WindowManager windowManager;
    XServer::Fonts fonts;
    const char* mode = ""; // the box program's argument
};

constexpr Desktop kDesktops[] = {
    {"core fonts, no window manager", XServer::WindowManager::Off, XServer::Fonts::Installed},
    {"no core fonts, no window manager", XServer::WindowManager::Off, XServer::Fonts::BuiltIn},
    {"core fonts, matchbox", XServer::WindowManager::Matchbox, XServer::Fonts::Installed},
    {"no core fonts, matchbox, information box", XServer::WindowManager::Matchbox,
     XServer::Fonts::BuiltIn, kInformation},
    // i3 keeps a window that belongs to no other one unmapped behind a full-screen window.
    {"core fonts, i3, full screen", XServer::WindowManager::I3, XServer::Fonts::Installed,
     kFullScreen},
    {"no core fonts, i3, full screen", XServer::WindowManager::I3, XServer::Fonts::BuiltIn,
     kFullScreen},
};

constexpr int kScancodeA = 4; // as SDL numbers the keys

constexpr Desktop kBare{"core fonts, no window manager", XServer::WindowManager::Off,
                        XServer::Fonts::Installed};
constexpr Desktop kNoCoreFonts{"no core fonts, no window manager", XServer::WindowManager::Off,
                               XServer::Fonts::BuiltIn};

// The box program, started on a desktop of its own, with its window and its box up.
struct BoxRun {
    explicit BoxRun(const Desktop& desktop)
        : server(1024, 768, desktop.windowManager, desktop.fonts), mode(desktop.mode),
          folder(test_support::MakeFolder("messagebox")),
          box(server, desktop.fonts, folder, kBoxTitle) {}
    ~BoxRun() {
        if (program > 0) {
            ::kill(program, SIGKILL);
            test_support::WaitExitCode(program);
        }
        fs::remove_all(folder);
    }

    // Why the program's window did not come up; empty once it is shown.
    std::string Launch() {
        if (!server.Ready()) {
            return "no X server: " + server.Failure();
        }
        program = test_support::StartProgram(
            VORBEL_BOX_PROGRAM, mode.empty() ? std::vector<std::string>{} : std::vector{mode},
            folder, Output(), box.Environment());
        if (program <= 0) {
            return "the program did not start";
        }
        if (!(window = server.FindWindow(program, kWindowTitle, 30s))) {
            return "the program's window never came up: " + ReadFile(Output());
        }
        return {};
    }

    // Why the program's window or its box did not come up; empty once both are shown.
    std::string Start() {
        if (std::string failure = Launch(); !failure.empty()) {
            return failure;
        }
        if (!box.WaitShown(program, 30s)) {
            return "the box never came up (in a process group of its own): " + ReadFile(Output());
        }
        return {};
    }

    void Kill() {
        ::kill(program, SIGKILL);
        test_support::WaitExitCode(program);
        program = -1;
    }

    // The program's exit code once a quit request has ended it.
    int Quit() {
        ::kill(program, SIGTERM);
        const int code = test_support::WaitExitCode(program, 30s);
        program = -1;
        return code;
    }

    // True once the window shows the frame presented after the box.
    bool ShowsTheFrameAfterTheBox() {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            const std::optional<test_support::ScreenWindow> place = server.Locate(window->id);
            if (place && server.Capture(*place).At(kWidth / 2, kHeight / 2) == kFrameAfter) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    fs::path Output() const { return folder / "output.txt"; }

    // True once the program has written text.
    bool Wrote(const std::string& text) const {
        return WaitUntil([&] { return ReadFile(Output()).find(text) != std::string::npos; }, 10s);
    }

    XServer server;
    std::string mode;
    fs::path folder;
    ShownBox box;
    pid_t program = -1;
    std::optional<test_support::ScreenWindow> window;
};

// Runs check on the box program started on each of desktops, with its window and box up.
template <class Desktops, class Check> void ForEachShownBox(const Desktops& desktops, Check check) {
    for (const Desktop& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        BoxRun run(desktop);
        if (const std::string failure = run.Start(); !failure.empty()) {
            ADD_FAILURE() << failure;
            continue;
        }
        check(desktop, run);
    }
}

} // namespace

TEST(MessageBox, OverAFocusedWindowLetsTheProgramGoOnOnceItsOkIsPressed) {
    ForEachShownBox(kDesktops, [](const Desktop& desktop, BoxRun& run) {
        // The box's texts are not among its process's arguments, which every local user reads.
        const std::string arguments =
            ReadFile(fs::path("/proc") / std::to_string(run.box.Process()) / "cmdline");
        EXPECT_NE(arguments, "");
        EXPECT_EQ(arguments.find(kBoxText), std::string::npos) << arguments;
        run.box.PressOk();
        EXPECT_TRUE(run.box.WaitGone(10s)) << "the box is still up";
        EXPECT_TRUE(run.ShowsTheFrameAfterTheBox()) << ReadFile(run.Output());
        // The window takes clicks again.
        if (const std::optional<test_support::ScreenWindow> place =
                run.server.Locate(run.window->id)) {
            run.server.Click(*place, kWidth / 2, kHeight / 2);
        }
        EXPECT_TRUE(run.Wrote(InputLine("button down", 1))) << ReadFile(run.Output());
        EXPECT_EQ(run.Quit(), 0) << ReadFile(run.Output());
        // The program started once (not again in the box's process), and the box reported that
        // it was shown (the program writes the text to its error stream when it was not).
        const std::string output = ReadFile(run.Output());
        EXPECT_EQ(output.rfind(kStarted), 0u) << output;
        EXPECT_EQ(output.find(kBoxText), std::string::npos) << output;
        if (desktop.fonts == XServer::Fonts::BuiltIn) {
            // The box's kind and texts reached the helper (SDL marks a box's kind by its icon).
            const std::string arguments = run.box.StandInArguments();
            const char* icon = desktop.mode == std::string_view(kInformation)
                                   ? "dialog-information\n"
                                   : "dialog-error\n";
            EXPECT_NE(arguments.find(icon), std::string::npos) << arguments;
            EXPECT_NE(arguments.find(std::string(kBoxTitle) + "\n"), std::string::npos)
                << arguments;
            EXPECT_NE(arguments.find(std::string(kBoxText) + "\n"), std::string::npos) << arguments;
        }
    });
}

TEST(MessageBox, AQuitRequestWhileItIsUpEndsTheBoxAndTheProgram) {
    ForEachShownBox(kDesktops, [](const Desktop&, BoxRun& run) {
        EXPECT_EQ(run.Quit(), 0) << ReadFile(run.Output());
        EXPECT_TRUE(run.box.WaitGone(10s)) << "the box is still up";
    });
}

TEST(MessageBox, AQuitRequestAfterAFloodOfEventsWhileItIsUpEndsTheBoxAndTheProgram) {
    ForEachShownBox(kDesktops, [](const Desktop&, BoxRun& run) {
        // More events than SDL's queue holds, each X event queueing two.
        run.server.SweepPointer(*run.window, 40000);
        EXPECT_EQ(run.Quit(), 0) << ReadFile(run.Output());
        EXPECT_TRUE(run.box.WaitGone(10s)) << "the box is still up";
    });
}

TEST(MessageBox, AKilledProgramTakesItsBoxWithIt) {
    ForEachShownBox(kDesktops, [](const Desktop&, BoxRun& run) {
        run.Kill();
        EXPECT_TRUE(run.box.WaitGone(10s)) << "the box is still up";
    });
}

TEST(MessageBox, ShowsTheBeginningOfALongTextAndLeavesTheWholeOnTheErrorStreamOnce) {
    // The whole text is on the error stream while the box is up, however the box then ends: its OK
    // pressed, a quit request, or the program killed under it.
    enum class End { Ok, QuitRequest, Kill };
    struct Run {
        const char* end;
        End how;
        Desktop desktop;
    };
    const Run runs[] = {{"OK", End::Ok, kBare},
                        {"OK", End::Ok, kNoCoreFonts},
                        {"quit request", End::QuitRequest, kNoCoreFonts},
                        {"kill", End::Kill, kNoCoreFonts}};
    for (Run run : runs) {
        SCOPED_TRACE(run.end);
        run.desktop.mode = kLongText;
        ForEachShownBox(std::array{run.desktop}, [how = run.how](const Desktop& desktop,
                                                                 BoxRun& box) {
            if (desktop.fonts == XServer::Fonts::BuiltIn) {
                // Each line cut before a character it cannot show whole; only the first lines
                // shown.
                const std::string arguments = box.box.StandInArguments();
                const std::string cutLine = LongFirstLine().substr(0, kBoxLineBytes - 1) + "...\n";
                EXPECT_NE(arguments.find(cutLine), std::string::npos) << arguments;
                EXPECT_NE(arguments.find("line 1 of a long text in a box\n"), std::string::npos)
                    << arguments;
                EXPECT_EQ(arguments.find("its end"), std::string::npos) << arguments;
            }
            switch (how) {
            case End::Ok:
                box.box.PressOk();
                EXPECT_TRUE(box.box.WaitGone(10s)) << "the box is still up";
                EXPECT_TRUE(box.ShowsTheFrameAfterTheBox()) << ReadFile(box.Output());
                EXPECT_EQ(box.Quit(), 0);
                break;
            case End::QuitRequest:
                EXPECT_EQ(box.Quit(), 0);
                break;
            case End::Kill:
                box.Kill();
                break;
            }
            const std::string output = ReadFile(box.Output());
            const std::size_t whole = output.find(LongText());
            EXPECT_NE(whole, std::string::npos);
            EXPECT_EQ(output.find(LongText(), whole + 1), std::string::npos) << "written twice";
        });
    }
}

TEST(MessageBox, TheProgramTakesTheReleaseOfAKeyAndAButtonHeldWhenTheBoxCameUp) {
    // Without a window manager the keys stay with the program's window; matchbox gives the box
    // the focus, and SDL lets go of the keys the window held.
    Desktop desktops[] = {
        kBare,
        {"core fonts, matchbox", XServer::WindowManager::Matchbox, XServer::Fonts::Installed}};
    for (Desktop& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        desktop.mode = kHeldInput;
        BoxRun run(desktop);
        if (const std::string failure = run.Launch(); !failure.empty()) {
            ADD_FAILURE() << failure;
            continue;
        }
        ASSERT_EQ(run.server.WhyNoFocus(run.window->id, 30s), "");
        const std::optional<test_support::ScreenWindow> place = run.server.Locate(run.window->id);
        ASSERT_TRUE(place);
        run.server.KeyDown("a");
        run.server.MovePointer(*place, kWidth / 2, kHeight / 2);
        run.server.ButtonDown();
        ASSERT_TRUE(run.box.WaitShown(run.program, 30s)) << ReadFile(run.Output());
        run.server.KeyUp("a");
        run.server.ButtonUp();
        // While the box is up the program reads its events every 20 ms.
        std::this_thread::sleep_for(1s);
        run.box.PressOk();
        EXPECT_TRUE(run.box.WaitGone(10s)) << "the box is still up";
        EXPECT_TRUE(run.Wrote(InputLine("key up", kScancodeA))) << ReadFile(run.Output());
        EXPECT_TRUE(run.Wrote(InputLine("button up", 1))) << ReadFile(run.Output());
        EXPECT_EQ(run.Quit(), 0);
    }
}

TEST(MessageBox, ThatCannotBeShownLeavesItsTextOnTheErrorStream) {
    // Without core fonts SDL has only zenity to show a box: here one that fails, or dies.
    for (const char* zenity : {"exit 255", "kill -KILL $$"}) {
        SCOPED_TRACE(zenity);
        BoxRun run(kNoCoreFonts);
        std::ofstream(run.folder / "bin" / "zenity") << "#!/bin/sh\n" << zenity << "\n";
        if (const std::string failure = run.Launch(); !failure.empty()) {
            ADD_FAILURE() << failure;
            continue;
        }
        EXPECT_TRUE(run.ShowsTheFrameAfterTheBox()) << ReadFile(run.Output());
        EXPECT_NE(ReadFile(run.Output()).find(std::string(kBoxTitle) + ": " + kBoxText),
                  std::string::npos)
            << ReadFile(run.Output());
        EXPECT_EQ(run.Quit(), 0);
    }
}
