/*
 * Turns BM files in memory into opaque ARGB pixels, top row first, and writes ARGB pixels out as
 * 24-bit bottom-up BM files. DecodeBmp reads the 14-byte file header and an info header of at
 * least 40 bytes. It checks each offset and size against the buffer before reading through it. It
 * then builds a palette for 1-, 4- and 8-bit images or takes channel masks for 16- and 32-bit
 * ones, and converts the image row by row. Le16 and Le32 read little-endian fields, and Channel
 * widens a masked field to 8 bits.
 */
#include "platform/vcl/BmpCodec.h"

#include <bit>

namespace vcl_detail {

namespace {

uint32_t Le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Scales the field of value under mask to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // A zero mask gives 0 for that channel. Without this check, max would be zero and the shift
    // would be 32 bits wide.
    if (mask == 0) {
        return 0;
    }
    // For example, mask 0x03E0 gives shift 5 and max 31. A field of 31 becomes 31*255/31 = 255,
    // and a field of 16 becomes 4080/31 = 131.
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

// At most 2^26 pixels, which caps the output at 256 MiB of 32-bit pixels.
constexpr int64_t kMaxPixels = 1 << 26;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

} // namespace

bool DecodeBmp(const uint8_t* data, std::size_t size, int& width, int& height,
               std::vector<uint32_t>& pixels) {
    // Both headers must be present (14 + 40 bytes) and the file must start with the "BM"
    // signature.
    if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M') {
        return false;
    }
    const uint32_t offBits = Le32(data + 10);
    const uint8_t* info = data + 14;
    const uint32_t headerSize = Le32(info);
    // size is at least 54 here, so size - 14 cannot wrap.
    if (headerSize < 40 || headerSize > size - 14) {
        return false;
    }
    // Info header layout: width at offset 4, height at 8, planes at 12, bits at 14, compression at
    // 16 and colours used at 32.
    const auto w = static_cast<int32_t>(Le32(info + 4));
    const auto rawHeight = static_cast<int32_t>(Le32(info + 8));
    const uint32_t bits = Le16(info + 14);
    const uint32_t compression = Le32(info + 16);
    uint32_t colorsUsed = Le32(info + 32);
    // A negative height means the rows are stored top row first. The height is negated in 64 bits,
    // so INT32_MIN does not overflow.
    const bool topDown = rawHeight < 0;
    const int64_t h = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    // The product is taken in 64 bits. The planes field must be 1.
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels || Le16(info + 12) != 1) {
        return false;
    }
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!(paletted || bits == 16 || bits == 24 || bits == 32)) {
        return false;
    }
    // Bit-field compression is accepted only for 16- and 32-bit pixels.
    if (!(compression == kBiRgb || (compression == kBiBitfields && (bits == 16 || bits == 32)))) {
        return false;
    }
    // Masks of 16- and 32-bit pixels: after the 40-byte header, or in a larger header.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    // The defaults are 5-5-5 for 16-bit pixels and 8-8-8 for 32-bit pixels. Any alpha bits are
    // ignored.
    if (bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (compression == kBiBitfields) {
        // The masks are read at offset 40 of the info header, so the file must hold at least 66
        // bytes.
        if (14 + 40 + 12 > size) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = Le32(info + 40 + 4 * i);
        }
    }
    std::vector<uint32_t> palette;
    if (paletted) {
        // A colour count of 0, or one larger than 2^bits, means a full palette.
        const uint32_t maxColors = 1u << bits;
        if (colorsUsed == 0 || colorsUsed > maxColors) {
            colorsUsed = maxColors;
        }
        const std::size_t paletteStart =
            14 + static_cast<std::size_t>(headerSize) + (compression == kBiBitfields ? 12 : 0);
        if (paletteStart + 4 * static_cast<std::size_t>(colorsUsed) > size) {
            return false;
        }
        // The palette is always sized to 2^bits, filled with opaque black. A pixel index past
        // colorsUsed then reads black and stays in range.
        palette.resize(maxColors, 0xFF000000u);
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const uint8_t* q = data + paletteStart + 4 * i;
            // Palette entries are stored as blue, green, red and a reserved byte.
            palette[i] = 0xFF000000u | (static_cast<uint32_t>(q[2]) << 16) |
                         (static_cast<uint32_t>(q[1]) << 8) | q[0];
        }
    }
    // Rows are padded to 4 bytes. For example, a 3-pixel 24-bit row needs 72 bits: (72+31)/32 = 3
    // words, so 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4;
    // offBits is tested first so that size - offBits cannot wrap.
    if (offBits > size || stride * static_cast<std::size_t>(h) > size - offBits) {
        return false;
    }
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int64_t row = 0; row < h; ++row) {
        const uint8_t* src = data + offBits + stride * static_cast<std::size_t>(row);
        // In a bottom-up file the first stored row is the bottom row of the image.
        const int64_t y = topDown ? row : h - 1 - row;
        uint32_t* dst = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = 0;
            switch (bits) {
            case 1:
                // The leftmost pixel sits in the high bit; for 4-bit pixels, the left pixel is the
                // high nibble.
                p = palette[(src[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                p = palette[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
                break;
            case 8:
                p = palette[src[x]];
                break;
            case 16: {
                const uint32_t v = Le16(src + 2 * x);
                p = 0xFF000000u | (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) |
                    Channel(v, masks[2]);
                break;
            }
            case 24:
                p = 0xFF000000u | (static_cast<uint32_t>(src[3 * x + 2]) << 16) |
                    (static_cast<uint32_t>(src[3 * x + 1]) << 8) | src[3 * x];
                break;
            // Only 32-bit pixels reach this case.
            default: {
                const uint32_t v = Le32(src + 4 * x);
                p = 0xFF000000u | (Channel(v, masks[0]) << 16) | (Channel(v, masks[1]) << 8) |
                    Channel(v, masks[2]);
                break;
            }
            }
            dst[x] = p;
        }
    }
    width = w;
    height = static_cast<int>(h);
    return true;
}

// Both headers take 54 bytes. Compression and the remaining fields stay zero, which means
// uncompressed. A positive height marks the file as bottom-up.
std::vector<uint8_t> EncodeBmp(const uint32_t* pixels, int width, int height) {
    const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
    const std::size_t imageSize = stride * static_cast<std::size_t>(height);
    std::vector<uint8_t> out(54 + imageSize, 0);
    auto put16 = [&out](std::size_t at, uint32_t v) {
        out[at] = static_cast<uint8_t>(v);
        out[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    auto put32 = [&out](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<uint32_t>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, static_cast<uint32_t>(imageSize));
    for (int y = 0; y < height; ++y) {
        // Image row y is written to file row height-1-y, because the file stores the bottom row
        // first.
        uint8_t* row = out.data() + 54 + stride * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            // In ARGB the low byte is blue, so the bytes go out as blue, green, red. Alpha is
            // dropped, and row padding keeps the zeros the buffer started with.
            row[3 * x] = static_cast<uint8_t>(p);
            row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        }
    }
    return out;
}

} // namespace vcl_detail
