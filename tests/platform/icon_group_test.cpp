// The icon groups a program file carries: what the build writes is read back as it was, and a
// section whose layout is cut or damaged gives nothing, read no further than its end.
#include "platform/win/IconGroup.h"

#include <gtest/gtest.h>

using platform::IconGroup;
using platform::IconImage;

namespace {

// Every pixel differs, every alpha occurs somewhere, the first pixel is transparent.
IconImage Pattern(int width, int height) {
    IconImage image{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        image.argb.push_back(static_cast<uint32_t>(i * 2654435761u) ^
                             (static_cast<uint32_t>(i) << 24));
    }
    image.argb[0] &= 0x00FFFFFF;
    return image;
}

std::vector<IconGroup> TwoGroups() {
    // 33 wide: a mask row of two 32-bit words; 256 is written as 0 in the directory.
    return {{"MAINICON", {Pattern(1, 1), Pattern(33, 5), Pattern(256, 2)}},
            {"Second", {Pattern(16, 16)}}};
}

void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t U32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

} // namespace

TEST(IconGroups, ReadBackAsWritten) {
    const std::vector<uint8_t> section = platform::EncodeIconSection(TwoGroups());
    const auto groups = platform::DecodeIconSection(section);
    ASSERT_TRUE(groups);
    EXPECT_EQ(*groups, TwoGroups());
    EXPECT_EQ(platform::DecodeIconSection({}), std::vector<IconGroup>{}); // an empty section
}

TEST(IconGroups, ACutOrDamagedSectionGivesNothing) {
    const std::vector<uint8_t> good =
        platform::EncodeIconSection({{"MAINICON", {Pattern(2, 2), Pattern(3, 1)}}});
    // The body starts at 16 (the size, "MAINICON" and its zero, padding); its first entry at 22,
    // its first image at 54.
    constexpr std::size_t kBody = 16, kEntry = kBody + 6, kImage = kBody + 6 + 2 * 16;
    // Every cut short of the body's end, past the first byte: in the group's size, its name, its
    // directory, its images. Only the padding after the last group may be left out.
    const std::size_t bodyEnd = kBody + (good[0] | good[1] << 8 | good[2] << 16 | good[3] << 24);
    for (std::size_t size = 1; size < bodyEnd; ++size) {
        EXPECT_FALSE(platform::DecodeIconSection({good.data(), size})) << "cut at " << size;
    }
    struct Damage {
        const char* what;
        std::size_t at;
        uint32_t value;
        int width; // bytes written
    };
    const Damage damages[] = {
        {"a body larger than the section", 0, 0x10000, 4},
        {"a body smaller than its images", 0, 40, 4},
        {"a name without its zero", 12, 0x41414141, 4},
        {"not an icon directory", kBody + 2, 2, 2},
        {"no images", kBody + 4, 0, 2},
        {"more images than the directory holds", kBody + 4, 40, 2},
        {"an entry of another width", kEntry, 3, 1},
        {"an entry of 24 bits", kEntry + 6, 24, 2},
        {"an entry of no planes", kEntry + 4, 0, 2},
        {"an image size that is not its pixels'", kEntry + 8, 100, 4},
        {"an image past the body", kEntry + 12, 0xFFFFFFF0, 4},
        {"an older bitmap header", kImage, 12, 4},
        {"a bitmap of another width", kImage + 4, 1, 4},
        {"a bitmap whose height holds no mask", kImage + 8, 2, 4},
        {"a compressed bitmap", kImage + 16, 3, 4},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < damage.width; ++i) {
            bytes[damage.at + static_cast<std::size_t>(i)] =
                static_cast<uint8_t>(damage.value >> (8 * i));
        }
        EXPECT_FALSE(platform::DecodeIconSection(bytes)) << damage.what;
    }
    // A damaged second group leaves nothing of the first either.
    std::vector<uint8_t> two = good;
    two.insert(two.end(), good.begin(), good.end());
    Put32(two, good.size(), 0x10000);
    EXPECT_FALSE(platform::DecodeIconSection(two));
}

// The mask follows the colour rows: one bit a pixel, set where the pixel is transparent, from the
// bottom row up, each row padded to whole 32-bit words; the entry's size counts the padding.
TEST(IconGroups, MaskRowsArePaddedToWordsAndCountedInTheImagesSize) {
    constexpr int kHeight = 3;
    // The body follows the group's size, the name "M", its zero and padding; its one entry
    // follows the directory.
    constexpr std::size_t kBody = 8, kEntry = kBody + 6;
    struct Case {
        int width;
        std::size_t rowBytes;
    };
    for (const Case c : {Case{1, 4}, Case{31, 4}, Case{32, 4}, Case{33, 8}, Case{65, 12}}) {
        const auto w = static_cast<std::size_t>(c.width);
        IconImage image{c.width, kHeight, std::vector<uint32_t>(w * kHeight, 0xFF102030)};
        for (const std::size_t clear : {std::size_t{0}, w - 1, w * (kHeight - 1) + w / 2}) {
            image.argb[clear] = 0x00102030;
        }
        const std::vector<uint8_t> section = platform::EncodeIconSection({{"M", {image}}});
        const std::size_t colours = w * kHeight * 4;
        const uint32_t size = U32(section, kEntry + 8);
        const std::size_t at = kBody + U32(section, kEntry + 12);
        EXPECT_EQ(size, 40 + colours + c.rowBytes * kHeight) << c.width;
        EXPECT_EQ(U32(section, at + 20), size - 40) << "the header's image size";
        EXPECT_EQ(at + size, kBody + U32(section, 0)) << "the image ends the body";
        const std::size_t mask = at + 40 + colours;
        for (std::size_t row = 0; row < kHeight; ++row) {
            const std::size_t y = kHeight - 1 - row;
            for (std::size_t bit = 0; bit < c.rowBytes * 8; ++bit) {
                const bool set = (section[mask + row * c.rowBytes + bit / 8] >> (7 - bit % 8)) & 1;
                const bool transparent = bit < w && (image.argb[y * w + bit] >> 24) == 0;
                EXPECT_EQ(set, transparent) << c.width << ": row " << y << ", bit " << bit;
            }
        }
        // The reader takes the padded size alone and does not read the mask's bits.
        std::vector<uint8_t> unpadded = section;
        const std::size_t bytesPerRow = (w + 7) / 8;
        Put32(unpadded, kEntry + 8, static_cast<uint32_t>(40 + colours + bytesPerRow * kHeight));
        EXPECT_EQ(!platform::DecodeIconSection(unpadded), bytesPerRow != c.rowBytes) << c.width;
        std::vector<uint8_t> flipped = section;
        for (std::size_t i = mask; i < at + size; ++i) {
            flipped[i] ^= 0xFF;
        }
        const auto groups = platform::DecodeIconSection(flipped);
        ASSERT_TRUE(groups) << c.width;
        EXPECT_EQ(groups->at(0).images.at(0), image) << c.width;
    }
}
