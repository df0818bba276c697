// Textures from picture files: formats, image information, colour key, mirroring, paths, and
// failures on files that are missing, truncated or not pictures.
#include "D3D9TestSupport.h"

#include "platform/d3d9/d3dx9.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace d3d9test;
namespace fs = std::filesystem;

namespace {

// A 3x2 picture: red, green, blue / white, magenta, a mixed colour.
const std::vector<uint32_t> kPicture = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                        0xFFFFFFFF, 0xFFFF00FF, 0xFF123456};

using Bytes = std::vector<unsigned char>;

// Writes the low byte first, the little-endian order the bitmap header fields need.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// Written as two little-endian halves, low half first, so the four bytes come out least
// significant first.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A Windows bitmap of kPicture at 8, 24 or 32 bits, rows bottom up.
Bytes Bitmap(int bits) {
    // Bitmap rows are padded to a multiple of four bytes: 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes for 9 bytes of colour, 8 bits gives 4 bytes for 3 indices, and 32 bits gives exactly
    // 12.
    const int w = 3, h = 2;
    const int rowBytes = ((w * bits + 31) / 32) * 4;
    // Only the 8-bit form carries a colour table of 256 four-byte entries; the other depths store
    // colours directly.
    const int palette = bits == 8 ? 256 * 4 : 0;
    Bytes b = {'B', 'M'};
    // The file size is the 54 bytes of the two headers, plus the table, plus the rows: 54 + 24 =
    // 78 at 24 bits.
    Put32(b, 54 + palette + rowBytes * h);
    Put32(b, 0);
    // The offset of the first row, which lies right after the headers and the table.
    Put32(b, 54 + palette);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, 0);
    Put32(b, rowBytes * h);
    Put32(b, 2835);
    Put32(b, 2835);
    // Colours used: 256 for the 8-bit form, and 0 where there is no table.
    Put32(b, bits == 8 ? 256 : 0);
    Put32(b, 0);
    if (bits == 8) {
        for (int i = 0; i < 256; ++i) {
            // The first six table entries are kPicture's colours without alpha, so each is written
            // blue, green, red, then 0; the other 250 entries are zero.
            Put32(b, i < 6 ? kPicture[i] & 0xFFFFFF : 0);
        }
    }
    // Rows go bottom up, so kPicture's second row is written first.
    for (int y = h - 1; y >= 0; --y) {
        const size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            const uint32_t c = kPicture[y * w + x];
            if (bits == 8) {
                // Each index equals the pixel's position in kPicture, which is where the table put
                // that colour.
                b.push_back(static_cast<unsigned char>(y * w + x));
            } else {
                // Colour bytes go in blue, green, red order.
                b.push_back(c & 0xFF);
                b.push_back((c >> 8) & 0xFF);
                b.push_back((c >> 16) & 0xFF);
                if (bits == 32) {
                    b.push_back(0); // an unused byte, not alpha
                }
            }
        }
        // Pads the row with zeros up to rowBytes; at 24 bits that adds 3 bytes after the 9 colour
        // bytes.
        b.resize(start + rowBytes, 0);
    }
    return b;
}

// A stb write-to-func callback that appends each chunk it is handed to the Bytes passed as
// context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

// kPicture as RGBA bytes, with one half-transparent pixel when asked.
std::vector<unsigned char> Rgba(bool halfTransparent) {
    std::vector<unsigned char> rgba;
    for (size_t i = 0; i < kPicture.size(); ++i) {
        const uint32_t c = kPicture[i];
        // kPicture is ARGB and stb wants R, G, B, A bytes; pixel 1 gets alpha 0x80 when asked,
        // matching withAlpha in the format test.
        rgba.insert(rgba.end(),
                    {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                     static_cast<unsigned char>(c),
                     static_cast<unsigned char>(halfTransparent && i == 1 ? 0x80 : 0xFF)});
    }
    return rgba;
}

Bytes Png() {
    Bytes out;
    // 3x2 with 4 components per pixel, so the row stride is 3 * 4 = 12 bytes.
    stbi_write_png_to_func(AppendBytes, &out, 3, 2, 4, Rgba(true).data(), 12);
    return out;
}

Bytes Tga(bool rle) {
    Bytes out;
    // stb keeps the RLE choice in a global, so it is set again before each write.
    stbi_write_tga_with_rle = rle ? 1 : 0;
    stbi_write_tga_to_func(AppendBytes, &out, 3, 2, 4, Rgba(true).data());
    return out;
}

