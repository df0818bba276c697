#include "content/icons/ProgramIcons.h"

#include "content/canvas/Canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace content {

namespace {

// The hero's colours (content/generator/Hero.cpp).
constexpr Rgba kSkin{104, 200, 84, 255}, kSkinDark{38, 104, 44, 255};
constexpr Rgba kOutline{24, 30, 36, 255}, kGlow{255, 214, 70, 255}, kPupil{30, 40, 60, 255};
constexpr Rgba kWhite{255, 255, 255, 255}, kGlint{255, 255, 220, 255};
// The exit picture's: its dusk (content/generator/Scenery.h) and the gilt of its card.
constexpr Rgba kGilt{255, 214, 120, 255}, kSkyTop{12, 16, 48, 255}, kSkyMiddle{92, 60, 120, 255};
constexpr Rgba kHorizon{250, 150, 90, 255}, kSun{255, 226, 120, 255};
constexpr Rgba kFarHill{44, 56, 100, 255}, kNearHill{18, 26, 46, 255};

// Samples a side per icon pixel: the shapes' edges come out anti-aliased once averaged.
constexpr int kSamples = 4;
// Both icons are designed on a grid of 64 units a side.
constexpr double kGrid = 64;

std::uint8_t ToByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

// The icon's picture from a drawing of `factor` pixels a side per icon pixel: each block is
// averaged, colour weighted by alpha so that the edges take no dark fringe.
platform::IconImage IconImageOf(const Canvas& c, int factor) {
    platform::IconImage out{c.Width() / factor, c.Height() / factor, {}};
    out.argb.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Rgba p = c.At(x * factor + i, y * factor + j);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            const std::uint32_t alpha = ToByte(a / (factor * factor));
            if (alpha == 0) {
                out.argb.push_back(0);
                continue;
            }
            out.argb.push_back(alpha << 24 | std::uint32_t{ToByte(r / a)} << 16 |
                               std::uint32_t{ToByte(g / a)} << 8 | ToByte(b / a));
        }
    return out;
}

// Maps the design grid onto a canvas: a unit is `unit` canvas pixels, (x, y) the grid's origin.
struct Grid {
    double x, y, unit;
    double X(double u) const { return x + u * unit; }
    double Y(double v) const { return y + v * unit; }
    double L(double length) const { return length * unit; }
};

// Grell's head as the icon shows it: the big eyes looking left, the antennae with their glowing
// tips. Outlines are `outline` canvas pixels wide, so that small pictures keep them; `fine` adds
// what only larger pictures can show: rims round the eyes and glints.
void DrawGrellHead(Canvas& c, const Grid& g, double outline, bool fine) {
    for (int sign : {-1, 1}) {
        const double tipX = 32 + sign * 20, baseX = 32 + sign * 9;
        c.Line(g.X(baseX), g.Y(26), g.X(tipX), g.Y(7), g.L(3) + outline * 1.4, kOutline);
        c.Line(g.X(baseX), g.Y(26), g.X(tipX), g.Y(7), g.L(3), kSkinDark);
        c.FillCircle(g.X(tipX), g.Y(6.5), g.L(5) + outline, kOutline);
        c.FillCircle(g.X(tipX), g.Y(6.5), g.L(5), kGlow);
        if (fine)
            c.FillCircle(g.X(tipX - 1.6), g.Y(4.9), g.L(1.7), kGlint);
    }
    c.FillEllipse(g.X(32), g.Y(42), g.L(28), g.L(19.5), kOutline);
    c.FillEllipse(g.X(32), g.Y(42), g.L(28) - outline, g.L(19.5) - outline, Shade(kSkin, 0.75));
    c.FillEllipse(g.X(30.5), g.Y(40.5), g.L(26.5) - outline, g.L(18) - outline, kSkin);
    c.FillEllipse(g.X(29), g.Y(27), g.L(11), g.L(2.6), WithAlpha(Shade(kSkin, 1.4), 200));
    for (double eyeX : {21.0, 43.0}) {
        if (fine) {
            c.FillEllipse(g.X(eyeX), g.Y(39), g.L(9.5), g.L(11), kOutline);
            c.FillEllipse(g.X(eyeX), g.Y(39), g.L(9.5) - outline * 0.8, g.L(11) - outline * 0.8,
                          kWhite);
            c.FillCircle(g.X(eyeX - 3), g.Y(41), g.L(4.3), kPupil);
            c.FillCircle(g.X(eyeX - 4.5), g.Y(39.2), g.L(1.4), kWhite);
        } else {
            c.FillEllipse(g.X(eyeX), g.Y(39), g.L(9), g.L(10.5), kWhite);
            c.FillEllipse(g.X(eyeX - 3.5), g.Y(40), g.L(4.5), g.L(5.5), kPupil);
        }
    }
    c.Line(g.X(21), g.Y(53.5), g.X(27), g.Y(56), g.L(3), kSkinDark);
    c.Line(g.X(27), g.Y(56), g.X(34), g.Y(54), g.L(3), kSkinDark);
}

