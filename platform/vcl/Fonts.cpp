#include "platform/vcl/Fonts.h"

#include "platform/rtl/Cp1250.h"
#include "platform/win/Windows.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace vcl_detail {

namespace {

// Installed families with the character widths of the families the windows were laid out for;
// any other name, and a stand-in that is not installed, gets the fallback, and where that is
// missing too, whatever fontconfig offers for the generic family.
struct FamilyStandIn {
    const char* laidOut;
    const char* family;
    const char* fallback;
    const char* generic;
    bool fixedPitch;
};
constexpr FamilyStandIn kStandIns[] = {
    {"Tahoma", "DejaVu Sans Condensed", "DejaVu Sans", "sans-serif", false},
    {"Arial", "Liberation Sans", "DejaVu Sans", "sans-serif", false},
    {"Courier New", "Liberation Mono", "DejaVu Sans Mono", "monospace", true},
};
constexpr FamilyStandIn kOtherNames = {"", "DejaVu Sans", "DejaVu Sans", "sans-serif", false};

struct FaceFile {
    std::string path; // empty: no such face installed
    int index = 0;
};

bool HasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) {
            return true;
        }
    }
    return false;
}

// What is asked of fontconfig: any family will do for the generic names, where the pitch (fixed
// or proportional) still counts when the configuration knows no such name.
struct FaceQuery {
    bool anyFamily = false;
    bool fixedPitch = false;
};

// The file of a family's face; fontconfig's nearest match counts only when it is that family,
// unless any family will do.
FaceFile FindFace(FcConfig* config, const char* family, bool bold, bool italic,
                  FaceQuery query = {}) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (query.anyFamily) {
        FcPatternAddInteger(pattern, FC_SPACING, query.fixedPitch ? FC_MONO : FC_PROPORTIONAL);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    FaceFile face;
    FcChar8* path = nullptr;
    if (match != nullptr && (query.anyFamily || HasFamily(match, family)) &&
        FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        face.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    return face;
}

// Character height in pixels: a negative height gives it directly, a positive one is the cell.
int PixelSize(const TFont& font) {
    const int height = font.Height == 0 ? -11 : font.Height;
    const int size = height < 0 ? -height : height * 85 / 100;
    return size < 1 ? 1 : size;
}

// Faces are looked up and opened once and stay open for the whole run, or until a reset.
class FontCache {
public:
    FontCache()
        : ttfReady_(TTF_WasInit() != 0 || TTF_Init() == 0), config_(FcInitLoadConfigAndFonts()) {}
    ~FontCache() {
        for (auto& [key, font] : fonts_) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        if (ttfReady_) {
            TTF_Quit();
        }
        if (config_ != nullptr) {
            FcConfigDestroy(config_);
        }
    }
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TTF_Font* Open(const TFont& font) {
        if (!ttfReady_ || config_ == nullptr) {
            return nullptr;
        }
        const FaceFile& face = Face(font.Name, font.Style);
        if (face.path.empty()) {
            return nullptr;
        }
        const int extra = (font.Style & fsUnderline ? TTF_STYLE_UNDERLINE : 0) |
                          (font.Style & fsStrikeOut ? TTF_STYLE_STRIKETHROUGH : 0);
        const auto key = std::make_tuple(face.path, face.index, PixelSize(font), extra);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            TTF_Font* opened = TTF_OpenFontIndex(face.path.c_str(), PixelSize(font), face.index);
            if (opened != nullptr) {
                TTF_SetFontStyle(opened, extra);
            }
            it = fonts_.emplace(key, opened).first;
        }
        return it->second;
    }

private:
    const FaceFile& Face(const std::string& name, TFontStyles style) {
        const bool bold = (style & fsBold) != 0, italic = (style & fsItalic) != 0;
        const FamilyStandIn* standIn = &kOtherNames;
        for (const FamilyStandIn& candidate : kStandIns) {
            if (SameText(name, candidate.laidOut)) {
                standIn = &candidate;
            }
        }
        const auto key = std::make_tuple(standIn, bold, italic);
        auto it = faces_.find(key);
        if (it == faces_.end()) {
            FaceFile face = FindFace(config_, standIn->family, bold, italic);
            if (face.path.empty()) {
                face = FindFace(config_, standIn->fallback, bold, italic);
            }
            if (face.path.empty()) {
                face =
                    FindFace(config_, standIn->generic, bold, italic, {true, standIn->fixedPitch});
            }
            if (face.path.empty()) {
                SayNoFont();
            }
            it = faces_.emplace(key, std::move(face)).first;
        }
        return it->second;
    }

    // Text is not drawn at all then, so it is said once rather than left to be guessed.
    void SayNoFont() {
        if (!saidNoFont_) {
            saidNoFont_ = true;
            std::fprintf(stderr, "%s: no font is installed: text is not drawn\n",
                         ExtractFileName(platform::ExecutablePath()).c_str());
        }
    }

    bool ttfReady_;
    bool saidNoFont_ = false;
    FcConfig* config_;
    std::map<std::tuple<const FamilyStandIn*, bool, bool>, FaceFile> faces_;
    std::map<std::tuple<std::string, int, int, int>, TTF_Font*> fonts_;
};

// The run's one cache, made by the first text after the start or a reset.
std::optional<FontCache>& TheFontCache() {
    static std::optional<FontCache> cache;
    return cache;
}

TTF_Font* OpenFont(const TFont& font) {
    std::optional<FontCache>& cache = TheFontCache();
    if (!cache) {
        cache.emplace();
    }
    return cache->Open(font);
}

} // namespace

void ResetFonts() {
    TheFontCache().reset();
}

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
