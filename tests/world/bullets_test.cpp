/*
 * Tests the bullet list through the world fixture. It covers the fields AddBullet stores and how
 * UpdateBullets moves, ages and removes bullets, laying smoke and debris particles. It also covers
 * DeleteBullet and ClearBullets, and how CheckBulletCollisions treats enemies and kill_bullet
 * trigger boxes. AddTestBullet gives each bullet speed 8, kind "normal", direction 90 and life 50
 * unless a test changes them.
 */
#include "WorldFixture.h"

namespace {

using BulletsTest = WorldTest;

TEST_F(BulletsTest, AddBulletStoresEveryArgument) {
    // The test shows the argument order: X, Y, Sprite, Size, Speed, Damage, Kind, Spare,
    // Direction, Life, Alpha, then colours ending with blue.
    AddBullet(10, 20, 3, 12, 8.5f, 300, ShortString<255>("normal"), 50.0f, 270, 60, 1, 2, 3, 4);
    ASSERT_EQ(Bullets.size(), 1u);
    const TBulletInfo& b = Bullets[0];
    EXPECT_EQ(b.X, 10.0f);
    EXPECT_EQ(b.Y, 20.0f);
    EXPECT_EQ(b.Sprite, 3);
    EXPECT_EQ(b.Size, 12);
    EXPECT_EQ(b.Speed, 8.5f);
    EXPECT_EQ(b.Damage, 300);
    EXPECT_EQ(Text(b.Kind), "normal");
    EXPECT_EQ(b.Spare, 50.0f);
    EXPECT_EQ(b.Direction, 270.0f);
    EXPECT_EQ(b.Life, 60);
    EXPECT_EQ(b.Alpha, 1);
    EXPECT_EQ(b.ColorB, 4);
}

// Direction is in degrees, with 90 along +X and 0 along +Y. For 45, 8 × sin 45° ≈ 5.66 rounds to 6
// on both axes. Each update also takes one from the life.
TEST_F(BulletsTest, MovesWholePixelsAlongItsDirection) {
    struct Case {
        float direction;
        float dx, dy;
    } cases[] = {{90, 8, 0}, {270, -8, 0}, {0, 0, 8}, {180, 0, -8}, {45, 6, 6}};
    for (const Case& c : cases) {
        ClearBullets();
        AddTestBullet(100, 100).Direction = c.direction;
        UpdateBullets();
        EXPECT_EQ(Bullets[0].X, 100 + c.dx) << c.direction;
        EXPECT_EQ(Bullets[0].Y, 100 + c.dy) << c.direction;
        EXPECT_EQ(Bullets[0].Life, 49);
    }
}

TEST_F(BulletsTest, LaysOneSmokePuffPerUpdate) {
    AddTestBullet(100, 100);
    // The seed is saved, the two draws the update will make are made in the same order, and the
    // seed is restored. The update then draws the same life and spread.
    const uint32_t seed = RandSeed;
    const int32_t life = Random(55);
    const int32_t spread = Random(12);
    RandSeed = seed;
    UpdateBullets();
    ASSERT_EQ(Particles.size(), 1u);
    const TParticle& p = Particles[0];
    EXPECT_EQ(p.X, 108.0f + 2);
    EXPECT_EQ(p.Y, static_cast<float>(Round(100 - 6.0 + spread) + 8));
    EXPECT_EQ(p.Life, life);
    EXPECT_EQ(p.Direction, 180);
    EXPECT_EQ(p.Speed, 0.0f);
    EXPECT_EQ(p.Kind, 4);
    EXPECT_EQ(p.Alpha, 123);
    EXPECT_EQ(p.ColorR, 58);
}

TEST_F(BulletsTest, LifeOf50Gives49MovesThenBurstsWithElevenDebris) {
    AddTestBullet(0, 0, 50);
    int updates = 0;
    while (!Bullets.empty()) {
        // Particles are cleared before each update, so after the last one only that update's puff
        // and 11 debris remain: 12. The bullet has moved 49 × 8 = 392, so the debris lies 10 to
        // the left at 382 and 10 above 0.
        Particles.clear();
        UpdateBullets();
        ++updates;
    }
    EXPECT_EQ(updates, 49);
    ASSERT_EQ(Particles.size(), 12u); // the last smoke puff, then the debris
    for (std::size_t i = 1; i < 12; ++i) {
        EXPECT_EQ(Particles[i].X, 49 * 8.0f - 10);
        EXPECT_EQ(Particles[i].Y, -10.0f);
        EXPECT_EQ(Particles[i].Speed, 1.0f);
        EXPECT_EQ(Particles[i].Kind, 3);
        EXPECT_EQ(Particles[i].Alpha, 254);
        EXPECT_EQ(Particles[i].ColorG, 150);
    }
}

TEST_F(BulletsTest, BurstsFromTheLastIndexDownWithTheIndexOffset) {
    // Bullets 0 and 2 have life 1 and burst on this update; bullet 1 keeps life 50. Speed 0 keeps
    // them all at 1000.
    for (int i = 0; i < 3; ++i) {
        TBulletInfo& b = AddTestBullet(1000, 1000, i == 1 ? 50 : 1);
        b.Speed = 0;
        b.Kind.Assign(std::string(1, static_cast<char>('a' + i)));
    }
    UpdateBullets();
    ASSERT_EQ(Bullets.size(), 1u);
    EXPECT_EQ(Text(Bullets[0].Kind), "b");
    // Three smoke puffs come first, then 11 debris per burst bullet. The debris X is offset by the
    // bullet's index, which shows bullet 2 at Particles[3] and bullet 0 at Particles[14] = 3 + 11.
    ASSERT_EQ(Particles.size(), 3u + 22u);
    EXPECT_EQ(Particles[3].X, 1000 - 10 + 2.0f);  // bullet 2 first
    EXPECT_EQ(Particles[14].X, 1000 - 10 + 0.0f); // then bullet 0
}

TEST_F(BulletsTest, DeleteBulletKeepsTheOthersWhole) {
    for (const char* kind : {"first", "second", "third kind text"}) {
        AddTestBullet(0, 0).Kind.Assign(kind);
    }
    // Removing index 1 moves the third bullet down with its longer text whole. Index 5 is out of
    // range and changes nothing, and clearing an empty list is harmless.
    DeleteBullet(1);
    ASSERT_EQ(Bullets.size(), 2u);
    EXPECT_EQ(Text(Bullets[1].Kind), "third kind text");
    DeleteBullet(5);
    EXPECT_EQ(Bullets.size(), 2u);
    ClearBullets();
    ClearBullets();
    EXPECT_TRUE(Bullets.empty());
}

TEST_F(BulletsTest, HitStartsHalfCooldownAndBurstsTheBullet) {
    // The enemy's box spans 100 to 140 on both axes, so (120, 120) is inside.
    TEnemy& e = AddEnemy(100, 100);
    e.Health = 2;
    e.HitCooldownLength = 15;
    e.ScoreValue = 3;
    AddTestBullet(120, 120);
    CheckBulletCollisions();
    // Half of the cooldown length 15 in whole numbers is 7. The bullet's life drops to 1 so it
    // bursts next update, and a hit that does not kill scores nothing.
    EXPECT_EQ(e.HitCooldown, 7);
    EXPECT_EQ(e.Health, 1);
    EXPECT_EQ(Bullets[0].Life, 1);
    EXPECT_EQ(ScoreTable[0].Scores[0], 0);
    AddTestBullet(120, 120);
    CheckBulletCollisions();
    // During the cooldown a second bullet neither harms the enemy nor loses its life.
    EXPECT_EQ(e.Health, 1); // still in its cooldown
    EXPECT_EQ(Bullets[1].Life, 50);
}

TEST_F(BulletsTest, KillScoresAndStartsTheDeathFall) {
    TEnemy& e = AddEnemy(100, 100);
    e.ScoreValue = 3;
    AddTestBullet(120, 120);
    // Health 1 reaches 0, which sets the cooldown to 100 and the upward fall speed, and adds 750
    // for ScoreValue 3.
    CheckBulletCollisions();
    EXPECT_EQ(e.Health, 0);
    EXPECT_EQ(e.HitCooldown, 100);
    EXPECT_EQ(e.FallSpeed, -10.0f);
    EXPECT_EQ(ScoreTable[0].Scores[0], 750);
}

TEST_F(BulletsTest, DamageIsTheLowByte) {
    TEnemy& e = AddEnemy(100, 100);
    e.Health = 10;
    // Only the low byte of 258 counts, 2, so health 10 becomes 8.
    AddTestBullet(120, 120).Damage = 258;
    CheckBulletCollisions();
    EXPECT_EQ(e.Health, 8);
}

TEST_F(BulletsTest, EnemyBoxEdgesAndKindsDecideHits) {
    struct Case {
        float x, y;
        const char* kind;
        uint8_t enabled;
        bool hit;
    } cases[] = {
        {120, 120, "normal", 1, true},  {100, 120, "normal", 1, false},
        {140, 120, "normal", 1, false}, {120, 100, "normal", 1, false},
        {120, 140, "normal", 1, false}, {100.5f, 139.5f, "normal", 1, true},
        {120, 120, "Normal", 1, false}, {120, 120, "normal ", 1, false},
        {120, 120, "normal", 0, false}, {120, 120, "normal", 7, true},
    };
    // Hits need a position strictly inside the box: the edges 100 and 140 miss on either axis,
    // while 100.5 and 139.5 hit. The kind must equal "normal" exactly, including case and trailing
    // blanks. Any nonzero Enabled counts.
    for (const Case& c : cases) {
        EnemyCount = 0;
        ClearBullets();
        TEnemy& e = AddEnemy(100, 100);
        e.Health = 5;
        e.Enabled = c.enabled;
        AddTestBullet(c.x, c.y).Kind.Assign(c.kind);
        CheckBulletCollisions();
        EXPECT_EQ(e.Health == 4, c.hit) << c.x << "," << c.y << " " << c.kind;
    }
}

TEST_F(BulletsTest, OneBulletHitsEveryEnemyItOverlaps) {
    TEnemy& a = AddEnemy(100, 100);
    // Boxes 100 to 140 and 110 to 150 both hold (120, 120). Each enemy loses one health and gets
    // 20 / 2 = 10 cooldown, so the first hit does not stop the bullet.
    TEnemy& b = AddEnemy(110, 110);
    a.Health = b.Health = 3;
    a.HitCooldownLength = b.HitCooldownLength = 20;
    AddTestBullet(120, 120);
    CheckBulletCollisions();
    EXPECT_EQ(a.Health, 2);
    EXPECT_EQ(b.Health, 2);
    EXPECT_EQ(a.HitCooldown, 10);
    EXPECT_EQ(b.HitCooldown, 10);
}

TEST_F(BulletsTest, KillBulletBoxesStopBulletsEvenWhenDisabled) {
    TTrigger& t = AddTrigger("kill_bullet");
    // Disabling this trigger does not stop it killing bullets.
    t.Enabled = 0;
    AddTrigger("Kill_bullet");
    AddTestBullet(120, 120);
    // X 150 is the box's X + Width, which counts as outside, so this bullet keeps its life.
    AddTestBullet(150, 120); // on the right edge
    AddTestBullet(500, 500);
    CheckBulletCollisions();
    EXPECT_EQ(Bullets[0].Life, 0);
    EXPECT_EQ(Bullets[1].Life, 50);
    EXPECT_EQ(Bullets[2].Life, 50);
}

} // namespace
