/*
 * Checks the per-frame level rules and timers. UpdateLevelRules applies the rule selected by
 * LevelType: 1 counts the timer down, 2 handles the boss, 4 opens the exit at the last enemy, and
 * the other tested values do nothing. UpdateTimers fades the message, counts down hit cooldowns,
 * and advances picture, player, enemy and companion frames and companion sparkles. Each test sets
 * shared globals, calls an update a counted number of times and compares the globals afterwards,
 * so every expected value depends on the exact number of calls.
 */
#include "WorldFixture.h"

namespace {

using LevelRulesTest = WorldTest;

// Starting from the fixture's reset tick count, it takes 21 calls to drop LevelTimer from 3 to 2.
// A timer that is still above zero does not end the life.
TEST_F(LevelRulesTest, TimedLevelLosesOneUnitEvery21FramesWithoutFps) {
    LevelType = 1;
    LevelTimer = 3;
    int frames = 0;
    // Counting calls until the timer changes measures the tick period directly instead of assuming
    // it.
    while (LevelTimer == 3) {
        UpdateLevelRules();
        ++frames;
    }
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(LevelTimer, 2);
    EXPECT_NE(GameState, gsDeath);
}

TEST_F(LevelRulesTest, TimerRunningOutEndsTheLifeInThatFrame) {
    LevelType = 1;
    LevelTimer = 1;
    GameState = gsPlaying;
    // A tick count of 20 is one short of the 21-call period, so this single call completes the
    // period. It takes the last unit and switches to gsDeath in the same frame, with FadingIn
    // false.
    LevelTimerTicks = 20;
    UpdateLevelRules();
    EXPECT_EQ(LevelTimer, 0);
    EXPECT_EQ(GameState, gsDeath);
    EXPECT_FALSE(FadingIn);
}

// With the boss's Health at 0, one call adds 18 particles in three groups: 4 of kind 3, 3 of kind
// 8 and 11 of kind 1, each group with its own ranges. A second call adds another 18, so the
// explosion repeats on every frame while Health stays at 0.
TEST_F(LevelRulesTest, DyingBossExplodesEveryFrame) {
    LevelType = 2;
    TEnemy& boss = AddEnemy(100, 200, 120, 90);
    boss.Health = 0;
    UpdateLevelRules();
    // ASSERT rather than EXPECT, because the loops below index up to 17.
    ASSERT_EQ(Particles.size(), 18u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Particles[i].Kind, 3);
        EXPECT_EQ(Particles[i].Life, 24);
        EXPECT_GE(Particles[i].X, 135);
        EXPECT_LT(Particles[i].X, 220);
    }
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(Particles[i].Kind, 8);
        EXPECT_GE(Particles[i].ColorR, 240);
        EXPECT_LT(Particles[i].ColorR, 252);
        EXPECT_FALSE(Particles[i].Wobble);
    }
    for (int i = 7; i < 18; ++i) {
        EXPECT_EQ(Particles[i].Kind, 1);
        EXPECT_EQ(Particles[i].Speed, 2.0f);
        EXPECT_GE(Particles[i].Direction, 160);
        EXPECT_LT(Particles[i].Direction, 190);
        EXPECT_GE(Particles[i].Y, 255);
        EXPECT_LT(Particles[i].Y, 285);
    }
    UpdateLevelRules();
    EXPECT_EQ(Particles.size(), 36u);
}

// A disabled boss ends the level only once fewer than 25 particles remain. At exactly 25 the state
// stays gsPlaying; at 24 the rule switches to gsLevelLoading.
TEST_F(LevelRulesTest, GoneBossWaitsForTheSmokeToClear) {
    LevelType = 2;
    GameState = gsPlaying;
    AddEnemy(0, 0).Enabled = 0;
    for (int i = 0; i < 25; ++i) {
        AddParticle(0, 0, 0, 0, 0, 0, 10, 10, 0, 0, 0, 0);
    }
    UpdateLevelRules();
    EXPECT_EQ(GameState, gsPlaying);
    // With fewer than 25 particles the rule loads level "99", which this test has no file for.
    Particles.pop_back();
    // The throw comes from the load after GameState has already been changed, which is why the
    // check below still holds.
    EXPECT_ANY_THROW(UpdateLevelRules());
    EXPECT_EQ(GameState, gsLevelLoading);
}

