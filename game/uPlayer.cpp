/*
 * Drives the current player each frame. PlayerInput reads the keyboard for the pause box, walking,
 * jumping and firing. UpdatePlayer then moves the companion, tests the player's hotspots against
 * the enabled collision boxes, applies friction and gravity, pushes the player out of walls and
 * places the camera. Hotspots have fixed roles: 1 and 2 are the head, 3 to 6 the right side, 7 to
 * 9 the feet and 10 to 13 the left side, with 6 and 13 also used by PushOut. Shots and puffs are
 * handed on to AddBullet and AddParticle.
 */
#include "game/uPlayer.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uLevel.h"
#include "game/uParticles.h"
#include "game/uStartup.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentSound.h"

#include <array>
#include <cmath>
#include <cstdlib>

uint8_t JumpSoundDelay = 0;

int32_t Distance(int32_t X1, int32_t X2, int32_t Y1, int32_t Y2) {
    // The differences and squares wrap in 32 bits, and llabs turns a wrapped negative sum
    // positive. For example, (0, 0) to (3, 4) gives 9 + 16 = 25, which is 5.
    const int32_t dx = WrapSub(X2, X1);
    const int32_t dy = WrapSub(Y2, Y1);
    const int32_t sum = WrapAdd(WrapMul(dx, dx), WrapMul(dy, dy));
    return RoundInt(std::sqrt(static_cast<double>(std::llabs(sum))));
}

float VectorAngle(float DY, float DX) {
    const double a = DY;
    const double b = DX;
    // With DY below 0 the angle is atan plus 3.14. For example, DY -10 and DX 0 gives 3.14 (up),
    // and DY 10 with DX -10 gives about -0.785 + 6.28 = 5.495.
    if (a < 0) {
        return static_cast<float>(std::atan(b / a) + 3.14);
    }
    if (a == 0) {
        return b >= 0 ? 1.57f : 4.71f;
    }
    if (a > 0) {
        return static_cast<float>(b < 0 ? std::atan(b / a) + 6.28 : std::atan(b / a));
    }
    // Only reached when DY is not a number, since every comparison above then fails, and the NaN
    // is handed back.
    return static_cast<float>(a); // not a number
}

void PlayEffect(int32_t Number) {
    Form1->Sound->Play(Number, 0, true);
}

