// The per-span pixel work of the rasterizer. Each kernel has a vector version chosen at run time
// and a plain one; both give the same pixels.
#pragma once

#include <cstdint>

namespace platform::d3d9 {

// x / 255 rounded to nearest, exact for every x from 0 to 255 * 255.
constexpr uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// Channel by channel product of two ARGB colours (white leaves the other unchanged).
constexpr uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= Div255(((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) << shift;
    }
    return out;
}

// src over dst with factors source alpha and one minus source alpha, alpha channel included.
constexpr uint32_t BlendSrcAlpha(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= Div255(((src >> shift) & 0xFF) * a + ((dst >> shift) & 0xFF) * (255 - a)) << shift;
    }
    return out;
}

// The vector versions, best last. Test seam: the kernels use at most the set named here (by
// default the best one) that the processor has.
enum class KernelSet { Plain, Avx2, Avx512 };
KernelSet& KernelLimit();

// dst[i] = BlendSrcAlpha(src[i], dst[i]).
void BlendSpan(uint32_t* dst, const uint32_t* src, int n);
// dst[i] = BlendSrcAlpha(color, dst[i]).
void BlendConstSpan(uint32_t* dst, uint32_t color, int n);
// out[i] = Modulate(src[i], color).
void ModulateSpan(uint32_t* out, const uint32_t* src, uint32_t color, int n);
// out[i] = row[index[i]] | texelOr, every index inside 0..rowLength-1.
void GatherSpan(uint32_t* out, const uint32_t* row, int rowLength, const int32_t* index,
                uint32_t texelOr, int n);

} // namespace platform::d3d9
