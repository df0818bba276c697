// The playing step's calls run in a fixed order, and some results depend on it: these cases run
// the real step and check results that a different order shifts by a frame.
#include "WorldFixture.h"

#include "game/uPlayStep.h"

#include <algorithm>

namespace {

class PlayOrderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        GameState = gsPlaying;
        Player().X = 400;
        Player().Y = 300;
        // A floor just under the feet keeps the player standing where the enemies are placed.
        AddBox(0, 480, 2000, 100);
    }

    static TEnemy& AddEnemyAtPlayerCentre() {
        return AddEnemy(Player().X + 78 - 20, Player().Y + 95 - 20);
    }

    static long BossSparks() {
        return std::count_if(Particles.begin(), Particles.end(),
                             [](const TParticle& p) { return p.Kind == 8; });
    }
};

// The level rules run before the bullets hit: the boss killed in a frame starts to explode in
// the next one.
TEST_F(PlayOrderTest, BossKilledByABulletExplodesFromTheNextFrame) {
    LevelType = 2;
    TEnemy& boss = AddEnemy(700, 250, 120, 90);
    AddTestBullet(760, 290);

    PlayingUpdate();
    EXPECT_LT(boss.Health, 1);
    EXPECT_EQ(BossSparks(), 0);

    PlayingUpdate();
    EXPECT_EQ(BossSparks(), 3);
}

// Contact damage is dealt before the last-enemy rule fades the enemy: from alpha 255 it hurts in
// 200 frames, the last of them the frame in which its alpha falls below 56.
TEST_F(PlayOrderTest, LastEnemyHurtsThePlayerFor200Frames) {
    LevelType = 4;
    TEnemy& last = AddEnemyAtPlayerCentre();
    last.Alpha = 255;
    Player().Energy = 1000;
    Player().HitCooldownLength = 0; // every touch costs energy, so the hits can be counted

    for (int frame = 0; frame < 260; ++frame) {
        PlayingUpdate();
    }
    EXPECT_EQ(last.Alpha, 0);
    EXPECT_EQ(1000 - Player().Energy, 200);
}

// Enemies move before contact is tested: an enemy that closes in this frame hurts in this frame.
TEST_F(PlayOrderTest, EnemyHurtsInTheFrameItMovesIntoReach) {
    TEnemy& patroller = AddEnemyAtPlayerCentre();
    patroller.X -= 22; // 22 pixels from the player's centre: just out of reach
    patroller.Movement = 1;
    patroller.Direction = 90;
    patroller.Speed = 5;

    PlayingUpdate();
    EXPECT_EQ(Player().Energy, 2);
}

// Collisions are tested before the bullets move: a bullet that hits bursts in the same frame.
TEST_F(PlayOrderTest, BulletThatHitsBurstsInTheSameFrame) {
    TEnemy& enemy = AddEnemy(700, 250, 120, 90);
    enemy.Health = 2;
    AddTestBullet(760, 290);

    PlayingUpdate();
    EXPECT_EQ(enemy.Health, 1);
    EXPECT_TRUE(Bullets.empty());
}

// The message flag is cleared before the triggers run, so a trigger's request survives until
// the timers of the next frame fade the picture in.
TEST_F(PlayOrderTest, MessageTriggerFadesThePictureIn) {
    TTrigger& message = AddTrigger("action_picOnScr", "1");
    message.X = 400;
    message.Y = 450;
    message.Width = 100;
    message.Height = 50;
    TimerFrameLimit = 1; // the timers run on every second frame, as after start-up

    for (int frame = 0; frame < 4; ++frame) {
        PlayingUpdate();
        PlayingTriggers();
    }
    EXPECT_TRUE(MessageRequested);
    EXPECT_EQ(MessageAlpha, 20);
}

} // namespace
