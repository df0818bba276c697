// Writes level files in the format the game's LoadLevel reads: little-endian, packed, texts as
// 256-byte fields (a length byte, then 255 character bytes, code page 1250).
//
// Build a level in code, then encode or write it:
//     levelwriter::Level level;
//     level.Type = 0;
//     level.StartX = 100;
//     level.StartY = 300;
//     level.ColliBoxes.push_back({.Enabled = 1, .X = 0, .Y = 500, .Width = 2000, .Height = 40});
//     level.Triggers.push_back({.Enabled = 1, .X = 50, .Y = 400, .Width = 100, .Height = 100,
//                               .Action = "fade_in"});
//     levelwriter::WriteLevel("dist/data/level/demo.lvl", level);
// Every field defaults to 0 or empty. Fields the game does not read are written as given.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace levelwriter {

struct AiZone {
    uint8_t Kind = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

struct Enemy {
    uint8_t Enabled = 0;
    uint8_t Kind = 0;
    std::string Name; // the game keeps the first 17 characters
    int32_t ScoreValue = 0;
    int32_t Health = 0;
    float X = 0, Y = 0;
    float Direction = 0;
    int32_t Width = 0, Height = 0;
    uint8_t ColorR = 0, ColorG = 0, ColorB = 0;
    uint8_t Alpha = 0;
    std::string SoundName;
    uint8_t Movement = 0;
    float Speed = 0;
    uint8_t Unused551 = 0;
    int32_t LastFrame = 0;
    int32_t TicksPerFrame = 0;
    uint8_t Unused560 = 0;
    int32_t Unused561 = 0;
    int32_t Unused565 = 0;
    int32_t HitCooldownLength = 0;
    int32_t HitCooldown = 0;
};

struct BackPic {
    uint8_t Enabled = 0;
    uint8_t Image = 0;
    uint8_t LastFrame = 0;
    uint8_t Frame = 0;
    int32_t X = 0, Y = 0;
};

struct FrontPic {
    uint8_t Enabled = 0;
    uint8_t Foreground = 0;
    uint8_t Shadow = 0;
    uint8_t Image = 0;
    uint8_t Alpha = 0;
    uint8_t LastFrame = 0;
    uint8_t Frame = 0;
    int32_t X = 0, Y = 0;
};

struct ColliBox {
    uint8_t Enabled = 0;
    uint8_t Unused1 = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};

struct Trigger {
    uint8_t Enabled = 0;
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
    uint8_t Activation = 0;
    uint8_t Once = 0;
    std::string Action;
    std::string Param1, Param2, Param3;
    uint8_t Unused1043 = 0, Unused1044 = 0;
};

struct Emitter {
    uint8_t Enabled = 0;
    int32_t X = 0, Y = 0;
    int32_t RangeX = 0, RangeY = 0;
    uint8_t Interval = 0;
    uint8_t Countdown = 0;
    uint8_t Kind = 0;
    int32_t SpeedMin = 0;
    int32_t SpeedRange = 0;
    int32_t Direction = 0;
    int32_t Unused32 = 0, Unused36 = 0;
    uint8_t Wobble = 0;
    int32_t Life = 0;
    uint8_t RandomLife = 0;
    uint8_t Alpha = 0;
    uint8_t RandomAlpha = 0;
    uint8_t ColorR = 0, ColorG = 0, ColorB = 0;
    uint8_t Fade = 0;
};

struct Level {
    std::string Header;
    uint8_t Type = 0; // 0 normal, 1 timed, 2 boss, 4 last enemy
    uint8_t ColorR = 0, ColorG = 0, ColorB = 0;
    uint8_t ShadowOffset = 0;
    uint8_t ShadowAlpha = 0;
    uint8_t SkyEnabled = 0;
    uint8_t BackThemeNumber = 0;
    uint8_t FrontThemeNumber = 0;
    std::array<std::string, 3> Notes;
    // Largest ScrollY, smallest ScrollY, largest ScrollX, smallest ScrollX; 0 means no limit.
    std::array<int32_t, 4> CameraLimits{};
    float StartX = 0, StartY = 0; // the player's start
    std::vector<AiZone> AiZones;
    std::vector<Enemy> Enemies; // at most 255: the file counts them in one byte
    std::vector<BackPic> BackPics;
    std::vector<FrontPic> FrontPics;
    std::vector<ColliBox> ColliBoxes;
    std::vector<Trigger> Triggers;
    std::vector<Emitter> Emitters;
};

// The file's bytes. Raises std::invalid_argument for a text longer than 255 bytes or more than
// 255 enemies. Section counts are the vectors' sizes, not checked against the game's tables.
std::vector<uint8_t> EncodeLevel(const Level& level);

// Encodes level into the file at path (a Linux path); raises std::runtime_error when the file
// cannot be written.
void WriteLevel(const std::string& path, const Level& level);

} // namespace levelwriter
