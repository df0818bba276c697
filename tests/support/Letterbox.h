// What a full-screen window shows: its program's picture scaled (nearest pixel) into the middle of
// the screen as large as it fits, with black bands beside it.
#pragma once

#include "harness/FrameImage.h"
#include "tests/support/XServer.h"

#include <string>

namespace test_support {

// Where shown differs from picture letterboxed; empty when it shows the picture whole. At a whole
// scale factor every pixel is the picture's own; at another, a scaled pixel may come from a
// neighbour of the picture's nearest one, as the graphics card rounds.
std::string LetterboxMismatch(const ScreenPicture& shown, const harness::FrameImage& picture);

} // namespace test_support
