// Hand-made version-resource blocks for the tests, in either form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace version_test {

// One node of a version resource: a header (length, valueLength, and in the wide form a type), the
// key, the value, then the child blocks. If length is set, it is written instead of the measured
// size, so a test can build a block whose length is inconsistent with its contents.
struct Block {
    std::string key;
    int type = 1;
    std::vector<uint8_t> value;
    uint16_t valueLength = 0;
    std::vector<Block> children;
    std::optional<uint16_t> length; // replaces the computed length
};

// Writes little-endian, low byte first: 0x1234 becomes 0x34, 0x12.
inline void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Pads with zero bytes up to the next multiple of 4; a 6-byte buffer gains two zeros.
inline void Align(std::vector<uint8_t>& out) {
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

// wide: the 32-bit form (UTF-16 keys, a type field); otherwise the 16-bit form. starts, when
// given, receives the offset of every block.
inline void Encode(const Block& block, bool wide, std::vector<uint8_t>& out,
                   std::vector<std::size_t>* starts = nullptr) {
    // Padding comes before start is taken, so every block, children included, begins on a 4-byte
    // boundary and each offset recorded in starts is aligned.
    Align(out);
    const std::size_t start = out.size();
    if (starts != nullptr) {
        starts->push_back(start);
    }
    // Placeholder for the length; it is patched once the value and all children have been written.
    Put16(out, 0);
    Put16(out, block.valueLength);
    if (wide) {
        Put16(out, static_cast<uint16_t>(block.type));
        // Each byte of the key is zero-extended to one 16-bit unit, so only ASCII keys become
        // proper UTF-16.
        for (char c : block.key) {
            Put16(out, static_cast<uint8_t>(c));
        }
        Put16(out, 0);
    } else {
        out.insert(out.end(), block.key.begin(), block.key.end());
        out.push_back(0);
    }
    Align(out);
    out.insert(out.end(), block.value.begin(), block.value.end());
    for (const Block& child : block.children) {
        Encode(child, wide, out, starts);
    }
    // The measured length runs from this block's start to the end of its last child, excluding any
    // padding a later sibling adds. For example, a narrow block with key "A" and nothing else is
    // 2+2+2 bytes, aligned to 8. The cast truncates sizes above 65535.
    const uint16_t length = block.length.value_or(static_cast<uint16_t>(out.size() - start));
    out[start] = static_cast<uint8_t>(length);
    out[start + 1] = static_cast<uint8_t>(length >> 8);
}

inline std::vector<uint8_t> Encode(const Block& root, bool wide) {
    std::vector<uint8_t> out;
    Encode(root, wide, out);
    return out;
}

// valueLength counts characters including the terminator in both forms, not bytes: the wide value
// "ab" occupies 6 bytes but has valueLength 3.
inline Block Text(const std::string& key, const std::string& value, bool wide) {
    Block b{key, 1, {}, 0, {}, {}};
    if (wide) {
        for (char c : value) {
            Put16(b.value, static_cast<uint8_t>(c));
        }
        Put16(b.value, 0);
        b.valueLength = static_cast<uint16_t>(value.size() + 1);
    } else {
        b.value.assign(value.begin(), value.end());
        b.value.push_back(0);
        b.valueLength = static_cast<uint16_t>(value.size() + 1);
    }
    return b;
}

// For binary values, type is 0 and valueLength is the byte count.
inline Block Binary(const std::string& key, std::vector<uint8_t> bytes) {
    const auto n = static_cast<uint16_t>(bytes.size());
    return Block{key, 0, std::move(bytes), n, {}, {}};
}

inline Block Table(const std::string& key, std::vector<Block> strings) {
    return Block{key, 1, {}, 0, std::move(strings), {}};
}

// The 52-byte fixed information: signature, structure version, versions, flags mask and flags.
inline std::vector<uint8_t> FixedInfo(uint32_t signature, uint32_t flags = 0,
                                      uint32_t mask = 0x3F) {
    // Writes 52 zero bytes, with the signature at offset 0, the mask at 24 and the flags at 28,
    // each little-endian; the other fields stay zero.
    std::vector<uint8_t> v(52, 0);
    auto put32 = [&](std::size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i) {
            v[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
        }
    };
    put32(0, signature);
    put32(24, mask);
    put32(28, flags);
    return v;
}

inline Block Root(std::vector<Block> children, uint32_t signature = 0xFEEF04BD,
                  uint32_t flags = 0) {
    return Block{"VS_VERSION_INFO", 0, FixedInfo(signature, flags), 52, std::move(children), {}};
}

inline Block StringInfo(std::vector<Block> tables) {
    return Block{"StringFileInfo", 1, {}, 0, std::move(tables), {}};
}

// Each translation is stored as two 16-bit halves, low half first, so 0x04B00415 becomes 15 04 B0
// 04. valueLength is 4 bytes per entry.
inline Block VarInfo(std::vector<uint32_t> translations) {
    Block translation{"Translation", 0, {}, static_cast<uint16_t>(translations.size() * 4), {}, {}};
    for (uint32_t t : translations) {
        Put16(translation.value, static_cast<uint16_t>(t));
        Put16(translation.value, static_cast<uint16_t>(t >> 16));
    }
    return Block{"VarFileInfo", 1, {}, 0, {translation}, {}};
}

} // namespace version_test
