// Profile files as the sprite sets and the music cues use them.
#include "platform/vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name carries the process ID and is cleared first, so leftovers from an
        // earlier run cannot show up as sections.
        dir_ = fs::temp_directory_path() / ("gamedata_ini_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Sets");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes text to Sets/test.ini and opens it through a differently cased system path.
    TIniFile Open(const std::string& text) {
        // The file is written in binary mode, so the "\r\n" line ends in the test text reach the
        // parser unchanged.
        std::ofstream(dir_ / "Sets" / "test.ini", std::ios::binary) << text;
        // The open path uses backslashes and a different case from the file on disk, so opening
        // must map the separators and match names without case to find Sets/test.ini.
        return TIniFile(dir_.string() + "\\SETS\\Test.INI");
    }

    // Copies a TStrings into a vector so a whole list can be compared with EXPECT_EQ.
    static std::vector<std::string> Items(const TStrings& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.Count(); ++i) {
            items.push_back(list[i]);
        }
        return items;
    }

    fs::path dir_;
};

// ReadSections replaces the list's earlier content ("old" is gone). A key before the first section
// belongs to none, blanks around section and key names are dropped, and of two equal keys the
// first wins. Quotes around a value are removed while an '=' inside it stays, and a ';' line is a
// comment.
TEST_F(IniFile, KeepsSectionOrderAndMatchesNamesWithoutCase) {
    const TIniFile ini =
        Open("stray=1\r\n[Zeta.bmp]\r\nTransp=1\r\n[alpha.png]\r\n; note=9\r\n"
             "[ Mid ]\r\n  WCount = 4 \r\nWCOUNT=5\r\nwav=\"a = b.wav\"\r\n[empty]\r\n");
    TStringList sections;
    sections.Add("old");
    ini.ReadSections(sections);
    EXPECT_EQ(Items(sections), (std::vector<std::string>{"Zeta.bmp", "alpha.png", "Mid", "empty"}));
    EXPECT_EQ(ini.ReadInteger("ZETA.BMP", "transp", 0), 1);
    EXPECT_EQ(ini.ReadInteger("mid", "wcount", 1), 4); // the first of equal keys
    EXPECT_EQ(ini.ReadString("Mid", "wav", ""), "a = b.wav");
    EXPECT_EQ(ini.ReadString("alpha.png", "; note", "none"), "none"); // a comment line
    EXPECT_EQ(ini.ReadString("nosuch", "stray", "none"), "none");
    EXPECT_TRUE(ini.ValueExists("Mid", "WAV"));
    EXPECT_FALSE(ini.ValueExists("Mid", "HCount"));
    EXPECT_FALSE(ini.ValueExists("nosuch", "wav"));
}

// Integers take decimal, 0x hex and $ hex; anything else, including a value past 32 bits, gives
// the default. ReadBool is false for 0, true for any other integer, and gives the default when the
// value is not an integer.
TEST_F(IniFile, IntegersAndBooleansFallBackToTheirDefaults) {
    const TIniFile ini = Open("[s]\nzero=0\ntwo=2\nneg=-1\nhex=0x10\ndollar=$1F\nword=yes\n"
                              "mixed=12abc\nblank=\nbig=4294967296\n");
    struct Case {
        const char* key;
        int32_t integer; // ReadInteger with default 77
        bool yes;        // ReadBool with default true
        bool no;         // ReadBool with default false
    };
    const Case cases[] = {
        {"zero", 0, false, false},    {"two", 2, true, true},     {"neg", -1, true, true},
        {"hex", 16, true, true},      {"dollar", 31, true, true}, {"word", 77, true, false},
        {"mixed", 77, true, false},   {"blank", 77, true, false}, {"big", 77, true, false},
        {"missing", 77, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInteger("s", c.key, 77), c.integer);
        EXPECT_EQ(ini.ReadBool("S", c.key, true), c.yes);
        EXPECT_EQ(ini.ReadBool("s", c.key, false), c.no);
    }
}

TEST_F(IniFile, MissingFileHasNoSections) {
    // A missing file reads as empty: no sections and every default returned, with no exception.
    const TIniFile ini(dir_.string() + "/nosuch.ini");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
    EXPECT_EQ(ini.ReadString("menu", "wav", "default"), "default");
    EXPECT_EQ(ini.ReadInteger("menu", "WCount", 1), 1);
}

} // namespace
