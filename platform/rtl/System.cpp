#include "platform/rtl/System.h"

#include "platform/base/Clock.h"

#include <cmath>

uint32_t RandSeed = 0;

// What the processor's conversion gives for NaN and values outside 64 bits: the "indefinite"
// integer, the lowest 64-bit value.
static constexpr int64_t kIndefinite = INT64_MIN;

static bool Fits(double whole) {
    return whole >= -9223372036854775808.0 && whole < 9223372036854775808.0;
}

int64_t Round(double value) {
    // nearbyint follows the current rounding mode, which this program never changes from
    // nearest-even.
    const double whole = std::nearbyint(value);
    return Fits(whole) ? static_cast<int64_t>(whole) : kIndefinite;
}

static uint32_t NextSeed() {
    RandSeed = RandSeed * 134775813u + 1u;
    return RandSeed;
}

int32_t Random(int32_t range) {
    const uint64_t seed = NextSeed();
    return static_cast<int32_t>((static_cast<int64_t>(seed) * static_cast<int64_t>(range)) >> 32);
}

double RandomFloat() {
    return static_cast<double>(NextSeed()) * (1.0 / 4294967296.0);
}

static std::optional<uint32_t> fixedSeed;

void FixRandomizeSeed(std::optional<uint32_t> seed) {
    fixedSeed = seed;
}

void Randomize() {
    RandSeed = fixedSeed ? *fixedSeed : static_cast<uint32_t>(platform::CurrentClock().Counter());
}
