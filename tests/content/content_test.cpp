// The generated demo data set is complete: every file the game opens exists and decodes, the
// levels name only what exists and use every rule, the pictures fit where the game draws and
// shoots, and generation writes the same bytes twice.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "game/uLevel.h"
#include "game/uStartup.h"
#include "game/uTriggerActions.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/PathResolver.h"

// The current environment, passed on so the generator sees the same variables.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The level names; each is also a music cue and names a screen sprite set.
const char* const kLevels[] = {"demo", "boss", "99", "garden"};

// Runs the content generator, whose path is fixed at build time, with the target folder as its
// only argument, and waits for it; a spawn failure, a wrong pid or a nonzero exit fails the test.
void Generate(const fs::path& dataDir) {
    const std::string program = VORBEL_CONTENT_GENERATOR;
    const std::string target = dataDir.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "generator failed";
}

// The whole file as bytes; a missing file gives an empty vector, not an error.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Maps each regular file's path relative to root to its bytes; the ordered map makes lookups
// independent of directory order.
std::map<std::string, std::vector<char>> Snapshot(const fs::path& root) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    return files;
}

// Size and frame grid of one sprite-set image: a sheet of columns x rows equal cells.
struct Image {
    int width = 0, height = 0, columns = 1, rows = 1;
};

// Decoded RGBA pixels, four bytes each, row after row; the cell size is the sheet size divided by
// WCount and HCount.
struct Picture {
    int width = 0, height = 0, cellWidth = 0, cellHeight = 0;
    std::vector<uint8_t> rgba;

    // Byte offset of pixel (x, y); e.g. width 100 and (3, 2) give (2*100+3)*4 = 812. Callers keep
    // x and y inside the picture.
    const uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    // Alpha of at least 128 counts as drawn.
    bool Opaque(int x, int y) const { return At(x, y)[3] >= 128; }
};

class ContentTest : public ::testing::Test {
protected:
    // The data set the build staged (the test main names its folder in VORBEL_DIST_DIR).
    static fs::path DataDir() { return fs::path(std::getenv("VORBEL_DIST_DIR")) / "data"; }

    // A file of the data set as the game names it ("GFX\misc.set"), resolved like the game does.
    static std::string Data(const std::string& systemPath) {
        return platform::ResolvePath(DataDir().string() + "/" + systemPath);
    }

