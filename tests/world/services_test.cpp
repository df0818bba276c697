// The world routines with the main form's engine services present: the keyboard state that the
// controls read and the sound effects they play (slot k holds a file named after effect k).
#include "WorldFixture.h"

#include "content/levelwriter/LevelWriter.h"
#include "game/uTriggerActions.h"
#include "platform/dinput/dinput.h"
#include "platform/dmusic/dmusic.h"
#include "platform/vcl/IniFiles.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentSound.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// Writes a 64-sample silent 16-bit mono PCM WAV at 22050 Hz. The RIFF size is 36 header bytes plus
// 128 data bytes, which is 164. The byte rate is rate * 2 and the block align is 2 because each
// sample takes two bytes. The sound tests only need a loadable file, not audible content.
void WriteWav(const std::filesystem::path& path) {
    const uint32_t samples = 64, rate = 22050, dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) {
        u16(0);
    }
}

// Each test gets its own temporary working directory. The fixture loads music.wav and then e1 to
// e47 into the sound service, and records every sound event so that Played can turn played files
// back into effect numbers.
class ServicesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id and the test name go into the directory name, so concurrent runs and
        // successive tests never share level or sound files.
        dir = std::filesystem::temp_directory_path() /
              ("world_services_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "data" / "level");
        // The old working directory is saved for TearDown. After the switch, relative names such
        // as "music.wav" and data/level resolve inside dir.
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        WriteWav(dir / "music.wav");
        for (int k = 1; k <= 47; ++k) {
            WriteWav(dir / ("e" + std::to_string(k) + ".wav"));
        }
        // MusicIni is created with new here and deleted in TearDown, before the form that holds it
        // is released.
        form->MusicIni = new TIniFile((dir / "none.ini").string());
        form->Sound->InitAudio(2, 32);
        form->Sound->LoadSFX("music.wav");
        for (int k = 1; k <= 47; ++k) {
            form->Sound->LoadSFX("e" + std::to_string(k) + ".wav");
        }
        // Clearing the events and then turning recording on means Played sees only this test's
        // events, not those from the loading above.
        platform::dmusic::TestSeam().events.clear();
        platform::dmusic::TestSeam().recordEvents = true;
        // A fixed seed makes the random choices repeat on every run, such as effect 9 or 10 for a
        // jump and the smoke offsets.
        RandSeed = 12345;
    }
    // Recording is turned off and the form and core are released. The working directory is
    // restored before remove_all, so the directory being deleted is no longer the current one.
    void TearDown() override {
        platform::dmusic::TestSeam().recordEvents = false;
        platform::dmusic::TestSeam().events.clear();
        Form1 = nullptr;
        delete form->MusicIni;
        form.reset();
        core.reset();
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }

    // Effect numbers played since the last call.
    std::vector<int> Played() {
        // Only Play events count. "music.wav" maps to 0. For "eK.wav", substr(1) leaves "K.wav"
        // and stoi stops at the dot, so "e32.wav" gives 32. The events are cleared afterwards, so
        // each call reports only what played since the previous call.
        std::vector<int> numbers;
        for (const auto& event : platform::dmusic::TestSeam().events) {
            if (event.kind != platform::dmusic::SoundEvent::Kind::Play) {
                continue;
            }
            const std::string name = std::filesystem::path(event.file).filename().string();
            numbers.push_back(name == "music.wav" ? 0 : std::stoi(name.substr(1)));
        }
        platform::dmusic::TestSeam().events.clear();
        return numbers;
    }

    // The whole keyboard state is replaced, so keys from an earlier call never stay held. 0x80 is
    // the high bit that marks a key as down in a DirectInput key state.
    void Keys(std::initializer_list<uint8_t> down) {
        form->Input->KeyState.fill(0);
        for (uint8_t key : down) {
            form->Input->KeyState[key] = 0x80;
        }
    }

    std::filesystem::path dir, old;
};

