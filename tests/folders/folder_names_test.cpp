// A copy of dist/ in a folder of an unusual name plays as dist/ does: the launcher starts that
// folder's game, every picture, effect and the music load, a level loads and saves, and the
// exit screen starts.
#include "content/levelwriter/LevelWriter.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

using test_support::StartProgram;
using test_support::WaitExitCode;

namespace {

constexpr int kEffects = 47;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process whose program file is program, once one is running (within a few seconds).
std::optional<pid_t> FindProcessOf(const fs::path& program) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::error_code error;
            if (fs::read_symlink(entry.path() / "exe", error) == program) {
                return std::stoi(name);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A floor and a start that uncovers the screen and saves the level's name.
levelwriter::Level SavingLevel() {
    levelwriter::Level level;
    level.BackThemeNumber = 1;
    level.FrontThemeNumber = 1;
    level.StartX = 100;
    level.StartY = 460;
    level.ColliBoxes.push_back({.Enabled = 1, .X = 0, .Y = 640, .Width = 3000, .Height = 100});
    for (const char* action : {"fade_in", "save_level"}) {
        level.Triggers.push_back({.Enabled = 1,
                                  .X = 0,
                                  .Y = 400,
                                  .Width = 400,
                                  .Height = 300,
                                  .Once = 1,
                                  .Action = action,
                                  .Param1 = "paths"});
    }
    return level;
}

// A copy of dist/ in folder, with a level "paths" that has music and saves.
void CopyDist(const fs::path& folder) {
    fs::create_directories(folder.parent_path());
    fs::copy(std::getenv("VORBEL_DIST_DIR"), folder,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    levelwriter::WriteLevel((folder / "data" / "level" / "paths.lvl").string(), SavingLevel());
    std::ofstream(folder / "data" / "music" / "music.ini", std::ios::app)
        << "\n[paths]\nwav=garden.wav\n";
}

class FolderNames : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vorbel-folders-XXXXXX";
        root = ::mkdtemp(pattern);
        game = root / "Gry" / GetParam();
        CopyDist(game);
    }
    void TearDown() override { fs::remove_all(root); }

    // The harness of folder plays the level "paths" for 200 frames; its state dump.
    nlohmann::json PlayIn(const fs::path& folder) {
        const fs::path state = root / "state.json";
        const fs::path output = root / "harness.txt";
        const pid_t harness = StartProgram(folder / "harness",
                                           {"--dir", folder.string(), "--level", "paths",
                                            "--frames", "200", "--state", "200=" + state.string()},
                                           root, output);
        const int exitCode = WaitExitCode(harness);
        printed = ReadAll(output);
        if (exitCode != 0) {
            ADD_FAILURE() << printed;
            return {};
        }
        return nlohmann::json::parse(ReadAll(state));
    }

    fs::path root, game;
    std::string printed; // by the last harness run
};

} // namespace

TEST_P(FolderNames, TheLauncherStartsThatFoldersGameInItsDirectory) {
    const pid_t launcher = StartProgram(game / "vorbrun", {}, game, root / "launcher.txt");
    EXPECT_EQ(WaitExitCode(launcher), 0);
    const std::optional<pid_t> started = FindProcessOf(game / "vorbel.dll");
    ASSERT_TRUE(started) << "no game of " << game << " is running";
    std::error_code error;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(*started) + "/cwd", error), game);
    ::kill(*started, SIGKILL); // no orderly end: that would start the exit screen
}

TEST_P(FolderNames, EveryFileLoadsALevelPlaysAndSaves) {
    const fs::path plain = root / "plain";
    CopyDist(plain);
    const nlohmann::json expected = PlayIn(plain)["Loaded"];
    const nlohmann::json dump = PlayIn(game);
    ASSERT_TRUE(dump.is_object());
    EXPECT_EQ(dump["CurrentLevel"], "paths");
    EXPECT_EQ(dump["GameState"], 4);
    const nlohmann::json& loaded = dump["Loaded"];
    EXPECT_EQ(loaded["FailedPictures"], 0);
    EXPECT_EQ(loaded["Textures"], expected["Textures"]) << "as many as in a plain folder";
    EXPECT_EQ(loaded["SoundSlots"], kEffects + 1) << "the level's music and the effects";
    EXPECT_EQ(loaded["Sounds"], loaded["SoundSlots"]);

    const std::string saved = ReadAll(game / "data" / "save.cmb");
    ASSERT_EQ(saved.size(), 256u);
    EXPECT_EQ(saved.substr(0, 6), "\x05paths");
    // The game's end starts the exit screen of its own data folder.
    EXPECT_NE(printed.find("started=data/splash.exe"), std::string::npos) << printed;
}

TEST_P(FolderNames, TheExitScreenStartsAndShowsItsPicture) {
    const pid_t splash = StartProgram(game / "data" / "splash.exe", {}, game, root / "splash.txt");
    ASSERT_GT(splash, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(::waitpid(splash, nullptr, WNOHANG), 0) << "the exit screen ended by itself";
    ::kill(splash, SIGKILL);
    ::waitpid(splash, nullptr, 0);
    EXPECT_EQ(ReadAll(root / "splash.txt"), "") << "no error box";
}

INSTANTIATE_TEST_SUITE_P(Names, FolderNames,
                         ::testing::Values("My Games", "łukasz", "игорь", "ゲーム", "q\"x y",
                                           "back\\slash", "c:d", "it's", "$HOME"));
