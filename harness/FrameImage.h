// Frames of the back buffer as PNG pictures, and their byte-for-byte comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace harness {

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb; // width x height, row by row
};

// Writes the frame as an opaque RGB PNG; false when the file cannot be written.
bool SavePng(const std::string& path, const FrameImage& frame);
// Reads a PNG written by SavePng; false when it is missing or unreadable.
bool LoadPng(const std::string& path, FrameImage& frame);

// Pixels that differ (colour channels only); a size mismatch counts every pixel.
uint64_t CountDifferences(const FrameImage& a, const FrameImage& b);
// A picture of the differences: black where equal, the new pixel in bright red where not.
FrameImage DifferencePicture(const FrameImage& expected, const FrameImage& actual);

} // namespace harness
