// Text where the families the windows were laid out for, and their usual stand-ins, are missing:
// fontconfig sees only the fonts of a configuration of the test's own.
#include "platform/vcl/Fonts.h"
#include "platform/vcl/Graphics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace fs = std::filesystem;

namespace {

struct OtherFont {
    const char* file;   // in the system's DejaVu folder
    const char* family; // the name it goes by here
};

// Dark pixels of a line of text drawn in black on white in the named family.
int InkOf(const char* family, bool bold) {
    TBitmap bitmap;
    bitmap.SetSize(80, 20);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->Color = clWhite;
    canvas->FillRect(TRect{0, 0, 80, 20});
    canvas->Font()->Name = family;
    canvas->Font()->Height = -11;
    canvas->Font()->Color = clBlack;
    if (bold) {
        canvas->Font()->Style = fsBold;
    }
    canvas->Brush()->Style = bsClear;
    canvas->TextOut(2, 2, "OK");
    int dark = 0;
    for (int i = 0; i < 80 * 20; ++i) {
        dark += (bitmap.Pixels()[i] & 0xFF) < 0x80;
    }
    return dark;
}

// A fontconfig configuration whose only fonts are the given ones, under family names that none
// of the program's lookups asks for. The faces found before it, and after it those found under
// it, are dropped, as they are looked up once per run.
class OwnFontConfig {
public:
    explicit OwnFontConfig(std::initializer_list<OtherFont> fonts) {
        // Each test runs in a process of its own: text drawn first under the machine's fonts
        // leaves faces behind that the switch must drop.
        for (const char* family : {"Tahoma", "Arial", "Courier New", "Some Unknown Face"}) {
            InkOf(family, false);
            InkOf(family, true);
        }
        char pattern[] = "/tmp/vorbel-fonts-XXXXXX";
        root_ = ::mkdtemp(pattern);
        fs::create_directories(root_ / "fonts");
        std::ofstream conf(root_ / "fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << (root_ / "fonts").string()
             << "</dir>\n<cachedir>" << (root_ / "cache").string() << "</cachedir>\n";
        for (const OtherFont& font : fonts) {
            const fs::path copy = root_ / "fonts" / font.file;
            fs::copy_file(fs::path("/usr/share/fonts/truetype/dejavu") / font.file, copy);
            conf << "<match target=\"scan\"><test name=\"file\"><string>" << copy.string()
                 << "</string></test><edit name=\"family\" mode=\"assign_replace\"><string>"
                 << font.family << "</string></edit></match>\n";
        }
        conf << "</fontconfig>\n";
        ::setenv("FONTCONFIG_FILE", (root_ / "fonts.conf").c_str(), 1);
        vcl_detail::ResetFonts();
    }
    ~OwnFontConfig() {
        ::unsetenv("FONTCONFIG_FILE");
        vcl_detail::ResetFonts();
        fs::remove_all(root_);
    }
    OwnFontConfig(const OwnFontConfig&) = delete;
    OwnFontConfig& operator=(const OwnFontConfig&) = delete;

private:
    fs::path root_;
};

} // namespace

TEST(Fonts, MissingFamiliesTakeWhateverFontIsInstalledForTheirKind) {
    const OwnFontConfig config(
        {{"DejaVuSerif.ttf", "Other Serif"}, {"DejaVuSansMono.ttf", "Other Mono"}});
    ::testing::internal::CaptureStderr();
    for (const char* family : {"Tahoma", "Arial", "Courier New", "Some Unknown Face"}) {
        EXPECT_GT(InkOf(family, false), 5) << family;
        EXPECT_GT(InkOf(family, true), 5) << family << " bold";
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The grids' fixed font stays fixed; the others take a proportional face.
    TBitmap bitmap;
    TCanvas* canvas = bitmap.Canvas();
    canvas->Font()->Name = "Courier New";
    EXPECT_EQ(canvas->TextWidth("iii"), canvas->TextWidth("WWW"));
    canvas->Font()->Name = "Tahoma";
    EXPECT_LT(canvas->TextWidth("iii"), canvas->TextWidth("WWW"));
}

TEST(Fonts, AFixedFaceAloneStillDrawsEveryFamily) {
    const OwnFontConfig config({{"DejaVuSansMono.ttf", "Other Mono"}});
    EXPECT_GT(InkOf("Tahoma", false), 5);
}

TEST(Fonts, WithNoFontAtAllTextIsLeftOutAndThatIsSaidOnce) {
    const OwnFontConfig config({});
    ::testing::internal::CaptureStderr();
    for (const char* family : {"Tahoma", "Courier New"}) {
        EXPECT_EQ(InkOf(family, false), 0) << family;
        EXPECT_EQ(InkOf(family, true), 0) << family;
    }
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::MatchesRegex("[^\n]+: no font is installed: text is not drawn\n"));
}
