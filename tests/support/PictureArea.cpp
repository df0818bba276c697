/*
 * Checks a w x h area of the screen against the area of the same size in golden, row by row. It
 * names the first pixel that differs, in screen coordinates.
 */
#include "tests/support/PictureArea.h"

namespace test_support {

std::string AreaMismatch(const ScreenPicture& shown, int x, int y,
                         const harness::FrameImage& golden, int gx, int gy, int w, int h) {
    if (x < 0 || y < 0 || x + w > shown.width || y + h > shown.height) {
        return "the window is too small";
    }
    for (int dy = 0; dy < h; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
            // golden's alpha is replaced by opaque before comparing.
            const uint32_t expected =
                0xFF000000u |
                golden.argb[static_cast<std::size_t>((gy + dy) * golden.width + gx + dx)];
            if (shown.At(x + dx, y + dy) != expected) {
                return "at " + std::to_string(x + dx) + ", " + std::to_string(y + dy);
            }
        }
    }
    return "";
}

} // namespace test_support
