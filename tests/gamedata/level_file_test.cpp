// The level file format: the writer's bytes against the layout, and the reader against the writer.
#include "game/uLevel.h"
#include "game/uStartup.h"
#include "tests/gamedata/LevelFixture.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <new>

namespace {

// Used only in the error messages the reader builds; no file with this name is opened.
const std::string kFile = "data\\level\\test.lvl";

void Read(const std::vector<uint8_t>& bytes) {
    ReadLevelData(bytes.data(), bytes.size(), kFile);
}

int32_t I32(const std::vector<uint8_t>& b, std::size_t at) {
    // The bytes are assembled little-endian; b.at throws out_of_range when an offset runs past the
    // end, so a wrong offset fails the test instead of reading stray memory.
    return static_cast<int32_t>(b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 |
                                static_cast<uint32_t>(b.at(at + 3)) << 24);
}
float F32(const std::vector<uint8_t>& b, std::size_t at) {
    return std::bit_cast<float>(static_cast<uint32_t>(I32(b, at)));
}
void PutI32(std::vector<uint8_t>& b, std::size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.at(at + static_cast<std::size_t>(i)) =
            static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    }
}

// Raises EInOutError whose message names the file (and, when given, the section).
template <class F> void ExpectIoError(F&& f, const std::string& section = "") {
    try {
        f();
        ADD_FAILURE() << "no EInOutError";
    } catch (const EInOutError& e) {
        EXPECT_NE(e.Message.find(kFile), std::string::npos) << e.Message;
        // With the default empty section, find returns 0, so only the file name is really checked.
        EXPECT_NE(e.Message.find(section), std::string::npos) << e.Message;
    }
}

class LevelFile : public ::testing::Test {
protected:
    // The level tables are globals, so they are reset before and after each test to keep one
    // test's records out of the next.
    void SetUp() override { ResetLevelGlobals(); }
    void TearDown() override { ResetLevelGlobals(); }
};

// Layout as traced below. Byte 0 holds the header length and 1 to 255 its text; 256 to 264 hold
// the nine one-byte fields. The notes start at 265, 521 and 777, each a length byte plus 255
// bytes, so the empty middle note leaves 521 zero. The camera limits take 1033 to 1048, start X
// and Y are floats at 1049 and 1053, and the seven zero counts follow from 1057.
TEST_F(LevelFile, EmptyLevelIsTheHeaderAndSevenZeroCountsByteForByte) {
    levelwriter::Level level;
    level.Header = "abc";
    level.Type = 1;
    level.ColorR = 1;
    level.ColorG = 2;
    level.ColorB = 3;
    level.ShadowOffset = 4;
    level.ShadowAlpha = 5;
    level.SkyEnabled = 1;
    level.BackThemeNumber = 6;
    level.FrontThemeNumber = 7;
    level.Notes = {"n1", "", "n3"};
    level.CameraLimits = {1, -2, 3, -4};
    level.StartX = 10.0f;
    level.StartY = 20.5f;

    std::vector<uint8_t> expected(1082, 0);
    expected[0] = 3;
    std::memcpy(&expected[1], "abc", 3);
    const uint8_t header[] = {1, 1, 2, 3, 4, 5, 1, 6, 7};
    std::memcpy(&expected[256], header, sizeof header);
    expected[265] = 2;
    std::memcpy(&expected[266], "n1", 2);
    expected[777] = 2;
    std::memcpy(&expected[778], "n3", 2);
    PutI32(expected, 1033, 1);
    PutI32(expected, 1037, -2);
    PutI32(expected, 1041, 3);
    PutI32(expected, 1045, -4);
    PutI32(expected, 1049, static_cast<int32_t>(std::bit_cast<uint32_t>(10.0f)));
    PutI32(expected, 1053, static_cast<int32_t>(std::bit_cast<uint32_t>(20.5f)));
    const std::vector<uint8_t> bytes = levelwriter::EncodeLevel(level);
    ASSERT_EQ(bytes, expected);

    // Energy has no place in the file, so reading must leave it at 3.
    Players[1].Energy = 3; // not in the file: kept
    Read(bytes);
    EXPECT_EQ(LevelHeader.Str(), "abc");
    EXPECT_EQ(LevelType, 1);
    EXPECT_EQ(LevelColor.R, 1);
    EXPECT_EQ(LevelColor.G, 2);
    EXPECT_EQ(LevelColor.B, 3);
    EXPECT_EQ(ShadowOffset, 4);
    EXPECT_EQ(ShadowAlpha, 5);
    EXPECT_EQ(SkyEnabled, 1);
    EXPECT_EQ(BackThemeNumber, 6);
    EXPECT_EQ(FrontThemeNumber, 7);
    EXPECT_EQ(LevelNotes[1].Str(), "n1");
    EXPECT_EQ(LevelNotes[2].Str(), "");
    EXPECT_EQ(LevelNotes[3].Str(), "n3");
    EXPECT_EQ(CameraLimits, (std::array<int32_t, 4>{1, -2, 3, -4}));
    EXPECT_EQ(Players[1].X, 10.0f);
    EXPECT_EQ(Players[1].Y, 20.5f);
    EXPECT_EQ(RespawnX, 10.0f);
    EXPECT_EQ(RespawnY, 20.5f);
    EXPECT_EQ(Players[1].Energy, 3);
    EXPECT_EQ(AiZoneCount + EnemyCount + BackPicCount + FrontPicCount + ColliBoxCount +
                  TriggerCount + EmitterCount,
              0);
}