// The cases show that a held direction adds 1 to SpeedX only while the speed is below
// MaxWalkSpeed, so 3.5 becomes 4.5 and 4 stays 4. Left and Right together cancel to 0 and face
// right. Fade 119.9 still walks, but at 120 input is ignored and the player keeps facing left.
TEST_F(ServicesTest, WalkingStepsTowardTheCap) {
    struct Case {
        std::initializer_list<uint8_t> keys;
        float speedBefore, maxWalk, fade, speedAfter;
        bool facingLeft;
    } cases[] = {
        {{DIK_RIGHT}, 0, 4, 0, 1, false},          {{DIK_RIGHT}, 3.5f, 4, 0, 4.5f, false},
        {{DIK_RIGHT}, 4, 4, 0, 4, false},          {{DIK_LEFT}, 0, 4, 0, -1, true},
        {{DIK_LEFT}, -4, 4, 0, -4, true},          {{DIK_LEFT, DIK_RIGHT}, 0, 4, 0, 0, false},
        {{DIK_RIGHT}, 0.8f, 0.8f, 0, 0.8f, false}, {{DIK_RIGHT}, 0, 4, 119.9f, 1, false},
        {{DIK_RIGHT}, 0, 4, 120, 0, true},
    };
    for (const Case& c : cases) {
        RestartPlayer();
        // Every case starts facing left, so a case that expects facing right shows that the key
        // turned the player.
        Player().FacingLeft = true;
        Player().SpeedX = c.speedBefore;
        Player().MaxWalkSpeed = c.maxWalk;
        Fade = c.fade;
        Keys(c.keys);
        PlayerInput();
        EXPECT_FLOAT_EQ(Player().SpeedX, c.speedAfter) << c.speedBefore << " fade " << c.fade;
        EXPECT_EQ(Player().FacingLeft, c.facingLeft) << c.speedBefore << " fade " << c.fade;
    }
}

// With Up held and CanJump set, the first jump sets SpeedY to -12, lifts Y by 5 (100 to 95) and
// clears CanJump. With JumpSoundDelay at 8 it plays one of effects 9 or 10, and the delay restarts
// at 0.
TEST_F(ServicesTest, JumpAndDoubleJumpAtTheApex) {
    Keys({DIK_UP});
    JumpSoundDelay = 8;
    Player().CanJump = true;
    Player().Y = 100;
    PlayerInput();
    EXPECT_EQ(Player().SpeedY, -12.0f);
    EXPECT_EQ(Player().Y, 95.0f);
    EXPECT_FALSE(Player().CanJump);
    const std::vector<int> first = Played();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0] == 9 || first[0] == 10);
    EXPECT_EQ(JumpSoundDelay, 0);

    // Up held: the double jump comes by itself once the rise reaches the apex.
    Player().CanDoubleJump = true;
    // While NearApex is still false, the held key leaves the rise at -12. Only the apex flag turns
    // on the double jump.
    PlayerInput();
    EXPECT_EQ(Player().SpeedY, -12.0f);
    Player().NearApex = true;
    PlayerInput();
    // The double jump sets SpeedY to -8 and clears both CanDoubleJump and NearApex. It plays
    // exactly one effect.
    EXPECT_EQ(Player().SpeedY, -8.0f);
    EXPECT_FALSE(Player().CanDoubleJump);
    EXPECT_FALSE(Player().NearApex);
    EXPECT_EQ(Played().size(), 1u);

    // A second first jump within 8 frames is silent.
    Player().CanJump = true;
    // This jump comes a few calls after the delay was reset to 0, so it still sets -12 but plays
    // nothing.
    PlayerInput();
    EXPECT_EQ(Player().SpeedY, -12.0f);
    EXPECT_TRUE(Played().empty());
}

