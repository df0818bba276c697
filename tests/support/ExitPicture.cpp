#include "tests/support/ExitPicture.h"

#include <fstream>
#include <vector>

namespace test_support {

// Red and green hold the low bytes of x and y, blue their high bits over a fixed 0x40.
uint32_t ExitPictureColour(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 |
           static_cast<uint32_t>(y & 0xFF) << 8 |
           static_cast<uint32_t>(0x40 | (x >> 8) << 2 | y >> 8);
}

std::optional<std::pair<int, int>> ExitPicturePoint(uint32_t colour) {
    const uint32_t blue = colour & 0xFF;
    if ((blue & 0xF0) != 0x40) {
        return std::nullopt;
    }
    const int x = static_cast<int>((colour >> 16 & 0xFF) | (blue >> 2 & 3) << 8);
    const int y = static_cast<int>((colour >> 8 & 0xFF) | (blue & 3) << 8);
    if (x >= kExitPictureWidth || y >= kExitPictureHeight || ExitPictureColour(x, y) != colour) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

void WriteExitPicture(const std::filesystem::path& file) {
    constexpr int kRow = kExitPictureWidth * 3;
    std::vector<uint8_t> bytes(54 + kRow * kExitPictureHeight);
    const auto put32 = [&bytes](std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kExitPictureWidth);
    put32(22, kExitPictureHeight);
    put32(26, 1 | 24 << 16);
    for (int y = 0; y < kExitPictureHeight; ++y) {
        uint8_t* row = &bytes[54 + static_cast<std::size_t>((kExitPictureHeight - 1 - y) * kRow)];
        for (int x = 0; x < kExitPictureWidth; ++x) {
            const uint32_t c = ExitPictureColour(x, y);
            row[x * 3] = static_cast<uint8_t>(c);
            row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace test_support
