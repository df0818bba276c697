#include "platform/win/PathResolver.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/LinuxFileNames.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A game folder under root, with data/gfx/misc.set and the program file in it.
class PathResolver : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("vorbel_path_resolver_" + std::to_string(::getpid()));
        fs::remove_all(root);
        base = (root / GetParam()).string();
        fs::create_directories(fs::path(base) / "data" / "gfx");
        std::ofstream(fs::path(base) / "data" / "gfx" / "misc.set") << "x";
        std::ofstream(fs::path(base) / "vorbel.dll") << "x";
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    std::string base;
};

} // namespace

TEST_P(PathResolver, KeepsTheLinuxFolderAndMatchesOnlyTheSystemsPartWithoutRegardToCase) {
    EXPECT_EQ(platform::ResolvePath(base + "/data\\GFX\\Misc.SET"), base + "/data/gfx/misc.set");
    EXPECT_EQ(platform::ResolvePath(base + "/data/gfx/misc.set"), base + "/data/gfx/misc.set");
    // The folder from the program's file ends with a separator; a second one is read as one.
    EXPECT_EQ(platform::ResolvePath(base + "/\\vorbel.dll"), base + "/vorbel.dll");
    // A missing file keeps its own spelling after the folders that exist.
    EXPECT_EQ(platform::ResolvePath(base + "/Data\\save.cmb"), base + "/data/save.cmb");
    EXPECT_EQ(platform::ResolvePath(base + "/nope\\Gfx\\x"), base + "/nope/Gfx/x");
}

TEST_P(PathResolver, ShowsTheLinuxPartInTheCodePageAndTheSystemsPartAsItIs) {
    const std::string systemPart("data\\gfx\\żaba.png"_cp);
    EXPECT_EQ(platform::DisplayPath(base + "/" + systemPart),
              Utf8ToCp1250(base + "/") + systemPart);
    EXPECT_EQ(platform::DisplayPath(base + "/vorbel.dll"), Utf8ToCp1250(base + "/vorbel.dll"));
    EXPECT_EQ(platform::DisplayPath(systemPart), systemPart);
}

// The program's own file in a folder "own" of the game folder, with a file literally named as the
// system's part of a path beside the files that part means.
TEST_P(PathResolver, TheProgramsOwnFolderIsKeptAsItIsAndNeverGuessedAt) {
    const std::string own = base + "/own";
    fs::create_directories(fs::path(own) / "data" / "gfx");
    fs::create_directories(fs::path(own) / "lib\\x");
    for (const char* file : {"vorbel.dll", "\\vorbel.dll", "data\\GFX\\Misc.SET",
                             "data/gfx/misc.set", "lib\\x/m.so", "lib\\x/n.so"}) {
        std::ofstream(fs::path(own) / file) << "x";
    }
    platform::RememberLinuxFileName(own + "/run\\me");
    platform::RememberLinuxFileName(own + "/lib\\x/m.so");
    EXPECT_EQ(platform::ResolvePath(own + "/\\vorbel.dll"), own + "/vorbel.dll");
    EXPECT_EQ(platform::ResolvePath(own + "/data\\GFX\\Misc.SET"), own + "/data/gfx/misc.set");
    EXPECT_EQ(platform::ResolvePath(own + "/run\\me"), own + "/run\\me");
    // Of two known folders the longer one holds the Linux part.
    EXPECT_EQ(platform::ResolvePath(own + "/lib\\x/N.so"), own + "/lib\\x/n.so");
}

TEST_P(PathResolver, TheFolderOfAKnownLinuxNameEndsAtItsLastSlash) {
    const std::string own = base + "/own";
    platform::RememberLinuxFileName(own + "/run\\me");
    platform::RememberLinuxFileName(own + "/Play: Vorbel");
    struct Case {
        std::string name, path, file;
    };
    const Case cases[] = {
        {own + "/run\\me", own + "/", "run\\me"},
        {own + "/Play: Vorbel", own + "/", "Play: Vorbel"},
        // The system's part after a known folder is split as the system splits it.
        {own + "/data\\scr\\splash.bmp", own + "/data\\scr\\", "splash.bmp"},
        {"data\\scr\\splash.bmp", "data\\scr\\", "splash.bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(FolderNames, PathResolver,
                         ::testing::Values("plain", "My Games", "łukasz/игорь ゲーム", "q\"x y",
                                           "a\\b", "c:d", "it's $HOME"));

// A folder "a" with a sub-folder "b" beside "a\b" must not catch what lies in "a\b".
TEST(PathResolverFolders, ABackslashInAFolderNameIsNoSeparator) {
    const fs::path root =
        fs::temp_directory_path() / ("vorbel_backslash_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "a\\b" / "data");
    fs::create_directories(root / "a" / "b" / "data");
    std::ofstream(root / "a\\b" / "data" / "x.wav") << "x";
    std::ofstream(root / "a" / "b" / "data" / "x.wav") << "x";
    const std::string folder = (root / "a\\b").string() + "/";
    EXPECT_EQ(platform::ResolvePath(folder + "data\\X.WAV"), folder + "data/x.wav");
    EXPECT_EQ(platform::ResolvePath(folder + "data\\gone.wav"), folder + "data/gone.wav");
    fs::remove_all(root);
}
