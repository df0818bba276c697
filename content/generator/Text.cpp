/*
 * Turns strings into canvas pixels with SDL_ttf. Fonts starts the library when built, caches one
 * font handle per face, size and outline width, renders text as white coverage recoloured into a
 * Canvas, and layers shadow, outline and body when drawing. Wrap measures words with the same
 * cached fonts, so its widths match what Draw produces.
 */
#include "content/generator/Text.h"

#include <sstream>
#include <stdexcept>
#include <tuple>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace content {

namespace {

// Maps each face to a DejaVu file in the system font folder; a value outside the switch yields an
// empty path.
const char* FontFile(FontFace face) {
    switch (face) {
    case FontFace::Sans:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case FontFace::SansBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontFace::Serif:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    case FontFace::SerifBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
    case FontFace::Mono:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    case FontFace::MonoBold:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    }
    return "";
}

} // namespace

Fonts::Fonts() {
    if (TTF_Init() != 0)
        throw std::runtime_error(std::string("font library: ") + TTF_GetError());
}

Fonts::~Fonts() {
    // Every cached font is closed before TTF_Quit, so no handle outlives the library.
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
    TTF_Quit();
}

// Outline width is a setting of the font handle itself, so plain and outlined text of the same
// face and size need separate cache entries.
TTF_Font* Fonts::Font(FontFace face, int size, int outline) {
    const auto key = std::make_tuple(face, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(FontFile(face), size);
    if (!font)
        throw std::runtime_error(std::string("font: ") + TTF_GetError());
    TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

Canvas Fonts::Render(const std::string& text, FontFace face, int size, int outline, Rgba colour) {
    // Text is rendered in white and only its coverage is kept, so one render path serves every
    // colour.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(Font(face, size, outline), text.c_str(), {255, 255, 255, 255});
    if (!rendered)
        throw std::runtime_error(std::string("text: ") + TTF_GetError());
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface)
        throw std::runtime_error(std::string("text: ") + SDL_GetError());
    Canvas out(surface->w, surface->h);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        // Coverage is scaled by the colour's alpha: full coverage with alpha 128 gives 128.
        for (int x = 0; x < surface->w; ++x)
            out.Set(x, y, WithAlpha(colour, std::uint8_t(row[x * 4 + 3] * colour.a / 255)));
    }
    SDL_FreeSurface(surface);
    return out;
}

void Fonts::Draw(Canvas& canvas, const std::string& text, int x, int y, const TextStyle& style) {
    if (text.empty())
        return;
    const Canvas body = Render(text, style.face, style.size, 0, style.colour);
    int left = x;
    // Alignment uses the body width: a 200-pixel line centred on x 512 starts at 412.
    if (style.align == Align::Center)
        left = x - body.Width() / 2;
    else if (style.align == Align::Right)
        left = x - body.Width();
    // Layers go shadow, then outline, then body, so each later one covers the earlier.
    if (style.shadow.a)
        canvas.Draw(Render(text, style.face, style.size, 0, style.shadow), left + 2, y + 2);
    // An outlined render is larger by outlineWidth on every side, hence the shift up and left by
    // that width.
    if (style.outline.a && style.outlineWidth > 0)
        canvas.Draw(Render(text, style.face, style.size, style.outlineWidth, style.outline),
                    left - style.outlineWidth, y - style.outlineWidth);
    canvas.Draw(body, left, y);
}

std::vector<std::string> Fonts::Wrap(const std::string& text, const TextStyle& style, int width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // Greedy fill: each word is tried on the last line and starts a new line only when the
        // joined width passes the limit; the first word always opens a line, so an overlong word
        // stands alone.
        const std::string longer = lines.empty() ? word : lines.back() + " " + word;
        int w = 0;
        if (TTF_SizeUTF8(Font(style.face, style.size, 0), longer.c_str(), &w, nullptr) != 0)
            throw std::runtime_error(std::string("text: ") + TTF_GetError());
        if (lines.empty() || w > width)
            lines.push_back(word);
        else
            lines.back() = longer;
    }
    return lines;
}

} // namespace content
