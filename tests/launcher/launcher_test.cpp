#include "launcher/LauncherMain.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(Launcher, GameFileNameIsInTheLaunchersFolder) {
    struct Case {
        const char* own;
        const char* game;
    };
    const Case cases[] = {
        {"C:\\Games\\X\\vorbrun.exe", "C:\\Games\\X\\\\vorbel.dll"},
        {"/opt/my games/vorbrun", "/opt/my games/\\vorbel.dll"},
        {"D:vorbrun.exe", "D:\\vorbel.dll"},
        {"vorbrun", "\\vorbel.dll"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFileName(c.own), c.game) << c.own;
    }
}

namespace {

// The launcher copied into a folder of the given name, a stand-in game beside it that records
// how it was started, and a working directory elsewhere.
class LauncherRun : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/launcher-XXXXXX";
        root = ::mkdtemp(pattern);
        gameFolder = root / GetParam();
        workFolder = root / "work dir";
        fs::create_directories(gameFolder);
        fs::create_directories(workFolder);
        fs::copy_file(VORBRUN_PATH, gameFolder / "vorbrun");
        // A game in the working directory, or in a folder the name could be misread as, must
        // not be the one that starts.
        const std::string decoy = "echo wrong > \"$PWD/wrong.txt\"";
        WriteGame(workFolder / "vorbel.dll", decoy);
        WriteGame(root / "qx", decoy);
        fs::create_directories(root / "a" / "b");
        WriteGame(root / "a" / "b" / "vorbel.dll", decoy);
    }
    void TearDown() override { fs::remove_all(root); }

    static void WriteGame(const fs::path& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(path, fs::perms::owner_all);
    }
    // Runs the launcher from the working directory with arguments; its exit code.
    int RunLauncher() {
        return test_support::WaitExitCode(test_support::StartProgram(
            gameFolder / "vorbrun", {"-x", "extra"}, workFolder, root / "output.txt"));
    }

    fs::path root, gameFolder, workFolder;
};

} // namespace

TEST_P(LauncherRun, StartsTheGameOfItsOwnFolderInTheInheritedDirectoryAndDoesNotWait) {
    // The game waits for a file that appears only after the launcher has ended.
    WriteGame(gameFolder / "vorbel.dll",
              "while [ ! -f go ]; do sleep 0.01; done\n"
              "out=\"$(dirname \"$0\")\"\n"
              "{ pwd; echo \"$#\"; printf '%s\\n' \"$0\"; } > \"$out/started.tmp\"\n"
              "mv \"$out/started.tmp\" \"$out/started.txt\"");
    EXPECT_EQ(RunLauncher(), 0);
    std::ofstream(workFolder / "go") << "";
    ASSERT_TRUE(test_support::WaitForFile(gameFolder / "started.txt", std::chrono::seconds(10)));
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

TEST_P(LauncherRun, MissingGameEndsQuietlyWithExitCodeZero) {
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(fs::file_size(root / "output.txt"), 0u);
    EXPECT_FALSE(fs::exists(workFolder / "wrong.txt"));
}

// A quotation mark once split the name into a program "qx" beside the folder; a backslash was
// read as a separator.
INSTANTIATE_TEST_SUITE_P(FolderNames, LauncherRun,
                         ::testing::Values("Vorbel Demo 1.0", "q\"x y", "a\\b", "c:d",
                                           "it's $HOME"));
