// A scenario checked from outside the process: a level built with the level writer, a key script
// and a seed, run by the harness program, judged by its state dump.
#include "content/levelwriter/LevelWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

} // namespace

TEST(Scenario, WalkingIntoACoinPicksItUpOnce) {
    const fs::path folder =
        fs::temp_directory_path() / ("vorbel_scenario_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "data" / "level");
    fs::copy_file(fs::path(Dist()) / "data" / "config.cfg", folder / "data" / "config.cfg");
    levelwriter::WriteLevel((folder / "data" / "level" / "coin.lvl").string(), CoinLevel());
    std::ofstream(folder / "walk.keys") << "# walk right into the coin\n100 press Right\n";

    const std::string command = Dist() + "/harness --dir " + folder.string() +
                                " --seed 7 --level coin --script " +
                                (folder / "walk.keys").string() +
                                " --frames 400 --state 400=" + (folder / "end.json").string() +
                                " > " + (folder / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream out(folder / "out.txt");
    const std::string printed((std::istreambuf_iterator<char>(out)),
                              std::istreambuf_iterator<char>());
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
