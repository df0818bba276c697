/*
 * Tests bitmap decoding, picture loading, canvas clipping, text drawing and colour conversion.
 * MakeBmp builds BMP files by hand in 1, 4, 8, 24 and 32-bit forms, and Load feeds those bytes
 * through a memory stream. The decoder must turn each form into opaque ARGB pixels, top row first.
 * Damaged files must raise EInvalidGraphic and leave the previous picture in place. Pictures load
 * by file extension through backslashed paths. Canvas drawing stays inside its clip, and text is
 * measured and drawn from code page 1250.
 */
#include "platform/rtl/Cp1250.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A bitmap file written by hand: bits per pixel, palette, rows as stored (bottom-up unless
// topDown).
std::vector<uint8_t> MakeBmp(int width, int height, int bits, const std::vector<uint32_t>& palette,
                             const std::vector<std::vector<uint8_t>>& rows, bool topDown = false) {
    // This is the 14-byte file header plus the 40-byte info header, zeroed so that compression (at
    // offset 30) and every unset field stay 0.
    std::vector<uint8_t> out(54, 0);
    // Writes v little-endian into n bytes starting at offset at.
    auto put = [&out](std::size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    out[0] = 'B';
    out[1] = 'M';
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    // A negative height marks rows stored top row first.
    put(22, static_cast<uint32_t>(topDown ? -height : height), 4);
    // Planes is 1; bits per pixel follows at 28.
    put(26, 1, 2);
    put(28, static_cast<uint32_t>(bits), 2);
    // The colours-used field at 46 holds the palette length.
    put(46, static_cast<uint32_t>(palette.size()), 4);
    // Palette entries are stored blue, green, red, then a zero byte.
    for (uint32_t rgb : palette) {
        out.push_back(static_cast<uint8_t>(rgb));
        out.push_back(static_cast<uint8_t>(rgb >> 8));
        out.push_back(static_cast<uint8_t>(rgb >> 16));
        out.push_back(0);
    }
    // The pixel data offset is known only once the palette has been appended: with 4 colours it is
    // 54 + 16 = 70.
    put(10, static_cast<uint32_t>(out.size()), 4);
    // Each row is padded to a whole number of 32-bit words. For 3 pixels at 24 bits: (72 + 31) /
    // 32 = 3 words, or 12 bytes. For 9 pixels at 1 bit: 1 word, or 4 bytes.
    const std::size_t stride =
        ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
    for (const auto& row : rows) {
        std::vector<uint8_t> padded = row;
        padded.resize(stride, 0);
        out.insert(out.end(), padded.begin(), padded.end());
    }
    // The file size at offset 2 is written last, after all rows are in.
    put(2, static_cast<uint32_t>(out.size()), 4);
    return out;
}

// WriteBuffer leaves the position at the end, so the stream is rewound before the bitmap reads it.
void Load(TBitmap& bitmap, const std::vector<uint8_t>& file) {
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
}

// Opaque ARGB values for checking decoded pixels.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                   kWhite = 0xFFFFFFFFu;

} // namespace

TEST(Bitmap, DecodesTheUsualPixelFormats) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    // Each file is 3 x 2: top row red, green, blue; bottom row white, red, green.
    const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Bottom-up rows come bottom row first. In 8 bit, {3, 0, 1} is white, red, green. In 4 bit the
    // high nibble is the left pixel, so 0x30, 0x10 gives 3, 0, 1. The 24 and 32-bit rows are in
    // blue, green, red order, so 0, 0, 255 is red. The 32-bit file is top-down, so its first row
    // is the top.
    const Case cases[] = {
        {"8 bit", MakeBmp(3, 2, 8, palette, {{3, 0, 1}, {0, 1, 2}})},
        {"4 bit", MakeBmp(3, 2, 4, palette, {{0x30, 0x10}, {0x01, 0x20}})},
        {"24 bit",
         MakeBmp(3, 2, 24, {},
                 {{255, 255, 255, 0, 0, 255, 0, 255, 0}, {0, 0, 255, 0, 255, 0, 255, 0, 0}})},
        {"32 bit top-down", MakeBmp(3, 2, 32, {},
                                    {{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0},
                                     {255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}},
                                    true)},
    };
    for (const Case& c : cases) {
        TBitmap bitmap;
        ASSERT_NO_THROW(Load(bitmap, c.file)) << c.name;
        ASSERT_EQ(bitmap.Width(), 3) << c.name;
        ASSERT_EQ(bitmap.Height(), 2) << c.name;
        // Pixels are row-major from the top whatever the stored order: 0 to 2 are the top row, 3
        // to 5 the bottom.
        const uint32_t* p = bitmap.Pixels();
        EXPECT_EQ(p[0], kRed) << c.name;
        EXPECT_EQ(p[1], kGreen) << c.name;
        EXPECT_EQ(p[2], kBlue) << c.name;
        EXPECT_EQ(p[3], kWhite) << c.name;
        EXPECT_EQ(p[4], kRed) << c.name;
        EXPECT_EQ(p[5], kGreen) << c.name;
    }
    // 1 bit: 9 pixels wide, bit 7 first.
    TBitmap mono;
    // 0xA0 is 10100000, so pixels 0 and 2 take palette entry 1 (white) and pixel 1 takes entry 0
    // (opaque black). The second byte, 0x80, sets pixel 8.
    Load(mono, MakeBmp(9, 1, 1, {0x000000, 0xFFFFFF}, {{0xA0, 0x80}}));
    EXPECT_EQ(mono.Pixels()[0], kWhite);
    EXPECT_EQ(mono.Pixels()[1], 0xFF000000u);
    EXPECT_EQ(mono.Pixels()[2], kWhite);
    EXPECT_EQ(mono.Pixels()[8], kWhite);
}

