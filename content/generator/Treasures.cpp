/*
 * Draws the three 56x56 treasure pictures, one canvas per glow frame. Each picture puts down a
 * translucent glow disc first, then a dark outline shape, then the coloured body inset over it, so
 * the outline shows only as a rim. The glow's alpha follows a sine of frame over kPickupFrames, so
 * frames 0 to kPickupFrames - 1 make one full pulse.
 */
#include "content/generator/Treasures.h"

#include <cmath>

#include "content/generator/Themes.h"

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgba kOutline{24, 28, 36, 255};

} // namespace

Canvas Gem(int frame) {
    const Rgba colour{80, 200, 255, 255};
    Canvas c(56, 56);
    // glow runs from 0 to 1. With 4 frames, frame 0 gives 0.5 (alpha 65), frame 1 gives 1 (alpha
    // 90), and frame 3 gives 0 (alpha 40).
    const double glow = 0.5 + 0.5 * std::sin(frame / double(kPickupFrames) * 2 * kPi);
    c.FillCircle(28, 28, 26, WithAlpha(colour, std::uint8_t(40 + 50 * glow)));
    c.FillPolygon({{28, 6}, {48, 22}, {28, 50}, {8, 22}}, kOutline);
    // This diamond sits about 3 pixels inside the outline diamond, which leaves a dark border; the
    // next two polygons add the lighter facets.
    c.FillPolygon({{28, 9}, {45, 22}, {28, 46}, {11, 22}}, colour);
    c.FillPolygon({{28, 9}, {36, 22}, {28, 46}, {20, 22}}, Shade(colour, 1.3));
    c.FillPolygon({{11, 22}, {45, 22}, {28, 15}}, Shade(colour, 1.6));
    return c;
}

Canvas KeyPicture(int frame) {
    Canvas c(56, 56);
    const double glow = 0.5 + 0.5 * std::sin(frame / double(kPickupFrames) * 2 * kPi);
    const Rgba gold{250, 200, 60, 255};
    c.FillCircle(28, 28, 26, WithAlpha(gold, std::uint8_t(30 + 50 * glow)));
    c.Ring(18, 20, 9, 7, kOutline);
    c.Ring(18, 20, 9, 4, gold);
    c.Line(25, 27, 46, 46, 8, kOutline);
    c.Line(25, 27, 46, 46, 5, gold);
    c.Line(40, 40, 46, 34, 5, gold);
    c.Line(45, 45, 50, 40, 5, gold);
    return c;
}

Canvas Crown(int frame) {
    Canvas c(56, 56);
    const double glow = 0.5 + 0.5 * std::sin(frame / double(kPickupFrames) * 2 * kPi);
    const Rgba gold{255, 210, 70, 255};
    c.FillCircle(28, 28, 26, WithAlpha(gold, std::uint8_t(30 + 50 * glow)));
    const std::vector<std::pair<double, double>> shape = {{8, 42},  {8, 16},  {18, 28}, {28, 10},
                                                          {38, 28}, {48, 16}, {48, 42}};
    c.FillPolygon(shape, kOutline);
    std::vector<std::pair<double, double>> inner;
    for (auto [x, y] : shape)
        inner.emplace_back(28 + (x - 28) * 0.88, 27 + (y - 27) * 0.85);
    c.FillPolygon(inner, gold);
    c.FillCircle(28, 34, 4, {230, 40, 60, 255});
    c.FillCircle(17, 36, 3, {60, 140, 240, 255});
    c.FillCircle(39, 36, 3, {60, 200, 100, 255});
    return c;
}

} // namespace content
