/*
 * Converts colours between TColor values and the ARGB pixels of surfaces, converts font sizes, and
 * draws into a surface through TCanvas. A canvas keeps an origin and a clip rectangle, both in
 * surface coordinates: each drawing call adds the origin to its coordinates, drops what falls
 * outside the clip and writes Pixels row by row using Pitch. Narrow shrinks the clip and moves the
 * origin for nested drawing, and Save and Restore bring them back. TBitmap owns its pixels and
 * retargets its lazily made canvas whenever the pixel storage is replaced.
 */
#include "platform/vcl/Graphics.h"

#include "platform/vcl/Fonts.h"

#include <algorithm>
#include <cmath>

// --- colours ---

TColor ColorToRGB(TColor color) {
    // clNone draws as black and clDefault as white.
    if (color == clNone) {
        return clBlack;
    }
    if (color == clDefault) {
        return clWhite;
    }
    // With the top bit clear the value is a plain colour, and its low 24 bits are kept. With the
    // top bit set, the low byte picks a colour from the fixed scheme below.
    if ((static_cast<uint32_t>(color) & 0x80000000u) == 0) {
        return color & 0xFFFFFF;
    }
    // The classic desktop scheme.
    switch (static_cast<uint32_t>(color) & 0xFF) {
    case 0x01:
        return 0xA56E3A;
    case 0x02:
    case 0x0D:
        return 0x6A240A;
    case 0x05:
    case 0x0E:
    case 0x14:
        return clWhite;
    case 0x10:
    case 0x11:
        return clGray;
    case 0x15:
        return 0x404040;
    case 0x18:
        return 0xE1FFFF;
    case 0x06:
    case 0x08:
    case 0x12:
    case 0x17:
        return clBlack;
    default: // scroll bar, button face, 3D light
        return 0xC8D0D4;
    }
}

