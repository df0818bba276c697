// The icon groups a program carries in an ELF section of its own, as it carries its version
// resource: the build writes them (see EncodeIconSection), the shell and the application read
// them back from the file on disk (IconGroup.h).
//
// The section is a series of groups, each starting on a 4-byte boundary of the section:
//   u32  size of the group's body in bytes
//   name single-byte characters ending with a zero byte, then zero bytes up to a 4-byte boundary
//   body the images in the layout of an icon file: a directory (u16 reserved 0, u16 type 1,
//        u16 count), count entries of 16 bytes (u8 width and u8 height, 0 meaning 256; u8
//        colours 0; u8 reserved 0; u16 planes 1; u16 bits per pixel 32; u32 bytes of the image;
//        u32 offset of the image from the body's start), then the images: each a 40-byte bitmap
//        header (height doubled for the mask), the colour rows as B, G, R, A bytes from the
//        bottom row up, and the mask rows of one bit a pixel (set: transparent), each padded to
//        32 bits, also from the bottom row up.
// All numbers are little-endian.
#pragma once

#include "platform/window/IconImage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Name of the section that holds a program's icon groups.
inline constexpr const char* kIconSectionName = ".vorbicon";

struct IconGroup {
    std::string name; // "MAINICON"
    std::vector<IconImage> images;

    bool operator==(const IconGroup&) const = default;
};

namespace icon_layout {

inline constexpr std::size_t kDirectorySize = 6;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::size_t kBitmapHeaderSize = 40;
inline constexpr int kLargestSide = 256;

inline std::size_t MaskRowBytes(int width) {
    return (static_cast<std::size_t>(width) + 31) / 32 * 4;
}
inline std::size_t ImageBytes(int width, int height) {
    return kBitmapHeaderSize + static_cast<std::size_t>(width) * height * 4 +
           MaskRowBytes(width) * height;
}

inline void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
inline void Align(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

inline void PutImage(std::vector<uint8_t>& out, const IconImage& image) {
    const int w = image.width, h = image.height;
    Put32(out, kBitmapHeaderSize);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(2 * h));
    Put16(out, 1);  // planes
    Put16(out, 32); // bits per pixel
    Put32(out, 0);  // uncompressed
    Put32(out, static_cast<uint32_t>(ImageBytes(w, h) - kBitmapHeaderSize));
    for (int i = 0; i < 4; ++i) {
        Put32(out, 0); // resolution and palette: none
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t argb = image.argb[static_cast<std::size_t>(y) * w + x];
            out.push_back(static_cast<uint8_t>(argb));
            out.push_back(static_cast<uint8_t>(argb >> 8));
            out.push_back(static_cast<uint8_t>(argb >> 16));
            out.push_back(static_cast<uint8_t>(argb >> 24));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(MaskRowBytes(w), 0);
        for (int x = 0; x < w; ++x) {
            if ((image.argb[static_cast<std::size_t>(y) * w + x] >> 24) == 0) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

} // namespace icon_layout

// The section's bytes for the groups, in order. Every image is 1 to 256 pixels a side with
// width x height pixels; the build's own icons are.
inline std::vector<uint8_t> EncodeIconSection(const std::vector<IconGroup>& groups) {
    using namespace icon_layout;
    std::vector<uint8_t> out;
    for (const IconGroup& group : groups) {
        std::vector<uint8_t> body;
        Put16(body, 0);
        Put16(body, 1);
        Put16(body, static_cast<uint32_t>(group.images.size()));
        std::size_t offset = kDirectorySize + kEntrySize * group.images.size();
        for (const IconImage& image : group.images) {
            body.push_back(static_cast<uint8_t>(image.width % kLargestSide));
            body.push_back(static_cast<uint8_t>(image.height % kLargestSide));
            body.push_back(0);
            body.push_back(0);
            Put16(body, 1);
            Put16(body, 32);
            Put32(body, static_cast<uint32_t>(ImageBytes(image.width, image.height)));
            Put32(body, static_cast<uint32_t>(offset));
            offset += ImageBytes(image.width, image.height);
        }
        for (const IconImage& image : group.images) {
            PutImage(body, image);
        }
        Put32(out, static_cast<uint32_t>(body.size()));
        out.insert(out.end(), group.name.begin(), group.name.end());
        out.push_back(0);
        Align(out);
        out.insert(out.end(), body.begin(), body.end());
        Align(out);
    }
    return out;
}

} // namespace platform
