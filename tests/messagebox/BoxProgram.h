// What the box program shows, for the program and for the test that watches it on the screen.
#pragma once

#include <cstdint>

namespace box_program {

constexpr char kWindowTitle[] = "box owner";
constexpr char kBoxTitle[] = "box title";
constexpr char kBoxText[] = "box text";
constexpr int kWidth = 320, kHeight = 240;
// The frame presented before the box, and the one presented once the box is dismissed.
constexpr uint32_t kFrameBefore = 0xFF2040C0u;
constexpr uint32_t kFrameAfter = 0xFF20C040u;
// The program's first line, written by its own initialisation.
constexpr char kStarted[] = "started\n";

} // namespace box_program