TEST_F(LevelFile, WriterPutsEveryRecordFieldAtItsOffset) {
    const std::vector<uint8_t> b = levelwriter::EncodeLevel(FilledLevel());
    // Records are 17 bytes per zone, 577 per enemy, 12 per back picture, 15 per front picture, 18
    // per collision box, 1045 per trigger and 52 per emitter. Two of each gives 1082 + 3472 = 4554
    // bytes.
    ASSERT_EQ(b.size(), 1082u + 2 * (17 + 577 + 12 + 15 + 18 + 1045 + 52));
    EXPECT_EQ(I32(b, 1057), 2);      // zone count
    EXPECT_EQ(b[1061], 9);           // zone 1 kind
    EXPECT_EQ(I32(b, 1061 + 13), 4); // zone 1 height
    // The zones run from 1061 for 2 × 17 bytes, so the one-byte enemy count sits at 1095.
    EXPECT_EQ(b[1095], 2);           // enemy count, one byte
    const std::size_t enemy = 1096;
    EXPECT_EQ(b[enemy + 1], 4);             // kind
    EXPECT_EQ(b[enemy + 2], 6);             // name length, "enemy0"
    EXPECT_EQ(I32(b, enemy + 258), 10);     // score value
    EXPECT_EQ(F32(b, enemy + 266), 100.5f); // x
    EXPECT_EQ(F32(b, enemy + 274), 270.0f); // direction
    EXPECT_EQ(b[enemy + 286], 200);         // colour red
    EXPECT_EQ(b[enemy + 289], 240);         // alpha
    EXPECT_EQ(b[enemy + 290], 8);           // sound name length
    EXPECT_EQ(b[enemy + 546], 1);           // movement
    EXPECT_EQ(F32(b, enemy + 547), 1.75f);  // speed
    EXPECT_EQ(I32(b, enemy + 552), 7);      // last frame
    EXPECT_EQ(I32(b, enemy + 569), 40);     // hit cooldown length
    EXPECT_EQ(I32(b, enemy + 573), 9);      // hit cooldown
    // 1096 + 2 × 577 = 2250 for the back-picture count. Then come 4 + 24 bytes of back pictures, 4
    // + 30 of front pictures, 4 + 36 of collision boxes and the 4-byte trigger count, so the first
    // trigger starts at 2356.
    const std::size_t trigger = 2356;
    EXPECT_EQ(I32(b, trigger - 4), 2);   // trigger count
    EXPECT_EQ(I32(b, trigger + 13), 80); // height
    EXPECT_EQ(b[trigger + 17], 2);       // activation
    // Action, Param1, Param2 and Param3 are 256-byte fields from offsets 19, 275, 531 and 787,
    // which puts the two unused bytes at 1043 and 1044 and ends the record at 1045.
    EXPECT_EQ(b[trigger + 19], 12);      // action length, "level_change"
    EXPECT_EQ(b[trigger + 275], 5);      // param 1 length, "demo0"
    EXPECT_EQ(b[trigger + 787], 3);      // param 3 length, "-42"
    EXPECT_EQ(b[trigger + 1043], 0xC3);
    // The last 52 bytes are the second emitter, hence the n = 1 values such as X 301.
    const std::size_t emitter = b.size() - 52;
    EXPECT_EQ(I32(b, emitter + 1), 301);  // x
    EXPECT_EQ(b[emitter + 18], 10);       // countdown
    EXPECT_EQ(I32(b, emitter + 28), 181); // direction
    EXPECT_EQ(b[emitter + 40], 1);        // wobble
    EXPECT_EQ(I32(b, emitter + 41), 121); // life
    EXPECT_EQ(b[emitter + 48], 250);      // colour red
    EXPECT_EQ(b[emitter + 51], 1);        // fade
}