// At 16 pixels both icons are placed pixel by pixel: fewer, bolder shapes than their drawings.
constexpr std::string_view kGrellPixels[] = {
    ".kKKk......kKKk.", //
    ".KyYK......KyYK.", //
    ".KYYK......KYYK.", //
    ".kKKg......gKKk.", //
    "....g......g....", //
    "....kKKKKKKk....", //
    "..kKGGGGGGGGKk..", //
    ".kGLLGGGGGGGGGk.", //
    ".KGwWWwGGwWWwGK.", //
    "KGGWWWWGGWWWWGGK", //
    "KGGPPWWGGPPWWGGK", //
    "KGGPPWWGGPPWWGdK", //
    "KGGwWWwGGwWWwGdK", //
    "KdGGGGGGGGGGGddK", //
    ".KdGggggGGGGddK.", //
    "..kKKKKKKKKKKk..", //
};
constexpr std::string_view kDuskPixels[] = {
    "................", //
    "................", //
    "kKKKKKKKKKKKKKKk", //
    "KAAAAAAAAAAAAAAK", //
    "KA111111111111AK", //
    "KA222222222222AK", //
    "KA33333333OO33AK", //
    "KA4444444OOOO4AK", //
    "KA5555555OOOO5AK", //
    "KANNN55FFFFFFFAK", //
    "KANNNNNNFFFFFFAK", //
    "KANNNNNNNNNFFFAK", //
    "KAAAAAAAAAAAAAAK", //
    "kKKKKKKKKKKKKKKk", //
    "................", //
    "................", //
};

struct Ink {
    char key;
    Rgba colour;
};

// A 16 x 16 picture from its rows, one character a pixel; characters without an ink stay clear.
Canvas FromPixels(const std::string_view (&rows)[16], std::initializer_list<Ink> inks) {
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (const Ink& ink : inks)
                if (rows[y][static_cast<std::size_t>(x)] == ink.key)
                    c.Set(x, y, ink.colour);
    return c;
}

Canvas GrellPixels() {
    return FromPixels(kGrellPixels, {{'K', kOutline},
                                     {'k', WithAlpha(kOutline, 110)},
                                     {'G', kSkin},
                                     {'L', Shade(kSkin, 1.3)},
                                     {'d', Shade(kSkin, 0.75)},
                                     {'g', kSkinDark},
                                     {'W', kWhite},
                                     {'w', Mix(kWhite, kSkin, 0.45)},
                                     {'P', kPupil},
                                     {'Y', kGlow},
                                     {'y', kGlint}});
}

Canvas DuskPixels() {
    return FromPixels(kDuskPixels, {{'K', kOutline},
                                    {'k', WithAlpha(kOutline, 110)},
                                    {'A', kGilt},
                                    {'1', kSkyTop},
                                    {'2', Mix(kSkyTop, kSkyMiddle, 0.5)},
                                    {'3', kSkyMiddle},
                                    {'4', Mix(kSkyMiddle, kHorizon, 0.5)},
                                    {'5', kHorizon},
                                    {'O', kSun},
                                    {'F', kFarHill},
                                    {'N', kNearHill}});
}

Canvas GameIcon(int side) {
    Canvas c(side * kSamples, side * kSamples);
    const double outline = std::max(3.0 * side / kGrid, 1.25) * kSamples;
    DrawGrellHead(c, {0, 0, side * kSamples / kGrid}, outline, side >= 48);
    return c;
}

// The exit screen's dusk in a picture of w x h canvas pixels: sky, the setting sun, two hills;
// `detailed` adds stars and Grell peeking over the near hill.
Canvas DuskPicture(int w, int h, bool detailed) {
    Canvas c(w, h);
    c.VerticalGradient(0, 0, w, h / 2, kSkyTop, kSkyMiddle);
    c.VerticalGradient(0, h / 2, w, h - h / 2, kSkyMiddle, kHorizon);
    const double sunX = w * 0.7, sunY = h * 0.64, sunR = h * 0.2;
    if (detailed) {
        for (auto [x, y] : {std::pair{0.1, 0.12}, {0.32, 0.2}, {0.5, 0.08}, {0.86, 0.18}})
            c.FillCircle(w * x, h * y, 0.6 * kSamples, kGlint);
        for (int glow = 6; glow >= 1; --glow)
            c.FillCircle(sunX, sunY, sunR * (1 + glow * 0.12), WithAlpha(kSun, 22));
    }
    c.FillCircle(sunX, sunY, sunR, kSun);
    c.FillEllipse(w * 0.9, h * 1.12, w * 0.62, h * 0.42, kFarHill);
    if (detailed) {
        const double unit = w * 0.34 / kGrid;
        DrawGrellHead(c, {w * 0.08, h * 0.78 - 50 * unit, unit}, 1.2 * kSamples, false);
    }
    c.FillEllipse(w * 0.12, h * 1.2, w * 0.6, h * 0.45, kNearHill);
    return c;
}

Canvas ExitIcon(int side) {
    // The picture is 4:3, as the exit screen's; its frame keeps whole pixels at every size.
    const int height = side * 3 / 4, top = (side - height) / 2;
    const int rim = std::max(1, side / 32), gilt = std::max(1, (side + 8) / 16);
    const int inset = rim + gilt, radius = std::max(1, side / 16);
    Canvas c(side * kSamples, side * kSamples);
    c.FillRoundRect(0, top * kSamples, side * kSamples, height * kSamples, radius * kSamples,
                    kOutline);
    c.FillRoundRect(rim * kSamples, (top + rim) * kSamples, (side - 2 * rim) * kSamples,
                    (height - 2 * rim) * kSamples, radius * kSamples, kGilt);
    const Canvas picture =
        DuskPicture((side - 2 * inset) * kSamples, (height - 2 * inset) * kSamples, side >= 48);
    c.Draw(picture, inset * kSamples, (top + inset) * kSamples);
    return c;
}

} // namespace

platform::IconImage DrawProgramIcon(ProgramIcon icon, int side) {
    const bool game = icon == ProgramIcon::Game;
    if (side == 16)
        return IconImageOf(game ? GrellPixels() : DuskPixels(), 1);
    return IconImageOf(game ? GameIcon(side) : ExitIcon(side), kSamples);
}

} // namespace content
