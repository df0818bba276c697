// The game's full-screen window and window managers that do not behave as the common ones: one
// that hangs and never shows the window, and one that starts while the game already runs. And the
// window managers that run on a session bus of their own leave no process behind.
#include "tests/support/ChildProcess.h"
#include "tests/support/XServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::ReadFile;
using test_support::StartedProgram;
using test_support::WaitUntil;
using test_support::XServer;

namespace {

// The game with the demo data and an exit screen that only says it was started.
fs::path Game() {
    const fs::path folder = test_support::GameFolder(false);
    std::ofstream(folder / "data" / "splash.exe") << "#!/bin/sh\ntouch exit-screen-started\n";
    return folder;
}

// The game started in folder on server.
pid_t StartGame(XServer& server, const fs::path& folder) {
    return test_support::StartProgram(test_support::DistDir() / "vorbel.dll", {}, folder,
                                      folder / "output.txt", server.Environment());
}

// The processes that pid started, and those that they started, and so on.
std::vector<pid_t> DescendantsOf(pid_t pid) {
    std::vector<pid_t> descendants = test_support::ChildrenOf(pid);
    for (std::size_t i = 0; i < descendants.size(); ++i) {
        const std::vector<pid_t> children = test_support::ChildrenOf(descendants[i]);
        descendants.insert(descendants.end(), children.begin(), children.end());
    }
    return descendants;
}

} // namespace

// The X server, the runner of the session bus, the bus and the window manager end with the
// server: none stays behind, not even as a process nobody waited for.
TEST(FullScreenWindow, AWindowManagerOnASessionBusEndsWithItsServerBusAndAll) {
    for (const XServer::WindowManager windowManager :
         {XServer::WindowManager::Metacity, XServer::WindowManager::Marco}) {
        std::vector<pid_t> processes;
        {
            XServer server(640, 480, windowManager);
            ASSERT_TRUE(server.Ready()) << server.Failure();
            processes = DescendantsOf(::getpid());
        }
        EXPECT_GE(processes.size(), 4u);
        for (const pid_t process : processes) {
            EXPECT_FALSE(fs::exists("/proc/" + std::to_string(process)))
                << "process " << process << " is left";
        }
    }
}

TEST(FullScreenWindow, AQuitRequestEndsTheGameWhoseWindowAHungWindowManagerNeverShows) {
    XServer server(1280, 1024, XServer::WindowManager::Hung);
    ASSERT_TRUE(server.Ready()) << server.Failure();
    const fs::path folder = Game();
    StartedProgram program{StartGame(server, folder)};
    ASSERT_GT(program.pid, 0);
    ASSERT_TRUE(server.WaitForMapRequest(60s)) << ReadFile(folder / "output.txt");
    EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(folder / "output.txt");
    EXPECT_TRUE(test_support::WaitForFile(folder / "exit-screen-started", 10s));
    fs::remove_all(folder);
}

TEST(FullScreenWindow, AWindowManagerThatStartsLaterKeepsTheGameFullScreen) {
    XServer server(1280, 1024);
    ASSERT_TRUE(server.Ready()) << server.Failure();
    const fs::path folder = Game();
    StartedProgram program{StartGame(server, folder)};
    ASSERT_GT(program.pid, 0);
    const std::optional<test_support::ScreenWindow> game =
        server.FindWindow(program.pid, "VorbelDEMO", 30s);
    ASSERT_TRUE(game) << ReadFile(folder / "output.txt");
    const auto coversTheScreen = [&] {
        const std::optional<test_support::ScreenWindow> place = server.Locate(game->id);
        return place && place->x == 0 && place->y == 0 && place->width == 1280 &&
               place->height == 1024;
    };
    ASSERT_TRUE(WaitUntil(coversTheScreen, 30s));
    // openbox frames every window it finds, with a caption, unless the window says it is full
    // screen; once it manages the window it tells the window its frame's extents.
    ASSERT_TRUE(server.StartWindowManager(XServer::WindowManager::Openbox)) << server.Failure();
    ASSERT_TRUE(
        WaitUntil([&] { return !server.Property(game->id, "_NET_FRAME_EXTENTS").empty(); }, 30s));
    EXPECT_TRUE(WaitUntil(coversTheScreen, 10s));
    EXPECT_EQ(program.EndOnTerminate(30s), 0) << ReadFile(folder / "output.txt");
    fs::remove_all(folder);
}
