/*
 * Checks the particle list and the two sources that fill it. AddParticle clamps and derives
 * fields, and UpdateParticles moves, wobbles, fades and removes particles in place.
 * LoadParticlePicture spawns particles from a binary .par file under data/scr/par. UpdateEmitters
 * first updates the existing particles and then spawns from each enabled emitter whose countdown
 * runs out within reach of the player. All random draws come from the shared RandSeed. Several
 * tests therefore save the seed, draw the expected values with Random, restore the seed and
 * compare them with the real call.
 */
#include "WorldFixture.h"

#include "platform/rtl/SysUtils.h"

#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using ParticlesTest = WorldTest;

// Alpha is clamped to 1..254: 0 and -7 store 1, while 255 and 300 store 254. The FrameDelay cases
// match life / 4 rounded half to even: 10 gives 2, 6 gives 2, 14 gives 4, 122 gives 30 and 2 gives
// 0.
TEST_F(ParticlesTest, AddParticleClampsAlphaAndDerivesFrameDelay) {
    struct Case {
        int32_t alpha, life;
        uint8_t storedAlpha;
        int32_t frameDelay;
    } cases[] = {
        {0, 10, 1, 2}, {-7, 122, 1, 30}, {300, 6, 254, 2}, {255, 14, 254, 4}, {128, 2, 128, 0}};
    for (const Case& c : cases) {
        // Resets the particle globals so that each case reads a fresh last particle.
        ResetParticleGlobals();
        // The arguments are X, Y, direction, speed, wobble, kind, life, alpha, red, green, blue
        // and fade.
        AddParticle(3, 4, 90, 1.5f, 1, 7, c.life, c.alpha, 10, 20, 30, 1);
        const TParticle& p = Particles.back();
        EXPECT_EQ(p.Alpha, c.storedAlpha) << c.alpha;
        EXPECT_EQ(p.FrameDelay, c.frameDelay) << c.life;
        EXPECT_EQ(p.X, 3.0f);
        EXPECT_EQ(p.Y, 4.0f);
        EXPECT_EQ(p.Kind, 7);
        EXPECT_TRUE(p.Wobble);
        EXPECT_TRUE(p.Fade);
        EXPECT_EQ(p.Frame, 0);
        EXPECT_EQ(p.FrameTicks, 0);
    }
}

// Moving uses sin for X and cos for Y of direction / 180 * 3.14, times speed. Because 3.14 stands
// in for pi, Y gains a tiny cos residue, so the expected values recompute the same formula instead
// of using 102 and 100. Alpha then loses alpha divided by the remaining life.
TEST_F(ParticlesTest, MovesAlongDirectionThenFades) {
    AddParticle(100, 100, 90, 2.0f, 0, 0, 122, 200, 0, 0, 0, 1);
    UpdateParticles();
    const TParticle& p = Particles[0];
    EXPECT_EQ(p.Life, 121);
    EXPECT_FLOAT_EQ(p.X, static_cast<float>(100 + std::sin(90 / 180.0 * 3.14) * 2.0));
    EXPECT_FLOAT_EQ(p.Y, static_cast<float>(100 + std::cos(90 / 180.0 * 3.14) * 2.0));
    EXPECT_EQ(p.Alpha, 198); // Round(200 / 121) = 2
}

// With Life 2 the first update removes the particle, so it is never faded.
TEST_F(ParticlesTest, LastUpdateKeepsAlphaAndRemovesParticle) {
    AddParticle(0, 0, 0, 1.0f, 0, 0, 2, 200, 0, 0, 0, 1);
    UpdateParticles();
    EXPECT_TRUE(Particles.empty());
}

// With Wobble set the direction changes by exactly one degree per update. Speed 0 leaves the
// position unchanged, so the turn does not depend on movement.
TEST_F(ParticlesTest, WobbleTurnsOneDegreeEvenWithoutSpeed) {
    AddParticle(50, 60, 0, 0.0f, 1, 0, 100, 100, 0, 0, 0, 0);
    for (int i = 0; i < 20; ++i) {
        const int32_t before = Particles[0].Direction;
        UpdateParticles();
        EXPECT_EQ(std::abs(Particles[0].Direction - before), 1);
        EXPECT_EQ(Particles[0].X, 50.0f);
        EXPECT_EQ(Particles[0].Y, 60.0f);
    }
}

