// The icon groups a program file carries: what the build writes is read back as it was, and a
// section that is cut or damaged anywhere gives nothing, read no further than its end.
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
