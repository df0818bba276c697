/*
 * Pins the behaviour of the runtime-library routines the game relies on: rounding and integer
 * parsing, a seeded random generator, formatting, code page 1250 text, file name parts, and the
 * date-time number and its default text. Each test feeds fixed inputs and compares them with exact
 * outputs, so any change to a routine's rules shows up as a failed case. The date-time text tests
 * change LC_ALL and LOCPATH through a fixture that saves both when it is built and puts them back
 * in TearDown, so later tests see the environment they started with.
 */
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <tuple>

TEST(Round, HalvesGoToTheEvenNeighbour) {
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2, -1.5 gives -2, while 2.5001 is no
    // tie and gives 3; 1e9 + 0.5 is exactly representable, so it is a true tie and stays at the
    // even 1000000000.
    const std::pair<double, int64_t> cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},
                                                {-0.5, 0},   {-1.5, -2}, {2.4999, 2},
                                                {2.5001, 3}, {-2.6, -3}, {1e9 + 0.5, 1000000000}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Round(value), expected) << value;
    }
    // NaN and values beyond 64 bits give the processor's indefinite integer, not undefined
    // behaviour.
    for (const double bad : {std::nan(""), 1e300, -1e300}) {
        EXPECT_EQ(Round(bad), INT64_MIN);
    }
}

TEST(Random, SequenceFromAFixedSeedIsPinned) {
    // RandSeed is global state that Random advances, so the pinned sequence holds only when it is
    // set immediately before the calls.
    RandSeed = 0;
    const int32_t expected[] = {0, 31, 861, 202, 272};
    for (const int32_t e : expected) {
        EXPECT_EQ(Random(1000), e);
    }
    RandSeed = 12345;
    // One call from seed 12345 moves the seed one step, which pins the update rule independently
    // of the range argument.
    Random(1);
    EXPECT_EQ(RandSeed, 1655067934u);
    // A range of 0 still gives 0.
    EXPECT_EQ(Random(0), 0);
}

TEST(StrToInt, FollowsTheRunTimeRules) {
    // Hex is accepted after "$", "x", "X", "0x" or "0X", and a sign may come before "$"; both ends
    // of the 32-bit range convert.
    const std::pair<const char*, int32_t> good[] = {{"0", 0},
                                                    {"42", 42},
                                                    {"  7", 7},
                                                    {"-12", -12},
                                                    {"+5", 5},
                                                    {"$1F", 31},
                                                    {"x1f", 31},
                                                    {"X10", 16},
                                                    {"0x10", 16},
                                                    {"0XfF", 255},
                                                    {"-$10", -16},
                                                    {"2147483647", 2147483647},
                                                    {"-2147483648", -2147483647 - 1}};
    for (const auto& [text, value] : good) {
        EXPECT_EQ(StrToInt(text), value) << text;
    }
    // Only leading spaces are skipped: a tab before the number or a space after it is rejected,
    // and each value one beyond either 32-bit limit fails rather than wrapping.
    for (const char* bad :
         {"", " ", "1 ", "12a", "2147483648", "-2147483649", "$", "0x", "--1", "1.0", "\t1"}) {
        try {
            StrToInt(bad);
            ADD_FAILURE() << "converted: '" << bad << "'";
        } catch (const EConvertError& e) {
            // The message quotes the input exactly, even when it is empty.
            EXPECT_EQ(e.Message, std::string("'") + bad + "' is not a valid integer value");
            EXPECT_STREQ(e.ClassName(), "EConvertError");
        }
    }
}

TEST(Format, SupportsTheSpecifiersInUse) {
    EXPECT_EQ(
        Format("Tworzenie klasy %s. Wersja %s z dnia %s.", {"TZentMath", "0.02", "25.VI.2006"}),
        "Tworzenie klasy TZentMath. Wersja 0.02 z dnia 25.VI.2006.");
    // "%2.1f" rounds 65.04 to one decimal, giving "65.0", and "%%" gives a single "%".
    EXPECT_EQ(Format("%d ms, %2.1f fps, 100%%", {int64_t{15}, 65.04}), "15 ms, 65.0 fps, 100%");
    // "%.8x" pads the lowercase hex digits with zeros to eight: 0xABC becomes "00000abc".
    EXPECT_EQ(Format("%.8x", {int64_t{0xABC}}), "00000abc");
}

TEST(Cp1250, LiteralsAreConvertedAtCompileTime) {
    // The _cp literal stores one byte per letter, so the 31 letters take 31 bytes even though the
    // UTF-8 source spells "ń" with two.
    constexpr std::string_view text = "Czyszczenie silnika zakończone."_cp;
    static_assert(text.size() == 31);
    // "Czyszczenie silnika zako" takes 24 bytes, so index 24 is the converted "ń".
    EXPECT_EQ(static_cast<uint8_t>(text[24]), 0xF1); // ń
    EXPECT_EQ(Cp1250ToUtf8("zażółć gęślą jaźń"_cp), "zażółć gęślą jaźń");
    EXPECT_EQ(Utf8ToCp1250("Łódź"), "Łódź"_cp);
}

TEST(SameText, IgnoresTheCaseOfEveryLetterOfTheCodePage) {
    // Strings of different lengths never match, even when one is a prefix of the other, and a
    // letter with a diacritic differs from its base letter.
    const std::tuple<std::string_view, std::string_view, bool> cases[] = {
        {"LegalTradeMarks", "LegalTrademarks", true},
        {"zażółć"_cp, "ZAŻÓŁĆ"_cp, true},
        {"", "", true},
        {"wav", "wa", false},
        {"wa", "wav", false},
        {"ż"_cp, "z", false}};
    for (const auto& [a, b, same] : cases) {
        EXPECT_EQ(SameText(a, b), same) << a << " " << b;
    }
}

