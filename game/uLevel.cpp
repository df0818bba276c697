/*
 * Defines the level tables and globals and fills them from a level file's bytes. ReadLevelData
 * drives a TLevelReader through a fixed order: a header of 1057 bytes, the turn-around zones, the
 * enemies with a one-byte count, then five sections with Integer counts. Each record reader
 * consumes its record's exact byte layout, skipped fields included, so a wrong width shifts every
 * later field. A short read or an over-capacity count throws EInOutError. The fields and records
 * read before the error stay in the tables.
 */
#include "game/uLevel.h"

#include "game/uTables.h"
#include "platform/rtl/SysUtils.h"

#include <bit>

std::array<TPlayer, kMaxPlayers + 1> Players;
uint8_t CurrentPlayer = 1;
std::array<TPlayerDefaults, kMaxPlayers + 1> PlayerDefaults;
std::array<TEnemy, kMaxEnemies + 1> Enemies;
uint8_t EnemyCount = 0;
std::array<TAiZone, kMaxAiZones + 1> AiZones;
int32_t AiZoneCount = 0;
std::array<TBackPic, kMaxBackPics + 1> BackPics;
int32_t BackPicCount = 0;
std::array<TFrontPic, kMaxFrontPics + 1> FrontPics;
int32_t FrontPicCount = 0;
std::array<TColliBox, kMaxColliBoxes + 1> ColliBoxes;
int32_t ColliBoxCount = 0;
std::array<TTrigger, kMaxTriggers + 1> Triggers;
int32_t TriggerCount = 0;
std::array<TEmitter, kMaxEmitters + 1> Emitters;
int32_t EmitterCount = 0;

ShortString<255> CurrentLevel;
ShortString<255> LevelHeader;
uint8_t LevelType = 0;
TRGB LevelColor;
uint8_t ShadowOffset = 0;
uint8_t ShadowAlpha = 0;
TFileBool SkyEnabled = 0;
uint8_t BackThemeNumber = 0;
uint8_t FrontThemeNumber = 0;
std::array<ShortString<255>, 4> LevelNotes;
std::array<int32_t, 4> CameraLimits{};
float RespawnX = 0, RespawnY = 0;
bool RespawnFacingLeft = false;
float Fade = 0;
bool FadingIn = false;
int32_t ScrollX = 0, ScrollY = 0;
bool ExitOpen = false;
int32_t EnemiesLeft = 0;
int32_t LevelTimer = 0;
uint8_t MessagePicture = 0;
bool MessageRequested = false;
uint8_t MessageAlpha = 0;
bool Paused = false;
bool PauseChoice = false;
bool PauseConfirm = false;

namespace {

// Reads little-endian fields from the bytes of one file; every read past the end raises.
class TLevelReader {
public:
    // The reader keeps a reference to fileName and a pointer to data, so both must outlive it.
    TLevelReader(const uint8_t* data, std::size_t size, const std::string& fileName)
        : data_(data), size_(size), fileName_(fileName) {}

    // The part of the file being read, for the error message.
    void Section(const char* name) { section_ = name; }

    uint8_t Byte() { return *Take(1); }

    int32_t Integer() {
        const uint8_t* p = Take(4);
        // Little-endian: the bytes 01 02 00 00 give 0x0201, which is 513, and bit 7 of the last
        // byte becomes the sign after the cast.
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 |
                                    static_cast<uint32_t>(p[3]) << 24);
    }

    // Reinterprets the four bytes as an IEEE single, so 00 00 80 3F reads as 1.0.
    float Single() { return std::bit_cast<float>(static_cast<uint32_t>(Integer())); }

    // A 256-byte text: a length byte, then 255 character bytes; the string keeps the whole field
    // as far as it fits.
    template <std::size_t N> void Text(ShortString<N>& out) { out.AssignField(Take(256)); }

    // Skipped fields still raise when they run past the end.
    void Skip(std::size_t count) { Take(count); }

    // A section's count; raises when it does not fit the table.
    int32_t Count(int32_t capacity) {
        const int32_t count = Integer();
        // Only the upper bound is checked: a negative count passes and reads no records.
        if (count > capacity) {
            throw EInOutError(Format("Level file \"%s\": %s count %d is above the capacity %d",
                                     {fileName_, section_, count, capacity}));
        }
        return count;
    }

private:
    const uint8_t* Take(std::size_t count) {
        // pos_ never passes size_, so size_ - pos_ cannot wrap, and the test also holds for any
        // large count.
        if (size_ - pos_ < count) {
            throw EInOutError(Format("Level file \"%s\" ends early (%s)", {fileName_, section_}));
        }
        const uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }

    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    const std::string& fileName_;
    const char* section_ = "header";
};

