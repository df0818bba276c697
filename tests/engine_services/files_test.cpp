/*
 * Exercises the texture table of TZentFilesManager through a fixture that writes three solid
 * pictures and builds a core with a device before each test. Tests load pictures by name, then
 * check the returned index, the size of Textures, UsedTextureCount and what GetTextureInfo
 * reports. A released entry is reused lowest index first, and the table never shrinks. Other tests
 * cover resolving names against the data folder, the colour key, the load filter chosen from
 * FilterMode and Dither, the references the table holds, and the log lines written on a load and
 * on a failure.
 */
#include "platform/d3d9/d3dx9.h"
#include "tests/engine_services/Fixtures.h"
#include "tools/Zent/ZentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

class FilesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The three pictures have different sizes (64x32, 16x8, 4x4), so a Width check tells which
        // file an entry holds.
        WriteSolidPicture("a.png", 64, 32, 0xFF102030);
        WriteSolidPicture("b.png", 16, 8, 0xFF405060);
        WriteSolidPicture("c.png", 4, 4, 0xFF708090);
        // The pictures must exist before the core is created, and files_ points into that core.
        core_ = NewCoreWithDevice();
        files_ = core_->GetFilesManager();
    }
    void TearDown() override {
        // The core, and with it the manager files_ points to, is destroyed before the base fixture
        // tears down, so files_ dangles afterwards.
        core_.reset();
        ServicesTest::TearDown();
    }
    int32_t Load(const std::string& name) {
        // Passes the same fixed arguments used throughout: -1 for both sizes, colour key 0,
        // filtering on, last flag false. Returns the entry index, or -1 on failure.
        return files_->LoadTexture(name, -1, -1, 0, true, false);
    }
    // References held on the texture besides the caller's.
    static ULONG OtherReferences(IDirect3DTexture9* texture) {
        // AddRef returns the count after its own increment. Subtracting that temporary reference
        // and the caller's leaves the rest. For example, a table entry plus one ComPtr makes
        // AddRef return 3, giving 1.
        const ULONG count = texture->AddRef();
        texture->Release();
        return count - 2;
    }

    // Owns the manager. files_ is a plain pointer into it and is valid only between SetUp and
    // TearDown.
    std::unique_ptr<TZentCore> core_;
    TZentFilesManager* files_ = nullptr;
};

} // namespace

TEST_F(FilesTest, ReleasedEntriesAreReusedLowestFirstAndTheTableNeverShrinks) {
    EXPECT_EQ(Load("a.png"), 0);
    EXPECT_EQ(files_->UsedTextureCount(), 1);
    files_->ReleaseTexture(0);
    EXPECT_EQ(files_->UsedTextureCount(), 0);
    EXPECT_EQ(files_->Textures.size(), 1u);
    // Entry 0 was freed, so b.png takes it instead of appending; a Width of 16 proves the entry
    // now holds b.png.
    EXPECT_EQ(Load("b.png"), 0);
    EXPECT_EQ(files_->UsedTextureCount(), 1);
    EXPECT_EQ(files_->Textures.size(), 1u);
    EXPECT_EQ(files_->GetTextureInfo(0).Width, 16u);

    EXPECT_EQ(Load("a.png"), 1);
    EXPECT_EQ(Load("c.png"), 2);
    files_->ReleaseTexture(0);
    files_->ReleaseTexture(1);
    // Entries 0 and 1 are free while 2 holds c.png. The next two loads fill 0 and then 1.
    EXPECT_EQ(Load("c.png"), 0);
    EXPECT_EQ(Load("b.png"), 1);
    // Entries 0 to 2 are all in use again, so a.png appends at index 3 and the table grows to 4.
    EXPECT_EQ(Load("a.png"), 3);
    EXPECT_EQ(files_->Textures.size(), 4u);
    EXPECT_EQ(files_->UsedTextureCount(), 4);
}

