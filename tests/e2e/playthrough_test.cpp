// Play-throughs of the demo levels in their chain, from the program's start with a fixed seed, to
// the end picture. The player walks and shoots by keys where the way is plain; to reach a pickup
// or a door across the level's jumps, a test puts the player's feet on the spot (PutFeetAt) and
// lets the level's own triggers and rules run from there.
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/PlayHelpers.h"

#include "game/Unit1.h"
#include "game/uEnemies.h"
#include "game/uLevel.h"
#include "game/uParticles.h"
#include "game/uStartup.h"
#include "platform/rtl/SysUtils.h"
#include "tools/Zent/ZentEngine.h"

#include <SDL2/SDL_scancode.h>

namespace {

TPlayer& Player() {
    return Players[CurrentPlayer];
}

constexpr float kFloorFeet = 630.0f; // the feet probe of a player standing on the floor at 640

} // namespace

class PlaythroughTest : public GameFixture {
protected:
    // Waits until the level plays and its start has uncovered the screen.
    void WaitForPlay(const std::string& level) {
        ASSERT_TRUE(RunUntil([] { return GameState == gsPlaying && Fade < 1.0f; }, 800)) << level;
        ASSERT_EQ(CurrentLevel.Str(), level);
    }

    // A level change from play: the loading screen runs and Return starts the level.
    void LoadNextLevel(const std::string& level) {
        ASSERT_EQ(GameState, gsLevelLoading);
        EXPECT_EQ(CurrentLevel.Str(), level);
        ASSERT_TRUE(RunUntil([] { return ScreenPhase == 5; }, 300));
        Press(SDL_SCANCODE_RETURN);
        RunFrames(1);
        Release(SDL_SCANCODE_RETURN);
        ASSERT_EQ(GameState, gsPlaying);
        ASSERT_NO_FATAL_FAILURE(WaitForPlay(level));
    }

    // Puts the feet into the trigger of this action and lets it fire.
    void Visit(const std::string& action, const std::string& param1 = {}) {
        const int slot = FindTrigger(action, param1);
        ASSERT_NE(slot, 0) << action << " " << param1;
        PutFeetInto(slot);
        RunFrames(2);
    }

    // Stands on the floor at FeetX facing the given side and fires until the enemy has no health.
    void ShootDown(int enemy, float feetX, bool facingLeft, uint64_t maxFrames) {
        PutFeetAt(feetX, kFloorFeet);
        Player().FacingLeft = facingLeft;
        Press(SDL_SCANCODE_LCTRL);
        const bool down = RunUntil([&] { return Enemies[enemy].Health <= 0; }, maxFrames);
        Release(SDL_SCANCODE_LCTRL);
        RunFrames(1);
        ASSERT_TRUE(down) << "enemy " << enemy << " still has " << Enemies[enemy].Health;
    }

    // The end picture after a level's exit, then the menu.
    void EndPictureThenMenu() {
        ASSERT_EQ(GameState, gsEndPicture);
        ASSERT_TRUE(RunUntil([] { return GameState != gsEndPicture; }, 260));
        EXPECT_EQ(GameState, gsMainMenu);
        EXPECT_TRUE(game->Errors().empty());
    }