// 17 bytes per record: the kind byte, then four Integers.
void ReadAiZone(TLevelReader& r, TAiZone& z) {
    z.Kind = r.Byte();
    z.X = r.Integer();
    z.Y = r.Integer();
    z.Width = r.Integer();
    z.Height = r.Integer();
}

// 577 bytes per record, the enemy size the loader budgets for. FallSpeed is reset here, while
// Frame and FrameTicks are not in the file and keep whatever the entry held.
void ReadEnemy(TLevelReader& r, TEnemy& e) {
    e.Enabled = r.Byte();
    e.Kind = r.Byte();
    r.Text(e.Name);
    e.ScoreValue = r.Integer();
    e.Health = r.Integer();
    e.X = r.Single();
    e.Y = r.Single();
    e.Direction = r.Single();
    e.Width = r.Integer();
    e.Height = r.Integer();
    e.Color.R = r.Byte();
    e.Color.G = r.Byte();
    e.Color.B = r.Byte();
    e.Alpha = r.Byte();
    r.Text(e.SoundName);
    e.Movement = r.Byte();
    e.Speed = r.Single();
    // One unused byte lies between Speed and LastFrame, and nine more (a byte and two Integers)
    // come before the cooldowns.
    r.Skip(1);
    e.LastFrame = r.Integer();
    e.TicksPerFrame = r.Integer();
    r.Skip(1 + 4 + 4);
    e.HitCooldownLength = r.Integer();
    e.HitCooldown = r.Integer();
    e.FallSpeed = 0;
}

void ReadBackPic(TLevelReader& r, TBackPic& b) {
    b.Enabled = r.Byte();
    b.Image = r.Byte();
    b.LastFrame = r.Byte();
    b.Frame = r.Byte();
    b.X = r.Integer();
    b.Y = r.Integer();
}

void ReadFrontPic(TLevelReader& r, TFrontPic& f) {
    f.Enabled = r.Byte();
    f.Foreground = r.Byte();
    f.Shadow = r.Byte();
    f.Image = r.Byte();
    f.Alpha = r.Byte();
    f.LastFrame = r.Byte();
    f.Frame = r.Byte();
    f.X = r.Integer();
    f.Y = r.Integer();
}

// 18 bytes per record: a flag byte, one skipped byte and four Integers.
void ReadColliBox(TLevelReader& r, TColliBox& c) {
    c.Enabled = r.Byte();
    r.Skip(1);
    c.X = r.Integer();
    c.Y = r.Integer();
    c.Width = r.Integer();
    c.Height = r.Integer();
}

// 1045 bytes per record, including four 256-byte texts and two skipped bytes at the end.
void ReadTrigger(TLevelReader& r, TTrigger& t) {
    t.Enabled = r.Byte();
    t.X = r.Integer();
    t.Y = r.Integer();
    t.Width = r.Integer();
    t.Height = r.Integer();
    t.Activation = r.Byte();
    t.Once = r.Byte();
    r.Text(t.Action);
    r.Text(t.Param1);
    r.Text(t.Param2);
    r.Text(t.Param3);
    r.Skip(2);
}

// 52 bytes per record; the two Integers after Direction are skipped.
void ReadEmitter(TLevelReader& r, TEmitter& e) {
    e.Enabled = r.Byte();
    e.X = r.Integer();
    e.Y = r.Integer();
    e.RangeX = r.Integer();
    e.RangeY = r.Integer();
    e.Interval = r.Byte();
    e.Countdown = r.Byte();
    e.Kind = r.Byte();
    e.SpeedMin = r.Integer();
    e.SpeedRange = r.Integer();
    e.Direction = r.Integer();
    r.Skip(4 + 4);
    e.Wobble = r.Byte();
    e.Life = r.Integer();
    e.RandomLife = r.Byte();
    e.Alpha = r.Byte();
    e.RandomAlpha = r.Byte();
    e.ColorR = r.Byte();
    e.ColorG = r.Byte();
    e.ColorB = r.Byte();
    e.Fade = r.Byte();
}

