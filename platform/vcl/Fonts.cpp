#include "platform/vcl/Fonts.h"

#include "platform/rtl/Cp1250.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <map>
#include <tuple>

namespace vcl_detail {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

bool FixedPitch(const std::string& name) {
    return SameText(name, "Courier New") || SameText(name, "Courier") ||
           SameText(name, "Lucida Console") || SameText(name, "Fixedsys");
}

std::string FaceFile(const TFont& font) {
    const bool bold = (font.Style & fsBold) != 0;
    const bool italic = (font.Style & fsItalic) != 0;
    std::string file = FixedPitch(font.Name) ? "DejaVuSansMono" : "DejaVuSans";
    if (bold || italic) {
        file += "-";
        file += bold ? "Bold" : "";
        file += italic ? "Oblique" : "";
    }
    return kFontFolder + file + ".ttf";
}

// Character height in pixels: a negative height gives it directly, a positive one is the cell.
int PixelSize(const TFont& font) {
    const int height = font.Height == 0 ? -11 : font.Height;
    const int size = height < 0 ? -height : height * 85 / 100;
    return size < 1 ? 1 : size;
}

// Faces stay open for the whole run and close at its end.
struct FontCache {
    FontCache() : ready(TTF_WasInit() != 0 || TTF_Init() == 0) {}
    ~FontCache() {
        for (auto& [key, font] : fonts) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        if (ready) {
            TTF_Quit();
        }
    }
    bool ready;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
};

TTF_Font* OpenFont(const TFont& font) {
    static FontCache fontCache;
    if (!fontCache.ready) {
        return nullptr;
    }
    auto& cache = fontCache.fonts;
    const int extra = (font.Style & fsUnderline ? TTF_STYLE_UNDERLINE : 0) |
                      (font.Style & fsStrikeOut ? TTF_STYLE_STRIKETHROUGH : 0);
    const auto key = std::make_tuple(FaceFile(font), PixelSize(font), extra);
    auto it = cache.find(key);
    if (it == cache.end()) {
        TTF_Font* opened = TTF_OpenFont(std::get<0>(key).c_str(), std::get<1>(key));
        if (opened != nullptr) {
            TTF_SetFontStyle(opened, extra);
        }
        it = cache.emplace(key, opened).first;
    }
    return it->second;
}

} // namespace

void MeasureText(const TFont& font, std::string_view text, int& width, int& height) {
    TTF_Font* ttf = OpenFont(font);
    if (ttf == nullptr) {
        // No font files: an estimate keeps layouts sane.
        width = static_cast<int>(text.size()) * PixelSize(font) * 6 / 10;
        height = PixelSize(font) * 12 / 10;
        return;
    }
    height = TTF_FontHeight(ttf);
    width = 0;
    if (!text.empty()) {
        const std::string utf8 = Cp1250ToUtf8(text);
        TTF_SizeUTF8(ttf, utf8.c_str(), &width, nullptr);
    }
}

void RenderText(const TFont& font, std::string_view text, TextBitmap& out) {
    out = TextBitmap{};
    TTF_Font* ttf = OpenFont(font);
    if (ttf == nullptr || text.empty()) {
        return;
    }
    const std::string utf8 = Cp1250ToUtf8(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(ttf, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) {
        return;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    SDL_LockSurface(argb);
    for (int y = 0; y < out.height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < out.width; ++x) {
            out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                         static_cast<std::size_t>(x)] = static_cast<uint8_t>(row[x] >> 24);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

} // namespace vcl_detail
