#include "launcher/LauncherMain.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

TEST(Launcher, CommandLineNamesTheGameInTheLaunchersFolder) {
    struct Case {
        const char* own;
        const char* command;
    };
    const Case cases[] = {
        {"C:\\Games\\X\\vorbrun.exe", "\"C:\\Games\\X\\\\vorbel.dll\""},
        {"/opt/my games/vorbrun", "\"/opt/my games/\\vorbel.dll\""},
        {"D:vorbrun.exe", "\"D:\\vorbel.dll\""},
        {"vorbrun", "\"\\vorbel.dll\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameCommandLine(c.own), c.command) << c.own;
    }
}

namespace {

// The launcher copied into a folder with blanks, a stand-in game beside it that records how it
// was started, and a working directory elsewhere.
class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/launcher-XXXXXX";
        root = ::mkdtemp(pattern);
        gameFolder = root / "Vorbel Demo 1.0";
        workFolder = root / "work dir";
        fs::create_directories(gameFolder);
        fs::create_directories(workFolder);
        fs::copy_file(VORBRUN_PATH, gameFolder / "vorbrun");
        // A game in the working directory must not be the one that starts.
        WriteGame(workFolder / "vorbel.dll", "echo wrong > \"$PWD/wrong.txt\"");
    }
    void TearDown() override { fs::remove_all(root); }

    static void WriteGame(const fs::path& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    // Runs the launcher from the working directory with arguments; its exit code.
    int RunLauncher() {
        const std::string command = "cd \"" + workFolder.string() + "\" && \"" +
                                    (gameFolder / "vorbrun").string() + "\" -x extra >\"" +
                                    (root / "output.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static bool WaitFor(const fs::path& path) {
        for (int i = 0; i < 1000 && !fs::exists(path); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fs::exists(path);
    }

    fs::path root, gameFolder, workFolder;
};

} // namespace

TEST_F(LauncherRun, StartsTheGameOfItsOwnFolderInTheInheritedDirectoryAndDoesNotWait) {
    // The game waits for a file that appears only after the launcher has ended.
    WriteGame(gameFolder / "vorbel.dll",
              "while [ ! -f go ]; do sleep 0.01; done\n"
              "out=\"$(dirname \"$0\")\"\n"
              "{ pwd; echo \"$#\"; echo \"$0\"; } > \"$out/started.tmp\"\n"
              "mv \"$out/started.tmp\" \"$out/started.txt\"");
    EXPECT_EQ(RunLauncher(), 0);
    std::ofstream(workFolder / "go") << "";
    ASSERT_TRUE(WaitFor(gameFolder / "started.txt"));
    std::ifstream in(gameFolder / "started.txt");
    std::string cwd, argumentCount, program;
    std::getline(in, cwd);
    std::getline(in, argumentCount);
    std::getline(in, program);
    EXPECT_EQ(cwd, workFolder.string());
    EXPECT_EQ(argumentCount, "0"); // the launcher's own arguments are not passed on
    EXPECT_EQ(fs::canonical(program), fs::canonical(gameFolder / "vorbel.dll"));
    EXPECT_FALSE(fs::exists(workFolder / "wrong.txt"));
}

TEST_F(LauncherRun, MissingGameEndsQuietlyWithExitCodeZero) {
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(fs::file_size(root / "output.txt"), 0u);
    EXPECT_FALSE(fs::exists(workFolder / "wrong.txt"));
}
