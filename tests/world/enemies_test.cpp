/*
 * Tests enemy behaviour through the world fixture. It covers how UpdateEnemies moves patrols and
 * chasers, turns them in AI zones, removes them in kill boxes and runs the death fall. It also
 * covers how CheckEnemyContact and HurtPlayer damage player 1, the sound countdown, and the random
 * draws contact makes. The subclass puts the player's centre at (1000, 1000), and an enemy of the
 * default 40 × 40 placed at (980, 980) is centred on it.
 */
#include "WorldFixture.h"

#include <cmath>

namespace {

class EnemiesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The player's centre at (1000, 1000).
        Player().X = 1000 - 78;
        Player().Y = 1000 - 95;
    }
};

TEST_F(EnemiesTest, PatrolsMoveAlongTheirAxisOnly) {
    // Movement 1 changes only X, by sin(direction) × speed; movement 2 changes only Y, by the
    // cosine. Other values leave the enemy still. The expected values use 3.14 for pi, as the
    // update does.
    TEnemy& h = AddEnemy(0, 0);
    h.Movement = 1;
    h.Direction = 90;
    h.Speed = 2;
    TEnemy& v = AddEnemy(0, 0);
    v.Movement = 2;
    v.Direction = 180;
    v.Speed = 2;
    TEnemy& still = AddEnemy(0, 0);
    still.Movement = 9;
    still.Speed = 2;
    UpdateEnemies();
    EXPECT_FLOAT_EQ(h.X, static_cast<float>(std::sin(90 / 180.0 * 3.14) * 2));
    EXPECT_EQ(h.Y, 0.0f);
    EXPECT_EQ(v.X, 0.0f);
    EXPECT_FLOAT_EQ(v.Y, static_cast<float>(std::cos(180 / 180.0 * 3.14) * 2));
    EXPECT_EQ(still.X, 0.0f);
    EXPECT_EQ(still.Y, 0.0f);
}

TEST_F(EnemiesTest, ChaserReachAndStopDistance) {
    struct Case {
        uint8_t levelType;
        float centreDx; // enemy centre's distance to the right of the player's centre
        bool moves;
    } cases[] = {{0, 319, true},  {0, 320, false}, {2, 569, true},
                 {2, 570, false}, {0, 21, true},   {0, 20, false}};
    // A chaser moves when its centre is closer than 320 in level type 0 or 570 in level type 2,
    // and stops at 20 or less. Placing X at 1000 + dx − 20 centres a 40-wide enemy dx to the
    // right. A move steps 3 toward the player and points Direction at it; otherwise Direction
    // keeps its old 7.
    for (const Case& c : cases) {
        EnemyCount = 0;
        LevelType = c.levelType;
        TEnemy& e = AddEnemy(1000 + c.centreDx - 20, 1000 - 20); // width 40: reach + 20
        e.Movement = 3;
        e.Speed = 3;
        e.Direction = 7;
        UpdateEnemies();
        if (c.moves) {
            EXPECT_NEAR(e.X, 1000 + c.centreDx - 20 - 3, 0.01) << c.centreDx;
            EXPECT_NEAR(e.Direction, VectorAngle(0, -c.centreDx) * 180 / 3.14, 0.001);
        } else {
            EXPECT_EQ(e.X, 1000 + c.centreDx - 20) << c.centreDx;
            EXPECT_EQ(e.Direction, 7.0f);
        }
    }
}

TEST_F(EnemiesTest, ZonesTurnPatrollers) {
    struct Case {
        uint8_t movement;
        float direction, turned;
    } cases[] = {{1, 90, 270}, {1, 270, 90}, {1, 180, 180}, {2, 0, 180},
                 {2, 180, 0},  {2, 45, 45},  {4, 90, 90}};
    // The enemy at (30, 30) lies inside the zone 0 to 100. Movement 1 flips 90 and 270, and
    // movement 2 flips 0 and 180. Other directions and movement 4 stay as they are.
    for (const Case& c : cases) {
        EnemyCount = 0;
        AiZoneCount = 1;
        AiZones[1] = {0, 0, 0, 100, 100};
        TEnemy& e = AddEnemy(30, 30);
        e.Movement = c.movement;
        e.Direction = c.direction;
        UpdateEnemies();
        EXPECT_EQ(e.Direction, c.turned) << int(c.movement) << " " << c.direction;
    }
}

TEST_F(EnemiesTest, OverlappingZonesTurnTwiceAndChaserStepsBack) {
    AiZoneCount = 2;
    AiZones[1] = {0, 0, 0, 100, 100};
    AiZones[2] = {0, 10, 10, 100, 100};
    TEnemy& e = AddEnemy(30, 30);
    e.Movement = 1;
    e.Direction = 90;
    // Both zones hold the enemy, so it turns twice and ends at 90 again.
    UpdateEnemies();
    EXPECT_EQ(e.Direction, 90.0f);
    AiZoneCount = 1;
    TEnemy& c = AddEnemy(30, 30);
    c.Movement = 3; // far from the player: holds still, then steps back
    c.Direction = 90;
    c.Speed = 4;
    // The far chaser does not chase, and inside the zone it steps back by sin(90°) × 4 against its
    // direction.
    UpdateEnemies();
    EXPECT_NEAR(c.X, 30 - std::sin(90 / 180.0 * 3.14) * 4, 1e-4);
}

