#pragma once
// Shared pieces of the demo's look: skies, hills and the hero.
#include <cstdint>

#include "content/generator/Canvas.h"

namespace content {

void DrawDuskSky(Canvas& c, std::uint32_t seed);
// A rolling silhouette from baseY downwards; frequency in waves per pixel.
void DrawHills(Canvas& c, std::uint32_t seed, int baseY, double amplitude, Rgba colour,
               double frequency);
// The hero standing with its feet at (cx, baseY); phase in [0, 1) drives the pose.
void DrawHero(Canvas& c, double cx, double baseY, double scale, double phase, bool waving);

} // namespace content