TEST_F(FilesTest, AMissingTruncatedOrCorruptPictureGivesMinusOneAndTakesNoEntry) {
    std::vector<uint8_t> png;
    {
        std::ifstream in(dir_ / "a.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Only the first half of a valid file is written, so the data stops partway through.
    WriteFile("cut.png", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
    std::vector<uint8_t> noise = png;
    // The first 16 bytes are kept so the file still starts like the picture; everything after them
    // is overwritten with a byte pattern, which the loader must reject.
    for (std::size_t i = 16; i < noise.size(); ++i) {
        noise[i] = static_cast<uint8_t>(i * 31);
    }
    WriteFile("noise.png", noise);
    WriteFile("empty.png", std::vector<uint8_t>{});
    std::filesystem::create_directory(dir_ / "folder.png");

    // Loading and then releasing a.png leaves exactly one free entry. Each failure below must
    // neither grow the table nor claim that entry.
    ASSERT_EQ(Load("a.png"), 0);
    files_->ReleaseTexture(0);
    for (const char* name : {"none.png", "cut.png", "noise.png", "empty.png", "folder.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name), -1);
        EXPECT_EQ(files_->Textures.size(), 1u);
        EXPECT_EQ(files_->UsedTextureCount(), 0);
        // The grid loader gives -1 for the same inputs.
        EXPECT_EQ(files_->LoadTextureParts(name, -1, -1, 0, true, false, 2, 2), -1);
    }
}

TEST_F(FilesTest, DataFolderGainsOneBackslashUnlessEmptyOrEndingInOne) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{"", ""},
                 {"C:\\game\\data\\", "C:\\game\\data\\"},
                 {"C:\\game\\data", "C:\\game\\data\\"},
                 {"data/", "data/\\"},
                 {"\\", "\\"}};
    for (const auto& c : cases) {
        files_->SetDataPath(c.given);
        EXPECT_EQ(files_->DataPath, c.stored) << c.given;
    }
}

TEST_F(FilesTest, ANameThatExistsWinsOverTheDataFolderWhichIsTriedOnceOtherwise) {
    WriteSolidPicture("gfx/here.png", 8, 8, 0xFF000001);
    WriteSolidPicture("data/gfx/here.png", 16, 16, 0xFF000002);
    WriteSolidPicture("data/gfx/there.png", 32, 32, 0xFF000003);
    // Stored as "data\" by the appending rule, which is why resolved names below begin with it.
    files_->SetDataPath("data");

    const int32_t here = Load("GFX\\Here.png"); // the resolver matches without regard to case
    ASSERT_NE(here, -1);
    EXPECT_EQ(files_->GetTextureInfo(here).Width, 8u);
    EXPECT_EQ(files_->GetTextureInfo(here).FileName, "GFX\\Here.png");

    // This file exists only under the data folder, so the data path is put in front and the
    // prefixed name is stored.
    const int32_t there = Load("gfx\\there.png");
    ASSERT_NE(there, -1);
    EXPECT_EQ(files_->GetTextureInfo(there).Width, 32u);
    EXPECT_EQ(files_->GetTextureInfo(there).FileName, "data\\gfx\\there.png");

    // A name found nowhere still resolves to the data-folder path, since that folder is tried only
    // once. The load then fails on that path.
    EXPECT_EQ(files_->ResolveFileName("gfx\\none.png"), "data\\gfx\\none.png");
    // "gfx" exists as a folder beside the test, but only files count, so the data-folder form is
    // returned.
    EXPECT_EQ(files_->ResolveFileName("gfx"), "data\\gfx") << "a folder is no file";
    EXPECT_EQ(Load("gfx\\none.png"), -1);
}

TEST_F(FilesTest, EntriesDescribeTheirPictureAndGrid) {
    // The last two arguments map to PartsV and PartsH: (2, 4) gives 2 rows and 4 columns. Here a
    // vertical count of 0 gives a single 1x1 cell whose size is the whole picture.
    const int32_t plain = files_->LoadTextureParts("a.png", -1, -1, 0, true, false, 0, 4);
    const int32_t grid = files_->LoadTextureParts("a.png", -1, -1, 0, true, false, 2, 4);
    // A failed load takes no entry, so the table holds only indices 0 and 1. That is why 2 is out
    // of range below.
    const int32_t failed = files_->LoadTextureParts("none.png", -1, -1, 0, true, false, 2, 4);
    EXPECT_EQ(failed, -1);

    const TZentTextureInfo info = files_->GetTextureInfo(plain);
    EXPECT_TRUE(info.Texture);
    EXPECT_FALSE(info.IsFree);
    EXPECT_EQ(info.FileName, "a.png");
    EXPECT_EQ(info.Width, 64u);
    EXPECT_EQ(info.Height, 32u);
    EXPECT_EQ(info.Depth, 1u);
    EXPECT_EQ(info.MipLevels, 1u);
    EXPECT_EQ(info.FileFormat, D3DXIFF_PNG);
    EXPECT_EQ(info.PartsH, 1);
    EXPECT_EQ(info.PartsV, 1);
    EXPECT_EQ(info.GridWidth, 64u);
    EXPECT_EQ(info.GridHeight, 32u);
    EXPECT_EQ(files_->GetTextureInfo(grid).PartsH, 4);
    EXPECT_EQ(files_->GetTextureInfo(grid).PartsV, 2);

    // Released: the last sizes and grid, no texture, free.
    files_->ReleaseTexture(grid);
    const TZentTextureInfo released = files_->GetTextureInfo(grid);
    EXPECT_FALSE(released.Texture);
    EXPECT_TRUE(released.IsFree);
    // The file name is cleared on release, but the sizes and grid counts stay from the last load.
    EXPECT_EQ(released.FileName, "");
    EXPECT_EQ(released.Width, 64u);
    EXPECT_EQ(released.PartsH, 4);
    EXPECT_EQ(released.PartsV, 2);

    // Outside the table: an empty entry marked free.
    for (const int32_t index : {-1, 2, 100}) {
        const TZentTextureInfo none = files_->GetTextureInfo(index);
        EXPECT_FALSE(none.Texture) << index;
        EXPECT_TRUE(none.IsFree) << index;
        EXPECT_EQ(none.Width, 0u) << index;
        EXPECT_EQ(none.PartsH, 0) << index;
    }
}

TEST_F(FilesTest, ReleasingNothingOrTwiceChangesNothing) {
    ASSERT_EQ(Load("a.png"), 0);
    ASSERT_EQ(Load("b.png"), 1);
    // Both indices are outside the two-entry table and are ignored.
    files_->ReleaseTexture(-1);
    files_->ReleaseTexture(2);
    EXPECT_EQ(files_->UsedTextureCount(), 2);
    files_->ReleaseTexture(1);
    // A second release of the same entry changes nothing, and entry 0 keeps its texture.
    files_->ReleaseTexture(1);
    EXPECT_EQ(files_->UsedTextureCount(), 1);
    EXPECT_TRUE(files_->GetTextureInfo(0).Texture);
    // The lowest free entry is 1, so c.png goes there.
    EXPECT_EQ(Load("c.png"), 1);
}

TEST_F(FilesTest, CopiesHoldTheirOwnReferenceAndTheDestructorReleasesEveryTexture) {
    ASSERT_EQ(Load("a.png"), 0);
    ASSERT_EQ(Load("b.png"), 1);
    ASSERT_EQ(Load("c.png"), 2);
    // The hole at entry 1 checks that the destructor skips a free entry and still reaches entry 2.
    files_->ReleaseTexture(1); // a free entry between used ones
    // These ComPtr copies keep both textures alive after the manager is gone, so their counts can
    // still be read.
    const ComPtr<IDirect3DTexture9> first = files_->GetTextureInfo(0).Texture;
    const ComPtr<IDirect3DTexture9> last = files_->GetTextureInfo(2).Texture;
    EXPECT_EQ(OtherReferences(first.Get()), 1u); // the table's
    // Destroying the manager must drop the table's reference on every used entry.
    core_->FreeFilesManager();
    EXPECT_EQ(OtherReferences(first.Get()), 0u);
    EXPECT_EQ(OtherReferences(last.Get()), 0u);
}

TEST_F(FilesTest, ColourKeyMakesThatExactColourTransparent) {
    // The second pixel differs from the key by one in its lowest byte.
    WritePicture("keyed.png", 2, 1, {0xFFFF00FF, 0xFFFF00FE});
    const int32_t index = files_->LoadTexture("keyed.png", -1, -1, 0xFFFF00FF, true, false);
    ASSERT_NE(index, -1);
    const uint32_t* pixels = files_->GetTextureInfo(index).Texture->Pixels();
    // Only an exact match with the key becomes 0, that is fully transparent; the near match is
    // left unchanged.
    EXPECT_EQ(pixels[0], 0u);
    EXPECT_EQ(pixels[1], 0xFFFF00FEu);
}

TEST_F(FilesTest, LoadFilterFollowsUseFilterModeAndDithering) {
    const struct {
        bool useFilter;
        uint8_t mode;
        bool dither;
        uint32_t filter;
    } cases[] = {
        {false, 2, true, D3DX_FILTER_NONE},
        {false, 7, false, D3DX_FILTER_NONE},
        {true, 0, false, D3DX_FILTER_NONE},
        {true, 1, false, D3DX_FILTER_POINT},
        {true, 2, false, D3DX_FILTER_LINEAR},
        {true, 3, false, D3DX_FILTER_TRIANGLE},
        {true, 2, true, D3DX_FILTER_LINEAR | D3DX_FILTER_DITHER},
        {true, 7, true, D3DX_FILTER_NONE | D3DX_FILTER_DITHER},
        {true, 0, true, D3DX_FILTER_NONE | D3DX_FILTER_DITHER},
    };
    // These are the defaults a new manager starts with.
    EXPECT_EQ(files_->FilterMode, 2);
    EXPECT_TRUE(files_->Dither);
    for (const auto& c : cases) {
        files_->FilterMode = c.mode;
        files_->Dither = c.dither;
        EXPECT_EQ(files_->LoadFilter(c.useFilter), c.filter)
            << c.useFilter << " " << int{c.mode} << " " << c.dither;
        // Every such filter is one the picture loader takes.
        EXPECT_NE(files_->LoadTexture("c.png", -1, -1, 0, c.useFilter, false), -1);
    }
}

class FilesLogTest : public ServicesTest {};

TEST_F(FilesLogTest, WritesItsLinesWithBackslashesDoubled) {
    WriteSolidPicture("data/gfx/a.png", 64, 32, 0xFF102030);
    {
        // Passing true makes this core write a log, which LogMessages and LogEntries read
        // afterwards.
        auto core = NewCoreWithDevice(true);
        TZentFilesManager* files = core->GetFilesManager();
        files->SetDataPath("data");
        files->LoadTextureParts("gfx\\a.png", -1, -1, 0, true, false, 2, 4);
        files->LoadTexture("gfx\\none.png", -1, -1, 0, true, false);
        // Freeing the manager first makes its destruction line reach the log before logging is
        // switched off.
        core->FreeFilesManager();
        core->SetLogEnabled(false);
    }
    const std::vector<std::string> messages = LogMessages();
    const auto has = [&](std::string_view text) {
        return std::find(messages.begin(), messages.end(), std::string(text)) != messages.end();
    };
    EXPECT_TRUE(has("Tworzenie klasy TZentFilesManager. Wersja 0.02 z dnia 25.VI.2006."));
    // Log entries carry RTF control words such as \cf and \tab, so each backslash in a path
    // appears doubled in the message.
    EXPECT_TRUE(has("Plik tekstury \"data\\\\gfx\\\\a.png\" został otwarty: 64x32x1, MIP: 1."_cp));
    EXPECT_TRUE(
        has("Załadowany plik tekstury jest podzielony na części: 4 poziomych i 2 pionowych."_cp));
    EXPECT_TRUE(has("Nie mogę otworzyć pliku tekstury o nazwie \"data\\\\gfx\\\\none.png\"."_cp));
    EXPECT_TRUE(has("Niszczenie klasy TZentFilesManager."));

    // Categories: the class name for its own lines, the error category in red for the failure.
    bool sawOpened = false;
    bool sawError = false;
    for (const std::string& entry : LogEntries()) {
        if (entry.find("został"_cp) != std::string::npos) {
            // Each entry starts with RTF colour and bold control words followed by the category.
            // rfind with position 0 tests only whether the entry starts with the text.
            EXPECT_EQ(entry.rfind("\\cf0 TZENTFILESMANAGER\\tab\\b0\\cf0 ", 0), 0u) << entry;
            sawOpened = true;
        }
        if (entry.find("Nie mogę"_cp) != std::string::npos) {
            EXPECT_EQ(entry.rfind("\\cf3 "_cp, 0), 0u) << entry;
            EXPECT_NE(entry.find("BŁĄD\\tab\\tab\\tab\\b0\\cf4 "_cp), std::string::npos) << entry;
            sawError = true;
        }
    }
    EXPECT_TRUE(sawOpened);
    EXPECT_TRUE(sawError);
}
