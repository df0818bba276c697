#pragma once
// Shared pieces of the demo's look: skies and hills.
#include <cstdint>

#include "content/canvas/Canvas.h"

namespace content {

// Colours of a sky from the top down to the horizon, and of three rows of hills, far to near.
struct SkyLook {
    Rgba top, middle, horizon;
    bool stars;
    Rgba hills[3];
};
constexpr SkyLook kDusk{{12, 16, 48, 255},
                        {92, 60, 120, 255},
                        {250, 150, 90, 255},
                        true,
                        {{44, 56, 100, 255}, {30, 42, 74, 255}, {18, 26, 46, 255}}};
constexpr SkyLook kDay{{60, 130, 225, 255},
                       {140, 196, 250, 255},
                       {220, 240, 255, 255},
                       false,
                       {{120, 180, 140, 255}, {80, 150, 90, 255}, {50, 110, 60, 255}}};
constexpr SkyLook kNight{{4, 6, 20, 255},
                         {16, 22, 60, 255},
                         {50, 50, 110, 255},
                         true,
                         {{40, 36, 80, 255}, {26, 24, 56, 255}, {12, 12, 30, 255}}};
constexpr SkyLook kSunset{{60, 40, 110, 255},
                          {200, 90, 90, 255},
                          {255, 190, 100, 255},
                          false,
                          {{140, 70, 80, 255}, {100, 50, 66, 255}, {60, 30, 46, 255}}};

void DrawSky(Canvas& c, std::uint32_t seed, const SkyLook& look);
// A rolling silhouette from baseY downwards; frequency in waves per pixel.
void DrawHills(Canvas& c, std::uint32_t seed, int baseY, double amplitude, Rgba colour,
               double frequency);

} // namespace content
