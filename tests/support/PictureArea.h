// A part of what the screen shows compared with a part of a stored picture, pixel for pixel.
#pragma once

#include "harness/FrameImage.h"
#include "tests/support/XServer.h"

#include <string>

namespace test_support {

// The first pixel where the w x h area at x, y of shown differs from the area at gx, gy of the
// stored picture; empty when none does.
std::string AreaMismatch(const ScreenPicture& shown, int x, int y,
                         const harness::FrameImage& golden, int gx, int gy, int w, int h);

} // namespace test_support
