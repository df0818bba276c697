/*
 * Runs the per-frame level rules and animation timers. UpdateLevelRules picks one rule by
 * LevelType: a countdown that ends the game, a boss level that explodes its first enemy and loads
 * level 99 once it is gone, or a last-enemy level that opens the exit and fades the remaining
 * enemies out. UpdateTimers steps the companion, the message fade, the hit cooldowns, and the
 * picture, player and enemy animation frames. The counters defined here persist from frame to
 * frame. AddScore adds points to the current profile's entry.
 */
#include "game/uLevelRules.h"

#include "game/Unit1.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"
#include "game/uStartup.h"
#include "tools/Zent/ZentEngine.h"

int32_t LevelTimerTicks = 0;
uint8_t PicAnimCounter = 0;
int32_t PlayerAnimCounter = 0;

namespace {

int32_t FramesPerSecond() {
    return Form1->Core->FPS;
}

void TimedLevelRule() {
    // One time unit passes every FramesPerSecond() + 21 calls: at 60 the tick counter climbs to
    // 81, resets to 0 and takes one from LevelTimer. GameOver is called on every call while the
    // timer is below 1, even in a level loaded with 0.
    LevelTimerTicks = WrapAdd(LevelTimerTicks, 1);
    if (LevelTimerTicks > FramesPerSecond() + 20) {
        LevelTimerTicks = 0;
        if (LevelTimer > 0) {
            LevelTimer -= 1;
        }
    }
    if (LevelTimer < 1) {
        GameOver();
    }
}

// Random draws of one particle follow the order in which its arguments are evaluated: the
// arguments after the third, left to right, then direction, y and x.
void BossExplosion(const TEnemy& E) {
    // These 4, 3 and 11 particles are added on every call while the boss is dead but still
    // enabled.
    for (int i = 0; i < 4; ++i) {
        const float speed = static_cast<float>(Random(2));
        const int32_t direction = Random(360);
        const int32_t y = RoundInt(E.Y + 35.0 + Random(WrapSub(E.Height, 35)));
        const int32_t x = RoundInt(E.X + 35.0 + Random(WrapSub(E.Width, 35)));
        AddParticle(x, y, direction, speed, 1, 3, 24, 255, 255, 255, 255, 0);
    }
    for (int i = 0; i < 3; ++i) {
        const float speed = static_cast<float>(Random(8));
        const auto r = static_cast<uint8_t>(240 + Random(12));
        const auto g = static_cast<uint8_t>(240 + Random(12));
        const auto b = static_cast<uint8_t>(240 + Random(12));
        const int32_t direction = Random(360);
        const int32_t y = RoundInt(E.Y + static_cast<double>(Random(E.Height)));
        const int32_t x = RoundInt(E.X + static_cast<double>(Random(E.Width)));
        AddParticle(x, y, direction, speed, 0, 8, 50, 250, r, g, b, 1);
    }
    for (int i = 0; i < 11; ++i) {
        const int32_t life = 35 + Random(100);
        const int32_t alpha = 120 + Random(50);
        const int32_t direction = 160 + Random(30);
        const int32_t y = RoundInt(E.Y + 55.0 + Random(30));
        const int32_t x = RoundInt(E.X + 55.0 + Random(WrapSub(E.Width, 55)));
        AddParticle(x, y, direction, 2.0f, 1, 1, life, alpha, 255, 255, 255, 0);
    }
}

void BossLevelRule() {
    // The boss is always the first enemy.
    const TEnemy& E = Enemies[1];
    if (E.Health < 1 && E.Enabled) {
        BossExplosion(E);
    }
    // After the boss is disabled, the level ends only once fewer than 25 particles remain. Effect
    // 16 is the same number as sfxFanfare.
    if (!E.Enabled && Particles.size() < 25) {
        GameState = gsLevelLoading;
        PlayEffect(16);
        LoadLevel("99");
        ScreenPhase = 0;
    }
}

void LastEnemyLevelRule() {
    // The exit opens when at most one enemy has an Enabled byte of exactly 1.
    ExitOpen = true;
    EnemiesLeft = 0;
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        if (Enemies[i].Enabled == 1) {
            ++EnemiesLeft;
        }
    }
    if (EnemiesLeft > 1) {
        ExitOpen = false;
        return;
    }
    // From then on every enemy in the count, enabled or not, loses 1 alpha per frame and becomes a
    // dying enemy below 56. From alpha 255 that takes 200 frames.
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        TEnemy& E = Enemies[i];
        if (E.Alpha > 0) {
            E.Alpha -= 1;
        }
        if (E.Alpha < 56) {
            E.Health = 0;
            E.HitCooldown = 100;
            E.FallSpeed = -2.0f;
        }
    }
}