    // Reads a sprite set as the game does and decodes every image it names.
    static std::vector<Image> LoadSet(const std::string& setName) {
        std::vector<Image> images;
        TIniFile ini(Data(setName));
        TStringList sections;
        ini.ReadSections(sections);
        // The images sit in a folder named after the set minus its four-character extension:
        // "GFX\misc.set" gives "GFX\misc\".
        const std::string folder = setName.substr(0, setName.size() - 4) + "\\";
        // Each INI section names one image file, and the section order gives the sprite number.
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string& section = sections[i];
            Image image;
            image.columns = ini.ReadInteger(section, "WCount", 1);
            image.rows = ini.ReadInteger(section, "HCount", 1);
            int channels = 0;
            // Forcing 4 channels makes stb decode to RGBA whatever the file holds; only the size
            // is kept.
            stbi_uc* pixels = stbi_load(Data(folder + section).c_str(), &image.width, &image.height,
                                        &channels, 4);
            EXPECT_NE(pixels, nullptr) << setName << ": " << section << " does not decode";
            stbi_image_free(pixels);
            EXPECT_GE(image.columns, 1) << setName << ": " << section;
            EXPECT_GE(image.rows, 1) << setName << ": " << section;
            // Divisibility is checked only for positive counts, so no modulo by zero happens.
            if (image.columns >= 1 && image.rows >= 1) {
                EXPECT_EQ(image.width % image.columns, 0) << setName << ": " << section;
                EXPECT_EQ(image.height % image.rows, 0) << setName << ": " << section;
            }
            images.push_back(image);
        }
        return images;
    }

    // The pixels of one picture of a sprite set, by sprite number, with its cell size.
    static Picture LoadPicture(const std::string& setName, int sprite) {
        TIniFile ini(Data(setName));
        TStringList sections;
        ini.ReadSections(sections);
        Picture picture;
        // An out-of-range sprite fails the test and returns an empty picture with all sizes 0.
        if (sprite >= sections.Count()) {
            ADD_FAILURE() << setName << " has no sprite " << sprite;
            return picture;
        }
        const std::string& section = sections[sprite];
        const std::string folder = setName.substr(0, setName.size() - 4) + "\\";
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(Data(folder + section).c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            ADD_FAILURE() << setName << ": " << section << " does not decode";
            return picture;
        }
        picture.width = width;
        picture.height = height;
        // E.g. a strip 2310 wide with WCount 11 gives cells 210 wide.
        picture.cellWidth = width / ini.ReadInteger(section, "WCount", 1);
        picture.cellHeight = height / ini.ReadInteger(section, "HCount", 1);
        picture.rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
        stbi_image_free(pixels);
        return picture;
    }

    static bool IsPcmWav(const std::string& path) {
        const std::vector<char> b = ReadBytes(path);
        // Little-endian readers of 16- and 32-bit fields at a byte offset.
        auto u16 = [&](std::size_t o) { return uint8_t(b[o]) | uint8_t(b[o + 1]) << 8; };
        auto u32 = [&](std::size_t o) { return uint32_t(u16(o)) | uint32_t(u16(o + 2)) << 16; };
        // Only the plain 44-byte header passes: RIFF, WAVE with fmt first, format tag 1 at 20, 16
        // bits per sample at 34, a data chunk at 36 whose size at 40 is nonzero and covers every
        // byte after the header. The size test comes first so the reads stay in range.
        return b.size() > 44 && std::string(b.data(), 4) == "RIFF" &&
               std::string(b.data() + 8, 8) == "WAVEfmt " && u16(20) == 1 && u16(34) == 16 &&
               std::string(b.data() + 36, 4) == "data" && u32(40) > 0 && u32(40) + 44 == b.size();
    }

    static void LoadLevelFile(const std::string& name) {
        // The level globals are cleared first so nothing of an earlier level survives;
        // ReadLevelData then fills them.
        ResetLevelGlobals();
        const std::string path = Data("level\\" + name + ".lvl");
        const std::vector<char> bytes = ReadBytes(path);
        ASSERT_FALSE(bytes.empty()) << path;
        ReadLevelData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), path);
    }
};

TEST_F(ContentTest, EverySpriteSetHoldsTheSpritesAndFramesTheGameDraws) {
    // Set, sprites it must hold, and frame counts (columns x rows) of the animated ones.
    struct Need {
        std::string set;
        int count;
        std::map<int, int> frames;
        std::map<int, std::pair<int, int>> cells;
    };
    std::vector<Need> needs = {
        {"GFX\\loading.set", 1, {}, {}},
        {"GFX\\Licence.set", 4, {}, {{1, {1024, 768}}, {2, {1024, 768}}, {3, {1024, 768}}}},
        {"GFX\\MainMenu.set", 8, {}, {{2, {1024, 768}}, {7, {1024, 768}}}},
        {"GFX\\bullets.set", 2, {}, {{0, {12, 12}}, {1, {12, 12}}}},
        {"GFX\\particles.set", 10, {{1, 5}, {3, 5}, {4, 5}, {5, 5}, {8, 5}}, {{5, {50, 50}}}},
        {"GFX\\grell_l.set",
         6,
         {{0, 11}, {1, 21}, {2, 2}, {3, 2}, {4, 11}},
         {{0, {156, 190}}, {1, {156, 190}}, {4, {48, 64}}}},
        {"gfx\\enTMP.set", 5, {}, {}},
    };
    // Both message sets must hold the same 26 sprites with the same frame grids.
    for (const char* misc : {"GFX\\misc.set", "GFX\\MiscOutro.set"})
        needs.push_back({misc,
                         26,
                         {{0, 6}, {1, 2}, {2, 4}, {4, 10}, {7, 9}, {9, 2}, {14, 3}},
                         {{2, {1024, 768}}}});
    // Themes 1 to 3, each with an enemy, a back and a front set.
    for (int n = 1; n <= 3; ++n) {
        needs.push_back({"gfx\\en" + std::to_string(n) + ".set", 5, {}, {}});
        needs.push_back({"gfx\\BackThem" + std::to_string(n) + ".set", 3, {}, {}});
        needs.push_back({"gfx\\FrontThem" + std::to_string(n) + ".set", 1, {}, {}});
    }
    for (const char* level : kLevels)
        needs.push_back({std::string("Scr\\") + level + ".set", 1, {}, {{0, {1024, 768}}}});

    for (const Need& need : needs) {
        SCOPED_TRACE(need.set);
        const std::vector<Image> images = LoadSet(need.set);
        // Enough sprites are asserted before indexing, which keeps the frame and cell checks below
        // in range.
        ASSERT_GE(int(images.size()), need.count);
        for (auto [sprite, frames] : need.frames)
            EXPECT_EQ(images[sprite].columns * images[sprite].rows, frames) << "sprite " << sprite;
        for (auto [sprite, cell] : need.cells) {
            const Image& i = images[sprite];
            EXPECT_EQ(i.width / i.columns, cell.first) << "sprite " << sprite;
            EXPECT_EQ(i.height / i.rows, cell.second) << "sprite " << sprite;
        }
    }
}

