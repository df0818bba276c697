/*
 * Reads the icon groups stored in a program's own ELF section. FindIconGroup gets the section
 * through FindElfSection. DecodeIconSection walks the groups: each has a size, a name ending in a
 * zero byte, and a body starting on a 4-byte boundary. DecodeBody reads a body's icon directory,
 * and DecodeImage turns each entry's bottom-up B, G, R, A rows into top-down ARGB pixels. Any
 * failed check at any depth makes the whole call return nothing.
 */
#include "platform/win/IconGroup.h"

#include "platform/win/ElfSection.h"
#include "platform/win/MappedFile.h"
#include "platform/win/PathResolver.h"

#include <strings.h>

namespace platform {

namespace {

using namespace icon_layout;

// A program's icons are small; a larger section is not one of ours.
constexpr std::size_t kMaxIconSection = 16u << 20;

// Bytes read little-endian, every read checked against the end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool Has(std::size_t offset, std::size_t size) const {
        // The offset is checked first so the subtraction cannot wrap. The U8, U16 and U32 reads do
        // no checks of their own, so callers must call Has first.
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    uint32_t U8(std::size_t at) const { return bytes_[at]; }
    uint32_t U16(std::size_t at) const { return U8(at) | (U8(at + 1) << 8); }
    uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::span<const uint8_t> Bytes() const { return bytes_; }

private:
    std::span<const uint8_t> bytes_;
};

std::optional<IconImage> DecodeImage(const Reader& body, std::size_t entry) {
    const int width = static_cast<int>(body.U8(entry) == 0 ? kLargestSide : body.U8(entry));
    const int height =
        static_cast<int>(body.U8(entry + 1) == 0 ? kLargestSide : body.U8(entry + 1));
    const std::size_t size = body.U32(entry + 8), at = body.U32(entry + 12);
    // The stored size must equal the computed one. For 32 × 32 that is 40 + 4096 + 4 × 32 = 4264
    // bytes, and Has then keeps every pixel read below inside the body.
    if (body.U16(entry + 4) != 1 || body.U16(entry + 6) != 32 ||
        size != ImageBytes(width, height) || !body.Has(at, size)) {
        return std::nullopt;
    }
    // Only the uncompressed 32-bit form with its mask, of the entry's size.
    if (body.U32(at) != kBitmapHeaderSize || body.U32(at + 4) != static_cast<uint32_t>(width) ||
        body.U32(at + 8) != static_cast<uint32_t>(2 * height) || body.U16(at + 12) != 1 ||
        body.U16(at + 14) != 32 || body.U32(at + 16) != 0) {
        return std::nullopt;
    }
    IconImage image{width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height)};
    const uint8_t* row = body.Bytes().data() + at + kBitmapHeaderSize;
    // The first stored row is the bottom one, so rows fill the output from the last index upward.
    for (int y = height - 1; y >= 0; --y) {
        uint32_t* out = image.argb.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x, row += 4) {
            // The B, G, R, A bytes assemble into 0xAARRGGBB.
            out[x] = row[0] | (uint32_t{row[1]} << 8) | (uint32_t{row[2]} << 16) |
                     (uint32_t{row[3]} << 24);
        }
    }
    return image;
}

std::optional<std::vector<IconImage>> DecodeBody(std::span<const uint8_t> bytes) {
    const Reader body(bytes);
    if (!body.Has(0, kDirectorySize) || body.U16(0) != 0 || body.U16(2) != 1) {
        return std::nullopt;
    }
    const std::size_t count = body.U16(4);
    // The directory must list at least one image, and all its entries must fit in the body.
    if (count == 0 || !body.Has(kDirectorySize, count * kEntrySize)) {
        return std::nullopt;
    }
    std::vector<IconImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<IconImage> image = DecodeImage(body, kDirectorySize + i * kEntrySize);
        if (!image) {
            // One bad image rejects the whole body.
            return std::nullopt;
        }
        images.push_back(std::move(*image));
    }
    return images;
}

std::size_t Aligned(std::size_t offset) {
    // Rounds up to a multiple of 4: 13 becomes 16, and 16 stays 16.
    return (offset + 3) / 4 * 4;
}

} // namespace

std::optional<std::vector<IconGroup>> DecodeIconSection(std::span<const uint8_t> section) {
    const Reader reader(section);
    std::vector<IconGroup> groups;
    std::size_t at = 0;
    // An empty section gives an empty list, not nothing.
    while (at < section.size()) {
        if (!reader.Has(at, 4)) {
            return std::nullopt;
        }
        const std::size_t bodySize = reader.U32(at);
        std::size_t nameEnd = at + 4;
        while (nameEnd < section.size() && section[nameEnd] != 0) {
            ++nameEnd;
        }
        // A name that runs to the section's end with no zero byte fails.
        if (nameEnd == section.size()) {
            return std::nullopt;
        }
        // For a group at 0 named "MAINICON", the name fills bytes 4 to 11, its zero byte sits at
        // 12, and the body starts at 16.
        const std::size_t body = Aligned(nameEnd + 1);
        if (!reader.Has(body, bodySize)) {
            return std::nullopt;
        }
        std::optional<std::vector<IconImage>> images = DecodeBody(section.subspan(body, bodySize));
        if (!images) {
            return std::nullopt;
        }
        groups.push_back({std::string(section.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                      section.begin() + static_cast<std::ptrdiff_t>(nameEnd)),
                          std::move(*images)});
        // The next group starts on the 4-byte boundary after this body.
        at = Aligned(body + bodySize);
    }
    return groups;
}

std::optional<IconGroup> FindIconGroup(std::span<const uint8_t> file, std::string_view name) {
    const std::optional<std::vector<uint8_t>> section =
        FindElfSection(file, kIconSectionName, kMaxIconSection);
    if (!section) {
        return std::nullopt;
    }
    std::optional<std::vector<IconGroup>> groups = DecodeIconSection(*section);
    if (!groups) {
        return std::nullopt;
    }
    for (IconGroup& group : *groups) {
        // Names match without regard to case and must have the same length. An empty name takes
        // the first group.
        if (name.empty() || (group.name.size() == name.size() &&
                             strncasecmp(group.name.c_str(), name.data(), name.size()) == 0)) {
            return std::move(group);
        }
    }
    return std::nullopt;
}

std::optional<IconGroup> LoadIconGroup(const std::string& fileName, std::string_view name) {
    const MappedFile file(ResolvePath(fileName));
    return FindIconGroup(file.Bytes(), name);
}

} // namespace platform
