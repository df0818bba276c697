/*
 * Reads pixels of a harness frame and moves the current player onto spots of the loaded level. The
 * trigger helpers search the global trigger table that level loading fills, so they need a loaded
 * level.
 */
#include "tests/e2e/PlayHelpers.h"

#include "game/uLevel.h"

Rgb PixelAt(const harness::FrameImage& frame, int x, int y) {
    // Frames are row-major with no row padding, so the pixel is at y*width+x; callers must keep x
    // and y inside the frame.
    const uint32_t c =
        frame.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                   static_cast<std::size_t>(x)];
    return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
            static_cast<int>(c & 0xFF)};
}

int ProgressQuarters(const harness::FrameImage& frame) {
    if (frame.width != 1024 || frame.height != 768) {
        return 0;
    }
    // The bar's fill is a green band from x 220, a quarter being 146 pixels, at mid-height y 662;
    // the rest of the bar is dark.
    const auto green = [&](int x) {
        const Rgb p = PixelAt(frame, x, 662);
        return p.g > 180 && p.r < 170 && p.b < 160;
    };
    const auto dark = [&](int x) {
        const Rgb p = PixelAt(frame, x, 662);
        return p.r < 70 && p.g < 70 && p.b < 90;
    };
    // Tries the longest fill first. n quarters count when a point 12 pixels before each quarter's
    // end is green and, for n below four, a point 12 pixels past the nth end is dark. For n=2 that
    // means green at x 354 and 500 and dark at 524.
    for (int n = 4; n >= 1; --n) {
        bool filled = true;
        for (int q = 1; q <= n; ++q) {
            filled = filled && green(220 + 146 * q - 12);
        }
        if (filled && (n == 4 || dark(220 + 146 * n + 12))) {
            return n;
        }
    }
    return 0;
}

void PutFeetAt(float x, float y) {
    TPlayer& p = Players[CurrentPlayer];
    // The offsets turn a feet position into the player's X and Y, and zeroing both speeds leaves
    // the player at rest there.
    p.X = x - 45.0f;
    p.Y = y - 177.0f;
    p.SpeedX = 0;
    p.SpeedY = 0;
}

int FindTrigger(const std::string& action, const std::string& param1) {
    // Slots run from 1 to TriggerCount, which leaves 0 free to mean that none matched.
    for (int i = 1; i <= TriggerCount; ++i) {
        const TTrigger& t = Triggers[static_cast<std::size_t>(i)];
        if (t.Action.Str() == action && (param1.empty() || t.Param1.Str() == param1)) {
            return i;
        }
    }
    return 0;
}

void PutFeetInto(int slot) {
    const TTrigger& t = Triggers[static_cast<std::size_t>(slot)];
    PutFeetAt(static_cast<float>(t.X) + static_cast<float>(t.Width) / 2.0f,
              static_cast<float>(t.Y) + static_cast<float>(t.Height) / 2.0f);
}