Bytes Jpeg() {
    // A uniform grey 16x16 picture at quality 100; JPEG is lossy, so the checks on it allow a
    // small tolerance.
    std::vector<unsigned char> grey(16 * 16 * 3, 0x80);
    Bytes out;
    stbi_write_jpg_to_func(AppendBytes, &out, 16, 16, 3, grey.data(), 100);
    return out;
}

class Picture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // The folder name joins the run's random seed and the test's name, so tests do not share a
        // folder.
        dir = fs::temp_directory_path() /
              ("d3dx_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        MakeDevice(4, 4);
    }
    void TearDown() override {
        DeviceFixture::TearDown();
        // The device is released before the folder goes.
        fs::remove_all(dir);
    }

    std::string Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir / name;
        // Creates any subfolders in name, such as "gfx/", before the file is written.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    HRESULT Load(const std::string& path, D3DCOLOR key = 0, DWORD filter = D3DX_FILTER_NONE,
                 UINT width = D3DX_DEFAULT) {
        // Asks for A8R8G8B8, one level and the picture's own height; a key of 0 turns colour
        // keying off. ReleaseAndGetAddressOf drops the previous texture first, so a failed load
        // leaves texture empty.
        return D3DXCreateTextureFromFileExA(
            device.Get(), path.c_str(), width, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
            filter, D3DX_FILTER_BOX, key, &info, nullptr, texture.ReleaseAndGetAddressOf());
    }

    std::vector<uint32_t> Pixels() const {
        // Copies Width * Height values in row order from the texture's pixel store.
        return std::vector<uint32_t>(texture->Pixels(),
                                     texture->Pixels() + texture->Width() * texture->Height());
    }

    fs::path dir;
    D3DXIMAGE_INFO info{};
    ComPtr<IDirect3DTexture9> texture;
};

TEST_F(Picture, DecodesEachFormatAtItsOwnSize) {
    std::vector<uint32_t> withAlpha = kPicture;
    // PNG and TGA are written from Rgba(true), so pixel 1 keeps its alpha of 0x80; the bitmaps
    // have no alpha and load opaque.
    withAlpha[1] = 0x8000FF00;
    struct Case {
        const char* name;
        Bytes bytes;
        D3DXIMAGE_FILEFORMAT file;
        D3DFORMAT format;
        std::vector<uint32_t> pixels;
    };
    const Case cases[] = {
        {"p8.bmp", Bitmap(8), D3DXIFF_BMP, D3DFMT_P8, kPicture},
        {"rgb.bmp", Bitmap(24), D3DXIFF_BMP, D3DFMT_R8G8B8, kPicture},
        {"xrgb.bmp", Bitmap(32), D3DXIFF_BMP, D3DFMT_X8R8G8B8, kPicture},
        {"argb.png", Png(), D3DXIFF_PNG, D3DFMT_A8R8G8B8, withAlpha},
        {"rle.tga", Tga(true), D3DXIFF_TGA, D3DFMT_A8R8G8B8, withAlpha},
        {"raw.tga", Tga(false), D3DXIFF_TGA, D3DFMT_A8R8G8B8, withAlpha},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(Write(c.name, c.bytes)), D3D_OK) << c.name;
        EXPECT_EQ(info.Width, 3u) << c.name;
        EXPECT_EQ(info.Height, 2u) << c.name;
        EXPECT_EQ(info.Depth, 1u) << c.name;
        EXPECT_EQ(info.MipLevels, 1u) << c.name;
        EXPECT_EQ(info.ImageFileFormat, c.file) << c.name;
        // info.Format reports the file's own layout (P8, R8G8B8, X8R8G8B8), even though every
        // texture is created as A8R8G8B8.
        EXPECT_EQ(info.Format, c.format) << c.name;
        EXPECT_EQ(texture->Width(), 3u);
        EXPECT_EQ(Pixels(), c.pixels) << c.name;
    }
    ASSERT_EQ(Load(Write("grey.jpg", Jpeg())), D3D_OK);
    EXPECT_EQ(info.Width, 16u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
    // Pixel 17 is column 1 of row 1; its blue channel must be within 2 of the written grey 0x80.
    EXPECT_NEAR(static_cast<int>(Pixels()[17] & 0xFF), 0x80, 2);
    // X8R8G8B8 sources load with alpha 0xFF.
    EXPECT_EQ(Pixels()[17] >> 24, 0xFFu);
}

