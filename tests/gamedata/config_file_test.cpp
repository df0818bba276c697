// The configuration file's fourth line.
#include "game/uConfigFile.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The path is used only in the error message, which the raising test looks for; no file is opened.
uint8_t Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseConfigValue(in, "data\\config.cfg");
}

// The fourth line's integer is cut to its low 8 bits: 256 gives 0, 257 gives 1, -255 gives 1, and
// "$101" is hex 0x101 = 257, so also 1. A file that ends before any number gives 0.
TEST(ConfigFile, FourthLineIsReadAsAByte) {
    const struct {
        const char* text;
        uint8_t value;
    } cases[] = {
        {"a\nb\nc\n1\n", 1},
        {"a\nb\nc\n0\n", 0},
        {"a\nb\nc\n2", 2},
        {"a\nb\nc\n256", 0},
        {"a\nb\nc\n257\n", 1},
        {"x=1\r\n2\r\n3\r\n  \t 1 and more\r\n", 1}, // blanks skipped, the rest not read
        {"a\rb\rc\r1", 1},
        {"a\nb\nc\n\n\n   7", 7}, // line breaks skipped before the number
        {"a\nb\nc\n-255", 1},     // the low 8 bits
        {"a\nb\nc\n$101", 1},
        {"a\nb\nc", 0}, // the file ends first
        {"", 0},
        {"a\nb\nc\n \n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text), c.value);
    }
}

// Letters where the number belongs, digits followed by letters, or a number too large to parse all
// raise EInOutError, and its message names the file.
TEST(ConfigFile, TextWhereTheNumberBelongsRaises) {
    for (const char* text : {"a\nb\nc\nx\n", "a\nb\nc\n12abc", "1\n2\n3\n99999999999"}) {
        SCOPED_TRACE(text);
        try {
            Parse(text);
            ADD_FAILURE() << "no EInOutError";
        } catch (const EInOutError& e) {
            EXPECT_NE(e.Message.find("data\\config.cfg"), std::string::npos) << e.Message;
        }
    }
}

} // namespace
