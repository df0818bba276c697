/*
 * Checks the trigger actions one trigger at a time. A trigger is added to the global table with
 * string parameters and dispatched, and then the tables, the player, the score, the particles and
 * the files are checked. ActionsTest's Fire returns the firing trigger, because several actions
 * also move or switch off the trigger that ran them. FileActionsTest adds a temporary working
 * directory for the save file, level files and particle pictures. Across the cases, parameters are
 * matched as exact words or parsed as numbers. Bad numbers raise EConvertError and file failures
 * raise EInOutError, sometimes after part of the action has taken effect.
 */
#include "WorldFixture.h"

#include "game/uTriggerActions.h"
#include "platform/rtl/SysUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class ActionsTest : public WorldTest {
protected:
    // Runs one trigger's action as the pass does for a trigger that fired.
    static TTrigger& Fire(const std::string& action, const std::string& p1 = "",
                          const std::string& p2 = "", const std::string& p3 = "") {
        // The trigger is returned by reference, so tests can check what the action did to its own
        // firing slot.
        TTrigger& t = AddTrigger(action, p1, p2, p3);
        DispatchTriggerAction(t);
        return t;
    }
    // Index 0 stays false: the level_change and system_quit checks here look at items 1 to 3.
    static void HoldAllItems() { Player().Items = {false, true, true, true}; }
};

