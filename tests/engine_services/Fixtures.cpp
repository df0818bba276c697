/*
 * Writes PNG pictures into the test's folder for the services tests. WritePicture unpacks each
 * ARGB word into the RGBA byte order that stb_image_write expects, and WriteSolidPicture fills a
 * width x height vector with one colour and passes it on.
 */
#include "tests/engine_services/Fixtures.h"

#include <stb_image_write.h>

void ServicesTest::WritePicture(const std::string& name, int width, int height,
                                const std::vector<uint32_t>& argb) {
    // Each 0xAARRGGBB word becomes the bytes R, G, B, A; for example, 0x80FF0000 is written as FF
    // 00 00 80.
    std::vector<uint8_t> rgba;
    rgba.reserve(argb.size() * 4);
    for (const uint32_t pixel : argb) {
        rgba.push_back(static_cast<uint8_t>(pixel >> 16));
        rgba.push_back(static_cast<uint8_t>(pixel >> 8));
        rgba.push_back(static_cast<uint8_t>(pixel));
        rgba.push_back(static_cast<uint8_t>(pixel >> 24));
    }
    const std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    // Rows are width * 4 bytes apart with no padding, and a zero result from stbi_write_png fails
    // the test at once.
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

void ServicesTest::WriteSolidPicture(const std::string& name, int width, int height,
                                     uint32_t argb) {
    WritePicture(name, width, height,
                 std::vector<uint32_t>(static_cast<std::size_t>(width * height), argb));
}
