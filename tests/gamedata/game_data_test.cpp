// Sprite sets, music cues, the configuration file and LoadLevel through the real engine on the
// headless backend.
#include "tests/gamedata/GameFixture.h"
#include "tests/gamedata/LevelFixture.h"

#include "game/uDataFiles.h"
#include "game/uLevel.h"
#include "game/uTriggerManager.h"
#include "platform/dmusic/dmusic.h"
#include "platform/rtl/SysUtils.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentSound.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

using platform::dmusic::SoundEvent;

// Pixel values for WriteBmp in 0xRRGGBB; magenta is the colour that Transp keys out.
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGrey = 0x808080;

// The played and unloaded segments' file names, in order, each with its kind.
std::vector<std::string> SoundLog() {
    std::vector<std::string> log;
    for (const SoundEvent& e : platform::dmusic::TestSeam().events) {
        // With no separator, find_last_of returns npos and npos + 1 wraps to 0, so the whole name
        // is kept.
        const std::string name = e.file.substr(e.file.find_last_of("\\/") + 1);
        if (e.kind == SoundEvent::Kind::Play) {
            // A repeat count of 0xFFFFFFFF marks a looped play; events of any other kind are left
            // out of the log.
            log.push_back("play " + name + (e.repeats == 0xFFFFFFFFu ? " looped" : ""));
        } else if (e.kind == SoundEvent::Kind::Unload) {
            log.push_back("unload " + name);
        }
    }
    return log;
}

