// A scenario checked from outside the process: a level built with the level writer, a key script
// and a seed, run by the harness program, judged by its state dump.
#include "content/levelwriter/LevelWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Dist() {
    return std::getenv("VORBEL_DIST_DIR");
}

levelwriter::Trigger TriggerAt(int x, int width, const std::string& action,
                               const std::string& param1) {
    levelwriter::Trigger t;
    t.Enabled = 1;
    t.X = x;
    t.Y = 500;
    t.Width = width;
    t.Height = 200;
    t.Once = 1;
    t.Action = action;
    t.Param1 = param1;
    return t;
}

// A floor, a coin picture at x 600 and its pickup trigger; the start uncovers the screen and
// hands the player the controls.
levelwriter::Level CoinLevel() {
    levelwriter::Level level;
    level.Type = 0;
    level.BackThemeNumber = 1;
    level.FrontThemeNumber = 1;
    level.StartX = 100;
    level.StartY = 460;
    level.ColliBoxes.push_back({1, 0, 0, 640, 3000, 100});
    levelwriter::FrontPic coin;
    coin.Enabled = 1;
    coin.X = 600;
    coin.Y = 560;
    coin.Alpha = 0;
    level.FrontPics.push_back(coin);
    level.Triggers.push_back(TriggerAt(0, 400, "fade_in", ""));
    level.Triggers.push_back(TriggerAt(0, 400, "player_enabled", "1"));
    level.Triggers.push_back(TriggerAt(600, 80, "coin", "1"));
    return level;
}

// Runs the harness program with arguments, its output going to the file output; its exit code.
int RunHarness(const std::string& arguments, const fs::path& output) {
    const std::string command =
        Dist() + "/harness " + arguments + " > " + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Scenario, WalkingIntoACoinPicksItUpOnce) {
    const fs::path folder =
        fs::temp_directory_path() / ("vorbel_scenario_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "level");
    fs::copy_file(fs::path(Dist()) / "data" / "config.cfg", folder / "data" / "config.cfg");
    levelwriter::WriteLevel((folder / "data" / "level" / "coin.lvl").string(), CoinLevel());
    std::ofstream(folder / "walk.keys") << "# walk right into the coin\n100 press Right\n";

    const int exitCode =
        RunHarness("--dir " + folder.string() + " --seed 7 --level coin --script " +
                       (folder / "walk.keys").string() +
                       " --frames 400 --state 400=" + (folder / "end.json").string(),
                   folder / "out.txt");
    const std::string printed = ReadAll(folder / "out.txt");
    ASSERT_EQ(exitCode, 0) << printed;
    EXPECT_NE(printed.find("frames=400"), std::string::npos) << printed;

    std::ifstream dump(folder / "end.json");
    const nlohmann::json state = nlohmann::json::parse(dump);
    EXPECT_EQ(state["GameState"], 4);
    EXPECT_EQ(state["CurrentLevel"], "coin");
    EXPECT_EQ(state["Players"]["1"]["Coins"], 1);
    EXPECT_GT(state["Players"]["1"]["X"].get<double>(), 560.0);
    EXPECT_EQ(state["FrontPics"]["1"]["Enabled"], 0);
    EXPECT_EQ(state["Triggers"]["3"]["Enabled"], 0) << "a once trigger switches itself off";
    EXPECT_EQ(state["LastAction"], "") << "no trigger fired in the last pass";
    EXPECT_EQ(state["TriggerCount"], 3);
    fs::remove_all(folder);
}

// A folder without "data\config.cfg": the main form's creation fails, as the program's start
// does, and a run that never started must not pass for one that did.
TEST(Scenario, AProgramThatFailsToStartEndsTheHarnessWithAnError) {
    const fs::path folder =
        fs::temp_directory_path() / ("vorbel_no_start_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    const int exitCode = RunHarness("--dir " + folder.string() +
                                        " --frames 50 --shot 10=" + (folder / "frame.png").string(),
                                    folder / "out.txt");
    const std::string printed = ReadAll(folder / "out.txt");
    EXPECT_EQ(exitCode, 3) << printed;
    EXPECT_NE(printed.find("config.cfg"), std::string::npos) << printed;
    EXPECT_NE(printed.find("harness: the program failed to start"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(folder / "frame.png")) << "no frame runs after a failed start";
    fs::remove_all(folder);
}