// Frame + 1, back to 0 past the last frame.
template <typename Frame, typename Last> void AdvanceFrame(Frame& frame, Last last) {
    // With a last frame of 3 the frame cycles 0, 1, 2, 3, 0; a frame already above last drops to 0
    // on the next call.
    frame = static_cast<Frame>(frame + 1);
    if (frame > last) {
        frame = 0;
    }
}

} // namespace

void UpdateLevelRules() {
    switch (LevelType) {
    case 1:
        TimedLevelRule();
        break;
    case 2:
        BossLevelRule();
        break;
    case 4:
        LastEnemyLevelRule();
        break;
    default:
        break;
    }
}

void UpdateTimers() {
    // About 15 in every 100 calls add one companion particle, placed at the companion's Y plus 40
    // plus Random(10).
    if (CompanionEnabled && Random(100) < 15) {
        const int32_t life = Random(55);
        const int32_t y = WrapAdd(WrapAdd(RoundInt(Companion.Y), 40), Random(10));
        const int32_t x = RoundInt(Companion.X + static_cast<double>(Random(Companion.Width)));
        AddParticle(x, y, 0, 0.0f, 1, 5, life, 200, 255, 255, 190, 1);
    }
    if (CompanionEnabled) {
        AdvanceFrame(Companion.Frame, Companion.LastFrame);
    }
    // The message fades in by 10 up to 250 and out by 5 down to 5, not to 0: 0, 10, ..., 250, then
    // 245, ..., 5.
    if (MessageRequested) {
        if (MessageAlpha < 250) {
            MessageAlpha += 10;
        }
    } else if (MessageAlpha > 5) {
        MessageAlpha -= 5;
    }
    TPlayer& P = Players[CurrentPlayer];
    if (P.HitCooldown > 0) {
        P.HitCooldown -= 1;
    }
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        if (Enemies[i].HitCooldown > 0) {
            Enemies[i].HitCooldown -= 1;
        }
    }
    // All back and front pictures step together, once every PicAnimDelay + 1 calls.
    PicAnimCounter += 1;
    if (PicAnimCounter > PicAnimDelay) {
        PicAnimCounter = 0;
        const int32_t backCount = std::min(BackPicCount, kMaxBackPics);
        for (int32_t i = 1; i <= backCount; ++i) {
            AdvanceFrame(BackPics[i].Frame, BackPics[i].LastFrame);
        }
        const int32_t frontCount = std::min(FrontPicCount, kMaxFrontPics);
        for (int32_t i = 1; i <= frontCount; ++i) {
            AdvanceFrame(FrontPics[i].Frame, FrontPics[i].LastFrame);
        }
    }
    PlayerAnimCounter = WrapSub(PlayerAnimCounter, 1);
    // Only the current animation advances, and its AnimTicks entry sets the calls until its next
    // step. The bound keeps Animation inside the 13-entry arrays.
    if (PlayerAnimCounter < 1 && P.Animation < P.AnimFrame.size()) {
        const uint8_t a = P.Animation;
        AdvanceFrame(P.AnimFrame[a], P.AnimLastFrame[a]);
        PlayerAnimCounter = P.AnimTicks[a];
    }
    // Every enemy in the count is animated, enabled or not. FrameTicks restarts at 1, so with
    // TicksPerFrame 3 the frame advances every 3 calls.
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        TEnemy& E = Enemies[i];
        E.FrameTicks = WrapAdd(E.FrameTicks, 1);
        if (E.FrameTicks > E.TicksPerFrame) {
            E.FrameTicks = 1;
            AdvanceFrame(E.Frame, E.LastFrame);
        }
    }
}

void AddScore(int32_t Points) {
    // Both indexes are taken modulo the table sizes, so any ScoreProfile or ScoreLevel lands on an
    // existing entry.
    int32_t& entry = ScoreTable[ScoreProfile % ScoreTable.size()]
                         .Scores[ScoreLevel % ScoreTable[0].Scores.size()];
    entry = WrapAdd(entry, Points);
}

void ResetLevelRulesGlobals() {
    LevelTimerTicks = 0;
    PicAnimCounter = 0;
    PlayerAnimCounter = 0;
}
