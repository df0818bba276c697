/*
 * Checks the geometry helpers and the player step. UpdatePlayer applies gravity, box landing, head
 * and side collisions, friction, camera scroll with limits and companion flight, and
 * EmitPlayerSmoke emits smoke. Collisions use hotspots at fixed offsets from the player's X and Y,
 * such as the feet 175 to 177 below Y and the sides at X + 20 and X + 75. Each case therefore
 * places the player and boxes by those offsets and reads the state after one or more calls. Cases
 * call RestartPlayer or reset ColliBoxCount so that speeds and boxes from earlier cases do not
 * carry over.
 */
#include "WorldFixture.h"

#include <cmath>

namespace {

using PlayerTest = WorldTest;

// The arguments are x1, x2, y1, y2, and the result is a whole number: (1, 1) gives 1 from 1.41,
// (3, 3) gives 4 from 4.24, and (30, 40) gives 50.
TEST(GeometryTest, Distance) {
    struct Case {
        int32_t x1, x2, y1, y2, d;
    } cases[] = {{0, 3, 0, 4, 5}, {7, 7, 9, 9, 0}, {3, 0, 4, 0, 5},
                 {0, 1, 0, 1, 1}, {0, 3, 0, 3, 4}, {-10, 20, 5, -35, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(Distance(c.x1, c.x2, c.y1, c.y2), c.d);
    }
    // Far beyond any level the 32-bit squares wrap, but nothing breaks.
    EXPECT_GE(Distance(INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX), 0);
}

// The arguments are dy then dx, and the result uses 1.57, 3.14, 4.71 and 6.28 instead of exact
// multiples of pi. With dy 0, a positive or zero dx gives 1.57 and a negative one gives 4.71.
// Other quadrants add 0, 3.14 or 6.28 to an atan term, for example 6.28 - atan(1) for (1, -1).
TEST(GeometryTest, VectorAngleUsesTheGamesConstants) {
    struct Case {
        float dy, dx, angle;
    } cases[] = {{0, 5, 1.57f},
                 {0, -5, 4.71f},
                 {0, 0, 1.57f},
                 {-2, 0, 3.14f},
                 {1, -1, static_cast<float>(6.28 - std::atan(1.0))},
                 {3, 3, static_cast<float>(std::atan(1.0))},
                 {-1, 1, static_cast<float>(3.14 - std::atan(1.0))}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(VectorAngle(c.dy, c.dx), c.angle) << c.dy << "," << c.dx;
    }
}

// With no boxes each call adds 0.3 until SpeedY settles at 10.2, and the speed never decreases. A
// falling player has Animation 3 and cannot jump.
TEST_F(PlayerTest, FallingWithoutBoxesSettlesAt10Point2) {
    float last = 0;
    for (int i = 0; i < 100; ++i) {
        UpdatePlayer();
        EXPECT_GE(Player().SpeedY, last);
        last = Player().SpeedY;
    }
    EXPECT_NEAR(Player().SpeedY, 10.2f, 1e-4);
    EXPECT_EQ(Player().Animation, 3);
    EXPECT_FALSE(Player().CanJump);
}

TEST_F(PlayerTest, FallDelayHoldsGravityBack) {
    Player().FallDelayReset = 2.0f;
    Player().FallDelay = 2.0f;
    UpdatePlayer(); // 2.0 -> 1.5, no gravity
    EXPECT_EQ(Player().SpeedY, 0.0f);
    UpdatePlayer(); // 1.5 -> 1.0
    EXPECT_EQ(Player().SpeedY, 0.0f);
    UpdatePlayer(); // reload and add
    EXPECT_FLOAT_EQ(Player().SpeedY, 0.3f);
    EXPECT_EQ(Player().FallDelay, 2.0f);
}

TEST_F(PlayerTest, FeetStandWithinTenPixelsAboveABoxTop) {
    // The feet hotspots are 175..177 below Y; the box top at 500.
    struct Case {
        float y;
        bool stands;
    } cases[] = {{500 - 177 - 9.9f, true},
                 {500 - 177 - 10.0f, false},
                 {500 - 175 + 0.5f, true},
                 {500 - 177 - 11.0f, false}};
    for (const Case& c : cases) {
        ColliBoxCount = 0;
        AddBox(0, 500, 400, 40);
        Player().X = 100;
        Player().Y = c.y;
        Player().SpeedY = 5;
        UpdatePlayer();
        EXPECT_EQ(Player().CanJump, c.stands) << c.y;
        if (c.stands) {
            EXPECT_EQ(Player().SpeedY, 0.0f);
            EXPECT_EQ(Player().Y, c.y);
            EXPECT_TRUE(Player().CanDoubleJump);
        }
    }
}

// Falling from the start position onto a deep box, the feet end less than 0.3 past the box top and
// within 10 above it, so even a landing at full speed does not sink through.
TEST_F(PlayerTest, LandsAtFullSpeedAtMostPointTwoIntoTheBox) {
    AddBox(-1000, 2000, 4000, 100);
    for (int i = 0; i < 400 && !Player().CanJump; ++i) {
        UpdatePlayer();
    }
    ASSERT_TRUE(Player().CanJump);
    const float feet = Player().Y + 177;
    EXPECT_LT(feet, 2000.3f);
    EXPECT_GT(feet, 2000 - 10.0f);
}

// A box with Enabled 0 is skipped even with the feet just above its top.
TEST_F(PlayerTest, DisabledBoxesNeverCollide) {
    AddBox(0, 500, 400, 40).Enabled = 0;
    Player().X = 100;
    Player().Y = 500 - 180;
    UpdatePlayer();
    EXPECT_FALSE(Player().CanJump);
}

TEST_F(PlayerTest, HeadHitStopsTheRiseAndLowersByTwo) {
    AddBox(0, 0, 400, 100); // hotspots 1 and 2 at Y + 45 inside
    Player().X = 100;
    Player().Y = 0;
    Player().SpeedY = -8;
    UpdatePlayer();
    // Stopped and lowered by 2, then gravity adds 0.3.
    EXPECT_FLOAT_EQ(Player().SpeedY, 0.3f);
    EXPECT_FLOAT_EQ(Player().Y, 2.3f);
}

// Friction moves speed 0.2 toward zero: 4.0 gives 3.8 and ±0.5 gives ±0.3, while both ±0.1 come
// out as +0.1. X moves only when the speed is above 0.5 in size (0.6 moves, 0.5 does not).
// Animation is 1 in every case except speed +0.1.
TEST_F(PlayerTest, HorizontalMoveAndFriction) {
    struct Case {
        float speed, x, speedAfter;
        uint8_t animation;
    } cases[] = {{0.5f, 100, 0.3f, 1}, {-0.5f, 100, -0.3f, 1}, {0.6f, 100.6f, 0.4f, 1},
                 {0.1f, 100, 0.1f, 0}, {-0.1f, 100, 0.1f, 1},  {4.0f, 104, 3.8f, 1}};
    for (const Case& c : cases) {
        RestartPlayer();
        Player().X = 100;
        Player().SpeedX = c.speed;
        AddBox(0, 500, 400, 40);
        Player().Y = 500 - 178;
        UpdatePlayer();
        EXPECT_FLOAT_EQ(Player().X, c.x) << c.speed;
        EXPECT_FLOAT_EQ(Player().SpeedX, c.speedAfter) << c.speed;
        EXPECT_EQ(Player().Animation, c.animation) << c.speed;
    }
}

// From 4.0, friction of 0.2 per call leaves 0.2 after 19 calls, and at that speed X no longer
// changes.
TEST_F(PlayerTest, WalkingSpeedRunsDownToPointTwo) {
    AddBox(-10000, 500, 40000, 40);
    Player().Y = 500 - 178;
    Player().SpeedX = 4.0f;
    for (int i = 0; i < 19; ++i) {
        UpdatePlayer();
    }
    EXPECT_NEAR(Player().SpeedX, 0.2f, 1e-5);
    const float x = Player().X;
    UpdatePlayer();
    EXPECT_EQ(Player().X, x);
}

// Walking stops 3 pixels from a wall on either side: X stays where it was and SpeedX is zeroed.
// The right wall is checked at X + 75 (222 + 75 = 297), the left one at X + 20 (-67 + 20 = -47).
TEST_F(PlayerTest, SidePassesStopWalkingIntoWalls) {
    AddBox(0, 600, 2000, 40);    // floor
    AddBox(300, 300, 100, 280);  // wall to the right
    AddBox(-200, 300, 150, 280); // wall to the left (right edge at -50)
    Player().Y = 600 - 178;
    Player().X = 300 - 75 - 3; // right hotspots 3 px from the wall
    Player().SpeedX = 4;
    UpdatePlayer();
    EXPECT_EQ(Player().X, 300 - 75 - 3.0f);
    EXPECT_EQ(Player().SpeedX, 0.0f);
    Player().X = -50 - 20 + 3; // left hotspots 3 px from the wall
    Player().SpeedX = -4;
    UpdatePlayer();
    EXPECT_EQ(Player().X, -50 - 20 + 3.0f);
    EXPECT_EQ(Player().SpeedX, 0.0f);
}

// A foot corner inside a box moves the player one pixel away per call, giving X 99 for the right
// corner and 101 for the left.
TEST_F(PlayerTest, PushOutSlidesTheFootCornersOutOfWalls) {
    AddBox(0, 600, 2000, 40);
    AddBox(170, 500, 100, 100); // contains hotspot 6 (X + 75, Y + 175) at X = 100
    Player().X = 100;
    Player().Y = 600 - 178;
    UpdatePlayer();
    EXPECT_EQ(Player().X, 99.0f);
    // Keeps only the floor, so the first wall does not act on the second case.
    ColliBoxCount = 1;
    AddBox(0, 500, 125, 100); // contains hotspot 13 (X + 20, Y + 175)
    Player().X = 100;
    UpdatePlayer();
    EXPECT_EQ(Player().X, 101.0f);
}

// NearApex is set, with Animation 2, once the rise speed rounds to -1. Falling off a ledge never
// sets it.
TEST_F(PlayerTest, NearApexWhenTheRiseSlowsToOnePixel) {
    Player().SpeedY = -1.6f;
    UpdatePlayer(); // -1.3 rounds to -1
    EXPECT_TRUE(Player().NearApex);
    EXPECT_EQ(Player().Animation, 2);
    RestartPlayer();
    Player().SpeedY = 0.5f; // walking off a ledge
    for (int i = 0; i < 10; ++i) {
        UpdatePlayer();
    }
    EXPECT_FALSE(Player().NearApex);
}

// Scroll puts the player at 460, 290, so the unlimited case gives -1540, -710. Zero limits are
// ignored. Entry 3 raises ScrollX to at least its value, then entry 2 lowers it to at most its
// value. Entry 0 lowers ScrollY to at most its value, then entry 1 raises it to at least its
// value. So with contradicting limits, entries 2 and 1 win.
TEST_F(PlayerTest, CameraFollowsAndLimitsApplyInOrder) {
    struct Case {
        std::array<int32_t, 4> limits;
        float x, y;
        int32_t scrollX, scrollY;
    } cases[] = {
        {{0, 0, 0, 0}, 2000, 1000, 460 - 2000, 290 - 1000},
        {{0, 0, 0, -500}, 2000, 1000, -500, -710},
        {{0, 0, -900, 0}, 0, 0, -900, 290},
        {{-800, 0, 0, 0}, 0, 0, 460, -800},
        {{0, 100, 0, 0}, 0, 1000, 460, 100},
        {{0, 0, -900, -500}, 2000, 0, -900, 290}, // contradicting: the later one wins
        {{-800, 100, 0, 0}, 0, 0, 460, 100},
    };
    for (const Case& c : cases) {
        CameraLimits = c.limits;
        RestartPlayer();
        Player().X = c.x;
        Player().Y = c.y;
        Player().MaxFallSpeed = 0; // no gravity step adds speed
        UpdatePlayer();
        EXPECT_EQ(ScrollX, c.scrollX) << c.x;
        EXPECT_EQ(ScrollY, c.scrollY) << c.y;
    }
}

// The companion steers from its centre (X + 24, Y + 32 here) along VectorAngle to the target
// point. Straight right gives 1.57, and X then moves by Speed times sin of the angle.
TEST_F(PlayerTest, CompanionFliesToItsPlaceAndPicksSides) {
    CompanionEnabled = true;
    Companion.Speed = 2;
    Companion.Width = 48;
    Companion.Height = 64;
    Companion.Target = 10;
    Player().MaxFallSpeed = 0;
    // Target point 10: (X + 120, Y); the companion's centre starts 100 px straight left of it.
    Player().X = 1000;
    Player().Y = 1000;
    Companion.X = 1120 - 100 - 24;
    Companion.Y = 1000 - 32;
    UpdatePlayer();
    EXPECT_FLOAT_EQ(Companion.Angle, 1.57f);
    EXPECT_NEAR(Companion.X, 1120 - 100 - 24 + 2 * std::sin(1.57f), 1e-4);
    // Far away it flies at four times its speed.
    Companion.X = 1120 - 400 - 24;
    UpdatePlayer();
    EXPECT_NEAR(Companion.X, 1120 - 400 - 24 + 8 * std::sin(1.57f), 1e-3);
    // Arrived: it only picks the place away from the facing.
    Companion.X = 1120 - 24 - 3;
    Companion.Y = 1000 - 32;
    const float x = Companion.X;
    Player().FacingLeft = false;
    UpdatePlayer();
    EXPECT_EQ(Companion.X, x);
    EXPECT_EQ(Companion.Target, 11);
}

// In water the position stays fixed, but Angle is still recomputed toward the target.
TEST_F(PlayerTest, CompanionHoldsStillInWaterButTurns) {
    CompanionEnabled = true;
    Companion.Speed = 2;
    Companion.Width = 48;
    Companion.Height = 64;
    Companion.Target = 10;
    Player().InWater = true;
    Companion.X = 0;
    Companion.Y = 0;
    Player().X = 1000;
    UpdatePlayer();
    EXPECT_EQ(Companion.X, 0.0f);
    EXPECT_EQ(Companion.Y, 0.0f);
    EXPECT_NE(Companion.Angle, 0.0f);
}

// About one call in ten emits a puff: 2000 calls must give between 140 and 260. A puff has kind 4,
// red 123, direction 175 to 184 and, for the default player, X 115 to 124.
TEST_F(PlayerTest, SmokeIsOneInTenAndNeverInWater) {
    int puffs = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::size_t before = Particles.size();
        EmitPlayerSmoke();
        puffs += static_cast<int>(Particles.size() - before);
    }
    EXPECT_GT(puffs, 140);
    EXPECT_LT(puffs, 260);
    const TParticle& p = Particles.back();
    EXPECT_EQ(p.Kind, 4);
    EXPECT_EQ(p.ColorR, 123);
    EXPECT_GE(p.Direction, 175);
    EXPECT_LT(p.Direction, 185);
    EXPECT_GE(p.X, 125 - 10);
    EXPECT_LT(p.X, 125);
    Particles.clear();
    Player().InWater = true;
    const uint32_t seed = RandSeed;
    for (int i = 0; i < 100; ++i) {
        EmitPlayerSmoke();
    }
    EXPECT_TRUE(Particles.empty());
    // An unchanged seed shows that the water check comes before any random draw.
    EXPECT_EQ(RandSeed, seed);
}

} // namespace