TEST(Cp1250, LinuxNamesSurviveTheWideConversionAndShowWithReplacementMarks) {
    // UTF-8 bytes of Polish, Cyrillic and Japanese letters hold bytes the code page leaves
    // undefined (0x81, 0x98, ...): the way through UTF-16 and back gives every byte again.
    for (const std::string name : {"/home/łukasz/Gry", "/home/игорь", "/ゲーム/ぁ", "q\"x\\y:z"}) {
        EXPECT_EQ(Utf16ToCp1250(Cp1250ToUtf16(name)), name) << name;
    }
    EXPECT_EQ(Cp1250ToUtf16("ż"_cp), u"ż");
    // Letters outside the code page become "?", while "€" has a place in it and survives.
    EXPECT_EQ(Utf16ToCp1250(u"łódź \u0416 \u20AC"), "łódź ? €"_cp);
    // Shown in the code page: letters it holds stay, others become one mark each.
    EXPECT_EQ(Utf8ToCp1250("/home/łukasz/игорь/ゲーム"), "/home/łukasz/?????"
                                                         "/???"_cp);
    // A byte that cannot start UTF-8 and a lead byte with nothing after it each become one mark.
    EXPECT_EQ(Utf8ToCp1250("a\xFF\xC5"), "a??"); // bytes that are no UTF-8
    // Each byte of a sequence cut short by an ASCII letter becomes its own mark, and the letter
    // after it is kept.
    EXPECT_EQ(Utf8ToCp1250("\xC5"
                           "b\xE6\x97"
                           "c"),
              "?b??c");
}

TEST(FileNames, AcceptBothSeparators) {
    EXPECT_EQ(ExtractFilePath("C:\\Gry\\vorbel.dll"), "C:\\Gry\\");
    EXPECT_EQ(ExtractFilePath("/opt/game/vorbel.dll"), "/opt/game/");
    EXPECT_EQ(ExtractFileName("data\\scr\\splash.bmp"), "splash.bmp");
    EXPECT_EQ(ExtractFileExt("gfx\\misc.set"), ".set");
    // The dot is in the folder name, not after the last separator, so there is no extension.
    EXPECT_EQ(ExtractFileExt("gfx.d\\misc"), "");
}

TEST(DateTime, EncodesDaysSinceTheEpochOf1899) {
    // Day 0 is 30 December 1899: 1 January 1970 is 25569 days after it, and the fraction is the
    // time of day, so noon on day 0 is 0.5.
    EXPECT_DOUBLE_EQ(EncodeDateTime(1970, 1, 1, 0, 0, 0, 0), 25569.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 12, 0, 0, 0), 0.5);
    int y, m, d, h, n, s, ms;
    DecodeDateTime(EncodeDateTime(2006, 6, 25, 13, 45, 30, 0), y, m, d, h, n, s, ms);
    EXPECT_EQ(std::make_tuple(y, m, d, h, n, s, ms), std::make_tuple(2006, 6, 25, 13, 45, 30, 0));
}

// With LOCPATH set, the C library's newlocale builds a search path that it never frees; that is
// no leak of this program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}

// The default date-time text under a locale named in the environment (LOCPATH finds the one the
// build compiled), the environment put back afterwards.
class DateTimeText : public ::testing::Test {
protected:
    // Runs even after a failed expectation, so a test that changed the locale cannot leak it to
    // the tests after it.
    void TearDown() override {
        Restore("LC_ALL", oldLcAll_);
        Restore("LOCPATH", oldLocPath_);
    }
    void UseLocale(const char* name) {
        ::setenv("LOCPATH", VORBEL_TEST_LOCALE_DIR, 1);
        ::setenv("LC_ALL", name, 1);
    }

private:
    // Keeps an unset variable apart from an empty one, so Restore can unset it instead of leaving
    // it set to "".
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Initialised when the fixture is built, before any test body calls UseLocale, so these hold
    // the outer environment.
    std::optional<std::string> oldLcAll_ = Saved("LC_ALL");
    std::optional<std::string> oldLocPath_ = Saved("LOCPATH");
};

TEST_F(DateTimeText, TimeIsLeftOutWhenHoursMinutesAndSecondsAreZero) {
    UseLocale("C");
    // The milliseconds do not count: 500 and 999 ms still leave the time out, while one whole
    // second brings it back.
    const struct {
        int hour, minute, second, ms;
        const char* text;
    } cases[] = {{0, 0, 0, 0, "12/15/26"},
                 {0, 0, 0, 500, "12/15/26"},
                 {0, 0, 0, 999, "12/15/26"},
                 {0, 0, 1, 0, "12/15/26 00:00:01"},
                 {23, 59, 59, 0, "12/15/26 23:59:59"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DateTimeToStr(EncodeDateTime(2026, 12, 15, c.hour, c.minute, c.second, c.ms)),
                  c.text)
            << c.hour << ":" << c.minute << ":" << c.second << "." << c.ms;
    }
}

TEST_F(DateTimeText, IsCodePage1250WhateverTheLocalesEncoding) {
    // Its date and time formats hold letters that code page 1250 has not.
    UseLocale("ja_JP.UTF-8");
    // Every character of the locale's format that code page 1250 lacks becomes "?", so the result
    // is code page text whatever the locale.
    EXPECT_EQ(DateTimeToStr(EncodeDateTime(2026, 12, 15, 1, 2, 3, 0)), "2026?12?15? 01?02?03?");
}