// The exit opens when the count of enemies with Enabled 1 reaches 1, and fading starts only then.
// After that, every updated enemy loses one alpha per call, the uncounted one included.
TEST_F(LevelRulesTest, LastEnemyExitOpensAtOneEnabledEnemy) {
    LevelType = 4;
    TEnemy& a = AddEnemy(0, 0);
    TEnemy& b = AddEnemy(0, 0);
    a.Alpha = b.Alpha = 255;
    UpdateLevelRules();
    EXPECT_FALSE(ExitOpen);
    // With two counted enemies the rule leaves both alphas untouched.
    EXPECT_EQ(EnemiesLeft, 2);
    EXPECT_EQ(a.Alpha, 255);
    b.Enabled = 2; // updated like an enabled enemy, not counted
    UpdateLevelRules();
    EXPECT_TRUE(ExitOpen);
    EXPECT_EQ(EnemiesLeft, 1);
    EXPECT_EQ(a.Alpha, 254);
    EXPECT_EQ(b.Alpha, 254);
}

// Alpha 55 is the killing step. From 57, the first call gives 56 and keeps Health. The next call
// gives 55 and sets Health to 0, HitCooldown to 100 and FallSpeed to -2. At alpha 0 the fade stops
// instead of wrapping to 255.
TEST_F(LevelRulesTest, RemainingEnemiesFadeThenDie) {
    LevelType = 4;
    TEnemy& e = AddEnemy(0, 0);
    e.Alpha = 57;
    e.Health = 3;
    UpdateLevelRules();
    EXPECT_EQ(e.Alpha, 56);
    EXPECT_EQ(e.Health, 3);
    UpdateLevelRules();
    EXPECT_EQ(e.Alpha, 55);
    EXPECT_EQ(e.Health, 0);
    EXPECT_EQ(e.HitCooldown, 100);
    EXPECT_EQ(e.FallSpeed, -2.0f);
    e.Alpha = 0;
    UpdateLevelRules();
    EXPECT_EQ(e.Alpha, 0);
}

TEST_F(LevelRulesTest, OtherLevelTypesHaveNoRule) {
    // Types 0, 3, 5 and 255 run no rule even with LevelTimer at 0, so neither a death nor an open
    // exit follows.
    for (uint8_t type : {0, 3, 5, 255}) {
        LevelType = type;
        LevelTimer = 0;
        GameState = gsPlaying;
        UpdateLevelRules();
        EXPECT_EQ(GameState, gsPlaying);
        EXPECT_FALSE(ExitOpen);
    }
}

// While MessageRequested is set, MessageAlpha reaches 250 in 30 calls and caps at 255 when started
// from 5. Once the flag is cleared, 60 calls bring it from 255 down to 5.
TEST_F(LevelRulesTest, MessageAlphaClimbsAndFalls) {
    MessageRequested = true;
    for (int i = 0; i < 30; ++i) {
        UpdateTimers();
    }
    EXPECT_EQ(MessageAlpha, 250);
    MessageAlpha = 5;
    for (int i = 0; i < 30; ++i) {
        UpdateTimers();
    }
    EXPECT_EQ(MessageAlpha, 255);
    MessageRequested = false;
    for (int i = 0; i < 60; ++i) {
        UpdateTimers();
    }
    EXPECT_EQ(MessageAlpha, 5);
}

