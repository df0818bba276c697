// An exit picture for the exit screen whose every pixel has a colour of its own, so that a picture
// shown anywhere is found, and checked pixel for pixel, by the colours alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

namespace test_support {

constexpr int kExitPictureWidth = 1024, kExitPictureHeight = 768;

// The picture's colour at x, y (0xFFRRGGBB).
uint32_t ExitPictureColour(int x, int y);

// The point of the picture whose colour is colour, if any is.
std::optional<std::pair<int, int>> ExitPicturePoint(uint32_t colour);

// Writes the picture as a 24-bit bottom-up Windows bitmap, making its folder.
void WriteExitPicture(const std::filesystem::path& file);

} // namespace test_support