    // "demo": coins on the way, the gem, a fall into the pit, a death by the snail and the restart,
    // the wasp and the ghost shot, the mushroom walking into the spikes, the key and the crown;
    // the exit opens once one enemy is left (the snail, whose shell sits below the line of fire),
    // and the door to level Next leaves.
    void PlayDemo(const std::string& next) {
        ASSERT_NO_FATAL_FAILURE(WaitForPlay("demo"));
        ASSERT_EQ(LevelType, 4);
        ASSERT_EQ(EnemyCount, 4);
        EXPECT_FALSE(ExitOpen);

        // Walking right picks up the three coins of the start.
        Press(SDL_SCANCODE_RIGHT);
        const bool walked = RunUntil([] { return Player().X + 45.0f > 690.0f; }, 400);
        Release(SDL_SCANCODE_RIGHT);
        ASSERT_TRUE(walked);
        EXPECT_EQ(Player().Coins, 3);
        EXPECT_GT(MessageAlpha, 6) << "the sign's message shows";

        // The gem on the platform.
        ASSERT_NO_FATAL_FAILURE(Visit("item1"));
        EXPECT_TRUE(Player().Items[1]);

        // A fall into the pit covers the screen, hurts and puts the player back at the start.
        PutFeetAt(1600.0f, 600.0f);
        ASSERT_TRUE(RunUntil([] { return Player().Energy < 5; }, 200));
        ASSERT_TRUE(RunUntil([] { return Player().X < 200.0f && Fade < 1.0f; }, 200));
        EXPECT_EQ(Player().Energy, 4);
        EXPECT_EQ(GameState, gsPlaying);

        // One life left, a touch of the snail: the death fades the screen, the level restarts
        // covered and the start's respawn point uncovers it; the gem is kept.
        Player().Energy = 1;
        Player().HitCooldown = 0;
        PutFeetAt(Enemies[1].X + static_cast<float>(Enemies[1].Width / 2) - 78.0f + 45.0f,
                  kFloorFeet);
        ASSERT_TRUE(RunUntil([] { return GameState == gsDeath; }, 20));
        EXPECT_EQ(Player().Energy, 0);
        ASSERT_TRUE(RunUntil([] { return GameState == gsPlaying; }, 40));
        EXPECT_EQ(Fade, 255.0f) << "the restarted level is covered";
        EXPECT_EQ(Player().Energy, 5);
        EXPECT_TRUE(Player().Items[1]) << "a death keeps the items";
        EXPECT_EQ(Player().Coins, 0);
        ASSERT_NO_FATAL_FAILURE(WaitForPlay("demo"));
        EXPECT_LT(Player().X, 200.0f) << "back at the level's start";

        // Coins again for strong shots; the wasp flies up and down across the line of fire.
        Press(SDL_SCANCODE_RIGHT);
        ASSERT_TRUE(RunUntil([] { return Player().X + 45.0f > 690.0f; }, 400));
        Release(SDL_SCANCODE_RIGHT);
        ASSERT_NO_FATAL_FAILURE(ShootDown(2, 1850.0f, false, 900));
        ASSERT_TRUE(RunUntil([] { return Enemies[2].Enabled == 0; }, 300)) << "removed far away";
        EXPECT_EQ(Enemies[2].X, 0.0f);

        // The mushroom walks right into the spikes' kill box.
        PutFeetAt(2700.0f, kFloorFeet);
        ASSERT_TRUE(RunUntil([] { return Enemies[3].Enabled == 0; }, 800));
        EXPECT_GT(Enemies[3].Health, 0) << "removed by the kill box, not shot";
        EXPECT_FALSE(ExitOpen);

        // The ghost comes for the player and is shot down.
        ASSERT_NO_FATAL_FAILURE(ShootDown(4, 2900.0f, false, 900));
        ASSERT_TRUE(RunUntil([] { return Enemies[4].Enabled == 0; }, 300));

        // One enemy left: the exit opens and the snail fades away.
        RunFrames(1);
        EXPECT_TRUE(ExitOpen);
        EXPECT_EQ(EnemiesLeft, 1);
        const uint8_t snailAlpha = Enemies[1].Alpha;
        RunFrames(10);
        EXPECT_LT(Enemies[1].Alpha, snailAlpha);

        // The key on the high step and the crown: the fanfare, with the exit open.
        ASSERT_NO_FATAL_FAILURE(Visit("item2"));
        EXPECT_TRUE(Player().Items[2]);
        EXPECT_FALSE(FanfarePlayed);
        ASSERT_NO_FATAL_FAILURE(Visit("item3"));
        ASSERT_TRUE(HoldsAllItems(Player()));
        EXPECT_TRUE(FanfarePlayed);

        const int door = FindTrigger("level_change", next);
        ASSERT_NE(door, 0);
        PutFeetInto(door);
        ASSERT_TRUE(RunUntil([] { return GameState == gsLevelLoading; }, 2));
        ASSERT_NO_FATAL_FAILURE(LoadNextLevel(next));
    }
};

