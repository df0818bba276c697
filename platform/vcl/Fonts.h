// Text drawing for the canvas: faces found by family through fontconfig and drawn by SDL2_ttf,
// opened once per face and size.
#pragma once

#include "platform/vcl/Graphics.h"

#include <string_view>

namespace vcl_detail {

struct TextBitmap {
    // Coverage 0..255 per pixel, width x height; empty when no font could be opened.
    std::vector<uint8_t> coverage;
    int width = 0, height = 0;
};

// Every face closed, to be looked up again under the font configuration of then, and a missing
// font said again: the state of a fresh start (for tests).
void ResetFonts();
// Size in pixels of a line of code page 1250 text.
void MeasureText(const TFont& font, std::string_view text, int& width, int& height);
// The coverage of a line of code page 1250 text.
void RenderText(const TFont& font, std::string_view text, TextBitmap& out);

} // namespace vcl_detail
