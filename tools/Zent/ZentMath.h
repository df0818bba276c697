// The colour helper: packs alpha, red, green and blue bytes into one 32-bit colour.
#pragma once

#include <cstdint>

class TZentCore;

class TZentMath {
public:
    explicit TZentMath(TZentCore* Core);
    ~TZentMath();
    TZentMath(const TZentMath&) = delete;
    TZentMath& operator=(const TZentMath&) = delete;

    TZentCore* Core;

    // Alpha in bits 24..31, red 16..23, green 8..15, blue 0..7.
    static constexpr uint32_t ARGB(uint8_t A, uint8_t R, uint8_t G, uint8_t B) {
        return static_cast<uint32_t>(A) << 24 | static_cast<uint32_t>(R) << 16 |
               static_cast<uint32_t>(G) << 8 | B;
    }
};
