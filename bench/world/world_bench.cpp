// One playing frame's world logic (no drawing) on a stress level: 999 collision boxes, 999
// triggers, 999 front pictures, 255 enemies, 256 emitters and 5,000 live particles. Prints the
// median frame time, then the cost of removing half of 5,000 and of 10,000 particles in one update.
#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uEnemies.h"
#include "game/uLevel.h"
#include "game/uParticles.h"
#include "game/uPlayStep.h"
#include "game/uProgram.h"
#include "game/uStartup.h"
#include "tools/Zent/ZentEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Fills the numbered arrays from index 1 upward: boxes, triggers, front pictures and emitters go
// to their maximum counts. Everything is placed on grids by i % n and i / n, and RandSeed is fixed
// at 1, so every run builds the same level.
void BuildStressLevel() {
    ResetGameGlobals();
    RandSeed = 1;
    TimerFrameLimit = 1;
    CurrentPlayer = 1;
    TPlayer& p = Players[1];
    StartPlayer(p);
    p.Energy = 5;
    p.X = 5000;
    p.Y = 1000;
    CompanionEnabled = true;
    Companion.Speed = 2;
    Companion.Width = 48;
    Companion.Height = 64;
    Companion.Target = 10;
    // The second and third values place box i by column i % 100, 100 apart, and by row i / 100,
    // 300 apart from 1190.
    ColliBoxCount = kMaxColliBoxes;
    for (int i = 1; i <= ColliBoxCount; ++i) {
        ColliBoxes[i] = {1, (i % 100) * 100, 1190 + (i / 100) * 300, 90, 40};
    }
    FrontPicCount = kMaxFrontPics;
    for (int i = 1; i <= FrontPicCount; ++i) {
        FrontPics[i].Enabled = 1;
        FrontPics[i].LastFrame = 3;
    }
    TriggerCount = kMaxTriggers;
    for (int i = 1; i <= TriggerCount; ++i) {
        TTrigger& t = Triggers[i];
        t.Enabled = 1;
        // Places 50 triggers per row, 200 apart both ways. Activation cycles through 0, 1 and 2;
        // the action is kill_this_ai for each tenth trigger, kill_bullet for the one after it, and
        // fade_in otherwise.
        t.X = (i % 50) * 200;
        t.Y = (i / 50) * 200;
        t.Width = 60;
        t.Height = 60;
        t.Activation = static_cast<uint8_t>(i % 3);
        t.Action.Assign(i % 10 == 0 ? "kill_this_ai" : (i % 10 == 1 ? "kill_bullet" : "fade_in"));
    }
    EnemyCount = 255;
    for (int i = 1; i <= EnemyCount; ++i) {
        TEnemy& e = Enemies[i];
        e.Enabled = 1;
        e.Health = 1000000;
        // Multiplying by 97 and 53 before the modulo scatters the enemies over 10000 by 3000;
        // movement cycles through 1..3 and direction steps by 45 degrees.
        e.X = static_cast<float>((i * 97) % 10000);
        e.Y = static_cast<float>((i * 53) % 3000);
        e.Width = 60;
        e.Height = 60;
        e.Movement = static_cast<uint8_t>(1 + i % 3);
        e.Direction = static_cast<float>((i * 45) % 360);
        e.Speed = 1;
        e.SoundName.Assign("zombie.wav");
        e.LastFrame = 5;
        e.TicksPerFrame = 2;
    }
    AiZoneCount = 200;
    for (int i = 1; i <= AiZoneCount; ++i) {
        AiZones[i] = {0, (i * 173) % 10000, (i * 71) % 3000, 100, 100};
    }
    EmitterCount = kMaxEmitters;
    for (int i = 1; i <= EmitterCount; ++i) {
        TEmitter& e = Emitters[i];
        e.Enabled = 1;
        // Places sixteen emitters per row, 50 apart from x 4600, with rows 40 apart from y 700,
        // around the player at 5000, 1000.
        e.X = 4600 + (i % 16) * 50;
        e.Y = 700 + (i / 16) * 40;
        e.RangeX = 30;
        e.RangeY = 30;
        e.Interval = static_cast<uint8_t>(1 + i % 7);
        e.Countdown = 1;
        e.SpeedMin = 1;
        e.SpeedRange = 2;
        e.Direction = 180;
        e.Wobble = 1;
        e.Life = 100;
        e.Alpha = 200;
        e.Fade = 1;
    }
}

// Adds particles at the player's position until count is reached; when there are already more,
// none are removed.
void TopUpParticles(std::size_t count) {
    while (Particles.size() < count) {
        AddParticle(5000, 1000, Random(360), 1.0f, 1, 4, 200 + Random(100), 200, 1, 1, 1, 1);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One update that removes every second of count particles.
double HalfRemoval(std::size_t count) {
    std::vector<double> times;
    // Runs 21 rounds, an odd number, so the median is the true middle round.
    for (int round = 0; round < 21; ++round) {
        Particles.clear();
        for (std::size_t i = 0; i < count; ++i) {
            // Alternating 2 and 100 in this argument is what splits the set exactly in half.
            AddParticle(0, 0, 0, 0.0f, 0, 0, i % 2 == 0 ? 2 : 100, 100, 0, 0, 0, 0);
        }
        const auto start = Clock::now();
        UpdateParticles();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return Median(times);
}

} // namespace

int main() {
    // The program's main form with the engine services the world reads; no device and no audio
    // path, so the frame's cost is the world's own.
    TZentCore core;
    // Form1 must point at the local form before BuildStressLevel runs; its Core, Input and Sound
    // all come from the one TZentCore.
    TForm1 form(nullptr);
    Form1 = &form;
    form.Core = &core;
    form.Input = core.GetInput();
    form.Sound = core.GetSound();
    BuildStressLevel();
    std::vector<double> times;
    for (int frame = 0; frame < 600; ++frame) {
        // Before each timed frame, particles go back to 5,000 and bullets up to four, so this
        // setup stays out of the timing.
        TopUpParticles(5000);
        if (Bullets.size() < 4) {
            AddBullet(5000, 1050, 0, 12, 8.0f, 1, ShortString<255>("normal"), 50, 90, 50, 255, 255,
                      255, 255);
        }
        // Only PlayingUpdate and PlayingTriggers are timed.
        const auto start = Clock::now();
        PlayingUpdate();
        PlayingTriggers();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // Prints the frame median first, then the median of each removal test.
    std::printf("median_ms=%.4f\n", Median(times));
    std::printf("remove_2500_of_5000_ms=%.4f\n", HalfRemoval(5000));
    std::printf("remove_5000_of_10000_ms=%.4f\n", HalfRemoval(10000));
    return 0;
}