// text, with "\\" as "/" and in lower case, ends with tail.
bool EndsWith(std::string text, const std::string& tail) {
    // The engine stores paths with backslashes and in mixed case, so both sides are brought to '/'
    // and lower case before the tail is compared.
    for (char& c : text) {
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class DataFiles : public GameTest {
protected:
    const TZentTextureInfo& Texture(int32_t index) { return form_->Files->GetTextureInfo(index); }
    // The first two pixels of a loaded texture, ARGB.
    std::pair<uint32_t, uint32_t> FirstPixels(int32_t index) {
        // After loading, pixels are ARGB and a keyed pixel becomes 0, alpha included; the caller
        // must pass an index whose texture has at least two pixels.
        const uint32_t* pixels = Texture(index).Texture->Pixels();
        return {pixels[0], pixels[1]};
    }
};

// The set keeps the section order of the file, and key names match without case. TranspBlack keys
// black instead of magenta only when Transp is non-zero (b against d and e). A section whose
// picture is missing still takes a slot (-1), and values that are not integers fall back to the
// defaults.
TEST_F(DataFiles, SpriteSetHasOneTexturePerSectionInFileOrderWithItsColourKey) {
    // Every picture: a magenta, a black and a grey pixel.
    for (const char* name : {"zeta.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", "f.bmp"}) {
        WriteBmp(std::string("data/GFX/Misc/") + name, {kMagenta, 0x000000, kGrey, kGrey});
    }
    WriteFile("data/GFX/misc.set", "[zeta.bmp]\nTransp=1\n"
                                   "[b.bmp]\nTRANSP=2\ntranspblack=1\n"
                                   "[c.bmp]\n"
                                   "[d.bmp]\nTranspBlack=1\n"
                                   "[e.bmp]\nTransp=0\nTranspBlack=1\nWCount=2\nHCount=1\n"
                                   "[missing.bmp]\nTransp=1\n"
                                   "[f.bmp]\nTransp=x\nWCount=x\n");
    CreateMainForm();
    TSpriteSet set;
    form_->LoadSpriteSet("GFX\\misc.set", set);
    ASSERT_EQ(set.size(), 7u);
    EXPECT_EQ(set[5], -1); // the missing picture keeps its place
    const char* names[] = {"zeta.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp", nullptr, "f.bmp"};
    for (std::size_t i = 0; i < 7; ++i) {
        if (names[i] != nullptr) {
            ASSERT_GE(set[i], 0) << i;
            EXPECT_TRUE(EndsWith(Texture(set[i]).FileName, std::string("gfx/misc/") + names[i]))
                << Texture(set[i]).FileName;
        }
    }
    const std::pair<uint32_t, uint32_t> plain{0xFFFF00FFu, 0xFF000000u};
    EXPECT_EQ(FirstPixels(set[0]), std::make_pair(0u, 0xFF000000u)); // magenta keyed
    EXPECT_EQ(FirstPixels(set[1]), std::make_pair(0xFFFF00FFu, 0u)); // black keyed
    EXPECT_EQ(FirstPixels(set[2]), plain);                           // no keys: no key
    EXPECT_EQ(FirstPixels(set[3]), plain);                           // black without Transp
    EXPECT_EQ(FirstPixels(set[4]), plain);
    EXPECT_EQ(FirstPixels(set[6]), plain); // no integer: the defaults
    // The frame grid: columns from WCount, rows from HCount, 1 by 1 by default.
    EXPECT_EQ(Texture(set[4]).PartsH, 2);
    EXPECT_EQ(Texture(set[4]).PartsV, 1);
    EXPECT_EQ(Texture(set[2]).PartsH, 1);
    EXPECT_EQ(Texture(set[2]).PartsV, 1);
    EXPECT_EQ(Texture(set[6]).PartsH, 1);

    // Freeing drops the used count by six, one per loaded picture; the -1 slot holds no texture.
    const int32_t used = form_->Files->UsedTextureCount();
    form_->FreeSpriteSet(set);
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(form_->Files->UsedTextureCount(), used - 6);

    // A set file that does not exist gives an empty set rather than an exception.
    form_->LoadSpriteSet("GFX\\nosuch.set", set);
    EXPECT_TRUE(set.empty());
}

// With Files null, FreeSpriteSet releases nothing and only clears the vector; Files is put back
// afterwards so the form is left as the fixture made it.
TEST_F(DataFiles, FreeSpriteSetWithoutTheEngineOnlyEmptiesTheSet) {
    CreateMainForm();
    TSpriteSet set = {0, -1, 2};
    TZentFilesManager* files = form_->Files;
    form_->Files = nullptr;
    form_->FreeSpriteSet(set);
    form_->Files = files;
    EXPECT_TRUE(set.empty());
}

// The log shows that asking again for the cue already playing (here "MENU", matched without case)
// still unloads and replays it, with MusicHandle staying 0. Each failing cue (no section, no wav
// key, a file that is not there, an empty value) unloads the current music and sets MusicHandle to
// -1.
TEST_F(DataFiles, EveryCueRestartsItsMusicAndAMissingCueSilencesIt) {
    WriteWav("data/music/menu.wav");
    WriteWav("data/music/level.wav");
    WriteFile("data/music/music.ini",
              "[menu]\nwav=menu.wav\n[demo]\nwav=level.wav\n[nokey]\nmp3=x\n"
              "[nofile]\nwav=gone.wav\n[blank]\nwav=\n");
    CreateMainForm(); // plays the menu cue
    EXPECT_EQ(form_->MusicHandle, 0);
    form_->PlayMusic("MENU");
    EXPECT_EQ(form_->MusicHandle, 0);
    form_->PlayMusic("demo");
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"play menu.wav looped", "unload menu.wav",
                                                    "play menu.wav looped", "unload menu.wav",
                                                    "play level.wav looped"}));
    for (const char* cue : {"nosuch", "nokey", "nofile", "blank"}) {
        SCOPED_TRACE(cue);
        form_->PlayMusic("demo");
        // Clearing after demo restarts leaves only what the failing cue did in the log.
        platform::dmusic::TestSeam().events.clear();
        form_->PlayMusic(cue);
        EXPECT_EQ(form_->MusicHandle, -1);
        EXPECT_EQ(SoundLog(), (std::vector<std::string>{"unload level.wav"}));
    }
}

