// Code page 1250, the system's single-byte text encoding. Polish source literals are written in
// UTF-8 and turned into code page 1250 at compile time with the _cp suffix: "zakończone"_cp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp1250_detail {

// Unicode code points of bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
inline constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0,      0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Byte for a code point; -1 when the code page has none.
constexpr int FromCodePoint(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<int>(cp);
    }
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        if (kHighHalf[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

template <std::size_t N> struct Utf8Text {
    char data[N]{};
    consteval Utf8Text(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            data[i] = text[i];
        }
    }
};

// Decodes the UTF-8 sequence at data[i]; advances i.
constexpr char32_t DecodeAt(const char* data, std::size_t& i) {
    const auto b = static_cast<unsigned char>(data[i++]);
    if (b < 0x80) {
        return b;
    }
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(data[i++]) & 0x3F);
    }
    return cp;
}

template <std::size_t N> consteval std::size_t EncodedLength(const Utf8Text<N>& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        DecodeAt(text.data, i);
        ++count;
    }
    return count;
}

template <Utf8Text Text> struct Encoded {
    static constexpr std::size_t length = EncodedLength(Text);
    static constexpr std::array<char, length + 1> bytes = [] {
        std::array<char, length + 1> out{};
        std::size_t o = 0;
        for (std::size_t i = 0; i + 1 < sizeof(Text.data);) {
            const int byte = FromCodePoint(DecodeAt(Text.data, i));
            if (byte < 0) {
                throw "character outside code page 1250"; // stops compilation
            }
            out[o++] = static_cast<char>(byte);
        }
        return out;
    }();
};

} // namespace cp1250_detail

template <cp1250_detail::Utf8Text Text> constexpr std::string_view operator""_cp() {
    using E = cp1250_detail::Encoded<Text>;
    return std::string_view(E::bytes.data(), E::length);
}

// Code page 1250 text to UTF-8 (undefined bytes become U+FFFD).
std::string Cp1250ToUtf8(std::string_view text);
// UTF-8 text to code page 1250 (characters outside it become '?').
std::string Utf8ToCp1250(std::string_view text);
// Code page 1250 to UTF-16, as the system's ANSI conversion does: the code page's few undefined
// bytes keep their own value, so Utf16ToCp1250 gives back the same bytes.
std::u16string Cp1250ToUtf16(std::string_view text);
// UTF-16 to code page 1250 (characters outside it become '?').
std::string Utf16ToCp1250(std::u16string_view text);
uint8_t Cp1250ToUpper(uint8_t c);
