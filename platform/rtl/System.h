// Language run-time basics the system's code relies on: rounding, the one random generator,
// short strings. Integer division in C++ already truncates toward zero, as the system's div does.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// Rounds to the nearest integer, halves to the even neighbour.
int64_t Round(double value);

// The program's one random generator: a 32-bit linear congruential generator
// (seed * 134775813 + 1), so a run from a given seed repeats exactly.
extern uint32_t RandSeed;

// Integer in 0..range-1 (0 when range is 0; a negative range gives range+1..0).
int32_t Random(int32_t range);

// Float in [0, 1).
double RandomFloat();

// Seeds the generator from the clock (the performance counter), or with the fixed seed that a
// test or the harness set (a run from a given seed then repeats exactly).
void Randomize();
void FixRandomizeSeed(std::optional<uint32_t> seed);

// A length-prefixed string of at most N single-byte characters, laid out as N + 1 bytes.
template <std::size_t N> struct ShortString {
    static_assert(N >= 1 && N <= 255);
    uint8_t Length = 0;
    std::array<char, N> Chars{};

    ShortString() = default;
    ShortString(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        Length = static_cast<uint8_t>(std::min(text.size(), N));
        Chars.fill('\0');
        std::memcpy(Chars.data(), text.data(), Length);
    }
    // Takes a stored field as it stands: the length byte, then N character bytes, those past the
    // text included.
    void AssignField(const uint8_t* field) {
        Length = std::min<uint8_t>(field[0], static_cast<uint8_t>(N));
        std::memcpy(Chars.data(), field + 1, N);
    }
    std::string Str() const { return std::string(View()); }
    bool operator==(std::string_view text) const { return View() == text; }

private:
    std::string_view View() const { return {Chars.data(), std::min<std::size_t>(Length, N)}; }
};
static_assert(sizeof(ShortString<255>) == 256);
