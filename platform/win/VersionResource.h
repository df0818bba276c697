// Builds, at compile time, the version-resource block a program carries in its own ELF section
// (the 32-bit form with UTF-16 keys), so the version library can read it back from the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Name of the section that holds a program's version-resource block.
inline constexpr const char* kVersionSectionName = ".vorbver";

struct VersionResourceStrings {
    std::string_view FileVersion;    // "1.0.0.92"; also gives the fixed information's numbers
    std::string_view ProductVersion; // "1.0.0.0"
    std::string_view FileDescription;
    std::string_view ProductName;
    std::string_view InternalName;
    std::string_view OriginalFilename;
};

namespace version_block {

// Writes into Out, or only counts when Out is null.
class Writer {
public:
    constexpr explicit Writer(uint8_t* out) : out_(out) {}
    constexpr std::size_t Pos() const { return pos_; }
    constexpr void Byte(uint8_t b) {
        if (out_ != nullptr) {
            out_[pos_] = b;
        }
        ++pos_;
    }
    constexpr void Word(uint16_t w) {
        Byte(static_cast<uint8_t>(w));
        Byte(static_cast<uint8_t>(w >> 8));
    }
    constexpr void Dword(uint32_t d) {
        Word(static_cast<uint16_t>(d));
        Word(static_cast<uint16_t>(d >> 16));
    }
    constexpr void Align() {
        while (pos_ % 4 != 0) {
            Byte(0);
        }
    }
    constexpr void PatchWord(std::size_t at, uint16_t w) {
        if (out_ != nullptr) {
            out_[at] = static_cast<uint8_t>(w);
            out_[at + 1] = static_cast<uint8_t>(w >> 8);
        }
    }
    // UTF-8 text as UTF-16 (basic plane) with a closing zero; gives the characters written.
    constexpr uint16_t Utf16(std::string_view text) {
        uint16_t count = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i++]);
            uint32_t cp = b;
            if (b >= 0xE0) {
                cp = b & 0x0F;
                for (int k = 0; k < 2 && i < text.size(); ++k) {
                    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
                }
            } else if (b >= 0xC0) {
                cp = b & 0x1F;
                if (i < text.size()) {
                    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
                }
            }
            Word(static_cast<uint16_t>(cp));
            ++count;
        }
        Word(0);
        return static_cast<uint16_t>(count + 1);
    }
    // Starts a block: length placeholder, value length, type, key; aligned for the value.
    constexpr std::size_t Begin(uint16_t valueLength, uint16_t type, std::string_view key) {
        Align();
        const std::size_t start = pos_;
        Word(0);
        Word(valueLength);
        Word(type);
        Utf16(key);
        Align();
        return start;
    }
    constexpr void End(std::size_t start) { PatchWord(start, static_cast<uint16_t>(pos_ - start)); }

private:
    uint8_t* out_;
    std::size_t pos_ = 0;
};

// "1.0.0.92" as the two 32-bit halves of the fixed information.
constexpr void ParseVersion(std::string_view text, uint32_t& ms, uint32_t& ls) {
    uint32_t parts[4] = {0, 0, 0, 0};
    int n = 0;
    for (char c : text) {
        if (c == '.') {
            if (++n == 4) {
                break;
            }
        } else if (c >= '0' && c <= '9') {
            parts[n] = parts[n] * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    ms = (parts[0] << 16) | (parts[1] & 0xFFFF);
    ls = (parts[2] << 16) | (parts[3] & 0xFFFF);
}

constexpr void StringBlock(Writer& w, std::string_view key, std::string_view value) {
    // The value length counts UTF-16 characters with the closing zero.
    Writer counter(nullptr);
    const uint16_t chars = counter.Utf16(value);
    const std::size_t start = w.Begin(chars, 1, key);
    w.Utf16(value);
    w.End(start);
}

constexpr std::size_t Build(const VersionResourceStrings& s, uint8_t* out) {
    Writer w(out);
    const std::size_t root = w.Begin(52, 0, "VS_VERSION_INFO");
    uint32_t fileMs = 0, fileLs = 0, productMs = 0, productLs = 0;
    ParseVersion(s.FileVersion, fileMs, fileLs);
    ParseVersion(s.ProductVersion, productMs, productLs);
    w.Dword(0xFEEF04BD); // signature
    w.Dword(0x00010000); // structure version
    w.Dword(fileMs);
    w.Dword(fileLs);
    w.Dword(productMs);
    w.Dword(productLs);
    w.Dword(0x3F);       // file-flags mask
    w.Dword(0);          // file flags
    w.Dword(0x00040004); // 32-bit Windows NT
    w.Dword(1);          // application
    w.Dword(0);
    w.Dword(0);
    w.Dword(0);

    const std::size_t stringInfo = w.Begin(0, 1, "StringFileInfo");
    const std::size_t table = w.Begin(0, 1, "041504E2"); // Polish, code page 1250
    StringBlock(w, "FileDescription", s.FileDescription);
    StringBlock(w, "FileVersion", s.FileVersion);
    StringBlock(w, "InternalName", s.InternalName);
    StringBlock(w, "OriginalFilename", s.OriginalFilename);
    StringBlock(w, "ProductName", s.ProductName);
    StringBlock(w, "ProductVersion", s.ProductVersion);
    w.End(table);
    w.End(stringInfo);

    const std::size_t varInfo = w.Begin(0, 1, "VarFileInfo");
    const std::size_t translation = w.Begin(4, 0, "Translation");
    w.Word(0x0415);
    w.Word(1250);
    w.End(translation);
    w.End(varInfo);
    w.End(root);
    return w.Pos();
}

} // namespace version_block

constexpr std::size_t VersionBlockSize(const VersionResourceStrings& strings) {
    return version_block::Build(strings, nullptr);
}

template <std::size_t N>
constexpr std::array<uint8_t, N> MakeVersionBlock(const VersionResourceStrings& strings) {
    std::array<uint8_t, N> block{};
    version_block::Build(strings, block.data());
    return block;
}

} // namespace platform