TEST_F(LevelFile, EveryFieldRoundTripsThroughWriterAndReader) {
    const levelwriter::Level level = FilledLevel();
    // Frame and FrameTicks have no place in the file and must survive, while FallSpeed is set to
    // -10 only to show that a load zeroes it.
    Enemies[1].Frame = 5; // not in the file: kept
    Enemies[1].FrameTicks = 6;
    Enemies[1].FallSpeed = -10.0f; // reset by every load
    Read(levelwriter::EncodeLevel(level));

    EXPECT_EQ(LevelType, 4);
    EXPECT_EQ(LevelNotes[2].Str(), std::string(255, 'n'));
    EXPECT_EQ(LevelNotes[3].Str(), "\xB9\xE6\xEA");
    ASSERT_EQ(AiZoneCount, 2);
    ASSERT_EQ(EnemyCount, 2);
    ASSERT_EQ(BackPicCount, 2);
    ASSERT_EQ(FrontPicCount, 2);
    ASSERT_EQ(ColliBoxCount, 2);
    ASSERT_EQ(TriggerCount, 2);
    ASSERT_EQ(EmitterCount, 2);
    for (std::size_t i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const auto& z = level.AiZones[i - 1];
        EXPECT_EQ(AiZones[i].Kind, z.Kind);
        EXPECT_EQ(AiZones[i].X, z.X);
        EXPECT_EQ(AiZones[i].Y, z.Y);
        EXPECT_EQ(AiZones[i].Width, z.Width);
        EXPECT_EQ(AiZones[i].Height, z.Height);

        const auto& e = level.Enemies[i - 1];
        const TEnemy& E = Enemies[i];
        EXPECT_EQ(E.Enabled, e.Enabled);
        EXPECT_EQ(E.Kind, e.Kind);
        EXPECT_EQ(E.Name.Str(), e.Name);
        EXPECT_EQ(E.ScoreValue, e.ScoreValue);
        EXPECT_EQ(E.Health, e.Health);
        EXPECT_EQ(E.X, e.X);
        EXPECT_EQ(E.Y, e.Y);
        EXPECT_EQ(E.Direction, e.Direction);
        EXPECT_EQ(E.Width, e.Width);
        EXPECT_EQ(E.Height, e.Height);
        EXPECT_EQ(E.Color.R, e.ColorR);
        EXPECT_EQ(E.Color.G, e.ColorG);
        EXPECT_EQ(E.Color.B, e.ColorB);
        EXPECT_EQ(E.Alpha, e.Alpha);
        EXPECT_EQ(E.SoundName.Str(), e.SoundName);
        EXPECT_EQ(E.Movement, e.Movement);
        EXPECT_EQ(E.Speed, e.Speed);
        EXPECT_EQ(E.FallSpeed, 0.0f);
        EXPECT_EQ(E.LastFrame, e.LastFrame);
        EXPECT_EQ(E.TicksPerFrame, e.TicksPerFrame);
        EXPECT_EQ(E.HitCooldownLength, e.HitCooldownLength);
        EXPECT_EQ(E.HitCooldown, e.HitCooldown);

        const auto& b = level.BackPics[i - 1];
        EXPECT_EQ(BackPics[i].Enabled, b.Enabled);
        EXPECT_EQ(BackPics[i].Image, b.Image);
        EXPECT_EQ(BackPics[i].LastFrame, b.LastFrame);
        EXPECT_EQ(BackPics[i].Frame, b.Frame);
        EXPECT_EQ(BackPics[i].X, b.X);
        EXPECT_EQ(BackPics[i].Y, b.Y);

        const auto& f = level.FrontPics[i - 1];
        EXPECT_EQ(FrontPics[i].Enabled, f.Enabled);
        EXPECT_EQ(FrontPics[i].Foreground, f.Foreground);
        EXPECT_EQ(FrontPics[i].Shadow, f.Shadow);
        EXPECT_EQ(FrontPics[i].Image, f.Image);
        EXPECT_EQ(FrontPics[i].Alpha, f.Alpha);
        EXPECT_EQ(FrontPics[i].LastFrame, f.LastFrame);
        EXPECT_EQ(FrontPics[i].Frame, f.Frame);
        EXPECT_EQ(FrontPics[i].X, f.X);
        EXPECT_EQ(FrontPics[i].Y, f.Y);

        const auto& c = level.ColliBoxes[i - 1];
        EXPECT_EQ(ColliBoxes[i].Enabled, 3); // any byte is kept as it stands
        EXPECT_EQ(ColliBoxes[i].X, c.X);
        EXPECT_EQ(ColliBoxes[i].Y, c.Y);
        EXPECT_EQ(ColliBoxes[i].Width, c.Width);
        EXPECT_EQ(ColliBoxes[i].Height, c.Height);

        const auto& t = level.Triggers[i - 1];
        EXPECT_EQ(Triggers[i].Enabled, t.Enabled);
        EXPECT_EQ(Triggers[i].X, t.X);
        EXPECT_EQ(Triggers[i].Y, t.Y);
        EXPECT_EQ(Triggers[i].Width, t.Width);
        EXPECT_EQ(Triggers[i].Height, t.Height);
        EXPECT_EQ(Triggers[i].Activation, t.Activation);
        EXPECT_EQ(Triggers[i].Once, t.Once);
        EXPECT_EQ(Triggers[i].Action.Str(), t.Action);
        EXPECT_EQ(Triggers[i].Param1.Str(), t.Param1);
        EXPECT_EQ(Triggers[i].Param2.Str(), t.Param2);
        EXPECT_EQ(Triggers[i].Param3.Str(), t.Param3);

        const auto& m = level.Emitters[i - 1];
        const TEmitter& M = Emitters[i];
        EXPECT_EQ(M.Enabled, m.Enabled);
        EXPECT_EQ(M.X, m.X);
        EXPECT_EQ(M.Y, m.Y);
        EXPECT_EQ(M.RangeX, m.RangeX);
        EXPECT_EQ(M.RangeY, m.RangeY);
        EXPECT_EQ(M.Interval, m.Interval);
        EXPECT_EQ(M.Countdown, m.Countdown);
        EXPECT_EQ(M.Kind, m.Kind);
        EXPECT_EQ(M.SpeedMin, m.SpeedMin);
        EXPECT_EQ(M.SpeedRange, m.SpeedRange);
        EXPECT_EQ(M.Direction, m.Direction);
        EXPECT_EQ(M.Wobble, m.Wobble);
        EXPECT_EQ(M.Life, m.Life);
        EXPECT_EQ(M.RandomLife, m.RandomLife);
        EXPECT_EQ(M.Alpha, m.Alpha);
        EXPECT_EQ(M.RandomAlpha, m.RandomAlpha);
        EXPECT_EQ(M.ColorR, m.ColorR);
        EXPECT_EQ(M.ColorG, m.ColorG);
        EXPECT_EQ(M.ColorB, m.ColorB);
        EXPECT_EQ(M.Fade, m.Fade);
    }
    EXPECT_EQ(Enemies[1].Frame, 5);
    EXPECT_EQ(Enemies[1].FrameTicks, 6);
}