// Only the fourth line counts, and only its low byte equal to 1 turns the detailed background on,
// so 257 does and 2 or 256 do not. The global is set to the opposite value first, so each case
// shows that ReadConfig wrote it.
TEST_F(DataFiles, ConfigurationFourthLineSwitchesTheDetailedBackground) {
    const struct {
        const char* fourth;
        bool detailed;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"256", false}, {"257", true}};
    CreateMainForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fourth);
        WriteFile("data/config.cfg", std::string("1024\r\n768\r\n32\r\n") + c.fourth + "\r\n");
        DetailedBackground = !c.detailed;
        form_->ReadConfig();
        EXPECT_EQ(DetailedBackground, c.detailed);
    }
}

// A missing file, a folder in its place and a non-numeric fourth line all raise EInOutError; the
// folder is removed first so WriteFile can create a file at that path.
TEST_F(DataFiles, ConfigurationThatCannotBeReadRaises) {
    CreateMainForm();
    std::filesystem::remove(dir_ / "data" / "config.cfg");
    EXPECT_THROW(form_->ReadConfig(), EInOutError); // missing
    std::filesystem::create_directories(dir_ / "data" / "config.cfg");
    EXPECT_THROW(form_->ReadConfig(), EInOutError); // a folder
    std::filesystem::remove(dir_ / "data" / "config.cfg");
    WriteFile("data/config.cfg", "a\nb\nc\non\n");
    EXPECT_THROW(form_->ReadConfig(), EInOutError);
}

class LoadLevelTest : public GameTest {
protected:
    // The music file gives the level name "demo" a cue of the same name. Events are cleared after
    // the form is created, so each test's log starts empty.
    void SetUp() override {
        GameTest::SetUp();
        WriteWav("data/music/menu.wav");
        WriteWav("data/music/demo.wav");
        WriteFile("data/music/music.ini", "[menu]\nwav=menu.wav\n[demo]\nwav=demo.wav\n");
        CreateMainForm(); // plays the menu cue
        platform::dmusic::TestSeam().events.clear();
    }

    // Raises EInOutError whose message holds text.
    void ExpectIoError(const std::string& name, const std::string& text) {
        // LoadLevel takes a bare level name and builds the path under data\level itself, as the
        // expected messages show.
        try {
            LoadLevel(name);
            ADD_FAILURE() << "no EInOutError";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.Message.find(text), std::string::npos) << e.Message;
        }
    }
};

// Loading sets Fade to 255, keeps FadingIn true, puts player 1 and the respawn point at the start
// position, and swaps the menu music for the level's looped cue.
TEST_F(LoadLevelTest, EmptyLevelCoversTheScreenAndPlaysTheLevelsCue) {
    levelwriter::Level level;
    level.StartX = 300;
    level.StartY = 120.5f;
    const std::vector<uint8_t> bytes = levelwriter::EncodeLevel(level);
    // 1082 bytes is the fixed block plus the seven empty counts: 1057 bytes of header, notes,
    // camera limits and start position, then a 4-byte zone count, a 1-byte enemy count and five
    // 4-byte counts (1057 + 4 + 1 + 20).
    ASSERT_EQ(bytes.size(), 1082u);
    WriteFile("data/level/demo.lvl", bytes);
    FadingIn = true;
    Fade = 0;
    LoadLevel("demo");
    EXPECT_EQ(CurrentLevel.Str(), "demo");
    EXPECT_EQ(Fade, 255.0f);
    EXPECT_TRUE(FadingIn);
    EXPECT_EQ(Players[1].X, 300.0f);
    EXPECT_EQ(RespawnY, 120.5f);
    EXPECT_EQ(EnemyCount + AiZoneCount + TriggerCount + EmitterCount, 0);
    EXPECT_EQ(SoundLog(), (std::vector<std::string>{"unload menu.wav", "play demo.wav looped"}));
}