// demo, by the monster's door to the boss, which explodes; then the closing timed level "99" with
// its clock, lever and gates, to the end picture.
TEST_F(PlaythroughTest, DemoBossAndTheClosingLevelToTheEndPicture) {
    StartGame(11, {}, "demo");
    ASSERT_NO_FATAL_FAILURE(PlayDemo("boss"));

    ASSERT_EQ(LevelType, 2);
    EXPECT_FALSE(HoldsAllItems(Player())) << "a new level starts without items";
    // Coins for strong shots, then stand and fire at the boss as it comes.
    Press(SDL_SCANCODE_RIGHT);
    ASSERT_TRUE(RunUntil([] { return Player().X + 45.0f > 760.0f; }, 400));
    Release(SDL_SCANCODE_RIGHT);
    EXPECT_GE(Player().Coins, 4);
    PutFeetAt(900.0f, kFloorFeet);
    Player().FacingLeft = false;
    Press(SDL_SCANCODE_LCTRL);
    const bool bossDown = RunUntil([] { return Enemies[1].Health < 1; }, 2000);
    Release(SDL_SCANCODE_LCTRL);
    ASSERT_TRUE(bossDown) << "boss health " << Enemies[1].Health;
    EXPECT_GT(Player().Energy, 0);
    // The explosion: particles every frame while the boss falls away.
    const std::size_t before = Particles.size();
    RunFrames(5);
    EXPECT_GE(Particles.size(), before + 5 * 18 - 40);
    // Removed once it is far away; the level waits for the smoke to clear, then goes on.
    ASSERT_TRUE(RunUntil([] { return Enemies[1].Enabled == 0; }, 1000));
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_GE(Particles.size(), 25u);
    ASSERT_TRUE(RunUntil([] { return GameState == gsLevelLoading; }, 1500));
    ASSERT_NO_FATAL_FAILURE(LoadNextLevel("99"));

    // The closing level: a clock of 360 units, one unit every FPS + 21 frames.
    ASSERT_EQ(LevelType, 1);
    const int32_t timer = LevelTimer;
    EXPECT_LE(timer, 360);
    ASSERT_TRUE(RunUntil([&] { return LevelTimer < timer; }, 200));
    uint64_t frames = 0;
    while (LevelTimer == timer - 1 && frames < 200) {
        game->Step();
        ++frames;
    }
    EXPECT_EQ(frames, static_cast<uint64_t>(Form1->Core->FPS + 21));
    EXPECT_EQ(Form1->Core->FPS, 65);

    ASSERT_NO_FATAL_FAILURE(Visit("item1"));
    EXPECT_TRUE(Player().Items[1]);
    // The lever opens the first gate's box.
    const int lever = FindTrigger("wajcha_brama");
    ASSERT_NE(lever, 0);
    int gateBox = 0;
    for (int i = 1; i <= TriggerCount; ++i) {
        if (Triggers[i].Action == "coli_enabled" && Triggers[i].X == Triggers[lever].X) {
            gateBox = StrToInt(Triggers[i].Param1.Str());
        }
    }
    ASSERT_NE(gateBox, 0);
    EXPECT_EQ(ColliBoxes[gateBox].Enabled, 1);
    ASSERT_NO_FATAL_FAILURE(Visit("wajcha_brama"));
    EXPECT_EQ(ColliBoxes[gateBox].Enabled, 0);
    ASSERT_NO_FATAL_FAILURE(Visit("item2"));
    ASSERT_NO_FATAL_FAILURE(Visit("item3"));
    ASSERT_TRUE(HoldsAllItems(Player()));
    EXPECT_TRUE(FanfarePlayed);
    PutFeetInto(FindTrigger("level_change"));
    RunFrames(1);
    ASSERT_NO_FATAL_FAILURE(EndPictureThenMenu());
}

// demo by the garden's door; the garden's ambush wakes, its three items, and its door ends the
// game with the end picture.
TEST_F(PlaythroughTest, DemoAndTheGardenToTheEndPicture) {
    StartGame(5, {}, "demo");
    ASSERT_NO_FATAL_FAILURE(PlayDemo("garden"));

    ASSERT_EQ(LevelType, 0);
    ASSERT_EQ(Enemies[1].Enabled, 0) << "the ambush sleeps";
    ASSERT_NO_FATAL_FAILURE(Visit("enemy_Enabl"));
    EXPECT_EQ(Enemies[1].Enabled, 1);
    EXPECT_EQ(Enemies[2].Enabled, 1);
    for (const char* item : {"item1", "item2", "item3"}) {
        ASSERT_NO_FATAL_FAILURE(Visit(item));
    }
    ASSERT_TRUE(HoldsAllItems(Player()));
    EXPECT_TRUE(FanfarePlayed);
    PutFeetInto(FindTrigger("system_quit"));
    RunFrames(1);
    ASSERT_NO_FATAL_FAILURE(EndPictureThenMenu());
}