// The bat form (Kind 1) and a cleared JumpEnabled each block the jump on their own. SpeedY stays 0
// and CanJump stays set, so nothing is used up.
TEST_F(ServicesTest, NoJumpInTheBatFormOrWhenBarred) {
    Keys({DIK_UP});
    for (bool bat : {true, false}) {
        RestartPlayer();
        Player().CanJump = true;
        if (bat) {
            Player().Kind = 1;
        } else {
            Player().JumpEnabled = false;
        }
        PlayerInput();
        EXPECT_EQ(Player().SpeedY, 0.0f) << bat;
        EXPECT_TRUE(Player().CanJump) << bat;
    }
}

// The coin count picks the shot. With 2 or more coins, two are spent and the shot is stronger:
// sprite 1, speed 10, damage 2, life 60 and 21 smoke particles. With fewer coins, the coins are
// kept and the shot is sprite 0, speed 8, damage 1, life 50 with 17 particles.
TEST_F(ServicesTest, ShotsByCoins) {
    struct Case {
        int32_t coins, coinsAfter;
        uint8_t sprite;
        float speed;
        int32_t damage, life;
        std::size_t smoke;
    } cases[] = {{0, 0, 0, 8, 1, 50, 17},
                 {1, 1, 0, 8, 1, 50, 17},
                 {2, 0, 1, 10, 2, 60, 21},
                 {3, 1, 1, 10, 2, 60, 21}};
    Keys({DIK_LCONTROL});
    for (const Case& c : cases) {
        RestartPlayer();
        // Bullets and particles are cleared so the counts below show only this case's shot.
        ClearBullets();
        Particles.clear();
        Player().X = 1000;
        Player().Y = 500;
        Player().Coins = c.coins;
        PlayerInput();
        EXPECT_EQ(Player().Coins, c.coinsAfter);
        ASSERT_EQ(Bullets.size(), 1u);
        const TBulletInfo& b = Bullets[0];
        // Facing right, the bullet starts at the player's position plus 125, 82, that is 1125,
        // 582. Its direction is 90 and its cooldown is 25.
        EXPECT_EQ(b.X, 1125.0f);
        EXPECT_EQ(b.Y, 582.0f);
        EXPECT_EQ(b.Direction, 90.0f);
        EXPECT_EQ(b.Sprite, c.sprite);
        EXPECT_EQ(b.Speed, c.speed);
        EXPECT_EQ(b.Damage, c.damage);
        EXPECT_EQ(b.Life, c.life);
        EXPECT_EQ(b.Size, 12);
        EXPECT_EQ(Text(b.Kind), "normal");
        EXPECT_EQ(Particles.size(), c.smoke);
        EXPECT_EQ(Player().ShotCooldown, 25);
        const std::vector<int> sounds = Played();
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_TRUE(sounds[0] == 1 || sounds[0] == 2);
    }
}

// Facing left, the bullet starts 10 left of the player (990) with direction 270. The 17 smoke
// particles then step 7 further left per index, with ColorR rising by 10 per index.
TEST_F(ServicesTest, MuzzleSmokeTrailsAwayFromTheFacing) {
    Keys({DIK_LCONTROL});
    Player().FacingLeft = true;
    Player().X = 1000;
    Player().Y = 500;
    PlayerInput();
    ASSERT_EQ(Particles.size(), 17u);
    EXPECT_EQ(Bullets[0].X, 990.0f);
    EXPECT_EQ(Bullets[0].Direction, 270.0f);
    for (std::size_t i = 0; i < 17; ++i) {
        const TParticle& p = Particles[i];
        // For i = 0 the particle lies in [980, 990), and for i = 2 in [966, 976). The 10-wide
        // window allows for the random offset.
        const float base = 1000 - 10 - 10 - 7.0f * i;
        EXPECT_GE(p.X, base) << i;
        EXPECT_LT(p.X, base + 10) << i;
        EXPECT_EQ(p.ColorR, 10 * i);
        EXPECT_TRUE(p.Speed == 0.5f || p.Speed == 1.5f);
        EXPECT_GE(p.Direction, 155);
        EXPECT_LT(p.Direction, 185);
        EXPECT_EQ(p.Kind, 1);
    }
}

