// What the box program shows, for the program and for the test that watches it on the screen.
#pragma once

#include <cstdint>
#include <string>

namespace box_program {

constexpr char kWindowTitle[] = "box owner";
constexpr char kBoxTitle[] = "box title";
constexpr char kBoxText[] = "box text";
constexpr int kWidth = 320, kHeight = 240;
// The frame presented before the box, and the one presented once the box is dismissed.
constexpr uint32_t kFrameBefore = 0xFF2040C0u;
constexpr uint32_t kFrameAfter = 0xFF20C040u;
// The program's one argument, if any: its window full screen, or its box with a long text.
constexpr char kFullScreen[] = "full-screen";
constexpr char kLongText[] = "long-text";
// The long text: longer than one of a program's arguments can be (128 KiB), in lines.
inline std::string LongText() {
    std::string text;
    for (int line = 1; text.size() <= 160 * 1024; ++line) {
        text += "line " + std::to_string(line) + " of a long text in a box\n";
    }
    return text + "its end";
}
// The program's first line, written by its own initialisation.
constexpr char kStarted[] = "started\n";

} // namespace box_program
