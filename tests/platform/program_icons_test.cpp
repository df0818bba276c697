// The icons of the staged programs: the launcher carries the game's, the exit screen its own,
// each at the sizes desktops ask for; the shell shows a file's first icon as its small icon.
#include "platform/win/ElfSection.h"
#include "platform/win/IconGroup.h"
#include "platform/win/ShellIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::IconGroup;
using platform::IconImage;

namespace {

fs::path Staged(const std::string& file) {
    return fs::path(std::getenv("VORBEL_DIST_DIR")) / file; // set by the test main
}

std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

IconGroup MainIcon(const std::string& file) {
    std::optional<IconGroup> group = platform::LoadIconGroup(Staged(file).string(), "MAINICON");
    EXPECT_TRUE(group) << file;
    return group.value_or(IconGroup{});
}

const IconImage* OfSize(const IconGroup& group, int size) {
    const auto found = std::find_if(group.images.begin(), group.images.end(), [&](const auto& i) {
        return i.width == size && i.height == size;
    });
    return found == group.images.end() ? nullptr : &*found;
}

// The small icon the shell gives the file: its index and pixels in the system image list.
std::pair<int, std::vector<uint32_t>> ShellIcon(const std::string& path) {
    SHFILEINFOA info{};
    const auto list = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    if (list == nullptr) {
        ADD_FAILURE() << "no icon for " << path;
        return {};
    }
    const uint32_t* pixels = list->Pixels(info.iIcon);
    return {info.iIcon, {pixels, pixels + list->Size() * list->Size()}};
}

} // namespace

TEST(ProgramIcons, TheLauncherCarriesTheGamesIconAndTheExitScreenItsOwn) {
    const IconGroup game = MainIcon("vorbel.dll");
    const IconGroup launcher = MainIcon("vorbrun");
    const IconGroup exitScreen = MainIcon("data/splash.exe");
    EXPECT_EQ(launcher.images, game.images);
    for (const IconGroup* group : {&game, &exitScreen}) {
        SCOPED_TRACE(group == &game ? "game" : "exit screen");
        for (int size : {16, 32, 48}) {
            const IconImage* image = OfSize(*group, size);
            ASSERT_NE(image, nullptr) << size;
            // A shape on a transparent ground with smoothed edges: clear corners, opaque
            // pixels and pixels in between.
            const auto alpha = [&](int x, int y) {
                return image->argb[static_cast<std::size_t>(y * size + x)] >> 24;
            };
            EXPECT_EQ(alpha(0, 0) + alpha(size - 1, 0) + alpha(0, size - 1), 0u) << size;
            const auto count = [&](auto wanted) {
                return std::count_if(image->argb.begin(), image->argb.end(),
                                     [&](uint32_t p) { return wanted(p >> 24); });
            };
            EXPECT_GT(count([](uint32_t a) { return a == 255; }), size * size / 4) << size;
            EXPECT_GT(count([](uint32_t a) { return a > 0 && a < 255; }), 0) << size;
            const IconImage* other = OfSize(group == &game ? exitScreen : game, size);
            ASSERT_NE(other, nullptr);
            EXPECT_NE(image->argb, other->argb) << size;
        }
    }
}

TEST(ProgramIcons, AGroupIsFoundByItsNameInAnyCaseOrAsTheFilesFirst) {
    const std::vector<uint8_t> game = Bytes(Staged("vorbel.dll"));
    const std::optional<IconGroup> main = platform::FindIconGroup(game, "MAINICON");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->name, "MAINICON");
    EXPECT_EQ(platform::FindIconGroup(game, "mainicon"), main);
    EXPECT_EQ(platform::FindIconGroup(game, ""), main);
    EXPECT_FALSE(platform::FindIconGroup(game, "OTHERICON"));
    // Files without icons: this test program, a file that is not a program, none at all.
    EXPECT_FALSE(platform::LoadIconGroup("/proc/self/exe", ""));
    EXPECT_FALSE(platform::LoadIconGroup(Staged("data/config.cfg").string(), ""));
    EXPECT_FALSE(platform::LoadIconGroup(Staged("no-such-file").string(), ""));
}

TEST(ProgramIcons, TheShellShowsTheFilesFirstIconAndTheGenericOneForACutGroup) {
    const IconGroup game = MainIcon("vorbel.dll");
    const IconImage* small = OfSize(game, 16);
    ASSERT_NE(small, nullptr);
    const auto [gameIndex, gamePixels] = ShellIcon(Staged("vorbel.dll").string());
    EXPECT_EQ(gamePixels, small->argb);
    EXPECT_EQ(ShellIcon(Staged("vorbrun").string()).first, gameIndex); // the same picture
    EXPECT_EQ(ShellIcon(Staged("data/splash.exe").string()).second,
              OfSize(MainIcon("data/splash.exe"), 16)->argb);

    // A copy of the game whose group claims more bytes than its section holds: the icon of a
    // program without one, as this test program has.
    std::vector<uint8_t> cut = Bytes(Staged("vorbel.dll"));
    const auto section = platform::FindElfSection(cut, platform::kIconSectionName, 1u << 24);
    ASSERT_TRUE(section);
    const auto at = std::search(cut.begin(), cut.end(), section->begin(), section->end());
    ASSERT_NE(at, cut.end());
    std::fill_n(at, 4, 0xFF);
    const fs::path copy = fs::temp_directory_path() / ("cut-icon-" + std::to_string(getpid()));
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    fs::permissions(copy, fs::perms::owner_all);
    EXPECT_FALSE(platform::LoadIconGroup(copy.string(), ""));
    EXPECT_EQ(ShellIcon(copy.string()), ShellIcon("/proc/self/exe"));
    fs::remove(copy);
}