TEST_F(ContentTest, EffectsMusicAndConfigurationAreThere) {
    for (std::string_view effect : kEffectFiles)
        EXPECT_TRUE(IsPcmWav(Data(std::string(effect)))) << effect;

    TIniFile music(Data("music\\music.ini"));
    std::vector<std::string> cues{"menu"};
    cues.insert(cues.end(), std::begin(kLevels), std::end(kLevels));
    for (const std::string& cue : cues) {
        ASSERT_TRUE(music.ValueExists(cue, "wav")) << cue;
        EXPECT_TRUE(IsPcmWav(Data("music\\" + music.ReadString(cue, "wav", "")))) << cue;
    }

    // Skips three lines and reads a number from the fourth, which must be 1.
    std::ifstream config(Data("config.cfg"));
    std::string line;
    for (int i = 0; i < 3; ++i)
        std::getline(config, line);
    int detailed = 0;
    config >> detailed;
    EXPECT_EQ(detailed, 1);

    EXPECT_TRUE(fs::exists(Data("scr\\splash.bmp")));
    int w = 0, h = 0, channels = 0;
    // Decoded as 3 channels only to prove the bitmap decodes and to learn its size.
    stbi_uc* splash = stbi_load(Data("scr\\splash.bmp").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(splash, nullptr);
    stbi_image_free(splash);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
}

TEST_F(ContentTest, LevelsNameOnlyWhatExistsAndTogetherUseEveryRule) {
    const auto particles = LoadSet("GFX\\particles.set");
    const auto misc = LoadSet("GFX\\misc.set");
    const auto outro = LoadSet("GFX\\MiscOutro.set");
    std::set<int> types;
    std::set<std::string> keywords;
    std::set<int> activations, movements;
    std::map<std::string, int> typeOf;
    std::map<std::string, std::set<std::string>> exits;
    bool zones = false, killBoxes = false, emitters = false;

    for (const char* name : kLevels) {
        SCOPED_TRACE(name);
        LoadLevelFile(name);
        types.insert(LevelType);
        typeOf[name] = LevelType;
        // The back theme number also picks the enemy set below.
        const auto back = LoadSet("gfx\\BackThem" + std::to_string(BackThemeNumber) + ".set");
        const auto front = LoadSet("gfx\\FrontThem" + std::to_string(FrontThemeNumber) + ".set");
        const auto enemies = LoadSet("gfx\\en" + std::to_string(BackThemeNumber) + ".set");
        // Level "99" shows its messages from the outro set, every other level from misc.
        const auto& messages = std::string(name) == "99" ? outro : misc;
        // The level arrays are counted from 1.
        for (int i = 1; i <= BackPicCount; ++i) {
            ASSERT_LT(BackPics[i].Image, back.size());
            const Image& image = back[BackPics[i].Image];
            EXPECT_LE(BackPics[i].LastFrame + 1, image.columns * image.rows);
        }
        for (int i = 1; i <= FrontPicCount; ++i) {
            ASSERT_LT(FrontPics[i].Image, front.size());
            const Image& image = front[FrontPics[i].Image];
            EXPECT_LE(FrontPics[i].LastFrame + 1, image.columns * image.rows);
        }
        for (int i = 1; i <= EnemyCount; ++i) {
            const TEnemy& e = Enemies[i];
            // Enemy kinds pair up on one image: kinds 4 and 5 both use image 2.
            ASSERT_LT(e.Kind / 2, int(enemies.size()));
            const Image& image = enemies[e.Kind / 2];
            EXPECT_EQ(e.LastFrame + 1, image.columns * image.rows) << "enemy " << i;
            EXPECT_EQ(e.Width, image.width / image.columns) << "enemy " << i;
            EXPECT_EQ(e.Height, image.height / image.rows) << "enemy " << i;
            movements.insert(e.Movement);
        }
        if (LevelType == 2) { // the boss rule needs a boss of at least 55 x 35
            EXPECT_TRUE(EnemyCount >= 1 && Enemies[1].Width > 55 && Enemies[1].Height > 35);
        }
        for (int i = 1; i <= EmitterCount; ++i)
            EXPECT_LT(Emitters[i].Kind, particles.size());
        zones = zones || AiZoneCount > 0;
        emitters = emitters || EmitterCount > 0;
        for (int i = 1; i <= TriggerCount; ++i) {
            const TTrigger& t = Triggers[i];
            const std::string action = t.Action.Str();
            keywords.insert(action);
            activations.insert(t.Activation);
            killBoxes = killBoxes || action == "kill_this_ai";
            const std::string p1 = t.Param1.Str(), p2 = t.Param2.Str();
            if (action == "action_picOnScr") {
                // A message picture must be a sprite of the set this level draws messages from.
                EXPECT_LT(std::stoi(p1), int(messages.size()));
            }
            if (action == "pic_bmp_change") {
                EXPECT_LT(std::stoi(p2), int(front.size()));
            }
            if (action == "play_wav") {
                // Sound numbers must lie in 1..47.
                EXPECT_TRUE(std::stoi(p1) >= 1 && std::stoi(p1) <= 47);
            }
            if (action == "action_p_Pic") {
                EXPECT_TRUE(fs::exists(Data("scr\\par\\" + p2 + ".par"))) << p2;
            }
            // Gathered per level to check the chain of levels after the loop.
            if (action == "level_change" || action == "system_quit")
                exits[name].insert(p1);
            // Item-giving actions name a front picture by number, at most FrontPicCount.
            if (action == "coin" || action == "energy" || action.starts_with("item")) {
                EXPECT_LE(std::stoi(p1), FrontPicCount);
            }
        }
    }
    // Together the levels must use exactly the types 0, 1, 2 and 4.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 4}));
    // Every keyword of the trigger catalogue must appear in some level.
    for (const TTriggerKeyword& k : TriggerCatalogue)
        EXPECT_TRUE(keywords.count(std::string(k.Keyword))) << "unused keyword " << k.Keyword;
    EXPECT_TRUE(activations.count(0) && activations.count(1) && activations.count(2));
    EXPECT_EQ(movements, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(zones && killBoxes && emitters);

    // The chain: the menu's "demo" (last enemy) leads to a boss level and to a normal level.
    EXPECT_EQ(typeOf["demo"], 4);
    EXPECT_EQ(typeOf["99"], 1);
    std::set<int> reached;
    // Every level "demo" leads to must be one of the loaded levels, and their types together must
    // be exactly 0 and 2.
    for (const std::string& next : exits["demo"]) {
        ASSERT_TRUE(typeOf.count(next)) << next;
        reached.insert(typeOf[next]);
    }
    EXPECT_EQ(reached, (std::set<int>{0, 2}));
}

TEST_F(ContentTest, GenerationWritesTheSameBytesEveryRun) {
    // The process id keeps this folder apart from other test processes running at once.
    const fs::path again =
        fs::temp_directory_path() / ("vorbel_content_" + std::to_string(getpid()));
    fs::remove_all(again);
    Generate(again);
    const auto staged = Snapshot(DataDir());
    const auto fresh = Snapshot(again);
    fs::remove_all(again);
    // Playing adds files to the staged folder (the save file); every generated file must match.
    ASSERT_FALSE(fresh.empty());
    // Only generated files are compared: extra staged files pass, missing or differing ones fail.
    for (const auto& [name, bytes] : fresh) {
        auto it = staged.find(name);
        ASSERT_NE(it, staged.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
}

TEST_F(ContentTest, ShotsAndExhaustPuffsLeaveFromTheHerosDrawnBlaster) {
    // The game draws the hero's picture (facing left) 25 pixels left of his X, mirrored when he
    // faces right; shots leave at point 1 of the side he faces, and his idle puffs start in the
    // 10 pixels above and to the left of it.
    TPlayer player;
    StartPlayer(player);
    const struct {
        bool facingLeft;
        float px, py;
    } sides[] = {{true, player.LeftPointX[1], player.LeftPointY[1]},
                 {false, player.RightPointX[1], player.RightPointY[1]}};
    for (int animation = 0; animation < 4; ++animation) {
        const Picture strip = LoadPicture("GFX\\grell_l.set", animation);
        // The cell must be as wide as the player, since mirroring uses the cell width.
        ASSERT_EQ(strip.cellWidth, player.Width);
        // Steps across the strip one cell, i.e. one frame, at a time.
        for (int left = 0; left < strip.width; left += strip.cellWidth) {
            for (const auto& side : sides) {
                SCOPED_TRACE("animation " + std::to_string(animation) + " frame " +
                             std::to_string(left / strip.cellWidth) +
                             (side.facingLeft ? " facing left" : " facing right"));
                // The picture's column under the world offset dx from the hero's X.
                auto column = [&](int dx) {
                    // Offset dx lands at cell column dx+25, mirrored to cellWidth-1 minus that;
                    // e.g. cell width 156 and dx 10 give column 35 facing left and 120 facing
                    // right, plus the frame's left edge.
                    const int cell = dx + 25;
                    return left + (side.facingLeft ? cell : strip.cellWidth - 1 - cell);
                };
                const int px = int(side.px), py = int(side.py);
                EXPECT_TRUE(strip.Opaque(column(px), py)) << "no blaster where shots leave";
                bool exhaust = false;
                // Any drawn pixel in the 10x10 block above and left of the point passes.
                for (int dy = -10; dy < 0; ++dy)
                    for (int dx = -10; dx < 0; ++dx)
                        exhaust = exhaust || strip.Opaque(column(px + dx), py + dy);
                EXPECT_TRUE(exhaust) << "nothing drawn where the puffs start";
            }
        }
    }
}

TEST_F(ContentTest, TheThreeHeldItemsLookDifferentOnTheHeadUpDisplay) {
    // The game draws the item panel (sprite 11) at (920, 15) and the one mark (sprite 12) over
    // it at (955, 15), (955, 50) and (955, 90) for items 2, 1 and 3 held.
    const int markTops[] = {0, 35, 75};
    for (const char* set : {"GFX\\misc.set", "GFX\\MiscOutro.set"}) {
        SCOPED_TRACE(set);
        const Picture panel = LoadPicture(set, 11);
        const Picture mark = LoadPicture(set, 12);
        // The mark must fit inside the panel at every top, so the blending reads stay in range.
        ASSERT_LE(markTops[2] + mark.height, panel.height);
        ASSERT_LE(35 + mark.width, panel.width);
        std::vector<std::vector<int>> held;
        for (int top : markTops) {
            std::vector<int> seen;
            for (int y = 0; y < mark.height; ++y)
                for (int x = 0; x < mark.width; ++x) {
                    const uint8_t* under = panel.At(35 + x, top + y);
                    const uint8_t* over = mark.At(x, y);
                    for (int k = 0; k < 3; ++k)
                        seen.push_back((over[k] * over[3] + under[k] * (255 - over[3])) / 255);
                }
            held.push_back(seen);
        }
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b) {
                int differing = 0;
                for (std::size_t k = 0; k < held[a].size(); k += 3) {
                    int distance = 0;
                    for (int c = 0; c < 3; ++c)
                        distance += std::abs(held[a][k + c] - held[b][k + c]);
                    // A pixel counts as differing when its summed RGB distance exceeds 48.
                    differing += distance > 48;
                }
                // A tenth of the mark's pixels: more than a speck, less than a whole picture.
                EXPECT_GT(differing, mark.width * mark.height / 10)
                    << "held items " << a << " and " << b << " look alike";
            }
    }
}

} // namespace
