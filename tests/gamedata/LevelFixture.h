// A level with every section filled and every field, the unread ones too, set to its own value,
// so a reader that takes a field from the wrong offset or width is caught.
#pragma once

#include "content/levelwriter/LevelWriter.h"

#include <string>

// Each field is offset by n, so two enemies built with different n differ in every field; the
// sound name also gains n 'x' characters, so enemy 0's is 8 bytes long and enemy 1's is 9. The
// byte fields wrap modulo 256 for large n: Alpha for n = 22 is 240 + 22 = 262, stored as 6.
inline levelwriter::Enemy FilledEnemy(int n) {
    levelwriter::Enemy e;
    e.Enabled = 1;
    e.Kind = static_cast<uint8_t>(4 + n);
    e.Name = "enemy" + std::to_string(n);
    e.ScoreValue = 10 + n;
    e.Health = -3 - n;
    e.X = 100.5f + n;
    e.Y = -20.25f - n;
    e.Direction = 270.0f - n;
    e.Width = 64 + n;
    e.Height = 80 + n;
    e.ColorR = static_cast<uint8_t>(200 + n);
    e.ColorG = static_cast<uint8_t>(150 + n);
    e.ColorB = static_cast<uint8_t>(100 + n);
    e.Alpha = static_cast<uint8_t>(240 + n);
    e.SoundName = "duch.wav" + std::string(static_cast<std::size_t>(n), 'x');
    e.Movement = static_cast<uint8_t>(1 + n);
    e.Speed = 1.75f + n;
    // The unused fields get distinct non-zero values that no test reads back, so a reader that
    // takes a neighbour's bytes would pick these up instead of the expected ones.
    e.Unused551 = 0xA1;
    e.LastFrame = 7 + n;
    e.TicksPerFrame = 3 + n;
    e.Unused560 = 0xA2;
    e.Unused561 = -1;
    e.Unused565 = 0x7EADBEEF;
    e.HitCooldownLength = 40 + n;
    e.HitCooldown = 9 + n;
    return e;
}

// Every section gets two records with the loop index folded into the varying fields, so tests can
// tell record 1 from record 2 and expect a count of 2 everywhere.
inline levelwriter::Level FilledLevel() {
    levelwriter::Level level;
    level.Header = "header text";
    level.Type = 4;
    level.ColorR = 11;
    level.ColorG = 22;
    level.ColorB = 33;
    level.ShadowOffset = 7;
    level.ShadowAlpha = 99;
    level.SkyEnabled = 1;
    level.BackThemeNumber = 2;
    level.FrontThemeNumber = 3;
    // The middle note is 255 characters, the most a one-byte length prefix can describe, so it
    // fills its whole 256-byte field.
    level.Notes = {"note one", std::string(255, 'n'), "\xB9\xE6\xEA"}; // the last one in cp1250
    level.CameraLimits = {-100, 200, -300, 400};
    level.StartX = 123.5f;
    level.StartY = -456.25f;
    for (int n = 0; n < 2; ++n) {
        level.AiZones.push_back({static_cast<uint8_t>(9 + n), 1 + n, 2 + n, 3 + n, 4 + n});
        level.Enemies.push_back(FilledEnemy(n));
        level.BackPics.push_back({1, static_cast<uint8_t>(5 + n), 6, 2, -7 - n, 8 + n});
        level.FrontPics.push_back({1, 1, 2, static_cast<uint8_t>(12 + n), 0, 3, 1, 1000 + n, -5});
        // Enabled is 3 rather than 1, so a reader that turned it into a flag would be caught; the
        // second byte, 0xEE, is not read back.
        level.ColliBoxes.push_back({3, 0xEE, 10 + n, 20 + n, 30 + n, 40 + n});
        levelwriter::Trigger t;
        t.Enabled = 1;
        t.X = 50 + n;
        t.Y = 60 + n;
        t.Width = 70 + n;
        t.Height = 80 + n;
        t.Activation = 2;
        t.Once = 1;
        t.Action = "level_change";
        t.Param1 = "demo" + std::to_string(n);
        // Like the long note, Param2 fills its full field, which catches a reader that stops early
        // or shifts Param3.
        t.Param2 = std::string(255, 'p');
        t.Param3 = "-42";
        t.Unused1043 = 0xC3;
        t.Unused1044 = 0xC4;
        level.Triggers.push_back(t);
        levelwriter::Emitter m;
        m.Enabled = 1;
        m.X = 300 + n;
        m.Y = 400 + n;
        m.RangeX = 30;
        m.RangeY = 40;
        m.Interval = 5;
        m.Countdown = static_cast<uint8_t>(9 + n);
        m.Kind = 6;
        m.SpeedMin = 2;
        m.SpeedRange = 3;
        m.Direction = 180 + n;
        m.Unused32 = -9;
        m.Unused36 = 0x12345678;
        m.Wobble = 1;
        m.Life = 120 + n;
        m.RandomLife = 1;
        m.Alpha = 210;
        m.RandomAlpha = 1;
        m.ColorR = 250;
        m.ColorG = 240;
        m.ColorB = 230;
        m.Fade = 1;
        level.Emitters.push_back(m);
    }
    return level;
}