// Wobble draws Random(200) after the move: below 100 the direction turns down one degree,
// otherwise up one. Restoring RandSeed makes the real update see the same draw as r.
TEST_F(ParticlesTest, WobbleDrawsOneRandomPerParticleAfterMoving) {
    AddParticle(0, 0, 10, 0.0f, 1, 0, 100, 100, 0, 0, 0, 0);
    const uint32_t seed = RandSeed;
    const int32_t r = Random(200);
    RandSeed = seed;
    UpdateParticles();
    EXPECT_EQ(Particles[0].Direction, r < 100 ? 9 : 11);
}

// Particles with life 1 or 0 are removed before they move, and the rest lose one life. The
// survivors keep their order, which is checked through their starting X of 2 and 4.
TEST_F(ParticlesTest, ShortLivedParticlesNeverMoveAndGoInOrder) {
    AddParticle(1, 0, 90, 5.0f, 0, 0, 1, 100, 0, 0, 0, 0);  // removed without moving
    AddParticle(2, 0, 90, 5.0f, 0, 0, 50, 100, 0, 0, 0, 0); // stays
    AddParticle(3, 0, 90, 5.0f, 0, 0, 0, 100, 0, 0, 0, 0);  // removed
    AddParticle(4, 0, 90, 5.0f, 0, 0, 50, 100, 0, 0, 0, 0); // stays
    UpdateParticles();
    ASSERT_EQ(Particles.size(), 2u);
    EXPECT_EQ(Particles[0].Life, 49);
    EXPECT_EQ(Particles[1].Life, 49);
    EXPECT_LT(Particles[0].X, Particles[1].X);
}

// Deleting shifts the later entries down. Indexes outside 0..size-1, such as 2 once only two
// entries remain and -1, leave the list unchanged.
TEST_F(ParticlesTest, DeleteParticleKeepsOrderAndIgnoresBadIndex) {
    for (int i = 0; i < 3; ++i) {
        AddParticle(i, 0, 0, 0.0f, 0, static_cast<uint8_t>(i), 10, 10, 0, 0, 0, 0);
    }
    DeleteParticle(0);
    ASSERT_EQ(Particles.size(), 2u);
    EXPECT_EQ(Particles[0].Kind, 1);
    EXPECT_EQ(Particles[1].Kind, 2);
    DeleteParticle(2);
    DeleteParticle(-1);
    EXPECT_EQ(Particles.size(), 2u);
}