// Position and offset are added exactly before rounding: at x 899.50006103515625 with the hand
// offset 125 the single-precision sum drops the fraction beyond the half, and every rounded x
// lands on an even number from 1014 up.
TEST_F(ServicesTest, SmokePositionsSumExactlyBeforeRounding) {
    Player().X = 899.50006103515625f;
    Player().Y = 950.50006103515625f;
    // Every x must lie in 1015 to 1024, and at least one must be odd. If the sum had been rounded
    // in single precision first, the odd values would not appear.
    const auto expectExactX = [](const std::vector<int>& xs) {
        ASSERT_FALSE(xs.empty());
        bool odd = false;
        for (const int x : xs) {
            EXPECT_GE(x, 1015);
            EXPECT_LE(x, 1024);
            odd = odd || x % 2 != 0;
        }
        EXPECT_TRUE(odd);
    };
    {
        SCOPED_TRACE("muzzle smoke");
        Keys({DIK_LCONTROL});
        PlayerInput();
        std::vector<int> xs;
        for (std::size_t i = 0; i < Particles.size(); ++i) {
            // Subtracting 7 * i removes each particle's step along the trail, leaving the shared
            // base plus its random offset.
            xs.push_back(static_cast<int>(Particles[i].X) - 7 * static_cast<int>(i));
        }
        expectExactX(xs);
    }
    {
        SCOPED_TRACE("exhaust smoke");
        Particles.clear();
        // Many calls give enough random offsets for an odd rounded x to show up among the exhaust
        // particles.
        for (int i = 0; i < 300; ++i) {
            EmitPlayerSmoke();
        }
        std::vector<int> xs;
        for (const TParticle& p : Particles) {
            xs.push_back(static_cast<int>(p.X));
            EXPECT_GE(p.Y, 1023); // 950.50006103515625 + 82 - 10, rounded up
            EXPECT_LE(p.Y, 1032);
        }
        expectExactX(xs);
    }
}

// The first shot comes on the first call. With the cooldown set to 25, the next shots come on
// calls 25 and 49, which is 24 calls apart while the key stays down.
TEST_F(ServicesTest, HoldingFireShootsEvery24Frames) {
    Keys({DIK_LCONTROL});
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 60; ++frame) {
        const std::size_t before = Bullets.size();
        PlayerInput();
        if (Bullets.size() > before) {
            shotFrames.push_back(frame);
        }
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{1, 25, 49}));
}

TEST_F(ServicesTest, NoShotWhenBarred) {
    Keys({DIK_LCONTROL});
    // With ShootEnabled cleared nothing fires. With shooting allowed again but a cooldown of 3,
    // one call only lowers the cooldown to 2.
    Player().ShootEnabled = false;
    PlayerInput();
    Player().ShootEnabled = true;
    Player().ShotCooldown = 3;
    PlayerInput();
    EXPECT_TRUE(Bullets.empty());
    EXPECT_EQ(Player().ShotCooldown, 2);
}

TEST_F(ServicesTest, PauseBoxKeys) {
    // Escape opens the pause box with PauseChoice set. While the box is open, Right and Left move
    // the choice instead of walking, and Return confirms it.
    Keys({DIK_ESCAPE});
    PlayerInput();
    EXPECT_TRUE(Paused);
    EXPECT_TRUE(PauseChoice);
    Keys({DIK_RIGHT});
    PlayerInput();
    EXPECT_FALSE(PauseChoice);
    EXPECT_EQ(Player().SpeedX, 0.0f); // no walking in the box
    Keys({DIK_LEFT, DIK_RETURN});
    PlayerInput();
    EXPECT_TRUE(PauseChoice);
    EXPECT_TRUE(PauseConfirm);
    Keys({DIK_RIGHT, DIK_ESCAPE}); // Escape keeps resume chosen
    PlayerInput();
    EXPECT_TRUE(PauseChoice);
}

