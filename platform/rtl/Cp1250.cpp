/*
 * Converts text between code page 1250 bytes and UTF-8 or UTF-16, and upper-cases single code page
 * bytes. Bytes below 0x80 pass through unchanged in every direction. A high byte is looked up in
 * cp1250_detail::kHighHalf, and the way back searches that table with FromCodePoint. The two
 * Unicode directions treat undefined bytes differently: UTF-8 gets U+FFFD, while UTF-16 keeps the
 * byte's own value so that it survives the way back.
 */
#include "platform/rtl/Cp1250.h"

// Writes one to three bytes, which is enough for any char16_t table value and for U+FFFD; for
// example 0x20AC gives 0xE2, 0x82, 0xAC.
static void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1250ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (const char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            const char16_t cp = cp1250_detail::kHighHalf[b - 0x80];
            AppendUtf8(out, cp == 0 ? char32_t{0xFFFD} : char32_t{cp});
        }
    }
    return out;
}

std::string Utf8ToCp1250(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte; a stray continuation byte (0x80..0xBF) counts as
        // one, so the check below catches it.
        const std::size_t need = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        bool whole = i + need <= text.size() && (b < 0x80 || b >= 0xC0);
        for (std::size_t k = 1; whole && k < need; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        // A cut-off or malformed sequence costs one '?' for its first byte only, and scanning
        // resumes at the next byte, so each of its remaining bytes is judged again on its own.
        if (!whole) {
            out += '?';
            ++i;
            continue;
        }
        const char32_t cp = cp1250_detail::DecodeAt(text.data(), i);
        const int byte = cp1250_detail::FromCodePoint(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::u16string Cp1250ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        const char16_t high = b >= 0x80 ? cp1250_detail::kHighHalf[b - 0x80] : char16_t{0};
        out += high == 0 ? static_cast<char16_t>(b) : high;
    }
    return out;
}

std::string Utf16ToCp1250(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        const bool undefinedByte =
            unit >= 0x80 && unit < 0x100 && cp1250_detail::kHighHalf[unit - 0x80] == 0;
        // An undefined high byte that Cp1250ToUtf16 passed through as its own value goes back
        // unchanged, so such bytes survive the round trip.
        const int byte = undefinedByte ? unit : cp1250_detail::FromCodePoint(unit);
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

uint8_t Cp1250ToUpper(uint8_t c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<uint8_t>(c - 32);
    }
    switch (c) {
    case 0x9A:
    case 0x9C:
    case 0x9D:
    case 0x9E:
    case 0x9F:
        return static_cast<uint8_t>(c - 0x10);
    case 0xB3:
        return 0xA3;
    case 0xB9:
        return 0xA5;
    case 0xBA:
        return 0xAA;
    case 0xBE:
        return 0xBC;
    case 0xBF:
        return 0xAF;
    default:
        break;
    }
    // Bytes 0xE0..0xFE other than 0xF7 move down 0x20 (0xE0 becomes 0xC0); 0xFF and every other
    // byte come back unchanged.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return static_cast<uint8_t>(c - 0x20);
    }
    return c;
}