TEST_F(Picture, ColourKeyAndMirrorFlags) {
    const std::string path = Write("pic.bmp", Bitmap(24));
    // The key equals opaque magenta, so only pixel 4 becomes 0 (transparent black).
    ASSERT_EQ(Load(path, 0xFFFF00FF), D3D_OK);
    std::vector<uint32_t> keyed = kPicture;
    keyed[4] = 0;
    EXPECT_EQ(Pixels(), keyed);
    // A key that matches no pixel exactly (alpha differs) changes nothing.
    ASSERT_EQ(Load(path, 0x00FF00FF), D3D_OK);
    EXPECT_EQ(Pixels(), kPicture);
    // MIRROR_U reverses each row: row 0 becomes texels 2, 1, 0 and row 1 becomes 5, 4, 3;
    // dithering leaves these 8-bit channels unchanged.
    ASSERT_EQ(Load(path, 0, D3DX_FILTER_POINT | D3DX_FILTER_MIRROR_U | D3DX_FILTER_DITHER), D3D_OK);
    EXPECT_EQ(Pixels(), (std::vector<uint32_t>{kPicture[2], kPicture[1], kPicture[0], kPicture[5],
                                               kPicture[4], kPicture[3]}));
}

TEST_F(Picture, PathsGoThroughTheResolver) {
    Write("gfx/Pic.bmp", Bitmap(24));
    // The file is written as "gfx/Pic.bmp" but named here with backslashes and other letter case,
    // and it must still be found.
    EXPECT_EQ(Load(dir.string() + "\\GFX\\pic.BMP"), D3D_OK);
}

TEST_F(Picture, FailsWithAResultOnBadFiles) {
    std::vector<std::pair<std::string, Bytes>> bad = {
        {"empty.bmp", {}},
        {"text.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
    };
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, Bytes>>{{"bmp8", Bitmap(8)},
                                                    {"bmp24", Bitmap(24)},
                                                    {"bmp32", Bitmap(32)},
                                                    {"png", Png()},
                                                    {"tga", Tga(true)},
                                                    {"tgaraw", Tga(false)},
                                                    {"jpg", Jpeg()}}) {
        // Each format is also cut to half its length and to one byte short of its end.
        bad.push_back({name + "_half", Bytes(bytes.begin(), bytes.begin() + bytes.size() / 2)});
        bad.push_back({name + "_short", Bytes(bytes.begin(), bytes.end() - 1)});
    }
    // A Huffman table of more codes than a table holds.
    Bytes overfull = Jpeg();
    // A DHT segment starts with 0xFF 0xC4, then two length bytes and one class/id byte; i + 5 to i
    // + 20 are the sixteen code counts per length, and setting all of them to 0xFF asks for far
    // more codes than fit. The bound keeps all 21 bytes inside the buffer.
    for (size_t i = 0; i + 21 < overfull.size(); ++i) {
        if (overfull[i] == 0xFF && overfull[i + 1] == 0xC4) {
            std::fill(overfull.begin() + i + 5, overfull.begin() + i + 21, 0xFF);
            break;
        }
    }
    bad.push_back({"overfull_huffman.jpg", overfull});
    // A scan whose last component decodes with DC and AC tables that no DHT segment defined.
    Bytes undefinedTable = Jpeg();
    for (size_t i = 0; i + 4 < undefinedTable.size(); ++i) {
        if (undefinedTable[i] == 0xFF && undefinedTable[i + 1] == 0xDA) {
            // In an SOS segment, byte i + 4 is the component count, followed by two bytes per
            // component: an id and a table selector.
            const size_t components = undefinedTable[i + 4];
            // i + 4 + 2 * components is the selector byte of the last component; per JPEG, the
            // high nibble picks DC table 3 and the low nibble AC table 2.
            undefinedTable[i + 4 + 2 * components] = 0x32;
            break;
        }
    }
    bad.push_back({"undefined_huffman_table.jpg", undefinedTable});
    for (const auto& [name, bytes] : bad) {
        EXPECT_TRUE(FAILED(Load(Write(name, bytes)))) << name;
        // A failed load must leave no texture behind.
        EXPECT_FALSE(texture) << name;
    }
    EXPECT_EQ(Load((dir / "missing.bmp").string()), D3DERR_NOTFOUND);
    EXPECT_FALSE(texture);
    // Other sizes than the picture's own are not offered.
    EXPECT_EQ(Load(Write("pic.bmp", Bitmap(24)), 0, D3DX_FILTER_NONE, 4), D3DERR_NOTAVAILABLE);
    // A filter value the loader does not recognise.
    EXPECT_EQ(Load(Write("pic.bmp", Bitmap(24)), 0, 0x99), D3DERR_INVALIDCALL);
}

} // namespace