// The writer stores the 30 characters in the name's fixed field; the reader keeps the first 17,
// and the score, sound name and hit cooldown after it still come from their fixed offsets.
TEST_F(LevelFile, EnemyNameKeepsSeventeenCharactersAndLaterFieldsTheirOffsets) {
    levelwriter::Level level;
    levelwriter::Enemy e = FilledEnemy(0);
    e.Name = "abcdefghijklmnopqrstuvwxyz0123"; // 30 characters
    level.Enemies.push_back(e);
    Read(levelwriter::EncodeLevel(level));
    ASSERT_EQ(EnemyCount, 1);
    EXPECT_EQ(Enemies[1].Name.Str(), "abcdefghijklmnopq");
    EXPECT_EQ(Enemies[1].ScoreValue, e.ScoreValue);
    EXPECT_EQ(Enemies[1].SoundName.Str(), e.SoundName);
    EXPECT_EQ(Enemies[1].HitCooldown, e.HitCooldown);
}

// A load overwrites only the first count entries: index 3 holds n = 22 from the second read, while
// indexes 4 to 10 keep n = 3 to 9 from the first.
TEST_F(LevelFile, SmallerLevelLeavesEntriesBeyondItsCountAlone) {
    levelwriter::Level big;
    for (int n = 0; n < 10; ++n) {
        big.Enemies.push_back(FilledEnemy(n));
    }
    Read(levelwriter::EncodeLevel(big));
    levelwriter::Level small;
    for (int n = 20; n < 23; ++n) {
        small.Enemies.push_back(FilledEnemy(n));
    }
    Read(levelwriter::EncodeLevel(small));
    EXPECT_EQ(EnemyCount, 3);
    EXPECT_EQ(Enemies[3].Name.Str(), "enemy22");
    EXPECT_EQ(Enemies[4].Name.Str(), "enemy3");
    EXPECT_EQ(Enemies[10].Name.Str(), "enemy9");
}

