/*
 * Text helpers: integer parsing that accepts hexadecimal prefixes, a small printf-style Format
 * over FormatArg values, case-blind comparison in code page 1250, trimming, and file-name
 * splitting. StrToInt and StrToIntDef both rest on TryStrToInt. The Extract functions share
 * LastSeparator, which asks LinuxFileNames where the Linux part of a path ends, so that characters
 * such as ':' inside that part are not taken for separators.
 */
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/LinuxFileNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// Exceptions of the program's own Exception types report ClassName. Others are demangled, and the
// buffer that __cxa_demangle allocates is handed to std::free; when demangling fails, the mangled
// name is returned.
std::string ExceptionClassName(const std::exception& e) {
    if (const auto* own = dynamic_cast<const Exception*>(&e)) {
        return own->ClassName();
    }
    int status = 0;
    const char* mangled = typeid(e).name();
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Only leading blanks are skipped; a trailing blank or any other character fails. Hexadecimal is
// marked by '$', 'x', 'X' or "0x" after an optional sign, so "-$10" gives -16, and a sign or
// prefix with no digits after it fails.
bool TryStrToInt(std::string_view text, int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size()) {
        return false;
    }
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? HexDigit(text[i])
                                     : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0) {
            return false;
        }
        magnitude = magnitude * base + digit;
        // Stopping once the magnitude passes 0x80000000 keeps the int64_t from overflowing on long
        // input while still letting "-2147483648" through; "2147483648" reaches the range check
        // and fails there.
        if (magnitude > 0x80000000LL) {
            return false;
        }
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) {
        return false;
    }
    value = static_cast<int32_t>(result);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        throw EConvertError(Format("'%s' is not a valid integer value", {text}));
    }
    return value;
}

int32_t StrToIntDef(std::string_view text, int32_t defaultValue) {
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

// Each '%' takes an optional spec of digits, '.' and '-', then a kind letter and the next
// argument, which is printed through snprintf: Format("%5d", {42}) gives "   42".
std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && (std::isdigit(static_cast<unsigned char>(format[j])) ||
                                     format[j] == '.' || format[j] == '-')) {
            ++j;
        }
        // A '%' whose spec runs to the end of the format is copied as it stands.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        const std::string spec(format.substr(i + 1, j - i - 1));
        const char kind = format[j];
        i = j;
        // Once the arguments are used up, the placeholder prints nothing.
        if (next == args.end()) {
            continue;
        }
        const FormatArg& arg = *next++;
        char buffer[512];
        std::string cformat = "%" + spec;
        if (kind == 's') {
            std::string text;
            if (const auto* s = std::get_if<std::string_view>(&arg)) {
                text = std::string(*s);
            } else if (const auto* n = std::get_if<int64_t>(&arg)) {
                text = std::to_string(*n);
            }
            cformat += 's';
            std::snprintf(buffer, sizeof buffer, cformat.c_str(), text.c_str());
            // Text too long for the buffer is appended whole, without its width or precision.
            if (text.size() >= sizeof buffer) {
                out += text;
                continue;
            }
        } else if (kind == 'd' || kind == 'u' || kind == 'x' || kind == 'X') {
            int64_t n = 0;
            if (const auto* v = std::get_if<int64_t>(&arg)) {
                n = *v;
            } else if (const auto* d = std::get_if<double>(&arg)) {
                n = static_cast<int64_t>(*d);
            }
            // The PRI macros match the int64_t argument; a double is first cut toward zero, so 2.9
            // prints as 2.
            cformat += kind == 'd' ? PRId64 : kind == 'u' ? PRIu64 : kind == 'x' ? PRIx64 : PRIX64;
            std::snprintf(buffer, sizeof buffer, cformat.c_str(), n);
        } else if (kind == 'f' || kind == 'e' || kind == 'g') {
            double d = 0;
            if (const auto* v = std::get_if<double>(&arg)) {
                d = *v;
            } else if (const auto* n = std::get_if<int64_t>(&arg)) {
                d = static_cast<double>(*n);
            }
            cformat += kind;
            std::snprintf(buffer, sizeof buffer, cformat.c_str(), d);
        } else {
            // Any other kind letter still uses up its argument and prints nothing.
            continue;
        }
        out += buffer;
    }
    return out;
}

// Compared letter by letter: the readers of profiles and version tables call this for every name
// they look up, so it makes no copies.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Cp1250ToUpper(static_cast<uint8_t>(x)) ==
                      Cp1250ToUpper(static_cast<uint8_t>(y));
           });
}

std::string Trim(std::string_view text) {
    std::size_t first = 0;
    // Every byte up to ' ' counts as blank, control characters included; high bytes never do.
    while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

// The last folder separator: "\", "/" or ":" in the system's own part of the name, only "/" in
// its Linux part (a Linux folder or file name may hold the others).
static std::size_t LastSeparator(std::string_view fileName) {
    // With "/home/x/prog" remembered, "/home/x/data\config.cfg" has a Linux part of 8 bytes, so
    // the '\' at 12 is taken. With "/home/x/a:b" remembered, that name's ':' at 9 lies inside its
    // Linux part, so the '/' at 7 is found instead.
    const std::size_t linuxLength = platform::KnownLinuxPartLength(fileName);
    const std::size_t last = fileName.find_last_of("\\/:");
    if (last != std::string_view::npos && last >= linuxLength) {
        return last;
    }
    return fileName.substr(0, linuxLength).rfind('/');
}

std::string ExtractFilePath(std::string_view fileName) {
    const std::size_t pos = LastSeparator(fileName);
    // The folder keeps its trailing separator; a name with no separator gives an empty folder.
    return pos == std::string_view::npos ? std::string() : std::string(fileName.substr(0, pos + 1));
}

std::string ExtractFileName(std::string_view fileName) {
    const std::size_t pos = LastSeparator(fileName);
    return std::string(pos == std::string_view::npos ? fileName : fileName.substr(pos + 1));
}

std::string ExtractFileExt(std::string_view fileName) {
    const std::string name = ExtractFileName(fileName);
    const std::size_t dot = name.find_last_of('.');
    // Only the name part is searched, so a dot in a folder never counts; the extension keeps its
    // dot, as ".cfg".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string out(path);
    // Either separator counts as already present; an empty path becomes "\".
    if (out.empty() || (out.back() != '\\' && out.back() != '/')) {
        out += '\\';
    }
    return out;
}
