/*
 * Compares each screen pixel with what the letterboxed picture puts there. Outside the scaled area
 * that is opaque black. Inside it is the source pixel under the pixel's centre or, at a fractional
 * scale, one of its eight neighbours. Every mismatch is counted and the first one is named.
 */
#include "tests/support/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace test_support {

std::string LetterboxMismatch(const ScreenPicture& shown, const harness::FrameImage& picture) {
    // At 1920 x 1080 showing 640 x 480, scale is 2.25, giving an area of 1440 x 1080 at left 240,
    // top 0, with reach 1.
    const double scale = std::min(static_cast<double>(shown.width) / picture.width,
                                  static_cast<double>(shown.height) / picture.height);
    const int reach = scale == std::floor(scale) ? 0 : 1;
    const int width = static_cast<int>(picture.width * scale);
    const int height = static_cast<int>(picture.height * scale);
    const int left = (shown.width - width) / 2, top = (shown.height - height) / 2;
    const auto source = [&](int x, int y) {
        // Clamped so that neighbours at the picture's edge stay inside it; alpha is forced opaque.
        x = std::clamp(x, 0, picture.width - 1);
        y = std::clamp(y, 0, picture.height - 1);
        return 0xFF000000u | picture.argb[static_cast<std::size_t>(y * picture.width + x)];
    };
    long wrong = 0;
    std::string first;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t pixel = shown.At(x, y);
            bool right = false;
            if (x < left || x >= left + width || y < top || y >= top + height) {
                right = pixel == 0xFF000000u;
            } else {
                const int sx = static_cast<int>((x - left + 0.5) / scale);
                const int sy = static_cast<int>((y - top + 0.5) / scale);
                for (int dy = -reach; dy <= reach && !right; ++dy) {
                    for (int dx = -reach; dx <= reach && !right; ++dx) {
                        right = pixel == source(sx + dx, sy + dy);
                    }
                }
            }
            if (!right && wrong++ == 0) {
                first = std::to_string(x) + ", " + std::to_string(y);
            }
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " pixels differ, the first at " + first;
}

} // namespace test_support
