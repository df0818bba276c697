/*
 * Converts frames between packed 0xAARRGGBB pixels and RGB PNG files through stb_image, and
 * compares two frames by their colour channels, ignoring alpha.
 */
#include "harness/FrameImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <memory>

namespace harness {

bool SavePng(const std::string& path, const FrameImage& frame) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
    for (std::size_t i = 0; i < frame.argb.size(); ++i) {
        const uint32_t p = frame.argb[i];
        // Red is bits 16 to 23, green 8 to 15 and blue 0 to 7; alpha is dropped.
        rgb[i * 3 + 0] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    return stbi_write_png(path.c_str(), frame.width, frame.height, 3, rgb.data(),
                          frame.width * 3) != 0;
}

bool LoadPng(const std::string& path, FrameImage& frame) {
    int w = 0, h = 0, channels = 0;
    // Asking stbi_load for 3 channels yields RGB for any PNG, and the deleter frees the pixels on
    // every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(path.c_str(), &w, &h, &channels, 3),
                                                   stbi_image_free);
    // The frame is left unchanged when loading fails.
    if (!data) {
        return false;
    }
    frame.width = w;
    frame.height = h;
    frame.argb.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < frame.argb.size(); ++i) {
        const stbi_uc* p = data.get() + i * 3;
        frame.argb[i] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    return true;
}

uint64_t CountDifferences(const FrameImage& a, const FrameImage& b) {
    if (a.width != b.width || a.height != b.height) {
        // A 2x2 frame compared with a 3x3 one counts 9.
        return static_cast<uint64_t>(std::max(a.argb.size(), b.argb.size()));
    }
    uint64_t count = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i) {
        count += ((a.argb[i] ^ b.argb[i]) & 0x00FFFFFFu) != 0;
    }
    return count;
}

FrameImage DifferencePicture(const FrameImage& expected, const FrameImage& actual) {
    FrameImage out{actual.width, actual.height,
                   std::vector<uint32_t>(actual.argb.size(), 0xFF000000u)};
    const bool sameSize = expected.width == actual.width && expected.height == actual.height;
    for (std::size_t i = 0; i < actual.argb.size(); ++i) {
        // With unequal sizes, expected is never indexed, because the size test comes first.
        if (!sameSize || ((expected.argb[i] ^ actual.argb[i]) & 0x00FFFFFFu) != 0) {
            // Red is full, and the pixel's green-blue half is halved as one 16-bit value, so
            // 0x8040 becomes 0x4020.
            out.argb[i] = 0xFFFF0000u | (actual.argb[i] & 0x0000FFFFu) / 2;
        }
    }
    return out;
}

} // namespace harness
