// The start-up loader and the game resets.
#include "tests/gamedata/GameFixture.h"

#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uStartup.h"
#include "platform/d3d9/d3d9.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentSound.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The effect files in the order that gives their numbers: effect k is entry k - 1.
const std::vector<std::string> kEffects = {
    "SFX\\Armata1.wav",
    "SFX\\Armata2.wav",
    "SFX\\Armata3.wav",
    "SFX\\Tobik_Hit1.wav",
    "SFX\\Tobik_Przepasc.wav",
    "SFX\\Tobik_Smierc.wav",
    "SFX\\Hit1.wav",
    "SFX\\Hit2.wav",
    "SFX\\Tobik_Skok1.wav",
    "SFX\\Tobik_Skok2.wav",
    "SFX\\item_coin.wav",
    "SFX\\item1.wav",
    "SFX\\item2.wav",
    "SFX\\item_health.wav",
    "SFX\\item_key.wav",
    "SFX\\Fanfary.wav",
    "SFX\\Boom1.wav",
    "SFX\\Guzik.WAV",
    "SFX\\Wajcha.wav",
    "SFX\\Brama.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\Menu_Hover.wav",
    "SFX\\Menu_Click.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\duch.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\ghost.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\grzybek.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\osa.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\slimak.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
};

// Fixture in which every test creates the main form from a data folder that SetUp fills, then
// reads the form's sound, sprite and screen state through form_.
class Startup : public GameTest {
protected:
    // Every effect file in the data folder, the menu music (which the creation plays from slot
    // 0), and a loading strip of one grey picture. Each test creates the main form.
    void SetUp() override {
        GameTest::SetUp();
        for (const std::string& file : kEffects) {
            std::string path = "data/" + file;
            // The table keeps backslash paths, but the files on disk use '/', so
            // "SFX\\ai\\duch.wav" is written as "data/SFX/ai/duch.wav"; repeated names such as
            // tmp.wav land on one file that each slot naming it loads.
            std::replace(path.begin(), path.end(), '\\', '/');
            WriteWav(path);
        }
        WriteWav("data/music/menu.wav");
        // The [menu] entry names menu.wav, which the first test expects in slot 0 with MusicHandle
        // 0.
        WriteFile("data/music/music.ini", "[menu]\nwav=menu.wav\n");
        WriteBmp("data/GFX/loading/strip.bmp", {0x808080, 0x808080});
        WriteFile("data/GFX/loading.set", "[strip.bmp]\n");
        WriteBmp("data/GFX/misc/hud.bmp", {0x101010});
        // hud.bmp is listed twice on purpose: the strip test expects MiscSprites to hold two
        // entries, one for each listed line.
        WriteFile("data/GFX/misc.set", "[hud.bmp]\n[hud.bmp]\n");
    }

    // The effect file whose sound takes slot k, from the slot table.
    std::string SlotFile(std::size_t k) {
        // at() throws on a missing slot, so a short slot table fails the test rather than reading
        // past the end.
        const std::string& name = form_->Sound->Sounds.at(k).FileName;
        // Strips the data-folder prefix, so a FileName of DataPath + "SFX\\Armata1.wav" compares
        // as "SFX\\Armata1.wav"; this assumes each name starts with DataPath.
        return name.substr(form_->Files->DataPath.size());
    }
};

TEST_F(Startup, EffectsTakeSlotsOneToFortySevenInTableOrder) {
    CreateMainForm();
    // 48 slots: slot 0 for the menu music plus the 47 table entries.
    ASSERT_GE(form_->Sound->Sounds.size(), 48u);
    EXPECT_EQ(form_->MusicHandle, 0);
    for (std::size_t k = 1; k <= 47; ++k) {
        // Slot k holds entry k - 1, e.g. slot 1 is "SFX\\Armata1.wav" and slot 32 is
        // "SFX\\ai\\duch.wav".
        EXPECT_EQ(SlotFile(k), kEffects[k - 1]) << "effect " << k;
        EXPECT_TRUE(form_->Sound->Sounds[k].Segment) << "effect " << k;
    }
}

TEST_F(Startup, FileThatFailsToLoadMovesEveryLaterEffectDownByOne) {
    // Removes effect 3, so only 46 effects can load.
    std::filesystem::remove(dir_ / "data" / "SFX" / "Armata3.wav");
    CreateMainForm();
    EXPECT_EQ(SlotFile(2), "SFX\\Armata2.wav");
    for (std::size_t k = 3; k <= 46; ++k) {
        // Once the gap closes, slot k holds entry k: slot 3 gets "SFX\\Tobik_Hit1.wav", which is
        // effect 4 in the table.
        EXPECT_EQ(SlotFile(k), kEffects[k]) << "slot " << k;
    }
    // The size check comes first so that Sounds[47] is read only when it exists.
    EXPECT_TRUE(form_->Sound->Sounds.size() < 48 || !form_->Sound->Sounds[47].Segment);
}

