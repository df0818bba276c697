/*
 * Identifies a picture file from its first bytes, checks its headers and the extent of its data,
 * then lets the stb decoder produce RGBA pixels that are repacked as ARGB. DecodePicture sends the
 * bytes to one check per format (bitmap, PNG, JPEG, and TGA for anything else). Each check records
 * the file's own pixel format in Picture::format and refuses input the decoder would read past or
 * mishandle. Only after a check passes is stb asked first for the size and then for the pixels.
 * The JPEG check carries a record of the Huffman tables defined so far, so that each scan header
 * can be tested against it.
 */
#include "platform/d3d9/PictureDecoder.h"

#include "platform/d3d9/StbImage.h"

#include <array>
#include <climits>
#include <cstring>

namespace platform::d3d9 {
namespace {

// Readers of little- and big-endian fields; each caller first makes sure the bytes are present.
uint32_t Le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t Be16(const unsigned char* p) {
    return (p[0] << 8) | p[1];
}

// Header checks the decoder does not make: every pixel byte present, the format named.
bool CheckBmp(const unsigned char* d, size_t n, Picture& out, bool& opaque) {
    // 26 bytes hold the 14-byte file header plus a 12-byte core header.
    if (n < 26) {
        return false;
    }
    const uint32_t offBits = Le32(d + 10), headerSize = Le32(d + 14);
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = 0;
    // A 12-byte header has 16-bit fields; any other size is read at the fixed offsets of the
    // 40-byte header, which needs 54 bytes (14 + 40).
    if (headerSize == 12) {
        width = Le16(d + 18);
        height = Le16(d + 20);
        bpp = Le16(d + 24);
    } else {
        if (n < 54) {
            return false;
        }
        width = static_cast<int32_t>(Le32(d + 18));
        height = static_cast<int32_t>(Le32(d + 22));
        bpp = Le16(d + 28);
        compression = Le32(d + 30);
    }
    // A negative height only orders the rows top-down, so the size check uses its magnitude.
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0 || (compression != 0 && compression != 3)) {
        return false;
    }
    // Rows are padded to whole 4-byte words: width 3 at 24 bpp is 72 bits, (72 + 31) / 32 * 4 = 12
    // bytes.
    const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    // Testing offBits > n first keeps n - offBits from wrapping below zero.
    if (offBits > n || rowBytes * static_cast<uint64_t>(height) > n - offBits) {
        return false;
    }
    // Alpha is kept only for 32-bit bitfield files whose header is long enough to reach a nonzero
    // mask at offset 66; every other bitmap gets alpha 0xFF through opaque.
    const bool alphaMask =
        bpp == 32 && compression == 3 && headerSize >= 56 && n >= 70 && Le32(d + 66) != 0;
    opaque = !alphaMask;
    out.format = bpp <= 8    ? D3DFMT_P8
                 : bpp == 16 ? D3DFMT_X1R5G5B5
                 : bpp == 24 ? D3DFMT_R8G8B8
                 : alphaMask ? D3DFMT_A8R8G8B8
                             : D3DFMT_X8R8G8B8;
    return true;
}

bool CheckPng(const unsigned char* d, size_t n, Picture& out) {
    // 33 bytes are the 8-byte signature plus a whole IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC).
    if (n < 33) {
        return false;
    }
    // The chunks must run up to the end marker.
    size_t at = 8;
    bool ended = false;
    // Every chunk is 12 bytes of length, type and CRC around its data; the loop stops at the first
    // IEND chunk or when fewer than 12 bytes remain.
    while (!ended && at + 12 <= n) {
        const uint32_t length = (Be16(d + at) << 16) | Be16(d + at + 2);
        ended = std::memcmp(d + at + 4, "IEND", 4) == 0;
        // The loop condition guarantees at + 12 <= n, so n - at - 12 cannot wrap.
        if (length > n - at - 12) {
            return false;
        }
        at += 12 + static_cast<size_t>(length);
    }
    if (!ended) {
        return false;
    }
    // The colour type byte of IHDR, which must follow the signature at this fixed offset; types
    // other than 0, 3, 4 and 6 map to R8G8B8.
    switch (d[25]) {
    case 0:
        out.format = D3DFMT_L8;
        break;
    case 3:
        out.format = D3DFMT_P8;
        break;
    case 4:
        out.format = D3DFMT_A8L8;
        break;
    case 6:
        out.format = D3DFMT_A8R8G8B8;
        break;
    default:
        out.format = D3DFMT_R8G8B8;
        break;
    }
    return true;
}

// Which Huffman tables a DHT segment has defined so far, by class (DC, AC) and number.
using HuffmanTablesSeen = std::array<std::array<bool, 4>, 2>;

// Huffman tables of a DHT segment: at most 256 codes a table and no overfull code length, which
// the decoder would otherwise write past its tables.
bool CheckHuffmanTables(const unsigned char* d, size_t length, HuffmanTablesSeen& seen) {
    size_t at = 0;
    while (at < length) {
        // Each table is a class/number byte, 16 code counts, then the code values; a class above 1
        // or a number above 3 is refused.
        if (length - at < 17 || (d[at] >> 4) > 1 || (d[at] & 15) > 3) {
            return false;
        }
        seen[d[at] >> 4][d[at] & 15] = true;
        // code tracks the next canonical code: after adding the codes of one length, code - 1 is
        // the last one used and must fit in that many bits. Three 1-bit codes give code 3, and 3 -
        // 1 = 2 does not fit in one bit, so the table is refused.
        uint32_t total = 0, code = 0;
        for (uint32_t bits = 1; bits <= 16; ++bits) {
            const uint32_t count = d[at + bits];
            total += count;
            code += count;
            if (count != 0 && code - 1 >= (1u << bits)) {
                return false;
            }
            code <<= 1;
        }
        // The code values must also fit in the bytes left in the segment.
        if (total > 256 || total > length - at - 17) {
            return false;
        }
        at += 17 + total;
    }
    return true;
}

// A scan header names for each component the tables it decodes with; the decoder reads a table
// that no DHT segment defined from uninitialised memory and indexes past its arrays.
bool CheckScanTables(const unsigned char* d, size_t length, const HuffmanTablesSeen& seen,
                     bool progressive) {
    // A scan header is a component count, two bytes per component, then the spectral start,
    // spectral end and approximation byte.
    if (length < 1 || length < 1 + 2 * static_cast<size_t>(d[0]) + 3) {
        return false;
    }
    const size_t count = d[0];
    const unsigned char spectralStart = d[1 + 2 * count];
    const unsigned char spectralEnd = d[2 + 2 * count];
    const unsigned char approximationHigh = d[3 + 2 * count] >> 4;
    // Only a progressive frame has scans that leave out the DC or the AC tables (a DC refinement
    // reads raw bits); the decoder takes every other scan as the full spectrum.
    const bool dcPass = !progressive || (spectralStart == 0 && approximationHigh == 0);
    const bool acPass = !progressive || spectralEnd > 0;
    for (size_t i = 0; i < count; ++i) {
        // High nibble: DC table; low nibble: AC table.
        const unsigned char dc = d[2 + 2 * i] >> 4, ac = d[2 + 2 * i] & 15;
        if (dc > 3 || ac > 3 || (dcPass && !seen[0][dc]) || (acPass && !seen[1][ac])) {
            return false;
        }
    }
    return true;
}

bool CheckJpeg(const unsigned char* d, size_t n, Picture& out) {
    // Tables stay recorded across every DHT segment, so a scan may use any table defined before
    // it.
    HuffmanTablesSeen seen{};
    bool progressive = false;
    // Walk the marker segments up to the scan, then the entropy-coded data up to the end marker.
    size_t at = 2;
    // Without a frame header before the end marker the file counts as colour.
    int components = 3;
    while (at + 2 <= n) {
        if (d[at] != 0xFF) {
            return false;
        }
        const unsigned char marker = d[at + 1];
        // Repeated 0xFF fill bytes are skipped one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The end-of-image marker finishes the walk; a one-component frame becomes L8.
        if (marker == 0xD9) {
            out.format = components == 1 ? D3DFMT_L8 : D3DFMT_X8R8G8B8;
            return true;
        }
        // TEM and restart markers carry no length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (at + 4 > n) {
            return false;
        }
        const size_t length = Be16(d + at + 2);
        // The length includes its own two bytes, so less than 2 is invalid, and it must fit in
        // what follows the marker.
        if (length < 2 || length > n - at - 2) {
            return false;
        }
        if (marker == 0xC4 && !CheckHuffmanTables(d + at + 4, length - 2, seen)) {
            return false;
        }
        if (marker == 0xDA && !CheckScanTables(d + at + 4, length - 2, seen, progressive)) {
            return false;
        }
        // In a frame header the component count follows the 2-byte length, 1-byte precision and
        // two 2-byte sides, at at + 9; length >= 8 keeps that byte inside the segment.
        if ((marker == 0xC0 || marker == 0xC1 || marker == 0xC2) && length >= 8) {
            components = d[at + 9];
            progressive = marker == 0xC2;
        }
        at += 2 + length;
        // Entropy-coded data runs to the next marker; stuffed 0xFF 0x00 pairs and restart markers
        // are part of the data.
        if (marker == 0xDA) {
            while (at + 1 < n && !(d[at] == 0xFF && d[at + 1] != 0 &&
                                   !(d[at + 1] >= 0xD0 && d[at + 1] <= 0xD7))) {
                ++at;
            }
        }
    }
    // Bytes ran out before the end marker.
    return false;
}

