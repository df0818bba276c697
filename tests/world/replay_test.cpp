#include "WorldFixture.h"

#include <cstring>
#include <vector>

namespace {

class ReplayTest : public WorldTest {
protected:
    // A small level where everything meets: a floor, a patrol and a chaser, two emitters, a coin
    // and a bullet trigger in the way of the shots.
    void BuildLevel() {
        AddBox(-2000, 600, 6000, 40);
        TEnemy& patrol = AddEnemy(400, 540, 60, 60);
        patrol.Movement = 1;
        patrol.Direction = 90;
        patrol.Speed = 1.5f;
        patrol.Health = 3;
        patrol.HitCooldownLength = 10;
        TEnemy& chaser = AddEnemy(700, 300, 60, 60);
        chaser.Movement = 3;
        chaser.Speed = 2;
        chaser.Health = 2;
        AiZoneCount = 1;
        AiZones[1] = {0, 900, 400, 100, 300};
        for (int i = 1; i <= 2; ++i) {
            TEmitter& e = Emitters[++EmitterCount];
            e = {1, 100 * i, 500, 40, 20, 3, 1, 2, 1, 3, 180, 1, 60, 1, 200, 1, 255, 255, 255, 1};
        }
        TTrigger& coin = AddTrigger("coin", "1");
        coin.X = 250;
        coin.Y = 700;
        coin.Width = 40;
        coin.Height = 200;
        TTrigger& target = AddTrigger("fade_in");
        target.Activation = 2;
        target.X = 600;
        target.Y = 600;
        CompanionEnabled = true;
        Companion.Speed = 2;
        Companion.Width = 48;
        Companion.Height = 64;
        Companion.Target = 10;
        Player().X = 100;
        Player().Y = 400;
        Player().Coins = 5;
    }

    // A digest of the world after frames of play with a shot every 30 frames.
    std::vector<float> Run(uint32_t seed, int frames) {
        SetUp();
        BuildLevel();
        RandSeed = seed;
        for (int f = 0; f < frames; ++f) {
            if (f % 2 == 0) {
                UpdateTimers();
            }
            if (f % 30 == 0) {
                Player().ShotCooldown = 0;
                AddBullet(RoundInt(Player().X + 125), RoundInt(Player().Y + 82), 0, 12, 8.0f, 1,
                          ShortString<255>("normal"), 50.0f, 90, 50, 255, 255, 255, 255);
            }
            UpdatePlayer();
            EmitPlayerSmoke();
            UpdateEnemies();
            CheckEnemyContact();
            UpdateLevelRules();
            CheckBulletCollisions();
            UpdateBullets();
            UpdateEmitters();
            RunTriggers(RoundInt(Player().X + 45.0), RoundInt(Player().Y + 177.0));
        }
        std::vector<float> digest = {Player().X, Player().Y, Companion.X, Companion.Y,
                                     static_cast<float>(Player().Energy)};
        for (int i = 1; i <= EnemyCount; ++i) {
            digest.insert(digest.end(),
                          {Enemies[i].X, Enemies[i].Y, static_cast<float>(Enemies[i].Health)});
        }
        for (const TParticle& p : Particles) {
            digest.insert(digest.end(),
                          {p.X, p.Y, static_cast<float>(p.Alpha), static_cast<float>(p.Direction)});
        }
        for (const TBulletInfo& b : Bullets) {
            digest.insert(digest.end(), {b.X, b.Y});
        }
        digest.push_back(static_cast<float>(RandSeed));
        return digest;
    }
};

TEST_F(ReplayTest, SameSeedRepeatsFrameForFrame) {
    const std::vector<float> first = Run(77, 400);
    const std::vector<float> second = Run(77, 400);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_NE(Run(78, 400), first);
    EXPECT_GT(first.size(), 100u); // particles live at the end
}

} // namespace