TEST_F(Startup, LoadingStripIsOneFrameAcrossTheScreen) {
    CreateMainForm();
    int width = 0, height = 0, pitch = 0;
    // Fills width, height and pitch; pitch counts pixels, since it indexes a uint32_t array.
    const uint32_t* pixels = form_->Core->Device->SeamBackBuffer(width, height, pitch);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 1024);
    const auto at = [&](int x, int y) { return pixels[y * pitch + x]; };
    // The left edge, the middle and the right edge, to show that the strip spans the full
    // 1024-pixel width.
    for (const int x : {0, 511, 1023}) {
        // The strip covers rows 355 to 417 inclusive, with black on both sides; the grey picture
        // gains a 0xFF alpha byte.
        EXPECT_EQ(at(x, 354), 0xFF000000u) << x;
        EXPECT_EQ(at(x, 355), 0xFF808080u) << x;
        EXPECT_EQ(at(x, 417), 0xFF808080u) << x;
        EXPECT_EQ(at(x, 418), 0xFF000000u) << x;
    }
    // The strip's set is released again; the long-lived sets stay.
    EXPECT_TRUE(form_->ScreenSprites.empty()); // no Licence.set here
    EXPECT_EQ(form_->MiscSprites.size(), 2u);
    EXPECT_TRUE(form_->BulletSprites.empty());
}

TEST_F(Startup, StartValuesOfTheGamePlayerOneAndTheCompanion) {
    // Non-start values set before creation show that creation overwrites them, rather than the
    // test simply seeing defaults.
    GameState = gsPlaying;
    ScrollX = 40;
    CreateMainForm();
    EXPECT_EQ(GameState, gsIntro);
    EXPECT_EQ(ScreenCounter, 0);
    EXPECT_EQ(ScreenPhase, 1);
    EXPECT_TRUE(IntroFadingIn);
    EXPECT_EQ(ScrollX, 0);
    EXPECT_EQ(TimerFrameLimit, 1);
    EXPECT_EQ(PicAnimDelay, 5);
    EXPECT_EQ(CurrentPlayer, 1);
    EXPECT_TRUE(CompanionEnabled);
    EXPECT_EQ(Companion.Speed, 2.0f);
    EXPECT_EQ(Companion.Width, 48);
    EXPECT_EQ(Companion.Height, 64);
    EXPECT_EQ(Companion.LastFrame, 10);
    EXPECT_EQ(Companion.Target, 10);

    // Player one sits at index 1.
    const TPlayer& p = Players[1];
    EXPECT_TRUE(p.Enabled && p.JumpEnabled && p.ShootEnabled && p.ShootReady);
    EXPECT_EQ(p.Width, 156);
    EXPECT_EQ(p.Height, 190);
    EXPECT_EQ(p.Energy, 3);
    EXPECT_EQ(p.MaxEnergy, 5);
    EXPECT_EQ(p.HitCooldownLength, 120);
    EXPECT_EQ(p.Alpha, 255);
    EXPECT_EQ(p.MaxWalkSpeed, 4.0f);
    EXPECT_EQ(p.Friction, 0.2f);
    EXPECT_EQ(p.ShotReload, 25);
    EXPECT_EQ(p.Animation, 1);
    EXPECT_EQ((std::vector<int>{p.AnimLastFrame[0], p.AnimLastFrame[1], p.AnimLastFrame[2],
                                p.AnimLastFrame[3]}),
              (std::vector<int>{10, 20, 1, 1}));
    EXPECT_EQ((std::vector<int>{p.AnimTicks[0], p.AnimTicks[1], p.AnimTicks[2], p.AnimTicks[3]}),
              (std::vector<int>{6, 1, 1, 1}));
    EXPECT_EQ(p.HotspotX[1], 20.0f);
    EXPECT_EQ(p.HotspotY[8], 177.0f);
    EXPECT_EQ(p.HotspotX[13], 20.0f);
    EXPECT_EQ(p.HotspotY[13], 175.0f);
    EXPECT_EQ(p.LeftPointX[1], -10.0f);
    EXPECT_EQ(p.RightPointX[1], 125.0f);
    EXPECT_EQ(p.RightPointX[10], 120.0f);
    EXPECT_EQ(p.RightPointX[11], -20.0f);
    // The defaults snapshot matches the live player; RestorePlayerDefaults later copies from it.
    EXPECT_EQ(PlayerDefaults[1].MaxWalkSpeed, 4.0f);
    EXPECT_EQ(PlayerDefaults[1].MaxEnergy, 5);
    EXPECT_EQ(PlayerDefaults[1].ShotReload, 25);
}