// "up", "down", "left" and "right" move only the target. "ut", "dt", "lt" and "rt" move the firing
// trigger by the same amount as well. The amount keeps its sign, so "ut" with -20 moves both down
// by 20. "Up" and "" match no word and move nothing.
TEST_F(ActionsTest, MovesByDirectionWord) {
    struct Case {
        const char* word;
        int32_t amount, dx, dy;
        bool movesTrigger;
    } cases[] = {
        {"up", 7, 0, -7, false},   {"down", 7, 0, 7, false}, {"left", 7, -7, 0, false},
        {"right", 7, 7, 0, false}, {"ut", -20, 0, 20, true}, {"dt", 3, 0, 3, true},
        {"lt", 3, -3, 0, true},    {"rt", 10, 10, 0, true},  {"Up", 7, 0, 0, false},
        {"", 7, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Resetting TriggerCount makes each added trigger reuse slot 1. The expectations show that
        // its position starts at 100, 100.
        TriggerCount = 0;
        FrontPics[3] = {1, 0, 0, 0, 0, 0, 0, 500, 600};
        Emitters[2].X = 40;
        Emitters[2].Y = 50;
        TTrigger& t = Fire("move_front_pic", "3", c.word, std::to_string(c.amount));
        EXPECT_EQ(FrontPics[3].X, 500 + c.dx) << c.word;
        EXPECT_EQ(FrontPics[3].Y, 600 + c.dy) << c.word;
        EXPECT_EQ(t.X, 100 + (c.movesTrigger ? c.dx : 0)) << c.word;
        EXPECT_EQ(t.Y, 100 + (c.movesTrigger ? c.dy : 0)) << c.word;
        TTrigger& u = Fire("move_emitter", "2", c.word, std::to_string(c.amount));
        EXPECT_EQ(Emitters[2].X, 40 + c.dx) << c.word;
        EXPECT_EQ(u.Y, 100 + (c.movesTrigger ? c.dy : 0)) << c.word;
    }
}

// Each move action reaches its own table: back picture 4 goes 1 to 6, collision box 5 goes 2 to 7,
// and trigger 9 goes 3 to -2.
TEST_F(ActionsTest, EveryMoveTargetsItsTable) {
    BackPics[4].X = 1;
    ColliBoxes[5].Y = 2;
    Triggers[9].X = 3;
    Fire("move_back_pic", "4", "right", "5");
    Fire("move_colibox", "5", "down", "5");
    Fire("move_trigger", "9", "left", "5");
    EXPECT_EQ(BackPics[4].X, 6);
    EXPECT_EQ(ColliBoxes[5].Y, 7);
    EXPECT_EQ(Triggers[9].X, -2);
}

// The target is slot 1, which is the firing trigger itself. "lt" moves it once as the target and
// once as the firer, so X goes from 100 to 90.
TEST_F(ActionsTest, MovingTheFiringTriggerWithATriggerWordMovesItTwice) {
    TTrigger& t = AddTrigger("move_trigger", "1", "lt", "5");
    DispatchTriggerAction(t);
    EXPECT_EQ(t.X, 90);
}

// move_playerPxy takes the word in p1 and the amount in p2. X goes from 10.5 to 14.5, keeping its
// fraction. Speed and Y are untouched, and the firing trigger moves 4 (100 to 104) because of
// "rt".
TEST_F(ActionsTest, PlayerMoveKeepsFractionAndSpeeds) {
    Player().X = 10.5f;
    Player().Y = 20.25f;
    Player().SpeedX = 3;
    TTrigger& t = Fire("move_playerPxy", "rt", "4");
    EXPECT_EQ(Player().X, 14.5f);
    EXPECT_EQ(Player().Y, 20.25f);
    EXPECT_EQ(Player().SpeedX, 3.0f);
    EXPECT_EQ(t.X, 104);
}

TEST_F(ActionsTest, IndicesOutsideTheTablesChangeNothing) {
    // With an index outside the table, the move changes nothing and the bad amount "junk" does not
    // raise. The other indexed actions do not throw either.
    for (const char* index : {"0", "-1", "1000", "2147483647"}) {
        TriggerCount = 0;
        TTrigger& t = Fire("move_front_pic", index, "rt", "junk");
        EXPECT_EQ(t.X, 100) << index;
        EXPECT_NO_THROW(Fire("coli_enabled", index, "0"));
        EXPECT_NO_THROW(Fire("pic_alpha", index, "3"));
        EXPECT_NO_THROW(Fire("action_p_Pic", index, "missing"));
        EXPECT_NO_THROW(Fire("pl_respawn_pt", index));
    }
    EXPECT_NO_THROW(Fire("particleEnabled", "257", "1"));
    EXPECT_NO_THROW(Fire("move_emitter", "257", "up", "1"));
    // The range 250 to 400 is cut at the end of the enemy table, so slot 256 is still switched on.
    EXPECT_NO_THROW(Fire("enemy_Enabl", "250", "400", "1"));
    EXPECT_EQ(Enemies[256].Enabled, 1);
    // The respawn action with a bad index neither moves the respawn point nor starts a fade.
    EXPECT_EQ(RespawnX, 0.0f);
    EXPECT_FALSE(FadingIn);
}

// Ranges include both ends, so 2 to 4 switches 2, 3 and 4 and leaves 1 and 5. A reversed range
// such as 3 to 1 changes nothing.
TEST_F(ActionsTest, RangesAreInclusiveAndEmptyWhenReversed) {
    for (int i = 1; i <= 5; ++i) {
        Enemies[i].Enabled = 1;
        FrontPics[i].Enabled = 1;
    }
    Fire("enemy_Enabl", "3", "1", "0");
    EXPECT_EQ(Enemies[1].Enabled, 1);
    Fire("enemy_Enabl", "2", "4", "0");
    EXPECT_EQ(Enemies[1].Enabled, 1);
    EXPECT_EQ(Enemies[2].Enabled, 0);
    EXPECT_EQ(Enemies[4].Enabled, 0);
    EXPECT_EQ(Enemies[5].Enabled, 1);
    Fire("enemy_Enabl", "2", "2", "1");
    EXPECT_EQ(Enemies[2].Enabled, 1);
    // "01" is not read as "1", so enemy 3, switched off earlier, stays off.
    Fire("enemy_Enabl", "1", "5", "01");
    EXPECT_EQ(Enemies[3].Enabled, 0);
    Fire("kill_fr_pics", "5", "5");
    EXPECT_EQ(FrontPics[5].Enabled, 0);
    EXPECT_EQ(FrontPics[4].Enabled, 1);
}

// The firing trigger is slot 2, inside the range 1 to 3. Switching itself off partway through does
// not stop slot 3 from being switched off.
TEST_F(ActionsTest, KillTriggerOverItsOwnSlot) {
    AddTrigger("fade_in");
    TTrigger& t = AddTrigger("kill_trigger", "1", "3");
    AddTrigger("fade_in");
    DispatchTriggerAction(t);
    EXPECT_EQ(Triggers[1].Enabled, 0);
    EXPECT_EQ(t.Enabled, 0);
    EXPECT_EQ(Triggers[3].Enabled, 0);
}

// "1" switches on and "0" switches off. "true" and "1 " are neither, and leave the value as it
// was. pic_enabled picks the front table only for the exact word "front", so "Front" goes to the
// back pictures.
TEST_F(ActionsTest, SingleSwitches) {
    struct Case {
        const char *action, *p1, *p2, *p3;
        TFileBool* target;
        TFileBool before, after;
    } cases[] = {
        {"particleEnabled", "3", "1", "", &Emitters[3].Enabled, 0, 1},
        {"particleEnabled", "3", "0", "", &Emitters[3].Enabled, 1, 0},
        {"trigger_enabled", "9", "1", "", &Triggers[9].Enabled, 0, 1},
        {"coli_enabled", "8", "0", "", &ColliBoxes[8].Enabled, 1, 0},
        {"coli_enabled", "8", "true", "", &ColliBoxes[8].Enabled, 1, 1},
        {"pic_enabled", "front", "6", "0", &FrontPics[6].Enabled, 1, 0},
        {"pic_enabled", "back", "6", "0", &BackPics[6].Enabled, 1, 0},
        {"pic_enabled", "Front", "7", "1", &BackPics[7].Enabled, 0, 1},
        {"pic_enabled", "front", "7", "1 ", &FrontPics[7].Enabled, 0, 0},
    };
    for (const Case& c : cases) {
        *c.target = c.before;
        Fire(c.action, c.p1, c.p2, c.p3);
        EXPECT_EQ(*c.target, c.after) << c.action << " " << c.p1 << " " << c.p2 << c.p3;
    }
}

// The switch needs the item named in p3 to be held. Item 2 not held, and items 0, 4 and -1, change
// nothing. An empty item raises EConvertError.
TEST_F(ActionsTest, TriggerSwitchByItem) {
    Triggers[9].Enabled = 0;
    Fire("trigger_enabl_i", "9", "1", "2");
    EXPECT_EQ(Triggers[9].Enabled, 0);
    Player().Items[2] = true;
    for (const char* item : {"0", "4", "-1"}) {
        Fire("trigger_enabl_i", "9", "1", item);
        EXPECT_EQ(Triggers[9].Enabled, 0) << item;
    }
    Fire("trigger_enabl_i", "9", "1", "2");
    EXPECT_EQ(Triggers[9].Enabled, 1);
    EXPECT_THROW(Fire("trigger_enabl_i", "9", "1", ""), EConvertError);
}

// Only "0" clears the flag, so "00" leaves the player enabled.
TEST_F(ActionsTest, PlayerSwitches) {
    Fire("player_enabled_shoot", "0");
    Fire("player_enabled_jump", "0");
    Fire("player_enabled", "00");
    EXPECT_FALSE(Player().ShootEnabled);
    EXPECT_FALSE(Player().JumpEnabled);
    EXPECT_TRUE(Player().Enabled);
    Fire("player_enabled", "0");
    EXPECT_FALSE(Player().Enabled);
    Fire("player_enabled_jump", "1");
    EXPECT_TRUE(Player().JumpEnabled);
}

// Numbers keep their low byte: 256 gives 0, 300 gives 44, -1 gives 255, "$1FF" (511) gives 255 and
// "0x103" (259) gives 3. player_hit with 258 hits for 2, so Energy goes from 5 to 3.
TEST_F(ActionsTest, ByteParametersKeepTheirLowByte) {
    Fire("level_rgb", "256", "300", "-1");
    EXPECT_EQ(LevelColor.R, 0);
    EXPECT_EQ(LevelColor.G, 44);
    EXPECT_EQ(LevelColor.B, 255);
    Fire("pic_alpha", "2", "300");
    EXPECT_EQ(FrontPics[2].Alpha, 44);
    Fire("pic_bmp_change", "2", "$1FF");
    EXPECT_EQ(FrontPics[2].Image, 255);
    Fire("action_picOnScr", "0x103");
    EXPECT_EQ(MessagePicture, 3);
    EXPECT_TRUE(MessageRequested);
    Player().Energy = 5;
    Player().HitCooldownLength = 100;
    Fire("player_hit", "258");
    EXPECT_EQ(Player().Energy, 3);
}

// Red is stored before green is parsed. The conversion error leaves R at 10 and G at 0.
TEST_F(ActionsTest, LevelRgbStopsAtTheFirstBadNumber) {
    EXPECT_THROW(Fire("level_rgb", "10", "green", "30"), EConvertError);
    EXPECT_EQ(LevelColor.R, 10);
    EXPECT_EQ(LevelColor.G, 0);
}

TEST_F(ActionsTest, PlayerChanges) {
    // coli_down sets the player's Y to the trigger's Y minus 177 (700 to 523) and stops vertical
    // speed. X is kept.
    TTrigger& t = AddTrigger("coli_down");
    t.Y = 700;
    Player().X = 33;
    Player().SpeedY = 6;
    DispatchTriggerAction(t);
    EXPECT_EQ(Player().Y, 700 - 177.0f);
    EXPECT_EQ(Player().X, 33.0f);
    EXPECT_EQ(Player().SpeedY, 0.0f);

    // "left" and "l" face left and "right" faces right. "R" matches neither and keeps the facing.
    Fire("player_look_at", "left");
    EXPECT_TRUE(Player().FacingLeft);
    Fire("player_look_at", "R");
    EXPECT_TRUE(Player().FacingLeft);
    Fire("player_look_at", "right");
    EXPECT_FALSE(Player().FacingLeft);
    Fire("player_look_at", "l");
    EXPECT_TRUE(Player().FacingLeft);

    // A sideways move sets SpeedX without turning the player. "up" works like a jump: SpeedY
    // becomes minus the amount, CanJump is cleared and Y rises by 1.
    Fire("player_move", "right", "5");
    EXPECT_EQ(Player().SpeedX, 5.0f);
    EXPECT_TRUE(Player().FacingLeft);
    Fire("player_move", "left", "2");
    EXPECT_EQ(Player().SpeedX, -2.0f);
    Player().CanJump = true;
    const float y = Player().Y;
    Fire("player_move", "up", "12");
    EXPECT_EQ(Player().SpeedY, -12.0f);
    EXPECT_FALSE(Player().CanJump);
    EXPECT_EQ(Player().Y, y - 1.0f);

    // Upward speed is left alone, while a falling speed of 7 is cut to 3.
    Player().SpeedY = -8;
    Fire("player_slow_Y");
    EXPECT_EQ(Player().SpeedY, -8.0f);
    Player().SpeedY = 7;
    Fire("player_slow_Y");
    EXPECT_EQ(Player().SpeedY, 3.0f);

    // The form names are case-sensitive, so "Grell" keeps the bat form and "grell" returns to Kind
    // 0.
    Fire("player_type", "bat");
    EXPECT_EQ(Player().Kind, 1);
    Fire("player_type", "Grell");
    EXPECT_EQ(Player().Kind, 1);
    Fire("player_type", "grell");
    EXPECT_EQ(Player().Kind, 0);
}

TEST_F(ActionsTest, WaterAndNormalize) {
    // The defaults are saved first so that player_normalize can restore MaxWalkSpeed 4 and
    // shooting after water set 0.8 and barred shooting.
    SavePlayerDefaults();
    Player().SpeedY = 4;
    Fire("player_water");
    EXPECT_EQ(Player().SpeedY, 0.5f);
    EXPECT_EQ(Player().MaxWalkSpeed, 0.8f);
    EXPECT_TRUE(Player().InWater);
    EXPECT_FALSE(Player().ShootEnabled);
    Fire("player_normalize");
    EXPECT_EQ(Player().MaxWalkSpeed, 4.0f);
    EXPECT_FALSE(Player().InWater);
    EXPECT_TRUE(Player().ShootEnabled);
}

// Each pickup switches off front picture p1 and scores. A coin adds one coin, 100 points and 37
// particles. Energy raises 1 to 5, scores 50 and makes 19 particles with green 200. The items
// score 50, make 23 particles, set their item, and raise energy by up to 2 with a cap of 5.
TEST_F(ActionsTest, PickupsScoreSwitchOffThePictureAndRingParticles) {
    struct Case {
        const char* action;
        int32_t energyBefore, energyAfter, coins, score;
        std::size_t particles;
        int item;
        uint8_t green;
    } cases[] = {
        {"coin", 3, 3, 1, 100, 37, 0, 255}, {"energy", 1, 5, 0, 50, 19, 0, 200},
        {"item1", 4, 5, 0, 50, 23, 1, 255}, {"item2", 5, 5, 0, 50, 23, 2, 255},
        {"item3", 2, 4, 0, 50, 23, 3, 255},
    };
    for (const Case& c : cases) {
        RestartPlayer();
        // The score and particles are reset on each case, because every pickup adds to them.
        ScoreTable[0].Scores[0] = 0;
        Particles.clear();
        TriggerCount = 0;
        FrontPics[4].Enabled = 1;
        Player().Energy = c.energyBefore;
        TTrigger& t = AddTrigger(c.action, "4");
        t.X = 200;
        t.Y = 300;
        t.Width = 61;  // half 30.5 rounds to 30
        t.Height = 43; // half 21.5 rounds to 22
        DispatchTriggerAction(t);
        EXPECT_EQ(FrontPics[4].Enabled, 0) << c.action;
        EXPECT_EQ(Player().Energy, c.energyAfter) << c.action;
        EXPECT_EQ(Player().Coins, c.coins) << c.action;
        EXPECT_EQ(ScoreTable[0].Scores[0], c.score) << c.action;
        if (c.item != 0) {
            EXPECT_TRUE(Player().Items[c.item]) << c.action;
        }
        ASSERT_EQ(Particles.size(), c.particles) << c.action;
        // The particles spread from the trigger's centre (200 + 30, 300 + 22) in 10-degree steps,
        // so 37 particles cover 0 to 360 degrees.
        for (std::size_t i = 0; i < c.particles; ++i) {
            const TParticle& p = Particles[i];
            EXPECT_EQ(p.X, 230.0f);
            EXPECT_EQ(p.Y, 322.0f);
            EXPECT_EQ(p.Direction, static_cast<int32_t>(10 * i));
            EXPECT_TRUE(p.Speed == 1.0f || p.Speed == 2.0f);
            EXPECT_EQ(p.Kind, 5);
            EXPECT_EQ(p.Life, 50);
            EXPECT_EQ(p.Alpha, 200);
            EXPECT_EQ(p.ColorG, c.green);
        }
    }
}

// With picture 1000 outside the table, the whole pickup is skipped: no coin, no score and no
// particles.
TEST_F(ActionsTest, PickupWithAPictureOutsideTheTableDoesNothing) {
    Fire("coin", "1000");
    EXPECT_EQ(Player().Coins, 0);
    EXPECT_EQ(ScoreTable[0].Scores[0], 0);
    EXPECT_TRUE(Particles.empty());
}

// With items 1 to 3 held, level types 0 and 1 end the game: the end picture is shown and
// ScreenCounter goes from 9 to 0. Types 2 and 3 never change level here, and type 4 also needs
// ExitOpen.
TEST_F(ActionsTest, LevelChangeNeedsAllItemsAndTheRightLevelType) {
    struct Case {
        uint8_t levelType;
        bool exitOpen, allItems;
        uint8_t state;
    } cases[] = {{0, false, true, gsEndPicture}, {1, false, true, gsEndPicture},
                 {0, false, false, gsPlaying},   {2, true, true, gsPlaying},
                 {4, false, true, gsPlaying},    {3, true, true, gsPlaying}};
    for (const Case& c : cases) {
        GameState = gsPlaying;
        ScreenCounter = 9;
        LevelType = c.levelType;
        ExitOpen = c.exitOpen;
        Player().Items = {false, c.allItems, true, c.allItems};
        Fire("level_change", "next");
        EXPECT_EQ(GameState, c.state) << int(c.levelType);
        EXPECT_EQ(ScreenCounter, c.state == gsEndPicture ? 0 : 9);
    }
}

// system_quit ignores the level type and checks only items 1 to 3.
TEST_F(ActionsTest, SystemQuitNeedsAllItemsInAnyLevel) {
    GameState = gsPlaying;
    LevelType = 4;
    Player().Items = {false, true, true, false};
    Fire("system_quit");
    EXPECT_EQ(GameState, gsPlaying);
    HoldAllItems();
    Fire("system_quit");
    EXPECT_EQ(GameState, gsEndPicture);
}

// Without an index, the respawn point is the firing trigger's position with Y raised by 50 (400 to
// 350). It takes the player's facing and starts a fade in. With index 7, that trigger's position
// is used as it stands.
TEST_F(ActionsTest, RespawnPointAndLevelReset) {
    TTrigger& t = AddTrigger("pl_respawn_pt");
    t.X = 300;
    t.Y = 400;
    Player().FacingLeft = true;
    DispatchTriggerAction(t);
    EXPECT_EQ(RespawnX, 300.0f);
    EXPECT_EQ(RespawnY, 350.0f);
    EXPECT_TRUE(RespawnFacingLeft);
    EXPECT_TRUE(FadingIn);
    Triggers[7].X = 70;
    Triggers[7].Y = 80;
    Fire("pl_respawn_pt", "7");
    EXPECT_EQ(RespawnX, 70.0f);
    EXPECT_EQ(RespawnY, 80.0f);

    Player().X = 1;
    Player().Y = 2;
    Player().FacingLeft = false;
    Player().SpeedX = 3;
    AddTestBullet(0, 0);
    // level_reset puts the player at the respawn point with its facing and clears all bullets, but
    // keeps SpeedX at 3.
    Fire("level_reset");
    EXPECT_EQ(Player().X, 70.0f);
    EXPECT_EQ(Player().Y, 80.0f);
    EXPECT_TRUE(Player().FacingLeft);
    EXPECT_EQ(Player().SpeedX, 3.0f);
    EXPECT_TRUE(Bullets.empty());
}

TEST_F(ActionsTest, FadesAndKillBullet) {
    Fire("fade_in");
    EXPECT_TRUE(FadingIn);
    Fire("fade_out");
    EXPECT_FALSE(FadingIn);
    // kill_bullet with no bullets does nothing. With two bullets, only the first one's Life drops
    // to 0.
    EXPECT_NO_THROW(Fire("kill_bullet"));
    AddTestBullet(0, 0);
    AddTestBullet(0, 0);
    Fire("kill_bullet");
    EXPECT_EQ(Bullets[0].Life, 0);
    EXPECT_EQ(Bullets[1].Life, 50);
}

TEST_F(ActionsTest, LeverAndButtonScoreTen) {
    Fire("wajcha_brama");
    Fire("button_brama");
    EXPECT_EQ(ScoreTable[0].Scores[0], 20);
}

// Adds a per-test temporary working directory with data/level and data/scr/par. TearDown restores
// the old directory before deleting it.
class FileActionsTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("world_files_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "data" / "level");
        std::filesystem::create_directories(dir / "data" / "scr" / "par");
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    std::vector<uint8_t> ReadSave() {
        std::ifstream in(dir / "data" / "save.cmb", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::filesystem::path dir, old;
};

// The save file is 256 bytes: the length byte and then all 255 characters of the field. Chars[3] =
// 'd' lies beyond the length 3 but still lands in byte 4, and Chars[254] lands in byte 255.
TEST_F(FileActionsTest, SaveLevelWritesTheWholeParameterField) {
    TTrigger& t = AddTrigger("save_level", "abcdef");
    t.Param1.Assign("abc"); // the field keeps "def" after the text, as a level file may
    t.Param1.Chars[3] = 'd';
    t.Param1.Chars[254] = 'z';
    DispatchTriggerAction(t);
    const std::vector<uint8_t> bytes = ReadSave();
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 'a');
    EXPECT_EQ(bytes[2], 'b');
    EXPECT_EQ(bytes[3], 'c');
    EXPECT_EQ(bytes[4], 'd');
    EXPECT_EQ(bytes[255], 'z');
    // An empty name still writes 256 bytes with length 0. No .tmp file is left after a successful
    // save.
    Fire("save_level", "");
    EXPECT_EQ(ReadSave().size(), 256u);
    EXPECT_EQ(ReadSave()[0], 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "save.cmb.tmp"));
}

TEST_F(FileActionsTest, FailedSaveRaisesAndKeepsTheOldFile) {
    Fire("save_level", "old");
    // A directory with the temporary file's name makes writing the new file fail. The save raises
    // EInOutError and the earlier save.cmb still holds "old".
    std::filesystem::create_directory(dir / "data" / "save.cmb.tmp"); // blocks the new file
    EXPECT_THROW(Fire("save_level", "new"), EInOutError);
    const std::vector<uint8_t> bytes = ReadSave();
    ASSERT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes[1], 'o');
}