// Fire still makes a bullet while Paused is set, but Up does not jump: CanJump stays set.
TEST_F(ServicesTest, PausedFiringKeepsTheCooldown) {
    Paused = true;
    Keys({DIK_LCONTROL, DIK_UP});
    Player().CanJump = true;
    PlayerInput();
    EXPECT_EQ(Bullets.size(), 1u);
    EXPECT_TRUE(Player().CanJump);
}

// With the player disabled, only Escape still works. Fire, walking and the cooldown countdown all
// stop, so the cooldown stays 5.
TEST_F(ServicesTest, DisabledPlayerAnswersOnlyThePauseBox) {
    Player().Enabled = false;
    Player().ShotCooldown = 5;
    Keys({DIK_LCONTROL, DIK_RIGHT, DIK_ESCAPE});
    PlayerInput();
    EXPECT_TRUE(Paused);
    EXPECT_TRUE(Bullets.empty());
    EXPECT_EQ(Player().SpeedX, 0.0f);
    EXPECT_EQ(Player().ShotCooldown, 5);
}

// In cheat mode the first hit still lowers Energy to 3 and starts the 100-frame hit cooldown.
// Across both calls exactly one effect 4 is heard.
TEST_F(ServicesTest, HurtSoundsAlsoInCheatMode) {
    Player().HitCooldownLength = 100;
    CheatMode = true;
    HurtPlayer(1);
    EXPECT_EQ(Player().Energy, 3);
    EXPECT_EQ(Player().HitCooldown, 100);
    HurtPlayer(1);
    EXPECT_EQ(Played(), (std::vector<int>{4}));
    CheatMode = false;
}

TEST_F(ServicesTest, EnemySoundsInTheSoundPass) {
    // The player is placed at 1000 - 78, 1000 - 95, and each enemy at its point minus 20. The
    // distances in the comments below are measured between these shifted points.
    Player().X = 1000 - 78;
    Player().Y = 1000 - 95;
    AddEnemy(1200 - 20, 1000 - 20).SoundName.Assign("duch.wav");   // 200 away
    AddEnemy(1300 - 20, 1000 - 20).SoundName.Assign("zombie.wav"); // 300 away
    AddEnemy(1100 - 20, 1000 - 20).SoundName.Assign("Duch.wav");   // default sound
    // Slots 32 and 46 of EnemySoundNames map names to effect numbers. Names are compared exactly,
    // so "Duch.wav" falls back to the default effect 29, and the zombie at 300 away stays silent.
    EnemySoundNames[32].Assign("duch.wav");
    EnemySoundNames[46].Assign("zombie.wav");
    CheckEnemyContact();
    EXPECT_EQ(Played(), (std::vector<int>{32, 29}));
    // A pass straight after the first one plays nothing.
    CheckEnemyContact();
    EXPECT_TRUE(Played().empty());
}

// The first bullet on a 2-health enemy plays one hit effect, 7 or 8. The second bullet kills it
// and plays two effects, the second of which is 17.
TEST_F(ServicesTest, BulletHitAndKillSounds) {
    TEnemy& e = AddEnemy(100, 100);
    e.Health = 2;
    AddTestBullet(120, 120);
    CheckBulletCollisions();
    std::vector<int> sounds = Played();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_TRUE(sounds[0] == 7 || sounds[0] == 8);
    AddTestBullet(120, 120);
    CheckBulletCollisions();
    sounds = Played();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[1], 17);
}