TEST(Bitmap, DamagedFilesAreInvalidGraphicsAndKeepTheOldPicture) {
    // A 2 x 2, 24-bit file has a stride of (48 + 31) / 32 * 4 = 8, giving 54 + 16 = 70 bytes in
    // all.
    const std::vector<uint8_t> good =
        MakeBmp(2, 2, 24, {}, {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}});
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({'B', 'M'});
    // Dropping 4 bytes leaves the last row shorter than its stride.
    bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 4)); // cut short
    auto patched = [&good](std::size_t at, uint8_t value) {
        std::vector<uint8_t> copy = good;
        copy[at] = value;
        return copy;
    };
    bad.push_back(patched(0, 'X'));   // no BM
    // Byte 18 is the low byte of the width 2, so the width becomes 0.
    bad.push_back(patched(18, 0));    // width 0
    // Byte 21 is the high byte of the width, making it 0x7F000002.
    bad.push_back(patched(21, 0x7F)); // absurd width
    bad.push_back(patched(28, 7));    // 7 bits per pixel
    bad.push_back(patched(30, 1));    // run-length compressed
    // The pixel offset 54 becomes 255, past the 70-byte file.
    bad.push_back(patched(10, 0xFF)); // pixels beyond the end
    TBitmap bitmap;
    Load(bitmap, good);
    // Each damaged load must throw and leave the width 2 from the good file.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_THROW(Load(bitmap, bad[i]), EInvalidGraphic) << i;
        EXPECT_EQ(bitmap.Width(), 2) << i;
    }
}

TEST(Picture, LoadsBitmapFilesByExtensionAndReportsMissingOnes) {
    char pattern[] = "/tmp/picture-XXXXXX";
    const fs::path folder = ::mkdtemp(pattern);
    fs::create_directories(folder / "scr");
    // One 24-bit pixel, stored as blue, green, red, so 0, 0, 255 is red.
    const std::vector<uint8_t> file = MakeBmp(1, 1, 24, {}, {{0, 0, 255}});
    std::ofstream(folder / "scr" / "Splash.BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));

    TPicture picture;
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    // The path differs in case from both the folder "scr" and the file "Splash.BMP" and uses
    // backslashes, yet it must load; OnChange fires once for the successful load.
    picture.LoadFromFile(folder.string() + "\\SCR\\splash.bmp");
    EXPECT_EQ(picture.Width(), 1);
    EXPECT_EQ(picture.Bitmap()->Pixels()[0], kRed);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(picture.LoadFromFile(folder.string() + "\\scr\\missing.bmp"), EFOpenError);
    // No splash.png exists, yet the error is EInvalidGraphic rather than EFOpenError, so the
    // extension is judged before any file is opened.
    EXPECT_THROW(picture.LoadFromFile(folder.string() + "\\scr\\splash.png"), EInvalidGraphic);
    // Neither failed load replaced the picture.
    EXPECT_EQ(picture.Width(), 1);

    // Saved bitmaps read back the same.
    TBitmap saved;
    // The navy pixel makes the saved picture not uniform, so the round trip compares real content.
    saved.SetSize(3, 2);
    saved.Canvas()->SetPixel(2, 1, clNavy);
    saved.SaveToFile(folder.string() + "\\copy.bmp");
    TBitmap back;
    back.LoadFromFile(folder.string() + "\\copy.bmp");
    EXPECT_EQ(std::vector<uint32_t>(back.Pixels(), back.Pixels() + 6),
              std::vector<uint32_t>(saved.Pixels(), saved.Pixels() + 6));
    fs::remove_all(folder);
}

TEST(Canvas, ShapesStayInsideTheClip) {
    std::vector<uint32_t> pixels(10 * 10, 0);
    TCanvas canvas;
    // With the origin at (2, 2) and the clip from (2, 2) to (8, 8), the clip seen through the
    // canvas is (0, 0) to (6, 6).
    canvas.SetTarget({pixels.data(), 10, 10, 10}, {2, 2}, Rect(2, 2, 8, 8));
    EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 6, 6));
    canvas.Brush()->Color = clRed;
    // A rectangle far larger than the target fills only the 6 x 6 = 36 clipped pixels and leaves
    // pixel 0, outside the clip, at zero.
    canvas.FillRect(Rect(-10, -10, 100, 100));
    int red = 0;
    for (uint32_t p : pixels) {
        red += p == kRed;
    }
    EXPECT_EQ(red, 36);
    EXPECT_EQ(pixels[0], 0u);

    canvas.Pen()->Color = clBlue;
    canvas.Brush()->Color = clWhite;
    // The pen draws the outline and the brush fills the inside. The right and bottom edges are
    // exclusive, so (3, 5) is outline while (4, 5) keeps the red fill.
    canvas.Rectangle(0, 2, 4, 6);
    EXPECT_EQ(canvas.Pixel(0, 2), clBlue);
    EXPECT_EQ(canvas.Pixel(1, 3), clWhite);
    EXPECT_EQ(canvas.Pixel(3, 5), clBlue);
    EXPECT_EQ(canvas.Pixel(4, 5), clRed);
}

