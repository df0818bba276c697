#include "content/generator/Hero.h"

#include <cmath>

namespace content {

namespace {

constexpr Rgba kSkin{104, 200, 84, 255}, kSkinDark{38, 104, 44, 255}, kBelly{206, 240, 170, 255};
constexpr Rgba kBoot{214, 110, 40, 255}, kMetal{150, 160, 180, 255}, kOutline{24, 30, 36, 255};

// The blaster with its muzzle at (kMuzzleX, kMuzzleY) and, just behind it on top, the exhaust
// that the grey puffs rise from.
void DrawBlaster(Canvas& c) {
    const int x = int(kMuzzleX), y = int(kMuzzleY);
    c.FillRoundRect(x + 21, y + 4, 12, 16, 3, kOutline); // grip
    c.FillRoundRect(x + 23, y + 6, 8, 12, 2, Shade(kMetal, 0.7));
    c.FillRoundRect(x + 1, y - 14, 14, 10, 2, kOutline); // exhaust
    c.FillRect(x + 3, y - 12, 10, 8, Shade(kMetal, 0.8));
    c.FillRect(x + 4, y - 12, 8, 3, {40, 40, 46, 255});
    c.FillRoundRect(x - 1, y - 8, 38, 16, 5, kOutline); // barrel
    c.FillRoundRect(x + 1, y - 6, 34, 12, 4, kMetal);
    c.FillRect(x + 1, y - 6, 34, 3, Shade(kMetal, 1.4));
    c.FillCircle(x + 1, y, 4, {255, 120, 60, 255});
}

} // namespace

void DrawGrell(Canvas& c, const Pose& p) {
    const double cx = 74, feet = 177;
    // Feet.
    for (int side : {-1, 1}) {
        const double fx = cx + side * 13 - side * p.stride * 12 * (side < 0 ? 1 : -1);
        const double fy = feet - 6 - p.lift - (side * p.stride > 0.3 ? 4 : 0);
        c.FillEllipse(fx, fy, 15, 8, kOutline);
        c.FillEllipse(fx, fy - 1, 13, 6.5, kBoot);
        c.FillEllipse(fx - 4, fy - 3, 5, 2, Shade(kBoot, 1.4));
    }
    // Body and head.
    const double bodyY = feet - 40 - p.bob - p.lift * 0.5;
    c.FillEllipse(cx, bodyY, 30, 28 * p.squash, kOutline);
    c.ShadedBall(cx, bodyY, 28, kSkin);
    c.FillEllipse(cx - 3, bodyY + 6, 17, 15 * p.squash, kBelly);
    const double headY = bodyY - 52 * p.squash;
    // Antennae with glowing tips.
    c.Line(cx + 2, headY - 24, cx - 8, headY - 50, 4, kSkinDark);
    c.Line(cx + 14, headY - 22, cx + 22, headY - 46, 4, kSkinDark);
    c.FillCircle(cx - 8, headY - 52, 6, {255, 214, 70, 255});
    c.FillCircle(cx + 22, headY - 48, 5, {255, 214, 70, 255});
    c.FillCircle(cx - 10, headY - 54, 2, {255, 255, 220, 255});
    c.FillEllipse(cx, headY, 36, 32, kOutline);
    c.ShadedBall(cx, headY, 34, kSkin);
    // Eyes look left.
    for (double ex : {cx - 16.0, cx + 6.0}) {
        if (p.blink) {
            c.Line(ex - 8, headY - 6, ex + 8, headY - 6, 3, kOutline);
            continue;
        }
        c.FillEllipse(ex, headY - 6, 10, 12, {255, 255, 255, 255});
        c.FillCircle(ex - 3, headY - 5, 5.5, {30, 40, 60, 255});
        c.FillCircle(ex - 5, headY - 8, 2, {255, 255, 255, 255});
    }
    // Smile and cheek.
    c.Line(cx - 22, headY + 14, cx - 6, headY + 18, 3, kSkinDark);
    c.FillCircle(cx + 16, headY + 10, 5, {240, 140, 120, 160});
    // Back arm and the blaster, held up level with the eyes in every pose: the game lets the
    // shots and the exhaust's puffs out at one fixed point of the picture, the muzzle.
    const double gripX = kMuzzleX + 27, gripY = kMuzzleY + 12;
    c.Line(cx - 20, bodyY - 14, gripX, gripY, 9, kOutline);
    c.Line(cx - 20, bodyY - 14, gripX, gripY, 6, kSkin);
    DrawBlaster(c);
    c.FillCircle(gripX, gripY, 6, kOutline);
    c.FillCircle(gripX, gripY, 4.5, kSkinDark);
    const double hx = p.waving ? cx + 40 : cx + 30, hy = p.waving ? bodyY - 48 : bodyY + 14;
    c.Line(cx + 20, bodyY - 6, hx, hy, 8, kOutline);
    c.Line(cx + 20, bodyY - 6, hx, hy, 5, kSkin);
    if (p.waving)
        c.FillCircle(hx, hy, 6, kSkin);
}

void DrawHero(Canvas& c, double cx, double baseY, double scale, bool facingRight, bool waving) {
    Canvas cell(156, 190);
    Pose pose;
    pose.waving = waving;
    DrawGrell(cell, pose);
    if (facingRight)
        cell = cell.MirrorX();
    const Canvas big = cell.Scaled(scale);
    const double footX = facingRight ? 155 - 74 : 74;
    c.Draw(big, int(std::lround(cx - footX * scale)), int(std::lround(baseY - 180 * scale)));
}

} // namespace content