bool CheckTga(const unsigned char* d, size_t n, Picture& out) {
    if (n < 18) {
        return false;
    }
    const uint32_t idLength = d[0], mapType = d[1], type = d[2];
    const uint32_t mapLength = Le16(d + 5), mapBits = d[7];
    const uint64_t width = Le16(d + 12), height = Le16(d + 14);
    const uint32_t bpp = d[16];
    // Types 1 to 3 are uncompressed mapped, true-colour and grey; 9 to 11 are their run-length
    // forms.
    const bool rle = type >= 9 && type <= 11;
    if (!((type >= 1 && type <= 3) || rle) || width == 0 || height == 0 || mapType > 1 ||
        bpp == 0 || bpp > 32) {
        return false;
    }
    // Pixel data follows the header, the ID field and the colour map, whose entries are mapBits
    // rounded up to whole bytes.
    size_t at =
        18 + idLength + (mapType ? static_cast<size_t>(mapLength) * ((mapBits + 7) / 8) : 0);
    const uint32_t pixelBytes = (bpp + 7) / 8;
    const uint64_t pixels = width * height;
    if (at > n) {
        return false;
    }
    if (!rle) {
        if (pixels * pixelBytes > n - at) {
            return false;
        }
    } else {
        // A packet head with the top bit set repeats one pixel value; clear, it is followed by
        // literal pixels. The count is the low 7 bits plus 1, so head 0x83 is 4 pixels from one
        // value.
        for (uint64_t done = 0; done < pixels;) {
            if (at >= n) {
                return false;
            }
            const unsigned char head = d[at++];
            const uint32_t count = (head & 0x7F) + 1;
            const size_t bytes =
                (head & 0x80) ? pixelBytes : static_cast<size_t>(count) * pixelBytes;
            if (bytes > n - at) {
                return false;
            }
            at += bytes;
            done += count;
        }
    }
    // Masking with 3 maps the run-length types 9 to 11 onto 1 to 3.
    const uint32_t kind = type & 3;
    out.format = kind == 1   ? D3DFMT_P8
                 : kind == 3 ? D3DFMT_L8
                 : bpp == 32 ? D3DFMT_A8R8G8B8
                 : bpp == 16 ? D3DFMT_A1R5G5B5
                             : D3DFMT_R8G8B8;
    return true;
}

} // namespace