// Cooldowns drop by one per call and stop at 0, for disabled enemies too: 2 and 1 both read 0
// after three calls.
TEST_F(LevelRulesTest, CooldownsCountDownForEveryEnemy) {
    Player().HitCooldown = 2;
    TEnemy& e = AddEnemy(0, 0);
    e.Enabled = 0;
    e.HitCooldown = 1;
    UpdateTimers();
    UpdateTimers();
    UpdateTimers();
    EXPECT_EQ(Player().HitCooldown, 0);
    EXPECT_EQ(e.HitCooldown, 0);
}

// With PicAnimDelay 5 a picture frame steps on every sixth call. Call 6 moves to frame 1, call 12
// wraps LastFrame 1 back to 0, and call 18 steps again. The front picture with LastFrame 0 stays
// on frame 0.
TEST_F(LevelRulesTest, PicturesAdvanceOnEverySixthCall) {
    PicAnimDelay = 5;
    BackPicCount = 1;
    BackPics[1].LastFrame = 1;
    FrontPicCount = 1;
    FrontPics[1].LastFrame = 0;
    FrontPics[1].Frame = 0;
    std::vector<int> frames;
    for (int i = 0; i < 18; ++i) {
        UpdateTimers();
        frames.push_back(BackPics[1].Frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(FrontPics[1].Frame, 0);
}

// The first call already moves the idle frame from 0 to 1, and after that it steps every six
// calls. The slot of another animation stays 0.
TEST_F(LevelRulesTest, PlayerAnimationAdvancesOnlyTheCurrentOne) {
    Player().Animation = 0; // idle: 11 frames of 6 calls
    std::vector<int> frames;
    for (int i = 0; i < 13; ++i) {
        UpdateTimers();
        frames.push_back(Player().AnimFrame[0]);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3}));
    EXPECT_EQ(Player().AnimFrame[1], 0);
    Player().Animation = 200; // outside the table: nothing advances
    UpdateTimers();
}

// Disabled enemies still animate. The enemy's frame changes on calls 3, 5 and 7 with TicksPerFrame
// 2. The companion steps on every call and wraps after LastFrame 2, giving 1, 2, 0.
TEST_F(LevelRulesTest, EnemyAnimationAndCompanionFrames) {
    TEnemy& e = AddEnemy(0, 0);
    e.Enabled = 0;
    e.TicksPerFrame = 2;
    e.LastFrame = 1;
    CompanionEnabled = true;
    Companion.LastFrame = 2;
    std::vector<int> enemyFrames, companionFrames;
    for (int i = 0; i < 7; ++i) {
        UpdateTimers();
        enemyFrames.push_back(e.Frame);
        companionFrames.push_back(Companion.Frame);
    }
    EXPECT_EQ(enemyFrames, (std::vector<int>{0, 0, 1, 1, 0, 0, 1}));
    EXPECT_EQ(companionFrames, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
}

// Over 200 calls the companion leaves more than 10 sparkles. Each lies across its Width (X 300 to
// 347), 40 to 49 pixels below its Y, with zero speed and kind 5.
TEST_F(LevelRulesTest, CompanionSparklesHangUnderIt) {
    CompanionEnabled = true;
    Companion.X = 300;
    Companion.Y = 400;
    Companion.Width = 48;
    for (int i = 0; i < 200; ++i) {
        UpdateTimers();
    }
    EXPECT_GT(Particles.size(), 10u);
    for (const TParticle& p : Particles) {
        EXPECT_GE(p.X, 300);
        EXPECT_LT(p.X, 348);
        EXPECT_GE(p.Y, 440);
        EXPECT_LT(p.Y, 450);
        EXPECT_EQ(p.Speed, 0.0f);
        EXPECT_EQ(p.Kind, 5);
    }
}

// Scores accumulate in ScoreTable[0].Scores[0]: two calls of 100 give 200.
TEST_F(LevelRulesTest, AddScoreGoesToProfileZeroEntryZero) {
    AddScore(100);
    AddScore(100);
    EXPECT_EQ(ScoreTable[0].Scores[0], 200);
}

} // namespace
