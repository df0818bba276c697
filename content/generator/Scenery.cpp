#include "content/generator/Scenery.h"

#include <cmath>
#include <vector>

#include "content/generator/Noise.h"

namespace content {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void DrawDuskSky(Canvas& c, std::uint32_t seed) {
    const int h = c.Height();
    c.VerticalGradient(0, 0, c.Width(), h * 6 / 10, {12, 16, 48, 255}, {92, 60, 120, 255});
    c.VerticalGradient(0, h * 6 / 10, c.Width(), h - h * 6 / 10, {92, 60, 120, 255},
                       {250, 150, 90, 255});
    Noise n(seed);
    for (int i = 0; i < c.Width() * h / 2500; ++i) {
        const double x = n.Range(0, c.Width()), y = n.Range(0, h * 0.55);
        const double r = n.Range(0.6, 1.6);
        c.FillCircle(x, y, r, {255, 255, 230, std::uint8_t(n.Range(90, 255))});
    }
    const double mx = c.Width() * 0.8, my = h * 0.18, mr = h * 0.07;
    for (int glow = 6; glow >= 1; --glow)
        c.FillCircle(mx, my, mr * (1 + glow * 0.25), {255, 240, 200, 10});
    c.FillCircle(mx, my, mr, {255, 246, 214, 255});
    c.FillCircle(mx - mr * 0.3, my - mr * 0.2, mr * 0.18, {230, 220, 190, 255});
    c.FillCircle(mx + mr * 0.35, my + mr * 0.3, mr * 0.12, {230, 220, 190, 255});
}

void DrawHills(Canvas& c, std::uint32_t seed, int baseY, double amplitude, Rgba colour,
               double frequency) {
    Noise n(seed);
    const double p1 = n.Range(0, 2 * kPi), p2 = n.Range(0, 2 * kPi);
    std::vector<std::pair<double, double>> poly;
    poly.emplace_back(0, c.Height());
    for (int x = 0; x <= c.Width(); x += 4) {
        const double y = baseY - amplitude * (0.6 * std::sin(x * frequency * 2 * kPi + p1) +
                                              0.4 * std::sin(x * frequency * 5.3 * kPi + p2));
        poly.emplace_back(x, y);
    }
    poly.emplace_back(c.Width(), c.Height());
    c.FillPolygon(poly, colour);
}

void DrawHero(Canvas& c, double cx, double baseY, double scale, double phase, bool waving) {
    const double s = scale;
    const double bob = std::sin(phase * 2 * kPi) * 1.5 * s;
    const Rgba body{96, 200, 80, 255}, dark{40, 110, 40, 255};
    // Feet, body, belly, eyes, arms.
    const double step = std::sin(phase * 2 * kPi) * 4 * s;
    c.FillEllipse(cx - 8 * s + step, baseY - 3 * s, 7 * s, 4 * s, {230, 120, 40, 255});
    c.FillEllipse(cx + 8 * s - step, baseY - 3 * s, 7 * s, 4 * s, {230, 120, 40, 255});
    const double by = baseY - 20 * s + bob;
    c.FillEllipse(cx, by, 17 * s, 17 * s, dark);
    c.ShadedBall(cx, by, 16 * s, body);
    c.FillEllipse(cx, by + 6 * s, 9 * s, 7 * s, {200, 240, 170, 255});
    for (int side : {-1, 1}) {
        const double ex = cx + side * 6 * s + 2 * s, ey = by - 7 * s;
        c.FillEllipse(ex, ey, 5 * s, 6 * s, {255, 255, 255, 255});
        c.FillCircle(ex + 1.5 * s, ey + 1 * s, 2.4 * s, {20, 20, 30, 255});
        c.FillCircle(ex + 2.2 * s, ey, 0.9 * s, {255, 255, 255, 255});
    }
    c.Line(cx - 3 * s, by + 1 * s, cx + 7 * s, by + 1 * s, 1.6 * s, dark);
    const double wave = waving ? std::sin(phase * 2 * kPi) * 0.5 : 0.0;
    c.Line(cx - 15 * s, by + 2 * s, cx - 22 * s, by + 10 * s, 4 * s, dark);
    c.Line(cx + 15 * s, by, cx + 24 * s, by - (waving ? 12 + 6 * wave : -8) * s, 4 * s, dark);
    // Antenna with a glowing tip.
    c.Line(cx, by - 16 * s, cx + 4 * s, by - 26 * s, 2 * s, dark);
    c.FillCircle(cx + 4 * s, by - 27 * s, 3 * s, {255, 220, 80, 255});
}

} // namespace content
