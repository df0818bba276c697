#include "platform/win/PathResolver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(PathResolver, MatchesComponentsWithoutRegardToCase) {
    const fs::path root = fs::temp_directory_path() / "vorbel_path_resolver";
    fs::remove_all(root);
    fs::create_directories(root / "data" / "gfx");
    std::ofstream(root / "data" / "gfx" / "misc.set") << "x";
    const std::string base = root.string();

    EXPECT_EQ(platform::ResolvePath(base + "\\DATA\\GFX\\Misc.SET"), base + "/data/gfx/misc.set");
    EXPECT_EQ(platform::ResolvePath(base + "/data/gfx/misc.set"), base + "/data/gfx/misc.set");
    // A missing file keeps its own spelling after the folders that exist.
    EXPECT_EQ(platform::ResolvePath(base + "\\Data\\save.cmb"), base + "/data/save.cmb");
    EXPECT_EQ(platform::ResolvePath(base + "\\nope\\Gfx\\x"), base + "/nope/Gfx/x");
    fs::remove_all(root);
}
