// The third-party picture decoder behind a few calls of our own. It is alone in its unit so that
// the fuzz build can leave it out of the fuzzer's coverage while the sanitizers still watch it.
#pragma once

#include <memory>

namespace platform::d3d9 {

// Width and height of a picture the decoder can read; false when it cannot.
bool ProbeStbPicture(const unsigned char* data, int size, int& width, int& height);

struct StbPixelsFree {
    void operator()(unsigned char* pixels) const;
};
// Four bytes a pixel, red, green, blue and alpha, top row first.
using StbRgbaPixels = std::unique_ptr<unsigned char[], StbPixelsFree>;

// The picture as RGBA pixels, or none when the decoder fails.
StbRgbaPixels DecodeStbRgba(const unsigned char* data, int size, int& width, int& height);

} // namespace platform::d3d9