bool DecodePicture(const unsigned char* data, size_t size, Picture& out) {
    out = Picture{};
    // The size must fit an int because the stb calls take an int length.
    if (!data || size < 4 || size > static_cast<size_t>(INT_MAX)) {
        return false;
    }
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool opaque = false;
    bool ok = false;
    // TGA has no signature, so any file not recognised by its first bytes is tried as TGA.
    if (data[0] == 'B' && data[1] == 'M') {
        out.fileFormat = D3DXIFF_BMP;
        ok = CheckBmp(data, size, out, opaque);
    } else if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
        out.fileFormat = D3DXIFF_PNG;
        ok = CheckPng(data, size, out);
    } else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        out.fileFormat = D3DXIFF_JPG;
        ok = CheckJpeg(data, size, out);
    } else {
        out.fileFormat = D3DXIFF_TGA;
        ok = CheckTga(data, size, out);
    }
    int w = 0, h = 0;
    const int len = static_cast<int>(size);
    // Probing the size first refuses an oversized picture before its pixels are decoded.
    if (!ok || !ProbeStbPicture(data, len, w, h) || w <= 0 || h <= 0 ||
        static_cast<UINT>(w) > kMaxPictureSide || static_cast<UINT>(h) > kMaxPictureSide) {
        return false;
    }
    const StbRgbaPixels rgba = DecodeStbRgba(data, len, w, h);
    if (!rgba) {
        return false;
    }
    out.width = static_cast<UINT>(w);
    out.height = static_cast<UINT>(h);
    out.argb.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.argb.size(); ++i) {
        const unsigned char* p = rgba.get() + 4 * i;
        // stb gives R, G, B, A bytes, repacked as 0xAARRGGBB; opaque bitmaps get alpha 0xFF
        // whatever stb returned.
        const uint32_t alpha = opaque ? 0xFF : p[3];
        out.argb[i] = (alpha << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
    }
    return true;
}

} // namespace platform::d3d9