// The first load fills the globals so there is something to keep. Both a file that is not there
// and a file one byte short raise EInOutError naming the path. CurrentLevel already holds the new
// name, but Fade, the music and the earlier tables are left as they were.
TEST_F(LoadLevelTest, MissingOrCutShortFileRaisesBeforeFadeAndMusic) {
    WriteFile("data/level/full.lvl", levelwriter::EncodeLevel(FilledLevel()));
    LoadLevel("full");
    const int32_t music = form_->MusicHandle;
    platform::dmusic::TestSeam().events.clear();
    Fade = 10;

    ExpectIoError("demo", "data\\level\\demo.lvl");
    EXPECT_EQ(CurrentLevel.Str(), "demo");
    EXPECT_EQ(EnemyCount, 2); // nothing changed
    EXPECT_EQ(Triggers[1].Action.Str(), "level_change");

    // Dropping the last byte cuts only the final emitter, so EmitterCount still reads 2
    // afterwards.
    std::vector<uint8_t> cut = levelwriter::EncodeLevel(FilledLevel());
    cut.resize(cut.size() - 1);
    WriteFile("data/level/cut.lvl", cut);
    ExpectIoError("cut", "data\\level\\cut.lvl");
    EXPECT_EQ(CurrentLevel.Str(), "cut");
    EXPECT_EQ(EmitterCount, 2);

    EXPECT_EQ(Fade, 10.0f);
    EXPECT_EQ(form_->MusicHandle, music);
    EXPECT_TRUE(SoundLog().empty());
}

TEST_F(LoadLevelTest, SavedLevelIsTheParameterFieldAsTheFileGaveIt) {
    levelwriter::Level level;
    levelwriter::Trigger trigger;
    trigger.Enabled = 1;
    trigger.Action = "save_level";
    trigger.Param1 = "slot";
    level.Triggers.push_back(trigger);
    std::vector<uint8_t> bytes = levelwriter::EncodeLevel(level);
    // The parameter field follows the action's 256-byte field; after its text it holds bytes of
    // its own, as an editor may leave them.
    const std::string action = "\x0Asave_level";
    const auto found = std::search(bytes.begin(), bytes.end(), action.begin(), action.end());
    ASSERT_NE(found, bytes.end());
    // found is the action's length byte, so 256 bytes on is the length byte of the parameter
    // field.
    const auto field = found + 256;
    // Skips the length byte and the four characters of "slot", then fills bytes 5 to 255 with 0x80
    // plus their offset; the byte at offset 255 wraps to 0x7F.
    for (auto b = field + 1 + 4; b != field + 256; ++b) {
        *b = static_cast<uint8_t>(0x80 + (b - field));
    }
    const std::string expected(field, field + 256);
    WriteFile("data/level/save.lvl", bytes);

    LoadLevel("save");
    ASSERT_EQ(TriggerCount, 1);
    EXPECT_EQ(Triggers[1].Param1.Str(), "slot"); // what reads the field reads only the text
    DispatchTriggerAction(Triggers[1]);
    // The save writes all 256 raw bytes of the field, length byte and trailing bytes included,
    // while Param1 holds only the length-prefixed text.
    EXPECT_EQ(ReadFile((dir_ / "data" / "save.cmb").string()), expected);
}

// Any name with a parent step or a separator of either kind is refused before a file is read, even
// where the target exists: no enemies are loaded and no music event happens.
TEST_F(LoadLevelTest, NameThatWouldLeaveTheLevelFolderIsRefused) {
    WriteFile("data/secret.lvl", levelwriter::EncodeLevel(FilledLevel()));
    WriteFile("data/level/sub/x.lvl", levelwriter::EncodeLevel(FilledLevel()));
    for (const char* name : {"..\\secret", "../secret", "sub\\x", "sub/x"}) {
        SCOPED_TRACE(name);
        ExpectIoError(name, name);
        EXPECT_EQ(EnemyCount, 0);
    }
    EXPECT_TRUE(SoundLog().empty());
}

} // namespace