TEST_F(Startup, EnemySoundNamesGiveEffectNumbers) {
    CreateMainForm();
    const struct {
        const char* name;
        int effect;
    } cases[] = {{"duch.wav", 32}, {"zombie.wav", 46}, {"boss.wav", 47}, {"bat.wav", 31},
                 {"tmp", 0},       {"Duch.wav", 29},   {"", 29},         {"duch.wav ", 29}};
    for (const auto& c : cases) {
        EXPECT_EQ(FindEnemySound(c.name), c.effect) << c.name;
    }
}

TEST_F(Startup, NewGameAndRespawnResetThePlayer) {
    CreateMainForm();
    TPlayer& p = Players[1];
    // Moves the player and the score away from their start values; it runs before each reset so
    // both resets are measured from the same state.
    const auto dirty = [&] {
        p.X = 1000;
        p.Y = 500;
        p.Items = {false, true, true, false};
        p.Coins = 7;
        p.Energy = 1;
        p.HitCooldownLength = 3;
        p.MaxWalkSpeed = 0.8f; // what "player_water" leaves
        p.InWater = true;
        p.ShootEnabled = false;
        p.Enabled = false;
        p.SpeedX = 3;
        p.ShotReload = 9;
        ScoreTable[0].Scores[0] = 1250;
    };

    dirty();
    ResetForNewGame();
    EXPECT_EQ(p.Items, (std::array<bool, 4>{}));
    EXPECT_EQ(p.Coins, 0);
    EXPECT_EQ(p.Energy, 5);
    // The reset uses 100, not the 120 that creation gives.
    EXPECT_EQ(p.HitCooldownLength, 100);
    EXPECT_EQ(p.MaxWalkSpeed, 4.0f);
    EXPECT_FALSE(p.InWater);
    EXPECT_TRUE(p.ShootEnabled && p.Enabled);
    EXPECT_EQ(p.SpeedX, 0.0f);
    EXPECT_EQ(p.ShotReload, 25);
    EXPECT_EQ(ScoreTable[0].Scores[0], 0);
    // The companion ends up within 0 to 9 units of (945, 445) on each axis.
    for (const float c : {Companion.X - 945, Companion.Y - 445}) {
        EXPECT_GE(c, 0.0f);
        EXPECT_LE(c, 9.0f);
    }

    // With LevelType 1 a respawn sets LevelTimer to 360; with LevelType 0, below, it leaves the 12
    // in place.
    LevelType = 1;
    LevelTimer = 12;
    dirty();
    ResetForRespawn();
    EXPECT_EQ(p.Items, (std::array<bool, 4>{false, true, true, false})); // kept
    // Respawn clears the coins but keeps the items.
    EXPECT_EQ(p.Coins, 0);
    EXPECT_EQ(p.Energy, 5);
    EXPECT_EQ(p.HitCooldownLength, 100);
    EXPECT_EQ(p.MaxWalkSpeed, 4.0f);
    EXPECT_TRUE(p.InWater); // only the new game takes the player out of the water
    EXPECT_TRUE(p.ShootEnabled && p.Enabled);
    EXPECT_EQ(ScoreTable[0].Scores[0], 0);
    EXPECT_EQ(LevelTimer, 360);

    LevelType = 0;
    LevelTimer = 12;
    ResetForRespawn();
    EXPECT_EQ(LevelTimer, 12);
}

TEST_F(Startup, RestoreBringsBackTheSnapshotButNotTheShotFields) {
    CreateMainForm();
    TPlayer& p = Players[1];
    // The snapshot fields and the shot fields are both moved off their start values, so the test
    // can tell which ones the restore touches.
    p.MaxWalkSpeed = 0.8f;
    p.Friction = 0.5f;
    p.MaxEnergy = 9;
    p.InWater = true;
    p.ShootEnabled = false;
    p.ShotReload = 3;
    p.ShotCooldown = 4;
    RestorePlayerDefaults();
    EXPECT_EQ(p.MaxWalkSpeed, 4.0f);
    EXPECT_EQ(p.Friction, 0.2f);
    EXPECT_EQ(p.MaxEnergy, 5);
    EXPECT_FALSE(p.InWater);
    EXPECT_TRUE(p.ShootEnabled);
    // ShotReload and ShotCooldown keep their changed values: the restore does not copy them.
    EXPECT_EQ(p.ShotReload, 3);
    EXPECT_EQ(p.ShotCooldown, 4);
}

TEST_F(Startup, GameOverEntersDeathAndCoversTheScreen) {
    CreateMainForm();
    GameState = gsPlaying;
    // FadingIn is set beforehand so that the test shows GameOver clearing it.
    FadingIn = true;
    GameOver();
    EXPECT_EQ(GameState, gsDeath);
    EXPECT_FALSE(FadingIn);
}

} // namespace
