#include "game/uConfigFile.h"

#include "platform/rtl/SysUtils.h"

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Position after the line end that follows pos (CR LF, LF or CR), or the end of the text.
std::size_t SkipLine(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
        return text.size();
    }
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
        return end + 2;
    }
    return end + 1;
}

} // namespace

uint8_t ParseConfigValue(std::string_view text, const std::string& fileName) {
    std::size_t pos = 0;
    for (int line = 0; line < 3; ++line) {
        pos = SkipLine(text, pos);
    }
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    std::size_t end = pos;
    while (end < text.size() && !IsBlank(text[end])) {
        ++end;
    }
    if (end == pos) {
        return 0;
    }
    int32_t value = 0;
    if (!TryStrToInt(text.substr(pos, end - pos), value)) {
        throw EInOutError(Format("Invalid numeric format in \"%s\"", {fileName}));
    }
    return static_cast<uint8_t>(value);
}