// TColor keeps red in the low byte, while ARGB keeps it in bits 16 to 23, so the outer bytes swap
// and alpha is always opaque: 0x0000FF becomes 0xFFFF0000.
uint32_t ColorToARGB(TColor color) {
    const auto c = static_cast<uint32_t>(ColorToRGB(color));
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The reverse byte swap of ColorToARGB; the alpha byte is dropped.
TColor ARGBToColor(uint32_t argb) {
    return static_cast<TColor>(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
}

// --- font ---

int TFont::Size() const {
    // A negative Height is the character height in pixels at 96 per inch: Height -16 gives
    // lround(16 * 72 / 96) = 12 points, and a positive Height gives a negative size.
    return static_cast<int>(std::lround(-Height * 72.0 / 96.0));
}

void TFont::SetSize(int points) {
    // SetSize(12) stores Height = -16, so Size() returns the same 12.
    Height = -static_cast<int>(std::lround(points * 96.0 / 72.0));
}

void TFont::Assign(const TFont& other) {
    Name = other.Name;
    Height = other.Height;
    Color = other.Color;
    Style = other.Style;
    Charset = other.Charset;
}

// --- canvas ---

static TRect Intersect(const TRect& a, const TRect& b) {
    // An empty overlap collapses to zero width or height at its left or top instead of staying
    // inverted, so loops over it run zero times.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.Right < r.Left) {
        r.Right = r.Left;
    }
    if (r.Bottom < r.Top) {
        r.Bottom = r.Top;
    }
    return r;
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::SetTarget(const TSurface& surface, TPoint origin, const TRect& clip) {
    surface_ = surface;
    origin_ = origin;
    // Keeping the clip inside the surface is what lets Plot, Blend and HLine index Pixels after
    // checking only the clip.
    clip_ = Intersect(clip, Rect(0, 0, surface.Width, surface.Height));
}

void TCanvas::SetTarget(const TSurface& surface) {
    SetTarget(surface, {0, 0}, Rect(0, 0, surface.Width, surface.Height));
}

// Returns the clip in canvas coordinates by subtracting the origin.
TRect TCanvas::ClipRect() const {
    return {clip_.Left - origin_.X, clip_.Top - origin_.Y, clip_.Right - origin_.X,
            clip_.Bottom - origin_.Y};
}

void TCanvas::Restore(const State& state) {
    origin_ = state.origin;
    clip_ = state.clip;
}

// rect is in the current coordinates and can only shrink the clip. newOrigin is added to the
// current origin. Restore with an earlier Save undoes both.
void TCanvas::Narrow(const TRect& rect, TPoint newOrigin) {
    const TRect onSurface{rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X,
                          rect.Bottom + origin_.Y};
    clip_ = Intersect(clip_, onSurface);
    origin_ = {origin_.X + newOrigin.X, origin_.Y + newOrigin.Y};
}

void TCanvas::Plot(int x, int y, uint32_t argb) {
    const int sx = x + origin_.X, sy = y + origin_.Y;
    // Pitch is pixels per row, which may exceed Width.
    if (sx >= clip_.Left && sx < clip_.Right && sy >= clip_.Top && sy < clip_.Bottom) {
        surface_.Pixels[static_cast<std::ptrdiff_t>(sy) * surface_.Pitch + sx] = argb;
    }
}

void TCanvas::Blend(int x, int y, uint32_t argb) {
    const int sx = x + origin_.X, sy = y + origin_.Y;
    if (sx < clip_.Left || sx >= clip_.Right || sy < clip_.Top || sy >= clip_.Bottom) {
        return;
    }
    uint32_t& dst = surface_.Pixels[static_cast<std::ptrdiff_t>(sy) * surface_.Pitch + sx];
    const uint32_t a = argb >> 24;
    // The weighted average rounds to nearest: with a = 128, s = 255 and d = 0 it gives (32640 +
    // 127) / 255 = 128. The pixel written is always opaque.
    auto mix = [a](uint32_t s, uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; };
    const uint32_t r = mix((argb >> 16) & 0xFF, (dst >> 16) & 0xFF);
    const uint32_t g = mix((argb >> 8) & 0xFF, (dst >> 8) & 0xFF);
    const uint32_t b = mix(argb & 0xFF, dst & 0xFF);
    dst = 0xFF000000u | (r << 16) | (g << 8) | b;
}

void TCanvas::HLine(int x1, int x2, int y, uint32_t argb) {
    const int sy = y + origin_.Y;
    if (sy < clip_.Top || sy >= clip_.Bottom) {
        return;
    }
    // The span is half-open, [x1, x2), cut to the clip.
    const int from = std::max(x1 + origin_.X, clip_.Left);
    const int to = std::min(x2 + origin_.X, clip_.Right);
    if (from < to) {
        std::fill_n(surface_.Pixels + static_cast<std::ptrdiff_t>(sy) * surface_.Pitch + from,
                    to - from, argb);
    }
}

uint32_t TCanvas::PixelARGB(int x, int y) const {
    const int sx = x + origin_.X, sy = y + origin_.Y;
    // Reads ignore the clip and check only the surface bounds; they return 0 when there is no
    // surface.
    if (surface_.Pixels == nullptr || sx < 0 || sy < 0 || sx >= surface_.Width ||
        sy >= surface_.Height) {
        return 0;
    }
    return surface_.Pixels[static_cast<std::ptrdiff_t>(sy) * surface_.Pitch + sx];
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (surface_.Pixels != nullptr) {
        Plot(x, y, ColorToARGB(color));
    }
}

void TCanvas::FillRect(const TRect& rect) {
    // The rectangle is half-open. A clear brush fills nothing.
    if (surface_.Pixels == nullptr || brush_.Style == bsClear) {
        return;
    }
    const uint32_t argb = ColorToARGB(brush_.Color);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        HLine(rect.Left, rect.Right, y, argb);
    }
}

void TCanvas::FrameRect(const TRect& rect) {
    // Draws a one-pixel outline in the brush colour, not the pen colour.
    if (surface_.Pixels == nullptr || rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    const uint32_t argb = ColorToARGB(brush_.Color);
    HLine(rect.Left, rect.Right, rect.Top, argb);
    HLine(rect.Left, rect.Right, rect.Bottom - 1, argb);
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        Plot(rect.Left, y, argb);
        Plot(rect.Right - 1, y, argb);
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (surface_.Pixels == nullptr) {
        return;
    }
    // The fill is inset by the pen width on each side. For (0, 0, 10, 10) with width 2, it fills
    // (2, 2, 8, 8) and outlines rows and columns 0, 1, 8 and 9. A pen width below 1 counts as 1,
    // and a clear pen leaves the fill covering the whole rectangle with no outline.
    const int w = pen_.Style == psClear ? 0 : std::max(1, pen_.Width);
    FillRect(Rect(x1 + w, y1 + w, x2 - w, y2 - w));
    if (w == 0) {
        return;
    }
    const uint32_t argb = ColorToARGB(pen_.Color);
    for (int i = 0; i < w; ++i) {
        HLine(x1, x2, y1 + i, argb);
        HLine(x1, x2, y2 - 1 - i, argb);
        for (int y = y1; y < y2; ++y) {
            Plot(x1 + i, y, argb);
            Plot(x2 - 1 - i, y, argb);
        }
    }
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    // Clips only to the current clip rectangle.
    TextRect(ClipRect(), x, y, text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    if (surface_.Pixels == nullptr) {
        return;
    }
    // The origin stays unchanged, so x and y keep the caller's coordinates while the clip narrows
    // to rect. Restore puts back the caller's clip.
    const State saved = Save();
    Narrow(rect, {0, 0});
    int width = 0, height = 0;
    vcl_detail::MeasureText(font_, text, width, height);
    // The measured text box is painted with the brush first; a clear brush leaves the background
    // showing.
    FillRect(Rect(x, y, x + width, y + height));
    vcl_detail::TextBitmap glyphs;
    vcl_detail::RenderText(font_, text, glyphs);
    // Each glyph coverage byte becomes the alpha of the font colour, so edges blend into what lies
    // beneath.
    const uint32_t colour = ColorToARGB(font_.Color) & 0xFFFFFF;
    for (int gy = 0; gy < glyphs.height; ++gy) {
        for (int gx = 0; gx < glyphs.width; ++gx) {
            const uint32_t a = glyphs.coverage[static_cast<std::size_t>(gy * glyphs.width + gx)];
            if (a != 0) {
                Blend(x + gx, y + gy, (a << 24) | colour);
            }
        }
    }
    Restore(saved);
}

int TCanvas::TextWidth(std::string_view text) {
    int width = 0, height = 0;
    vcl_detail::MeasureText(font_, text, width, height);
    return width;
}

int TCanvas::TextHeight(std::string_view text) {
    int width = 0, height = 0;
    vcl_detail::MeasureText(font_, text, width, height);
    return height;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (graphic == nullptr || graphic->Empty()) {
        return;
    }
    // Draws at the graphic's own size.
    StretchDraw(Bounds(x, y, graphic->Width(), graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (surface_.Pixels == nullptr || graphic == nullptr || graphic->Empty() || rect.Width() <= 0 ||
        rect.Height() <= 0) {
        return;
    }
    const int gw = graphic->Width(), gh = graphic->Height();
    const uint32_t* pixels = graphic->Pixels();
    const bool transparent = graphic->Transparent;
    const uint32_t key = ColorToARGB(graphic->TransparentColor()) & 0xFFFFFF;
    // Only the visible part is walked. Source pixels are chosen by nearest-lower scaling in 64
    // bits: with a rect 20 high and a graphic 10 high, row 7 of the rect reads source row 7 * 10 /
    // 20 = 3.
    const TRect visible = Intersect(rect, ClipRect());
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y - rect.Top) * gh / rect.Height());
        for (int x = visible.Left; x < visible.Right; ++x) {
            const int sx =
                static_cast<int>(static_cast<int64_t>(x - rect.Left) * gw / rect.Width());
            const uint32_t p = pixels[static_cast<std::size_t>(sy) * static_cast<std::size_t>(gw) +
                                      static_cast<std::size_t>(sx)];
            // A transparent graphic skips pixels whose RGB equals the key. Drawn pixels are forced
            // opaque.
            if (!transparent || (p & 0xFFFFFF) != key) {
                Plot(x, y, p | 0xFF000000u);
            }
        }
    }
}

// --- graphics ---

TColor TGraphic::TransparentColor() const {
    // A fixed mode returns the stored colour. Otherwise the key is the bottom-left pixel (row
    // Height - 1, column 0), or clDefault when the graphic is empty.
    if (TransparentMode == tmFixed) {
        return TransparentColorValue;
    }
    if (Empty()) {
        return clDefault;
    }
    return ARGBToColor(
        Pixels()[static_cast<std::size_t>(Height() - 1) * static_cast<std::size_t>(Width())]);
}

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
    // Negative sizes become 0. New pixels are opaque white, and the overlapping top-left area
    // keeps its old pixels.
    width = std::max(0, width);
    height = std::max(0, height);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                 0xFFFFFFFFu);
    for (int y = 0; y < std::min(height, height_); ++y) {
        for (int x = 0; x < std::min(width, width_); ++x) {
            pixels[static_cast<std::size_t>(y * width + x)] =
                pixels_[static_cast<std::size_t>(y * width_ + x)];
        }
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    // Replacing the vector frees the storage the canvas pointed at, so an existing canvas must be
    // retargeted.
    if (canvas_) {
        canvas_->SetTarget({pixels_.data(), width_, height_, width_});
    }
}

TCanvas* TBitmap::Canvas() {
    // The canvas is made on first use and covers the whole bitmap with pitch equal to the width.
    if (!canvas_) {
        canvas_ = std::make_unique<TCanvas>();
        canvas_->SetTarget({pixels_.data(), width_, height_, width_});
    }
    return canvas_.get();
}

void TBitmap::Assign(const TBitmap& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    Transparent = other.Transparent;
    TransparentMode = other.TransparentMode;
    TransparentColorValue = other.TransparentColorValue;
    // The copied pixels live in new storage, so the canvas is retargeted as in SetSize.
    if (canvas_) {
        canvas_->SetTarget({pixels_.data(), width_, height_, width_});
    }
}

void TBitmap::LoadFromFile(const std::string& fileName) {
    // The whole file is read into memory before LoadFromStream decodes it.
    TMemoryStream stream;
    stream.LoadFromFile(fileName);
    LoadFromStream(stream);
}