// play_wav plays effect p1 only for 1 to 47, the loaded effect slots, so 0, 48 and -3 are silent.
// The gate actions play their own effect followed by 20.
TEST_F(ServicesTest, ActionSounds) {
    struct Case {
        const char *action, *p1;
        std::vector<int> sounds;
    } cases[] = {
        {"coin", "1", {11}},
        {"energy", "1", {14}},
        {"item1", "1", {12}},
        {"item2", "1", {15}},
        {"item3", "1", {13}},
        {"wajcha_brama", "", {19, 20}},
        {"button_brama", "", {18, 20}},
        {"play_wav", "5", {5}},
        {"play_wav", "0", {}},
        {"play_wav", "48", {}},
        {"play_wav", "-3", {}},
    };
    for (const Case& c : cases) {
        DispatchTriggerAction(AddTrigger(c.action, c.p1));
        EXPECT_EQ(Played(), c.sounds) << c.action << " " << c.p1;
    }
}

// At 65 FPS, the timed level (LevelType 1) keeps LevelTimer at 10 for exactly 86 calls of
// UpdateLevelRules.
TEST_F(ServicesTest, TimedLevelUnitLasts86FramesAt65Fps) {
    core->FPS = 65;
    LevelType = 1;
    LevelTimer = 10;
    int frames = 0;
    while (LevelTimer == 10) {
        UpdateLevelRules();
        ++frames;
    }
    EXPECT_EQ(frames, 86);
}

TEST_F(ServicesTest, LevelChangeLoadsTheNextLevelAndEndsThePass) {
    // The next level starts at 11, 22 and has two fade_in triggers that cover the map, the first
    // of them once-only.
    levelwriter::Level next;
    next.StartX = 11;
    next.StartY = 22;
    next.Triggers.push_back({.Enabled = 1,
                             .X = 0,
                             .Y = 0,
                             .Width = 10000,
                             .Height = 10000,
                             .Activation = 0,
                             .Once = 1,
                             .Action = "fade_in"});
    next.Triggers.push_back(
        {.Enabled = 1, .X = 0, .Y = 0, .Width = 10000, .Height = 10000, .Action = "fade_in"});
    levelwriter::WriteLevel((dir / "data" / "level" / "next.lvl").string(), next);
    // LevelType 4 with ExitOpen and items 1 to 3 held is the case in which level_change actually
    // loads the named level.
    LevelType = 4;
    ExitOpen = true;
    Player().Items = {false, true, true, true};
    GameState = gsPlaying;
    ScreenPhase = 3;
    AddTrigger("level_change", "next").Once = 1;
    AddTrigger("fade_in");
    AddTrigger("fade_in");
    RunTriggers(125, 125);
    EXPECT_EQ(GameState, gsLevelLoading);
    EXPECT_EQ(ScreenPhase, 0);
    EXPECT_EQ(Text(CurrentLevel), "next");
    EXPECT_EQ(Player().X, 11.0f);
    EXPECT_EQ(TriggerCount, 2);
    EXPECT_EQ(Triggers[1].Enabled, 1); // the once flag of the old slot 1 did not touch it
    EXPECT_FALSE(FadingIn);            // and no later slot ran in this pass
    EXPECT_EQ(LastAction, "level_change");
}

// On LevelType 2, when the only enemy is disabled, UpdateLevelRules loads level "99", resets
// ScreenPhase and plays effect 16.
TEST_F(ServicesTest, GoneBossLoadsLevel99WithTheFanfare) {
    levelwriter::Level last;
    last.Type = 0;
    levelwriter::WriteLevel((dir / "data" / "level" / "99.lvl").string(), last);
    LevelType = 2;
    GameState = gsPlaying;
    ScreenPhase = 4;
    AddEnemy(0, 0).Enabled = 0;
    UpdateLevelRules();
    EXPECT_EQ(GameState, gsLevelLoading);
    EXPECT_EQ(ScreenPhase, 0);
    EXPECT_EQ(Text(CurrentLevel), "99");
    EXPECT_EQ(Played(), (std::vector<int>{16}));
}

} // namespace