TEST_F(FileActionsTest, ParticlePictureAtATriggersCornerSwitchesTheFiringTriggerOff) {
    // 18 zero bytes are followed by seven 32-bit values, each written least significant byte
    // first. The test expects two particles from it, placed at trigger 5's corner plus 1, 2 and
    // plus 3.
    std::vector<uint8_t> bytes(18, 0);
    for (int32_t v : {3, 1, 2, 3, 4, 5, 6}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        }
    }
    std::ofstream(dir / "data" / "scr" / "par" / "ring.par", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Triggers[5].X = 1000;
    Triggers[5].Y = 2000;
    TTrigger& t = Fire("action_p_Pic", "5", "ring");
    // Only a successfully loaded picture switches the firing trigger off. A missing file raises
    // EInOutError and leaves it enabled.
    EXPECT_EQ(t.Enabled, 0);
    ASSERT_EQ(Particles.size(), 2u);
    EXPECT_EQ(Particles[0].X, 1001.0f);
    EXPECT_EQ(Particles[0].Y, 2002.0f);
    EXPECT_EQ(Particles[1].X, 1003.0f);

    TTrigger& u = AddTrigger("action_p_Pic", "5", "missing");
    EXPECT_THROW(DispatchTriggerAction(u), EInOutError);
    EXPECT_EQ(u.Enabled, 1);
}

// The game state is already switched to loading and the once trigger is already off when the
// missing level file raises.
TEST_F(FileActionsTest, LevelChangeToAMissingLevelRaisesInTheLoadingState) {
    LevelType = 4;
    ExitOpen = true;
    HoldAllItems();
    GameState = gsPlaying;
    TTrigger& t = AddTrigger("level_change", "missing");
    EXPECT_THROW(RunTriggers(125, 125), EInOutError);
    EXPECT_EQ(GameState, gsLevelLoading);
    EXPECT_EQ(t.Enabled, 0);
}

} // namespace
