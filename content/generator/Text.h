#pragma once
// Text drawn with the DejaVu fonts onto a canvas.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/canvas/Canvas.h"

struct _TTF_Font;

namespace content {

enum class FontFace { Sans, SansBold, Serif, SerifBold, Mono, MonoBold };
enum class Align { Left, Center, Right };

struct TextStyle {
    FontFace face = FontFace::SansBold;
    int size = 24;
    Rgba colour = {255, 255, 255, 255};
    Rgba outline = {0, 0, 0, 0}; // drawn when its alpha is not zero
    int outlineWidth = 0;
    Rgba shadow = {0, 0, 0, 0}; // drawn 2 pixels down-right when its alpha is not zero
    Align align = Align::Left;
};

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Draws one line of UTF-8 text; x is the left edge, centre or right edge after the alignment.
    void Draw(Canvas& canvas, const std::string& text, int x, int y, const TextStyle& style);
    // Breaks text at its blanks into lines no wider than width pixels (a longer word stays whole).
    std::vector<std::string> Wrap(const std::string& text, const TextStyle& style, int width);

private:
    _TTF_Font* Font(FontFace face, int size, int outline);
    Canvas Render(const std::string& text, FontFace face, int size, int outline, Rgba colour);

    std::map<std::tuple<FontFace, int, int>, _TTF_Font*> fonts_;
};

} // namespace content
