/*
 * Paints backdrop layers from a seed: DrawSky fills a two-band gradient, scatters stars or cloud
 * clusters with a seeded Noise, then adds a glowing sun or a cratered moon; DrawHills fills the
 * area under a sum of two sine waves with random phases. Because Noise starts from the seed, the
 * same seed and look give the same layer on every run.
 */
#include "content/generator/Scenery.h"

#include <cmath>
#include <vector>

#include "content/generator/Noise.h"

namespace content {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void DrawSky(Canvas& c, std::uint32_t seed, const SkyLook& look) {
    const int h = c.Height();
    // Both calls use the same integer expression for the split, so the bands meet with no gap or
    // overlap; at 768 high the upper band is 460 rows and the lower one 308.
    c.VerticalGradient(0, 0, c.Width(), h * 6 / 10, look.top, look.middle);
    c.VerticalGradient(0, h * 6 / 10, c.Width(), h - h * 6 / 10, look.middle, look.horizon);
    Noise n(seed);
    // Star count grows with area: a 1024 by 768 sky gets 1024*768/2500 = 314 stars, all in the top
    // 55% of the height.
    if (look.stars)
        for (int i = 0; i < c.Width() * h / 2500; ++i) {
            const double x = n.Range(0, c.Width()), y = n.Range(0, h * 0.55);
            const double r = n.Range(0.6, 1.6);
            c.FillCircle(x, y, r, {255, 255, 230, std::uint8_t(n.Range(90, 255))});
        }
    else
        for (int i = 0; i < 7; ++i) {
            const double x = n.Range(0, c.Width()), y = n.Range(h * 0.05, h * 0.4);
            // A cloud is six overlapping ellipses 30 pixels apart, spanning centres from x-75 to
            // x+75, each nudged up or down by up to 12.
            for (int k = 0; k < 6; ++k)
                c.FillEllipse(x + k * 30 - 75, y + n.Range(-12, 12), 50, 20, {255, 255, 255, 70});
        }
    // Moon at night, sun by day: a disc with a soft glow.
    const Rgba disc = look.stars ? Rgba{255, 246, 214, 255} : Rgba{255, 244, 190, 255};
    const double mx = c.Width() * 0.8, my = h * 0.18, mr = h * 0.07;
    // Six translucent circles, from 2.5 down to 1.25 times the disc radius, stack their alpha so
    // the glow brightens towards the disc.
    for (int glow = 6; glow >= 1; --glow)
        c.FillCircle(mx, my, mr * (1 + glow * 0.25), WithAlpha(disc, 10));
    c.FillCircle(mx, my, mr, disc);
    if (look.stars) {
        // The two craters are drawn only when the look has stars, which makes the disc a moon.
        c.FillCircle(mx - mr * 0.3, my - mr * 0.2, mr * 0.18, {230, 220, 190, 255});
        c.FillCircle(mx + mr * 0.35, my + mr * 0.3, mr * 0.12, {230, 220, 190, 255});
    }
}

void DrawHills(Canvas& c, std::uint32_t seed, int baseY, double amplitude, Rgba colour,
               double frequency) {
    Noise n(seed);
    // Random phases shift the waves so different seeds give different ridges.
    const double p1 = n.Range(0, 2 * kPi), p2 = n.Range(0, 2 * kPi);
    std::vector<std::pair<double, double>> poly;
    // The polygon opens and closes at the bottom corners, so it seals along the canvas bottom and
    // fills everything under the curve.
    poly.emplace_back(0, c.Height());
    // Samples every 4 pixels; the second wave runs 2.65 times as fast as the first, and the
    // weights 0.6 and 0.4 keep the ridge within amplitude of baseY.
    for (int x = 0; x <= c.Width(); x += 4) {
        const double y = baseY - amplitude * (0.6 * std::sin(x * frequency * 2 * kPi + p1) +
                                              0.4 * std::sin(x * frequency * 5.3 * kPi + p2));
        poly.emplace_back(x, y);
    }
    poly.emplace_back(c.Width(), c.Height());
    c.FillPolygon(poly, colour);
}

} // namespace content
