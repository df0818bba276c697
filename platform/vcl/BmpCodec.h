// Windows bitmap files in memory: decoding to ARGB and writing 24-bit files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl_detail {

// Decodes a BM file: 1, 4, 8, 16, 24 or 32 bits per pixel, uncompressed or with bit fields.
// Pixels come out opaque ARGB, top row first. False for anything else or a damaged file.
bool DecodeBmp(const uint8_t* data, std::size_t size, int& width, int& height,
               std::vector<uint32_t>& pixels);
// A 24-bit bottom-up BM file of ARGB pixels (alpha dropped).
std::vector<uint8_t> EncodeBmp(const uint32_t* pixels, int width, int height);

} // namespace vcl_detail