TEST_F(LevelFile, EveryCutShortFileRaisesNamingTheFile) {
    const std::vector<uint8_t> full = levelwriter::EncodeLevel(FilledLevel());
    // Every shorter length, from 0 bytes up to one byte short, must raise; each check reuses the
    // same buffer with a smaller size.
    for (std::size_t size = 0; size < full.size(); ++size) {
        SCOPED_TRACE(size);
        ExpectIoError([&] { ReadLevelData(full.data(), size, kFile); });
    }
    std::vector<uint8_t> longer = full;
    longer.resize(full.size() + 100, 0xFF); // bytes after the emitters are not read
    EXPECT_NO_THROW(Read(longer));
}

// One byte is cut from the third emitter. The message names the section, EmitterCount already
// holds the file's 3, and the two complete emitters before it are kept.
TEST_F(LevelFile, LastEmitterCutShortKeepsTheOnesBeforeAndTheCount) {
    levelwriter::Level level;
    for (int n = 0; n < 3; ++n) {
        level.Emitters.push_back(FilledLevel().Emitters[0]);
        level.Emitters.back().X = 500 + n;
    }
    std::vector<uint8_t> bytes = levelwriter::EncodeLevel(level);
    bytes.pop_back();
    ExpectIoError([&] { Read(bytes); }, "particle emitters");
    EXPECT_EQ(EmitterCount, 3);
    EXPECT_EQ(Emitters[1].X, 500);
    EXPECT_EQ(Emitters[2].X, 501);
}

// One section whose count is patched past its limit; the tests take the limit to be the largest
// count a read accepts.
struct CountCase {
    const char* section;
    int32_t capacity;
    int index; // section position: 0 zones, 1 enemies (a byte count), 2 back pictures ... 6
               // emitters
};

