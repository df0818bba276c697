/*
 * Reads the configuration value by hand: three lines are skipped, then blank bytes, then one word
 * is collected and converted to an integer, with EInOutError raised on a bad word or a failed
 * stream.
 */
#include "game/uConfigFile.h"

#include "platform/rtl/SysUtils.h"

namespace {

// Any code up to 32 counts: space, tab, CR, LF and the other control bytes.
bool IsBlank(int c) {
    return c <= ' ';
}

} // namespace

uint8_t ParseConfigValue(std::istream& text, const std::string& fileName) {
    using traits = std::istream::traits_type;
    // A line ends at CR LF, LF or CR.
    for (int line = 0; line < 3; ++line) {
        int c = text.get();
        while (c != traits::eof() && c != '\n' && c != '\r') {
            c = text.get();
        }
        // CR LF counts as one line end, not two.
        if (c == '\r' && text.peek() == '\n') {
            text.get();
        }
    }
    int c = text.get();
    while (c != traits::eof() && IsBlank(c)) {
        c = text.get();
    }
    std::string word;
    while (c != traits::eof() && !IsBlank(c)) {
        word += traits::to_char_type(c);
        c = text.get();
    }
    if (text.bad()) {
        throw EInOutError(Format("Configuration file \"%s\" cannot be read", {fileName}));
    }
    if (word.empty()) {
        return 0;
    }
    int32_t value = 0;
    if (!TryStrToInt(word, value)) {
        throw EInOutError(Format("Invalid numeric format in \"%s\"", {fileName}));
    }
    // Only the low 8 bits remain: -1 gives 255, 300 gives 44.
    return static_cast<uint8_t>(value);
}
