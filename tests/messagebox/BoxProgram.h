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
// The program's one argument, if any: its window full screen, its box with a long text, its box
// an information box, or its box shown once a key and a mouse button are held in its window.
constexpr char kFullScreen[] = "full-screen";
constexpr char kLongText[] = "long-text";
constexpr char kInformation[] = "information";
constexpr char kHeldInput[] = "held-input";
// A box cuts a line after this many bytes, at the start of a character.
constexpr std::size_t kBoxLineBytes = 100;
// The long text's first line: longer than a box shows of a line, with a two-byte character over
// the box's cut.
inline std::string LongFirstLine() {
    std::string line = "a line longer than a box shows";
    line.resize(kBoxLineBytes - 1, '.');
    return line + "\xC5\xBC past the cut"; // U+017C
}
// The long text: longer than one of a program's arguments can be (128 KiB), in lines.
inline std::string LongText() {
    std::string text = LongFirstLine() + "\n";
    for (int line = 1; text.size() <= 160 * 1024; ++line) {
        text += "line " + std::to_string(line) + " of a long text in a box\n";
    }
    return text + "its end";
}
// The program's first line, written by its own initialisation.
constexpr char kStarted[] = "started\n";
// The line the program writes for each key and mouse button it takes once the box is dismissed:
// what ("key down", "key up", "button down", "button up") and the key's scancode or the button.
inline std::string InputLine(const std::string& what, int code) {
    return what + " " + std::to_string(code) + "\n";
}

} // namespace box_program