namespace {

void ReadKeys() {
    Form1->Input->ReadKeyboard();
}

bool KeyDown(uint8_t ScanCode) {
    return Form1->Input->IsKeyDown(ScanCode);
}

void PlayJumpSound() {
    PlayEffect(9 + Random(2));
}

void Walk(TPlayer& P) {
    // Speed changes by 1 per frame while below the limit, so it can end up to one unit past
    // MaxWalkSpeed. When both keys are held the changes cancel and facing right wins.
    if (KeyDown(DIK_LEFT)) {
        if (P.SpeedX > -P.MaxWalkSpeed) {
            P.SpeedX -= 1.0f;
        }
        P.FacingLeft = true;
    }
    if (KeyDown(DIK_RIGHT)) {
        if (P.SpeedX < P.MaxWalkSpeed) {
            P.SpeedX += 1.0f;
        }
        P.FacingLeft = false;
    }
}

void Jump(TPlayer& P) {
    // The first jump needs CanJump, which FeetPass sets only on ground. The jump sound plays only
    // once at least 8 frames have passed since the last one.
    if (P.CanJump) {
        if (JumpSoundDelay > 7) {
            JumpSoundDelay = 0;
            PlayJumpSound();
        }
        P.CanJump = false;
        P.SpeedY = -12.0f;
        // The player is lifted 5 pixels at once, as well as given a rising speed of -12.
        P.Y -= 5.0f;
    }
    // The second jump needs NearApex, which Gravity sets when the rounded fall speed is -1. It
    // uses a weaker speed of -8, and its sound always plays.
    if (P.CanDoubleJump && P.NearApex) {
        PlayJumpSound();
        P.CanDoubleJump = false;
        P.NearApex = false;
        P.SpeedY = -8.0f;
    }
}

// Random draws of one particle follow the order in which its arguments are evaluated: the
// arguments after the third, left to right, then direction, y and x.
void MuzzleSmoke(const TPlayer& P, float px, float py, int32_t n) {
    // Puff i lives 5·i frames longer and sits 7·i pixels further ahead in the facing direction. It
    // starts up to 5·i higher and is a lighter grey: for example, i = 3 gives an offset of 21 and
    // grey 30.
    for (int32_t i = 0; i < n; ++i) {
        const float speed = static_cast<float>(Random(2) + 0.5);
        const int32_t life = Random(20) + 5 * i;
        const int32_t alpha = 20 + Random(90);
        const int32_t direction = 155 + Random(30);
        const double yRandom = Random(10);
        const double y = static_cast<double>(P.Y) + py - 13.0 + yRandom - 5.0 * i + Random(10 * i);
        const int32_t x = RoundInt(static_cast<double>(P.X) + px - 10.0 + Random(10));
        const auto grey = static_cast<uint8_t>(10 * i);
        AddParticle(P.FacingLeft ? WrapSub(x, 7 * i) : WrapAdd(x, 7 * i), RoundInt(y), direction,
                    speed, 1, 1, life, alpha, grey, grey, grey, 1);
    }
}

void Fire(TPlayer& P) {
    PlayEffect(1 + Random(2));
    // A strong shot needs two coins. It switches the bullet arguments from 0, 8.0, 1, 50 to 1,
    // 10.0, 2, 60, makes 21 puffs instead of 17 and spends the two coins.
    const bool strong = P.Coins >= 2;
    const float px = P.FacingLeft ? P.LeftPointX[1] : P.RightPointX[1];
    const float py = P.FacingLeft ? P.LeftPointY[1] : P.RightPointY[1];
    MuzzleSmoke(P, px, py, strong ? 21 : 17);
    // The bullet name is built once and reused for every shot.
    static const ShortString<255> normal("normal");
    AddBullet(RoundInt(P.X + static_cast<double>(px)), RoundInt(P.Y + static_cast<double>(py)),
              strong ? 1 : 0, 12, strong ? 10.0f : 8.0f, strong ? 2 : 1, normal, 50.0f,
              P.FacingLeft ? 270 : 90, strong ? 60 : 50, 255, 255, 255, 255);
    if (strong) {
        P.Coins -= 2;
    }
    // PlayerInput counts this cooldown down to 1 before the next shot is allowed.
    P.ShotCooldown = P.ShotReload;
}

// True when a box contains the point, all edges strict.
bool Contains(const TColliBox& B, double px, double py) {
    return B.X < px && px < WrapAdd(B.X, B.Width) && B.Y < py && py < WrapAdd(B.Y, B.Height);
}

int32_t BoxCount() {
    // The stored box count is capped at the table's size; boxes are read from index 1.
    return std::min(ColliBoxCount, kMaxColliBoxes);
}

void MoveCompanion(const TPlayer& P) {
    const uint8_t t = Companion.Target;
    // A target index outside 1 to size - 1 leaves the companion where it is.
    if (t < 1 || t >= P.RightPointX.size()) {
        return;
    }
    const int32_t tx = RoundInt(P.X + static_cast<double>(P.RightPointX[t]));
    const int32_t ty = RoundInt(P.Y + static_cast<double>(P.RightPointY[t]));
    const int32_t cx = RoundInt(Companion.X + static_cast<double>(Companion.Width / 2));
    const int32_t cy = RoundInt(Companion.Y + static_cast<double>(Companion.Height / 2));
    const int32_t d = Distance(tx, cx, ty, cy);
    // Beyond 5 pixels the companion turns toward its target, at four times its speed from 300
    // pixels away. In water it turns but does not move. Within 5 pixels it takes point 10 or 11 as
    // its next target, depending on facing.
    if (d > 5) {
        Companion.Angle =
            VectorAngle(static_cast<float>(WrapSub(ty, cy)), static_cast<float>(WrapSub(tx, cx)));
        if (!P.InWater) {
            const double s = d >= 300 ? Companion.Speed * 4.0 : Companion.Speed;
            Companion.X = static_cast<float>(Companion.X +
                                             std::sin(static_cast<double>(Companion.Angle)) * s);
            Companion.Y = static_cast<float>(Companion.Y +
                                             std::cos(static_cast<double>(Companion.Angle)) * s);
        }
    } else {
        Companion.Target = P.FacingLeft ? 10 : 11;
    }
}

// A hotspot of the player where it stands now.
struct Hotspot {
    double X, Y;
};

// Returns N consecutive hotspots from index first, each moved to the player's current position.
template <std::size_t N> std::array<Hotspot, N> HotspotsFrom(const TPlayer& P, int first) {
    std::array<Hotspot, N> spots;
    for (std::size_t k = 0; k < N; ++k) {
        const std::size_t h = static_cast<std::size_t>(first) + k;
        spots[k] = {P.X + static_cast<double>(P.HotspotX[h]),
                    P.Y + static_cast<double>(P.HotspotY[h])};
    }
    return spots;
}

// The passes below ask whether any of a few hotspots meets any box, which does not hang on the
// order of the two: with the boxes outside, each box of the table is fetched once per pass.

// Whether a step of SpeedX takes a side into a box: the right side's four hotspots from 3, the
// left side's from 10.
bool SideHit(const TPlayer& P) {
    const std::array<Hotspot, 4> right = HotspotsFrom<4>(P, 3);
    const std::array<Hotspot, 4> left = HotspotsFrom<4>(P, 10);
    const int32_t count = BoxCount();
    for (int32_t i = 1; i <= count; ++i) {
        const TColliBox& B = ColliBoxes[i];
        if (!B.Enabled) {
            continue;
        }
        const double boxRight = WrapAdd(B.X, B.Width);
        const double boxBottom = WrapAdd(B.Y, B.Height);
        for (const Hotspot& s : right) {
            // The right side's test reaches SpeedX ahead of each hotspot. Its vertical edges are
            // strict, as in Contains.
            if (B.X < s.X + P.SpeedX && boxRight > s.X && B.Y < s.Y && s.Y < boxBottom) {
                return true;
            }
        }
        for (const Hotspot& s : left) {
            if (B.X < s.X && boxRight > s.X + P.SpeedX && B.Y < s.Y && s.Y < boxBottom) {
                return true;
            }
        }
    }
    return false;
}

void Friction(TPlayer& P) {
    // A rightward speed no bigger than Friction is left as it is. UpdatePlayer only moves the
    // player while its speed is more than 0.5 either way. Animation 1 marks sliding.
    if (P.SpeedX > 0) {
        if (P.SpeedX > P.Friction) {
            P.SpeedX -= P.Friction;
            P.Animation = 1;
        }
    } else if (P.SpeedX < 0) {
        P.SpeedX += P.Friction;
        P.Animation = 1;
    }
}

void HeadPass(TPlayer& P) {
    const std::array<Hotspot, 2> head = HotspotsFrom<2>(P, 1);
    const int32_t count = BoxCount();
    for (int32_t i = 1; i <= count; ++i) {
        const TColliBox& B = ColliBoxes[i];
        if (!B.Enabled) {
            continue;
        }
        for (const Hotspot& h : head) {
            // The first head hotspot found inside any enabled box stops the rise and nudges the
            // player 2 pixels down.
            if (Contains(B, h.X, h.Y)) {
                P.SpeedY = 0;
                P.Y += 2.0f;
                return;
            }
        }
    }
}

bool FeetPass(TPlayer& P) {
    const std::array<Hotspot, 3> feet = HotspotsFrom<3>(P, 7);
    const int32_t count = BoxCount();
    for (int32_t i = 1; i <= count; ++i) {
        const TColliBox& B = ColliBoxes[i];
        if (!B.Enabled) {
            continue;
        }
        for (const Hotspot& f : feet) {
            // Each foot looks MaxFallSpeed pixels ahead, so ground is caught before one full fall
            // step can pass through it.
            const double ahead = f.Y + P.MaxFallSpeed;
            if (B.X < f.X && f.X < WrapAdd(B.X, B.Width) && B.Y < ahead &&
                WrapAdd(B.Y, B.Height) > f.Y) {
                // Standing restores both jumps and stops the fall. Returning true makes
                // UpdatePlayer skip Gravity for this frame.
                P.CanJump = true;
                P.CanDoubleJump = true;
                P.NearApex = false;
                P.SpeedY = 0;
                return true;
            }
        }
    }
    return false;
}

void Gravity(TPlayer& P) {
    // Speed only grows when the delay has counted down. For example, with FallDelayReset 2 the
    // delay goes 2, 1.5, 1, then resets, so 0.3 is added every third frame, up to MaxFallSpeed.
    if (P.FallDelay > 1.0f) {
        P.FallDelay -= 0.5f;
    } else {
        P.FallDelay = P.FallDelayReset;
        if (P.SpeedY < P.MaxFallSpeed) {
            P.SpeedY += 0.3f;
        }
    }
    P.Y += P.SpeedY;
    // Rounding halves to even makes this true for speeds strictly between -1.5 and -0.5, near the
    // top of a jump.
    if (RoundInt(P.SpeedY) == -1) {
        P.NearApex = true;
    }
}

void PushOut(TPlayer& P) {
    const int32_t count = BoxCount();
    for (int32_t i = 1; i <= count; ++i) {
        const TColliBox& B = ColliBoxes[i];
        if (!B.Enabled) {
            continue;
        }
        // Each box containing hotspot 6 or 13 moves the player one pixel back, so overlapping
        // boxes push harder.
        if (Contains(B, P.X + static_cast<double>(P.HotspotX[6]),
                     P.Y + static_cast<double>(P.HotspotY[6]))) {
            P.X -= 1.0f;
        }
        if (Contains(B, P.X + static_cast<double>(P.HotspotX[13]),
                     P.Y + static_cast<double>(P.HotspotY[13]))) {
            P.X += 1.0f;
        }
    }
}

void Camera(const TPlayer& P) {
    // Keeps the player at screen point (460, 290). For example, X 1000 gives ScrollX -540, which a
    // CameraLimits[3] of -400 raises to -400. A limit of 0 means no limit on that side.
    ScrollX = WrapSub(460, RoundInt(P.X));
    ScrollY = WrapSub(290, RoundInt(P.Y));
    if (CameraLimits[3] != 0 && ScrollX < CameraLimits[3]) {
        ScrollX = CameraLimits[3];
    }
    if (CameraLimits[2] != 0 && ScrollX > CameraLimits[2]) {
        ScrollX = CameraLimits[2];
    }
    if (CameraLimits[0] != 0 && ScrollY > CameraLimits[0]) {
        ScrollY = CameraLimits[0];
    }
    if (CameraLimits[1] != 0 && ScrollY < CameraLimits[1]) {
        ScrollY = CameraLimits[1];
    }
}

} // namespace

