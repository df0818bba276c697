// The level in memory: fixed tables of plain records, the level globals and the level file loader.
//
// Tables are 1-based: each is a std::array of capacity + 1 entries whose entry 0 is never used,
// with a separate count; every loop over a table runs from 1 to its count. Entries beyond the
// count keep whatever an earlier level left there. There is exactly one level in memory.
//
// Booleans that come from the level file are kept as the file's byte (TFileBool): 0 is false, any
// other byte true; "the Enabled byte is 1" is `Enabled == 1`. Texts are code page 1250.
#pragma once

#include "platform/rtl/System.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using TFileBool = uint8_t;

inline constexpr int kMaxPlayers = 2;
inline constexpr int kMaxEnemies = 256;
inline constexpr int kMaxAiZones = 999;
inline constexpr int kMaxBackPics = 999;
inline constexpr int kMaxFrontPics = 999;
inline constexpr int kMaxColliBoxes = 999;
inline constexpr int kMaxTriggers = 999;
inline constexpr int kMaxEmitters = 256;

// Red, green, blue.
struct TRGB {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

struct TPlayer {
    bool Enabled = false;     // takes input
    bool JumpEnabled = false; // may jump
    bool ShootEnabled = false;
    bool ShootReady = false; // second firing condition
    uint8_t Kind = 0;        // 0 grell form, 1 bat form
    float X = 0, Y = 0;      // top-left corner, world pixels
    int32_t Width = 0, Height = 0;
    uint8_t Alpha = 0; // drawn with Alpha - 1
    float MaxFallSpeed = 0;
    float SpeedY = 0; // positive downward
    float FallDelay = 0;
    float FallDelayReset = 0;
    float MaxWalkSpeed = 0;
    float SpeedX = 0; // positive to the right
    float Friction = 0;
    bool InWater = false;
    bool CanJump = false;
    bool CanDoubleJump = false;
    bool NearApex = false;
    std::array<bool, 4> Items{}; // [1..3]
    int32_t Coins = 0;
    std::array<float, 14> HotspotX{}; // [1..13], relative to (X, Y)
    std::array<float, 14> HotspotY{};
    uint8_t Animation = 0;                   // 0 idle, 1 walk, 2 rise, 3 fall
    std::array<uint8_t, 13> AnimLastFrame{}; // [0..12] by animation id
    std::array<uint8_t, 13> AnimFrame{};
    std::array<int32_t, 13> AnimTicks{};
    bool FacingLeft = false;
    int32_t HitCooldown = 0;
    int32_t HitCooldownLength = 0;
    int32_t MaxEnergy = 0;
    int32_t Energy = 0;
    std::array<float, 15> LeftPointX{}; // [1..14], relative to (X, Y) when facing left
    std::array<float, 15> LeftPointY{};
    std::array<float, 15> RightPointX{}; // [1..14] when facing right
    std::array<float, 15> RightPointY{};
    int32_t ShotCooldown = 0;
    int32_t ShotReload = 0;
};

// The player holds all three items.
inline bool HoldsAllItems(const TPlayer& P) {
    return P.Items[1] && P.Items[2] && P.Items[3];
}

// Snapshot of a player's physics parameters (same names as in TPlayer).
struct TPlayerDefaults {
    uint8_t Alpha = 0;
    float MaxFallSpeed = 0;
    float FallDelay = 0;
    float FallDelayReset = 0;
    float MaxWalkSpeed = 0;
    float Friction = 0;
    int32_t MaxEnergy = 0;
    int32_t ShotCooldown = 0;
    int32_t ShotReload = 0;
};

struct TEnemy {
    TFileBool Enabled = 0; // exists: moves, collides, is drawn
    uint8_t Kind = 0;      // sprite EnemySprites[Kind div 2]
    ShortString<17> Name;  // nothing in the game reads it
    int32_t ScoreValue = 0;
    int32_t Health = 0;
    float X = 0, Y = 0;
    float Direction = 0; // degrees; mirrored below 180
    int32_t Width = 0, Height = 0;
    TRGB Color;
    uint8_t Alpha = 0;
    ShortString<255> SoundName;
    uint8_t Movement = 0; // 1 horizontal patrol, 2 vertical patrol, 3 chase
    float Speed = 0;
    float FallSpeed = 0; // 0 after loading
    int32_t LastFrame = 0;
    int32_t TicksPerFrame = 0;
    uint8_t Frame = 0;      // not in the file
    int32_t FrameTicks = 0; // not in the file
    int32_t HitCooldownLength = 0;
    int32_t HitCooldown = 0;
};

// Enemy turn-around zone.
struct TAiZone {
    uint8_t Kind = 0; // nothing reads it
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

struct TBackPic {
    TFileBool Enabled = 0;
    uint8_t Image = 0; // index into BackThemeSprites
    uint8_t LastFrame = 0;
    uint8_t Frame = 0;
    int32_t X = 0, Y = 0;
};

struct TFrontPic {
    TFileBool Enabled = 0;
    TFileBool Foreground = 0; // drawn after the enemies
    TFileBool Shadow = 0;
    uint8_t Image = 0; // index into FrontThemeSprites
    uint8_t Alpha = 0; // drawn with Alpha - 1 modulo 256
    uint8_t LastFrame = 0;
    uint8_t Frame = 0;
    int32_t X = 0, Y = 0;
};

struct TColliBox {
    TFileBool Enabled = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

struct TTrigger {
    TFileBool Enabled = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    uint8_t Activation = 0; // 0 probe point inside, 1 player near, 2 bullet inside
    TFileBool Once = 0;     // switches itself off after firing
    ShortString<255> Action;
    ShortString<255> Param1; // numbers as decimal text
    ShortString<255> Param2;
    ShortString<255> Param3;
};

// Particle source.
struct TEmitter {
    TFileBool Enabled = 0;
    int32_t X = 0, Y = 0;           // top-left corner of the spawn area
    int32_t RangeX = 0, RangeY = 0; // size of the spawn area
    uint8_t Interval = 0;           // frames between spawns (0 acts as 256)
    uint8_t Countdown = 0;          // frames to the next spawn (0 acts as 256)
    uint8_t Kind = 0;               // index into ParticleSprites
    int32_t SpeedMin = 0;
    int32_t SpeedRange = 0;
    int32_t Direction = 0; // degrees
    TFileBool Wobble = 0;
    int32_t Life = 0; // frames
    TFileBool RandomLife = 0;
    uint8_t Alpha = 0;
    TFileBool RandomAlpha = 0;
    uint8_t ColorR = 0, ColorG = 0, ColorB = 0;
    TFileBool Fade = 0;
};

// Tables.
extern std::array<TPlayer, kMaxPlayers + 1> Players;
extern uint8_t CurrentPlayer; // always 1
extern std::array<TPlayerDefaults, kMaxPlayers + 1> PlayerDefaults;
extern std::array<TEnemy, kMaxEnemies + 1> Enemies;
extern uint8_t EnemyCount;
extern std::array<TAiZone, kMaxAiZones + 1> AiZones;
extern int32_t AiZoneCount;
extern std::array<TBackPic, kMaxBackPics + 1> BackPics;
extern int32_t BackPicCount;
extern std::array<TFrontPic, kMaxFrontPics + 1> FrontPics;
extern int32_t FrontPicCount;
extern std::array<TColliBox, kMaxColliBoxes + 1> ColliBoxes;
extern int32_t ColliBoxCount;
extern std::array<TTrigger, kMaxTriggers + 1> Triggers;
extern int32_t TriggerCount;
extern std::array<TEmitter, kMaxEmitters + 1> Emitters;
extern int32_t EmitterCount;

// Level globals.
extern ShortString<255> CurrentLevel; // name last passed to LoadLevel
extern ShortString<255> LevelHeader;  // nothing reads it
extern uint8_t LevelType;             // 0 normal, 1 timed, 2 boss, 4 last enemy
extern TRGB LevelColor;
extern uint8_t ShadowOffset;
extern uint8_t ShadowAlpha;
extern TFileBool SkyEnabled;
extern uint8_t BackThemeNumber;
extern uint8_t FrontThemeNumber;
extern std::array<ShortString<255>, 4> LevelNotes; // [1..3]; nothing reads them
// [0] largest ScrollY, [1] smallest ScrollY, [2] largest ScrollX, [3] smallest ScrollX; 0: no
// limit.
extern std::array<int32_t, 4> CameraLimits;
extern float RespawnX, RespawnY;
extern bool RespawnFacingLeft;
extern float Fade;    // full-screen overlay, 0 clear to 255 covered
extern bool FadingIn; // the overlay withdraws (true) or covers (false)
extern int32_t ScrollX, ScrollY;
extern bool ExitOpen; // the exit of a last-enemy level is open
extern int32_t EnemiesLeft;
extern int32_t LevelTimer;     // time units left in a timed level
extern uint8_t MessagePicture; // index into MiscSprites
extern bool MessageRequested;
extern uint8_t MessageAlpha;
extern bool Paused;
extern bool PauseChoice; // true: resume
extern bool PauseConfirm;

// Loads "data\level\" + Name + ".lvl" into the tables and globals, sets Fade to 255 and starts the
// level's music cue. Raises EInOutError naming the file when it cannot be read, ends early, holds
// a count above a table's capacity, or when Name is not a plain file name.
void LoadLevel(const std::string& Name);

// Fills the tables and globals from the bytes of a level file (what LoadLevel reads), stopping
// with EInOutError naming fileName at the first field the data does not hold.
void ReadLevelData(const uint8_t* data, std::size_t size, const std::string& fileName);

// Raises EInOutError unless name is a plain file name that stays inside its folder: no path
// separator, no drive, not "." or "..", no control character. what names the kind of file.
void CheckPlainFileName(const std::string& name, const char* what);

// Puts every table, count and level global back to its start value.
void ResetLevelGlobals();
