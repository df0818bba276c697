// Colours, fonts, pens, brushes, bitmaps and the canvas that forms and controls paint on. A canvas
// draws into an ARGB surface in memory; text is code page 1250, drawn with the DejaVu fonts.
#pragma once

#include "platform/vcl/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// 0x00BBGGRR, or a system colour (0x80000000 | index) that ColorToRGB resolves.
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBackground = static_cast<TColor>(0x80000001u);
inline constexpr TColor clActiveCaption = static_cast<TColor>(0x80000002u);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0x80000006u);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
inline constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
inline constexpr TColor clGrayText = static_cast<TColor>(0x80000011u);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014u);
inline constexpr TColor cl3DDkShadow = static_cast<TColor>(0x80000015u);
inline constexpr TColor cl3DLight = static_cast<TColor>(0x80000016u);
inline constexpr TColor clInfoText = static_cast<TColor>(0x80000017u);
inline constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// A plain 0x00BBGGRR colour (system colours resolved to the classic scheme).
TColor ColorToRGB(TColor color);
// Opaque 0xAARRGGBB pixel of a colour.
uint32_t ColorToARGB(TColor color);
// The colour of an ARGB pixel (alpha dropped).
TColor ARGBToColor(uint32_t argb);

struct TPoint {
    int X = 0, Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};
inline constexpr TPoint Point(int x, int y) {
    return {x, y};
}

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr bool operator==(const TRect&) const = default;
};
inline constexpr TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
inline constexpr TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned; // TFontStyle flags or-ed together
using TFontCharset = uint8_t;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TObject {
public:
    const char* ClassName() const override { return "TFont"; }
    // Tahoma, Arial and Courier New are drawn with installed faces of the same widths (DejaVu
    // Sans Condensed, Liberation Sans, Liberation Mono); any other name with DejaVu Sans.
    std::string Name = "Tahoma";
    // Negative: the character height in pixels; positive: the cell height.
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    TFontCharset Charset = DEFAULT_CHARSET;

    // Points at 96 pixels per inch.
    int Size() const;
    void SetSize(int points);
    void Assign(const TFont& other);
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
class TPen : public TObject {
public:
    const char* ClassName() const override { return "TPen"; }
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };
class TBrush : public TObject {
public:
    const char* ClassName() const override { return "TBrush"; }
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// Where a canvas draws: ARGB pixels, pitch in pixels.
struct TSurface {
    uint32_t* Pixels = nullptr;
    int Width = 0, Height = 0, Pitch = 0;
};

class TGraphic;

// Drawing on a surface. Coordinates are relative to the canvas origin and clipped to its clip
// rectangle; a control's canvas has its origin at the control's top-left corner.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;
    const char* ClassName() const override { return "TCanvas"; }

    // Targets a surface; origin and clip are in surface pixels.
    void SetTarget(const TSurface& surface, TPoint origin, const TRect& clip);
    void SetTarget(const TSurface& surface);
    const TSurface& Target() const { return surface_; }
    // The clip rectangle in canvas coordinates.
    TRect ClipRect() const;
    // Narrows the clip to rect (canvas coordinates) and moves the origin by offset; for painting
    // a child area with the same canvas. Restore with the returned state.
    struct State {
        TPoint origin;
        TRect clip;
    };
    State Save() const { return {origin_, clip_}; }
    void Restore(const State& state);
    void Narrow(const TRect& rect, TPoint newOrigin);

    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }

    uint32_t PixelARGB(int x, int y) const;
    TColor Pixel(int x, int y) const { return ARGBToColor(PixelARGB(x, y)); }
    void SetPixel(int x, int y, TColor color);
    // An ARGB colour laid over the pixel as far as its alpha covers it (the surface must be set).
    void Blend(int x, int y, uint32_t argb);

    void FillRect(const TRect& rect);               // with the brush
    void FrameRect(const TRect& rect);              // one pixel, in the brush colour
    void Rectangle(int x1, int y1, int x2, int y2); // pen outline, brush inside
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }

    // Text in code page 1250 at x, y (top-left of the text cell), in the font's colour, the
    // brush's colour behind it unless the brush style is bsClear.
    void TextOut(int x, int y, std::string_view text);
    // As TextOut, clipped to rect as well.
    void TextRect(const TRect& rect, int x, int y, std::string_view text);
    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);

    // A graphic at its own size; a transparent graphic leaves its transparent colour out.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);

private:
    void HLine(int x1, int x2, int y, uint32_t argb);
    void Plot(int x, int y, uint32_t argb);

    TSurface surface_;
    TPoint origin_;
    TRect clip_;
    TFont font_;
    TPen pen_;
    TBrush brush_;
};

// Windows bitmap files and other pictures. A graphic is an ARGB image in memory.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EInvalidGraphic"; }
};

enum TTransparentMode { tmAuto, tmFixed };

class TGraphic : public TObject {
public:
    const char* ClassName() const override { return "TGraphic"; }
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Raises EFOpenError when the file cannot be opened, EInvalidGraphic when it is not valid.
    virtual void LoadFromFile(const std::string& fileName) = 0;
    virtual void LoadFromStream(TStream& stream) = 0;
    // Pixels for drawing: ARGB, Width x Height, tightly packed.
    virtual const uint32_t* Pixels() const = 0;

    bool Transparent = false;
    // The colour that a transparent graphic leaves out; tmAuto takes the bottom-left pixel.
    TTransparentMode TransparentMode = tmAuto;
    TColor TransparentColorValue = clDefault;
    TColor TransparentColor() const;
};

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    const char* ClassName() const override { return "TBitmap"; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetSize(int width, int height); // new pixels white
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    // Windows bitmap (BM) files: 1, 4, 8, 24 and 32 bits per pixel, uncompressed.
    void LoadFromFile(const std::string& fileName) override;
    void LoadFromStream(TStream& stream) override;
    // Writes a 24-bit Windows bitmap.
    void SaveToStream(TStream& stream) const;
    void SaveToFile(const std::string& fileName) const;
    const uint32_t* Pixels() const override { return pixels_.data(); }
    uint32_t* ScanLine(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    // A canvas drawing on the bitmap's own pixels.
    TCanvas* Canvas();
    void Assign(const TBitmap& other);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    std::unique_ptr<TCanvas> canvas_;
};

// Holds one graphic; the file extension decides its kind (".bmp": TBitmap).
class TPicture : public TObject {
public:
    TPicture();
    ~TPicture() override;
    const char* ClassName() const override { return "TPicture"; }
    // Raises EInvalidGraphic "Unknown picture file extension (.ext)" for other extensions, and
    // the graphic's own errors (EFOpenError when the file is missing or unreadable).
    void LoadFromFile(const std::string& fileName);
    TGraphic* Graphic() const { return graphic_.get(); }
    // The picture as a bitmap (an empty one is created when there is none).
    TBitmap* Bitmap();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // Called after the graphic changed.
    TNotifyEvent OnChange;

private:
    std::unique_ptr<TGraphic> graphic_;
};