void PlayerInput() {
    TPlayer& P = Players[CurrentPlayer];
    // Counts frames for Jump's sound spacing, stopping at 8.
    if (JumpSoundDelay < 8) {
        JumpSoundDelay += 1;
    }
    if (Paused) {
        ReadKeys();
        if (KeyDown(DIK_LEFT)) {
            PauseChoice = true;
        }
        if (KeyDown(DIK_RIGHT)) {
            PauseChoice = false;
        }
        if (KeyDown(DIK_RETURN)) {
            PauseConfirm = true;
        }
    }
    // When the game is not paused, this reads the key state left by the previous ReadKeys call.
    // Holding Escape keeps resetting the choice to true.
    if (KeyDown(DIK_ESCAPE)) {
        Paused = true;
        PauseChoice = true;
    }
    // A disabled player skips movement, the cooldown and firing; the pause keys above still work.
    if (!P.Enabled) {
        return;
    }
    ReadKeys();
    if (!Paused) {
        // Walking is blocked while the screen fade is at 120 or more.
        if (Fade < 120.0f) {
            Walk(P);
        }
        if (P.JumpEnabled && KeyDown(DIK_UP) && P.Kind == 0) {
            Jump(P);
        }
    }
    if (P.ShotCooldown > 1) {
        P.ShotCooldown -= 1;
    }
    if (P.ShootEnabled && P.ShootReady && KeyDown(DIK_LCONTROL) && P.ShotCooldown <= 1) {
        Fire(P);
    }
}