TEST(Canvas, TextIsDrawnFromCodePage1250InTheFontColour) {
    TBitmap bitmap;
    bitmap.SetSize(60, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->Name = "Tahoma";
    canvas->Font()->Height = -11;
    canvas->Font()->Color = clBlack;
    EXPECT_EQ(canvas->TextWidth(""), 0);
    EXPECT_GT(canvas->TextWidth("ab"), canvas->TextWidth("a"));
    EXPECT_GT(canvas->TextHeight("a"), 8);
    canvas->Font()->Style = fsBold;
    // The _cp literal converts the text to code page 1250 bytes.
    const int bold = canvas->TextWidth("Moduły"_cp);
    canvas->Font()->Style = 0;
    EXPECT_GT(bold, canvas->TextWidth("Moduły"_cp));

    // With a clear brush only the glyph's ink is drawn, so dark pixels count the text alone.
    canvas->Brush()->Style = bsClear;
    canvas->TextOut(2, 2, "ł"_cp);
    const std::vector<uint32_t> withL(bitmap.Pixels(), bitmap.Pixels() + 60 * 20);
    int dark = 0;
    for (uint32_t p : withL) {
        dark += (p & 0xFF) < 0x80;
    }
    EXPECT_GT(dark, 3);
    bitmap.SetSize(0, 0);
    bitmap.SetSize(60, 20);
    canvas->TextOut(2, 2, "l");
    // The l must differ from the ł, so the code page 1250 byte draws a glyph of its own.
    EXPECT_NE(std::vector<uint32_t>(bitmap.Pixels(), bitmap.Pixels() + 60 * 20), withL);

    // A fixed-pitch face gives every character the same width.
    canvas->Font()->Name = "Courier New";
    EXPECT_EQ(canvas->TextWidth("iii"), canvas->TextWidth("WWW"));
}

TEST(Colour, SystemAndPlainColoursBecomeArgb) {
    EXPECT_EQ(ColorToARGB(clRed), kRed);
    EXPECT_EQ(ColorToARGB(clNavy), 0xFF000080u);
    // A plain colour keeps red in its low byte, so the symmetric 0xCCFFCC only gains full alpha.
    EXPECT_EQ(ColorToARGB(0xCCFFCC), 0xFFCCFFCCu);
    // System colours map to fixed ARGB values.
    EXPECT_EQ(ColorToARGB(clWindow), kWhite);
    EXPECT_EQ(ColorToARGB(clWindowText), 0xFF000000u);
    EXPECT_EQ(ColorToRGB(clBtnFace), ColorToRGB(cl3DLight));
    // The conversion is the reverse: 0xFF123456 (red 0x12, green 0x34, blue 0x56) becomes
    // 0x563412, with red in the low byte.
    EXPECT_EQ(ARGBToColor(0xFF123456u), 0x563412);
}