// Enemies are left out because their count is a single byte. Each case fills only the sections
// before the target, so the target's count and all later ones are the trailing bytes.
TEST_F(LevelFile, CountAboveCapacityRaisesWhenReadAndKeepsEarlierSections) {
    const CountCase cases[] = {
        {"turn-around zones", 999, 0}, {"back pictures", 999, 2}, {"front pictures", 999, 3},
        {"collision boxes", 999, 4},   {"triggers", 999, 5},      {"particle emitters", 256, 6},
    };
    const levelwriter::Level filled = FilledLevel();
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.section);
        ResetLevelGlobals();
        levelwriter::Level level;
        level.StartX = 77.0f;
        if (c.index > 0) {
            level.AiZones = {filled.AiZones[0]};
            level.Enemies = {filled.Enemies[0]};
        }
        if (c.index > 2) {
            level.BackPics = {filled.BackPics[0]};
        }
        if (c.index > 3) {
            level.FrontPics = {filled.FrontPics[0]};
        }
        if (c.index > 4) {
            level.ColliBoxes = {filled.ColliBoxes[0]};
        }
        if (c.index > 5) {
            level.Triggers = {filled.Triggers[0]};
        }
        // Earlier sections hold one record each, the target and later ones none.
        std::vector<uint8_t> bytes = levelwriter::EncodeLevel(level);
        // The target's count and the later ones are at the end; the enemy count is one byte.
        std::size_t countsFromEnd = 4 * static_cast<std::size_t>(7 - c.index);
        // The zone count is followed by the one-byte enemy count and five 4-byte counts: 28 - 3 =
        // 25 bytes from the end. In an empty level that is offset 1082 - 25 = 1057.
        if (c.index == 0) {
            countsFromEnd -= 3;
        }
        const std::size_t at = bytes.size() - countsFromEnd;
        PutI32(bytes, at, c.capacity);
        // At capacity the count is accepted (and the records are then missing).
        ExpectIoError([&] { Read(bytes); }, std::string("(") + c.section + ")");
        ResetLevelGlobals();
        PutI32(bytes, at, c.capacity + 1);
        ExpectIoError([&] { Read(bytes); }, c.section);
        // A count past capacity raises without undoing what was already read: the start position
        // and the earlier zone and trigger records stay, and no emitters are loaded.
        EXPECT_EQ(Players[1].X, 77.0f);
        EXPECT_EQ(AiZoneCount, c.index > 0 ? 1 : 0);
        EXPECT_EQ(TriggerCount, c.index > 5 ? 1 : 0);
        EXPECT_EQ(EmitterCount, 0);
    }
}

TEST_F(LevelFile, CountBelowOneLoadsNoRecords) {
    levelwriter::Level level;
    level.BackPics = {FilledLevel().BackPics[0]};
    std::vector<uint8_t> bytes = levelwriter::EncodeLevel(level);
    // 1057 is the zone count in a level whose zone count comes first and stays at zero records.
    PutI32(bytes, 1057, -5); // zones
    Read(bytes);
    // The negative count is stored as it stands, no zone records are read, and reading goes on, so
    // the back picture after it still loads.
    EXPECT_EQ(AiZoneCount, -5);
    EXPECT_EQ(BackPicCount, 1);
    EXPECT_EQ(BackPics[1].X, -7);
}

// The resets clear each table with one zero fill: a record member whose start value is not zero
// bytes would come back wrong.
template <typename Record> class TableRecord : public ::testing::Test {};
using TableRecords =
    ::testing::Types<TPlayer, TPlayerDefaults, TEnemy, TAiZone, TBackPic, TFrontPic, TColliBox,
                     TTrigger, TEmitter, TScoreRecord, ShortString<255>>;
TYPED_TEST_SUITE(TableRecord, TableRecords);

TYPED_TEST(TableRecord, StartValueIsZeroBytes) {
    // The storage is zero-filled before construction, so padding bytes start at zero and only a
    // member whose start value is not zero bytes can make the check fail.
    alignas(TypeParam) std::array<unsigned char, sizeof(TypeParam)> bytes{};
    ::new (bytes.data()) TypeParam{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
}

TEST(PlainFileName, RefusesNamesThatLeaveTheirFolder) {
    // Separators of either kind, leading slashes, drive prefixes, "." and "..", and control
    // characters such as a newline are all refused. The message holds the name and "<kind> name",
    // here "level name".
    for (const char* name : {"..\\demo", "../demo", "a\\b", "a/b", "/etc/passwd", "\\demo",
                             "C:demo", "c:\\x", "..", ".", "de\nmo"}) {
        SCOPED_TRACE(name);
        try {
            CheckPlainFileName(name, "level");
            ADD_FAILURE() << "accepted";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("level name"), std::string::npos) << e.Message;
        }
    }
    // The empty name, dots inside a name and bytes above 0x7F are accepted; only a bare "." or
    // ".." counts as a parent step.
    for (const char* name : {"demo", "99", "", "...x", "a..b", "level.v2", "\xB9\xE6"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(CheckPlainFileName(name, "level"));
    }
}

} // namespace