TEST_F(EnemiesTest, KillBoxRemovesLivingEnemiesWhateverTheTriggersFlag) {
    Player().X = 120 - 78; // near, so the dying enemy is not removed for its distance
    Player().Y = 120 - 95;
    // The disabled kill_this_ai box still removes a living enemy inside it, moving it to (0, 0).
    TTrigger& t = AddTrigger("kill_this_ai");
    t.Enabled = 0;
    // This box at X 500 holds the second enemy but leaves it enabled, so only the exact action
    // text removes enemies.
    AddTrigger("Kill_this_ai").X = 500;
    TEnemy& inside = AddEnemy(110, 110, 20, 20);
    TEnemy& other = AddEnemy(510, 110, 20, 20);
    TEnemy& dying = AddEnemy(110, 110, 20, 20);
    dying.Health = 0;
    UpdateEnemies();
    EXPECT_EQ(inside.Enabled, 0);
    EXPECT_EQ(inside.X, 0.0f);
    EXPECT_EQ(inside.Y, 0.0f);
    EXPECT_EQ(other.Enabled, 1);
    EXPECT_EQ(dying.Enabled, 1);
}

TEST_F(EnemiesTest, DyingEnemyFliesFallsAndGoesBeyond900) {
    TEnemy& e = AddEnemy(1000 - 20, 1000 - 20);
    e.Health = 0;
    e.FallSpeed = -10;
    e.Movement = 1;
    e.Direction = 0;
    e.Speed = 0;
    // The fall speed grows by 0.5 before the move, so −10 gives −9.5 and Y falls by 9.5. The loop
    // is capped at 1000 frames, and removal puts the enemy at (0, 0).
    UpdateEnemies();
    EXPECT_EQ(e.FallSpeed, -9.5f);
    EXPECT_EQ(e.Y, 1000 - 20 - 9.5f);
    int frames = 1;
    while (e.Enabled && frames < 1000) {
        UpdateEnemies();
        ++frames;
    }
    EXPECT_EQ(e.Enabled, 0);
    EXPECT_EQ(e.X, 0.0f);
    EXPECT_EQ(e.Y, 0.0f);
}

TEST_F(EnemiesTest, ContactHurtsOnceAndRespectsCooldownAndWidth) {
    Player().HitCooldownLength = 100;
    AddEnemy(1000 - 20, 1000 - 20); // centre on the player's
    AddEnemy(1000 - 20, 1000 - 20);
    AddEnemy(1000, 1000, 0, 0).Health = 5; // width 0 never hurts
    // Only the first enemy hurts: its hit sets the cooldown to the player's 100, which shields
    // against the second. A width of 0 never hurts.
    CheckEnemyContact();
    EXPECT_EQ(Player().Energy, 2);
    EXPECT_EQ(Player().HitCooldown, 100);
}

TEST_F(EnemiesTest, ContactDistanceIsStrictlyBelowHalfTheWidth) {
    // Contact needs a centre distance below half the width, 20: 19 hurts and 20 does not.
    for (auto [dx, hurts] : {std::pair{19, true}, std::pair{20, false}}) {
        EnemyCount = 0;
        Player().Energy = 3;
        Player().HitCooldown = 0;
        AddEnemy(1000 + dx - 20, 1000 - 20);
        CheckEnemyContact();
        EXPECT_EQ(Player().Energy == 2, hurts) << dx;
    }
}

TEST_F(EnemiesTest, DyingEnemiesDoNotHurt) {
    // An enemy with health 0 leaves the player's start energy of 3.
    AddEnemy(1000 - 20, 1000 - 20).Health = 0;
    CheckEnemyContact();
    EXPECT_EQ(Player().Energy, 3);
}

TEST_F(EnemiesTest, HurtPlayerTable) {
    struct Case {
        int32_t energy, cooldown;
        uint8_t damage;
        bool cheat;
        int32_t energyAfter, cooldownAfter;
    } cases[] = {
        {3, 0, 1, false, 2, 120}, {3, 0, 5, false, 0, 0}, {3, 1, 1, false, 3, 1},
        {3, 0, 1, true, 3, 120},  {3, 0, 3, false, 0, 0}, {0, 0, 0, false, 0, 0},
    };
    // Damage at or above the energy leaves 0 with no cooldown. A running cooldown blocks the hit.
    // The cheat mode keeps the energy but still starts the 120 cooldown.
    for (const Case& c : cases) {
        Player().Energy = c.energy;
        Player().HitCooldown = c.cooldown;
        CheatMode = c.cheat;
        HurtPlayer(c.damage);
        EXPECT_EQ(Player().Energy, c.energyAfter) << c.energy << "-" << int(c.damage);
        EXPECT_EQ(Player().HitCooldown, c.cooldownAfter) << c.energy << "-" << int(c.damage);
    }
    // CheatMode is a global, so it is put back for later tests.
    CheatMode = false;
}

TEST_F(EnemiesTest, SoundPassComesFirstThenEvery100Frames) {
    for (int frame = 1; frame <= 201; ++frame) {
        CheckEnemyContact();
        // The countdown is set to 100 on the first call and again every 100 calls after it.
        const bool pass = frame == 1 || frame == 101 || frame == 201;
        EXPECT_EQ(EnemySoundCountdown == 100, pass) << frame;
    }
}

TEST_F(EnemiesTest, ContactDrawsOneRandomPerHurtingEnemy) {
    AddEnemy(1000 - 20, 1000 - 20);
    AddEnemy(0, 0); // far away: no draw
    // One Random(300) from the saved seed gives the seed expected after contact. So the near enemy
    // draws once and the far one does not draw.
    const uint32_t seed = RandSeed;
    Random(300);
    const uint32_t afterOne = RandSeed;
    RandSeed = seed;
    CheckEnemyContact();
    EXPECT_EQ(RandSeed, afterOne);
}

} // namespace