void UpdatePlayer() {
    TPlayer& P = Players[CurrentPlayer];
    if (CompanionEnabled) {
        MoveCompanion(P);
    }
    // Animation starts each step at 0. Friction sets 1, a rise faster than -1 sets 2 and a fall
    // faster than 1 sets 3.
    P.Animation = 0;
    if (SideHit(P)) {
        P.SpeedX = 0;
    }
    if (P.SpeedX > 0.5f || P.SpeedX < -0.5f) {
        P.X += P.SpeedX;
    }
    Friction(P);
    HeadPass(P);
    // Cleared before FeetPass, so a first jump is only possible in a frame that found ground.
    P.CanJump = false;
    if (!FeetPass(P)) {
        Gravity(P);
    }
    PushOut(P);
    // Firing stays allowed while rising or falling: the flag ends every step set.
    P.ShootReady = true;
    if (P.SpeedY < -1.0f) {
        P.Animation = 2;
    }
    if (P.SpeedY > 1.0f) {
        P.Animation = 3;
    }
    Camera(P);
}

void EmitPlayerSmoke() {
    const TPlayer& P = Players[CurrentPlayer];
    // Skipped in water. Otherwise about one frame in ten spawns a puff, going by the Random(100) <
    // 10 test.
    if (P.InWater || Random(100) >= 10) {
        return;
    }
    const float px = P.FacingLeft ? P.LeftPointX[1] : P.RightPointX[1];
    const float py = P.FacingLeft ? P.LeftPointY[1] : P.RightPointY[1];
    const float speed = static_cast<float>(1 + Random(2));
    const int32_t life = 50 + Random(55);
    const int32_t alpha = 115 + Random(120);
    const int32_t direction = 175 + Random(10);
    const int32_t y = RoundInt(static_cast<double>(P.Y) + py - 10.0 + Random(10));
    const int32_t x = RoundInt(static_cast<double>(P.X) + px - 10.0 + Random(10));
    AddParticle(x, y, direction, speed, 1, 4, life, alpha, 123, 123, 123, 1);
}

void ResetPlayerGlobals() {
    JumpSoundDelay = 0;
}