class ParticlePictureTest : public WorldTest {
protected:
    // Each test gets its own temporary folder, named from the process id and the test name. The
    // folder becomes the current directory so that the relative data/scr/par path resolves inside
    // it.
    void SetUp() override {
        WorldTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("world_par_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "data" / "scr" / "par");
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The old directory is restored first so that the folder is not the working directory when
        // it is removed.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    // A picture file of count N and the given points; cut drops bytes at its end.
    void WritePicture(const std::string& name, int32_t count,
                      const std::vector<std::pair<int32_t, int32_t>>& points, int cut = 0) {
        // Layout: 18 filler bytes that the loader has to skip, then an int32 count, then int32 DX,
        // DY pairs.
        std::vector<uint8_t> bytes(18, 0xAB);
        auto put = [&bytes](int32_t v) {
            for (int i = 0; i < 4; ++i) {
                // Writes the four bytes lowest first, so a count of 5 becomes 05 00 00 00.
                bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
            }
        };
        put(count);
        for (auto [dx, dy] : points) {
            put(dx);
            put(dy);
        }
        // cut drops bytes from the end to produce a truncated file.
        bytes.resize(bytes.size() - static_cast<std::size_t>(cut));
        std::ofstream(dir / "data" / "scr" / "par" / (name + ".par"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir, old;
};

// A count of 5 spawns 4 particles from the first four points, offset by ParticlePictureOrigin, so
// point i lands at (101 + 2i, 202 + 2i). Each particle has speed 0, kind 5, life 122, alpha 200
// and red 255, with wobble and fade set.
TEST_F(ParticlePictureTest, SpawnsAllButTheLastPoint) {
    WritePicture("star", 5, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}});
    ParticlePictureOrigin = {100, 200};
    LoadParticlePicture("star");
    ASSERT_EQ(Particles.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const TParticle& p = Particles[i];
        EXPECT_EQ(p.X, 100.0f + 1 + 2 * i);
        EXPECT_EQ(p.Y, 200.0f + 2 + 2 * i);
        EXPECT_EQ(p.Speed, 0.0f);
        EXPECT_EQ(p.Kind, 5);
        EXPECT_EQ(p.Life, 122);
        EXPECT_EQ(p.Alpha, 200);
        EXPECT_EQ(p.ColorR, 255);
        EXPECT_TRUE(p.Wobble);
        EXPECT_TRUE(p.Fade);
    }
}

TEST_F(ParticlePictureTest, CountsOfOneOrLessSpawnNothing) {
    // Counts of 1, 0 and -5 all spawn nothing, which matches count - 1 points being read.
    for (int32_t count : {1, 0, -5}) {
        WritePicture("few", count, {{1, 1}});
        LoadParticlePicture("few");
        EXPECT_TRUE(Particles.empty()) << count;
    }
}

// Particles spawned before a failed read remain: with count 5 and the file ending inside the third
// pair, two particles stay and EInOutError is raised. A file ending inside the count raises as
// well.
TEST_F(ParticlePictureTest, CutFileRaisesAfterSpawningWhatItHeld) {
    WritePicture("cut", 5, {{1, 1}, {2, 2}, {3, 3}}, 4); // the third point loses its DY
    EXPECT_THROW(LoadParticlePicture("cut"), EInOutError);
    EXPECT_EQ(Particles.size(), 2u);
    WritePicture("header", 5, {}, 2); // cut inside N
    EXPECT_THROW(LoadParticlePicture("header"), EInOutError);
}

TEST_F(ParticlePictureTest, MissingFileAndNamesLeavingTheFolderRaise) {
    std::filesystem::create_directories(dir / "data" / "scr");
    std::ofstream(dir / "data" / "scr" / "outside.par") << "x";
    for (const char* name : {"missing", "../outside", "..\\outside", "/etc/passwd", ""}) {
        EXPECT_THROW(LoadParticlePicture(name), EInOutError) << name;
    }
    EXPECT_TRUE(Particles.empty());
}

class EmitterTest : public WorldTest {
protected:
    // Emitter slots are 1-based. The helper pre-increments EmitterCount, resets the slot and then
    // enables it with life and alpha 100.
    TEmitter& AddEmitter(int32_t x, int32_t y) {
        TEmitter& e = Emitters[++EmitterCount];
        e = TEmitter{};
        e.Enabled = 1;
        e.X = x;
        e.Y = y;
        e.Life = 100;
        e.Alpha = 100;
        return e;
    }
    // Frames (1-based) of the first n in which the emitter spawned.
    std::vector<int> SpawnFrames(int frames) {
        // Particles are cleared after each frame, so a spawn shows up as growth and an older
        // particle dying can never hide it.
        std::vector<int> spawned;
        for (int f = 1; f <= frames; ++f) {
            const std::size_t before = Particles.size();
            UpdateEmitters();
            if (Particles.size() > before) {
                spawned.push_back(f);
            }
            Particles.clear();
        }
        return spawned;
    }
};

// Interval 3 with Countdown 1 spawns in frame 1 and then on every third frame. With Interval 0 a
// zero countdown first wraps, so spawns come only every 256 frames, at 256 and 512.
TEST_F(EmitterTest, CountdownAndInterval) {
    TEmitter& e = AddEmitter(0, 0);
    e.Interval = 3;
    e.Countdown = 1;
    EXPECT_EQ(SpawnFrames(10), (std::vector<int>{1, 4, 7, 10}));
    e.Interval = 0;
    e.Countdown = 0;
    EXPECT_EQ(SpawnFrames(600), (std::vector<int>{256, 512}));
}

// A disabled emitter still counts down but spawns nothing. Enabling it keeps the phase, so spawns
// land on frames 2 and 5 of the second run.
TEST_F(EmitterTest, DisabledEmitterKeepsCounting) {
    TEmitter& e = AddEmitter(0, 0);
    e.Interval = 3;
    e.Countdown = 1;
    e.Enabled = 0;
    EXPECT_TRUE(SpawnFrames(2).empty());
    e.Enabled = 1;
    EXPECT_EQ(SpawnFrames(5), (std::vector<int>{2, 5})); // frames 4 and 7 of the whole run
}

// Reach is measured from the emitter's X + 16, Y + 16 to the player's point, and the limit is
// strict. X = 883 is 899 away and spawns; X = 884 is exactly 900 and does not.
TEST_F(EmitterTest, ReachIs900PixelsFromThePlayersPoint) {
    Player().X = -55;
    Player().Y = -55; // the measuring point is (0, 0)
    TEmitter& e = AddEmitter(899 - 16, -16);
    e.Interval = 1;
    e.Countdown = 1;
    EXPECT_EQ(SpawnFrames(1).size(), 1u);
    e.X = 900 - 16;
    EXPECT_TRUE(SpawnFrames(1).empty());
}

// The draws come in the order life, alpha, speed, Y, X, and replaying them from the saved seed
// reproduces the spawned values. Life and alpha use Random(100) when RandomLife and RandomAlpha
// are set, and alpha then passes through the 1..254 clamp. Speed adds Random(SpeedRange) to
// SpeedMin, and the offsets use RangeY and RangeX.
TEST_F(EmitterTest, DrawsSpeedThenYThenX) {
    TEmitter& e = AddEmitter(10, 20);
    e.Countdown = 1;
    e.SpeedMin = 3;
    e.SpeedRange = 5;
    e.RangeX = 7;
    e.RangeY = 9;
    e.RandomLife = 1;
    e.RandomAlpha = 1;
    e.Direction = 45;
    e.Kind = 6;
    e.ColorR = 1;
    e.ColorG = 2;
    e.ColorB = 3;
    e.Wobble = 1;
    const uint32_t seed = RandSeed;
    const int32_t life = Random(100), alpha = Random(100), speed = Random(5), y = Random(9),
                  x = Random(7);
    RandSeed = seed;
    UpdateEmitters();
    ASSERT_EQ(Particles.size(), 1u);
    const TParticle& p = Particles[0];
    EXPECT_EQ(p.Life, life);
    EXPECT_EQ(p.Alpha, std::clamp(alpha, 1, 254));
    EXPECT_EQ(p.Speed, 3.0f + speed);
    EXPECT_EQ(p.Y, 20.0f + y);
    EXPECT_EQ(p.X, 10.0f + x);
    EXPECT_EQ(p.Direction, 45);
    EXPECT_EQ(p.Kind, 6);
    EXPECT_EQ(p.ColorB, 3);
    EXPECT_TRUE(p.Wobble);
    EXPECT_FALSE(p.Fade);
}

// Existing particles are updated before the spawn: the old particle goes from 10 to 9, while the
// new one keeps its full life of 100.
TEST_F(EmitterTest, UpdatesParticlesBeforeSpawning) {
    AddParticle(0, 0, 0, 0.0f, 0, 0, 10, 10, 0, 0, 0, 0);
    TEmitter& e = AddEmitter(0, 0);
    e.Countdown = 1;
    UpdateEmitters();
    ASSERT_EQ(Particles.size(), 2u);
    EXPECT_EQ(Particles[0].Life, 9);
    EXPECT_EQ(Particles[1].Life, 100);
}

} // namespace