// Reads one section with an Integer count into entries 1, 2, ... of table.
template <class T, std::size_t N, class ReadRecord>
void ReadSection(TLevelReader& r, const char* name, std::array<T, N>& table, int32_t& count,
                 ReadRecord readRecord) {
    r.Section(name);
    // The capacity is N - 1 because entry 0 is unused, so a 1000-entry table takes at most 999
    // records.
    count = r.Count(static_cast<int32_t>(N - 1));
    for (int32_t i = 1; i <= count; ++i) {
        readRecord(r, table[static_cast<std::size_t>(i)]);
    }
}

} // namespace

void ReadLevelData(const uint8_t* data, std::size_t size, const std::string& fileName) {
    TLevelReader r(data, size, fileName);
    // The header is a 256-byte text, nine bytes, three 256-byte notes, four camera Integers and
    // two Singles, 1057 bytes in all.
    r.Text(LevelHeader);
    LevelType = r.Byte();
    LevelColor.R = r.Byte();
    LevelColor.G = r.Byte();
    LevelColor.B = r.Byte();
    ShadowOffset = r.Byte();
    ShadowAlpha = r.Byte();
    SkyEnabled = r.Byte();
    BackThemeNumber = r.Byte();
    FrontThemeNumber = r.Byte();
    for (int i = 1; i <= 3; ++i) {
        // The notes fill entries 1 to 3, and entry 0 is left as it was.
        r.Text(LevelNotes[static_cast<std::size_t>(i)]);
    }
    for (int32_t& limit : CameraLimits) {
        limit = r.Integer();
    }
    // The start point goes straight into the current player and is copied as the first respawn
    // point.
    TPlayer& player = Players[CurrentPlayer];
    player.X = r.Single();
    player.Y = r.Single();
    RespawnX = player.X;
    RespawnY = player.Y;

    ReadSection(r, "turn-around zones", AiZones, AiZoneCount, ReadAiZone);
    r.Section("enemies");
    // The enemy count is a single byte of at most 255, so it always fits the 257-entry table
    // without a capacity check.
    EnemyCount = r.Byte();
    for (int i = 1; i <= EnemyCount; ++i) {
        ReadEnemy(r, Enemies[static_cast<std::size_t>(i)]);
    }
    ReadSection(r, "back pictures", BackPics, BackPicCount, ReadBackPic);
    ReadSection(r, "front pictures", FrontPics, FrontPicCount, ReadFrontPic);
    ReadSection(r, "collision boxes", ColliBoxes, ColliBoxCount, ReadColliBox);
    ReadSection(r, "triggers", Triggers, TriggerCount, ReadTrigger);
    ReadSection(r, "particle emitters", Emitters, EmitterCount, ReadEmitter);
}

void CheckPlainFileName(const std::string& name, const char* what) {
    // Rejects "." and "..", and any name holding a backslash, slash, colon or byte below 0x20.
    // "01" passes, while "..\01" and "c:x" raise.
    bool plain = name != "." && name != "..";
    for (const char c : name) {
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) {
            plain = false;
        }
    }
    if (!plain) {
        throw EInOutError(Format("The %s name \"%s\" is not a plain file name", {what, name}));
    }
}

void ResetLevelGlobals() {
    ClearTable(Players);
    CurrentPlayer = 1;
    ClearTable(PlayerDefaults);
    ClearTable(Enemies);
    EnemyCount = 0;
    ClearTable(AiZones);
    AiZoneCount = 0;
    ClearTable(BackPics);
    BackPicCount = 0;
    ClearTable(FrontPics);
    FrontPicCount = 0;
    ClearTable(ColliBoxes);
    ColliBoxCount = 0;
    ClearTable(Triggers);
    TriggerCount = 0;
    ClearTable(Emitters);
    EmitterCount = 0;
    CurrentLevel = ShortString<255>{};
    LevelHeader = ShortString<255>{};
    LevelType = 0;
    LevelColor = TRGB{};
    ShadowOffset = 0;
    ShadowAlpha = 0;
    SkyEnabled = 0;
    BackThemeNumber = 0;
    FrontThemeNumber = 0;
    LevelNotes.fill(ShortString<255>{});
    CameraLimits.fill(0);
    RespawnX = 0;
    RespawnY = 0;
    RespawnFacingLeft = false;
    Fade = 0;
    FadingIn = false;
    ScrollX = 0;
    ScrollY = 0;
    ExitOpen = false;
    EnemiesLeft = 0;
    LevelTimer = 0;
    MessagePicture = 0;
    MessageRequested = false;
    MessageAlpha = 0;
    Paused = false;
    PauseChoice = false;
    PauseConfirm = false;
}
