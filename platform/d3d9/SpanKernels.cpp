/*
 * Implements the span kernels declared in the header in three forms: a scalar loop, an eight-pixel
 * AVX2 version and a sixteen-pixel AVX-512 version. Each public call goes through Active, which
 * picks the best form the processor has, capped by KernelLimit. The vector forms unpack each 8-bit
 * channel into a 16-bit lane, multiply, divide by 255 with a multiply-high, and pack back,
 * reproducing Div255. At a span's end, partial groups use lane masks or a scalar tail, so no
 * kernel writes past n.
 */
#include "platform/d3d9/SpanKernels.h"

#include <immintrin.h>

#include <algorithm>

// Per-function target attributes let these routines use AVX2 or AVX-512 instructions without
// enabling them for the whole unit. The always_inline helpers carry the same target so they can be
// inlined into their callers.
#define VORBEL_AVX2 __attribute__((target("avx2")))
#define VORBEL_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#define VORBEL_AVX512 __attribute__((target("avx512f,avx512bw")))
#define VORBEL_AVX512_INLINE __attribute__((target("avx512f,avx512bw"), always_inline)) inline

namespace platform::d3d9 {
namespace {

KernelSet Active() {
    // The processor is probed once, on the first call, but the limit is read on every call, so
    // lowering KernelLimit takes effect at once. std::min relies on the enumerator order Plain <
    // Avx2 < Avx512.
    static const KernelSet best = __builtin_cpu_supports("avx512bw") ? KernelSet::Avx512
                                  : __builtin_cpu_supports("avx2")   ? KernelSet::Avx2
                                                                     : KernelSet::Plain;
    return std::min(best, KernelLimit());
}

// --- Plain versions ---------------------------------------------------------------------------

void BlendPlain(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        // The alpha 255 copy and the alpha 0 skip give the same result as BlendSrcAlpha, because
        // Div255(s * 255) is s and Div255(d * 255) is d.
        const uint32_t a = src[i] >> 24;
        if (a == 255) {
            dst[i] = src[i];
        } else if (a != 0) {
            dst[i] = BlendSrcAlpha(src[i], dst[i]);
        }
    }
}

void BlendConstPlain(uint32_t* dst, uint32_t color, int n) {
    for (int i = 0; i < n; ++i) {
        dst[i] = BlendSrcAlpha(color, dst[i]);
    }
}

void ModulatePlain(uint32_t* out, const uint32_t* src, uint32_t color, int n) {
    for (int i = 0; i < n; ++i) {
        out[i] = Modulate(src[i], color);
    }
}

void GatherPlain(uint32_t* out, const uint32_t* row, const int32_t* index, uint32_t texelOr,
                 int n) {
    for (int i = 0; i < n; ++i) {
        out[i] = row[index[i]] | texelOr;
    }
}

// --- Eight pixels at a time -------------------------------------------------------------------
// Channels are unpacked to 16-bit lanes; (x + 128) / 255 rounded is (x + 128) * 257 >> 16, which
// equals Div255 for every 16-bit value.

VORBEL_AVX2_INLINE __m256i Div255x8(__m256i x) {
    // Sums reaching here are at most 255 * 255 = 65025, so x + 128 still fits an unsigned 16-bit
    // lane, and mulhi keeps the top half of the 32-bit product. Example: x = 32640 gives 32768 *
    // 257 >> 16 = 128, as Div255 does.
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

VORBEL_AVX2_INLINE __m256i Blend16x8(__m256i s, __m256i d, __m256i a) {
    // s * a + d * (255 - a) is at most 255 * 255 in every lane, so the 16-bit products and their
    // sum cannot wrap.
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255x8(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia)));
}

VORBEL_AVX2_INLINE __m256i Alpha16x8(__m256i v) {
    // Each pixel takes four 16-bit lanes, B, G, R, A from low to high. Selector 0xFF copies lane 3
    // into all four, spreading each pixel's alpha over its own channels.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}

VORBEL_AVX2_INLINE __m256i Blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    // unpacklo and unpackhi work within each 128-bit half, and packus packs per half too, so the
    // pixels come back in their original order.
    const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    return _mm256_packus_epi16(Blend16x8(slo, dlo, Alpha16x8(slo)),
                               Blend16x8(shi, dhi, Alpha16x8(shi)));
}

// Lanes 0..n-1 of eight.
VORBEL_AVX2_INLINE __m256i Mask8(int n) {
    // Signed compare n > lane: n - i = 3 sets lanes 0, 1 and 2, and any n of 8 or more sets all
    // eight.
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

VORBEL_AVX2 void BlendAvx2(uint32_t* dst, const uint32_t* src, int n) {
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (int i = 0; i < n; i += 8) {
        const __m256i m = Mask8(n - i);
        int* d = reinterpret_cast<int*>(dst + i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m);
        // testz is true when no lane has an alpha bit set, so every alpha is 0 and dst stays as it
        // is, as in BlendPlain.
        if (_mm256_testz_si256(s, alpha)) {
            continue; // all transparent
        }
        // All opaque (masked-off lanes are zero, so a short group never passes).
        if (_mm256_testc_si256(s, alpha)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
            continue;
        }
        // A mixed group blends every active lane; opaque lanes still yield s and transparent ones
        // d through the formula.
        _mm256_maskstore_epi32(d, m, Blend8(s, _mm256_maskload_epi32(d, m)));
    }
}

VORBEL_AVX2 void BlendConstAvx2(uint32_t* dst, uint32_t color, int n) {
    const __m256i zero = _mm256_setzero_si256();
    // Unpacking the broadcast colour puts its four channels in every pixel slot of each half, so
    // one source vector serves both the lo and hi halves of a destination group.
    const __m256i s = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    const __m256i a = Alpha16x8(s);
    for (int i = 0; i < n; i += 8) {
        const __m256i m = Mask8(n - i);
        int* p = reinterpret_cast<int*>(dst + i);
        const __m256i d = _mm256_maskload_epi32(p, m);
        const __m256i lo = Blend16x8(s, _mm256_unpacklo_epi8(d, zero), a);
        const __m256i hi = Blend16x8(s, _mm256_unpackhi_epi8(d, zero), a);
        _mm256_maskstore_epi32(p, m, _mm256_packus_epi16(lo, hi));
    }
}

VORBEL_AVX2 void ModulateAvx2(uint32_t* out, const uint32_t* src, uint32_t color, int n) {
    const __m256i zero = _mm256_setzero_si256();
    // As in BlendConstAvx2, c repeats the colour's channels in every pixel slot, and each product
    // stays within 255 * 255.
    const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    for (int i = 0; i < n; i += 8) {
        const __m256i m = Mask8(n - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), m);
        const __m256i lo = Div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), c));
        const __m256i hi = Div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), c));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), m, _mm256_packus_epi16(lo, hi));
    }
}

// Neighbouring indices (the usual case: a texture drawn at or above its size) are served by
// one load and a permutation; others by a gather.
VORBEL_AVX2 void GatherAvx2(uint32_t* out, const uint32_t* row, int rowLength, const int32_t* index,
                            uint32_t texelOr, int n) {
    const __m256i orMask = _mm256_set1_epi32(static_cast<int>(texelOr));
    const __m256i eight = _mm256_set1_epi32(8);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
        // The smaller of the first and last index is the least one when the group's indices are
        // monotonic. Example: indices 10,10,11,11,12,12,13,13 give base 10 and rel 0..3, served by
        // one load of row[10..17]. Otherwise some rel falls outside 0..7 and the group is
        // gathered.
        const int base = std::min(index[i], index[i + 7]);
        const __m256i rel = _mm256_sub_epi32(idx, _mm256_set1_epi32(base));
        __m256i t;
        // rel inside 0..7 for every lane: unsigned rel < 8.
        const __m256i inside = _mm256_cmpgt_epi32(eight, rel);
        const __m256i nonNegative = _mm256_cmpgt_epi32(rel, _mm256_set1_epi32(-1));
        // base + 8 <= rowLength keeps the eight-texel load inside the row; movemask returns -1
        // only when all 32 bytes pass.
        if (base + 8 <= rowLength &&
            _mm256_movemask_epi8(_mm256_and_si256(inside, nonNegative)) == -1) {
            const __m256i texels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base));
            t = _mm256_permutevar8x32_epi32(texels, rel);
        } else {
            t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), idx, 4);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(t, orMask));
    }
    // The last n % 8 pixels go through the scalar loop, since the loads above are unmasked.
    GatherPlain(out + i, row, index + i, texelOr, n - i);
}

// --- Sixteen pixels at a time -----------------------------------------------------------------

VORBEL_AVX512_INLINE __m512i Div255x16(__m512i x) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

VORBEL_AVX512_INLINE __m512i Blend16x16(__m512i s, __m512i d, __m512i a) {
    const __m512i ia = _mm512_sub_epi16(_mm512_set1_epi16(255), a);
    return Div255x16(_mm512_add_epi16(_mm512_mullo_epi16(s, a), _mm512_mullo_epi16(d, ia)));
}

VORBEL_AVX512_INLINE __m512i Alpha16x16(__m512i v) {
    return _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(v, 0xFF), 0xFF);
}

VORBEL_AVX512_INLINE __m512i Blend16(__m512i s, __m512i d) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i slo = _mm512_unpacklo_epi8(s, zero), shi = _mm512_unpackhi_epi8(s, zero);
    const __m512i dlo = _mm512_unpacklo_epi8(d, zero), dhi = _mm512_unpackhi_epi8(d, zero);
    return _mm512_packus_epi16(Blend16x16(slo, dlo, Alpha16x16(slo)),
                               Blend16x16(shi, dhi, Alpha16x16(shi)));
}

VORBEL_AVX512_INLINE __mmask16 Mask16(int n) {
    // n = 5 gives 0x1F; the loop keeps n - i positive, so the shift stays within 1..15.
    return n >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << n) - 1);
}

VORBEL_AVX512 void BlendAvx512(uint32_t* dst, const uint32_t* src, int n) {
    const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
    for (int i = 0; i < n; i += 16) {
        const __mmask16 m = Mask16(n - i);
        const __m512i s = _mm512_maskz_loadu_epi32(m, src + i);
        const __m512i a = _mm512_and_si512(s, alpha);
        // No active lane has an alpha bit; inactive lanes were loaded as zero, so they cannot make
        // this test fail.
        if (_mm512_test_epi32_mask(s, alpha) == 0) {
            continue;
        }
        // Masking the compare with m lets a short final group take the opaque path as well,
        // because this store is masked, unlike the full store in BlendAvx2.
        if ((_mm512_cmpeq_epi32_mask(a, alpha) & m) == m) {
            _mm512_mask_storeu_epi32(dst + i, m, s);
            continue;
        }
        _mm512_mask_storeu_epi32(dst + i, m, Blend16(s, _mm512_maskz_loadu_epi32(m, dst + i)));
    }
}

VORBEL_AVX512 void BlendConstAvx512(uint32_t* dst, uint32_t color, int n) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i s = _mm512_unpacklo_epi8(_mm512_set1_epi32(static_cast<int>(color)), zero);
    const __m512i a = Alpha16x16(s);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 m = Mask16(n - i);
        const __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
        const __m512i lo = Blend16x16(s, _mm512_unpacklo_epi8(d, zero), a);
        const __m512i hi = Blend16x16(s, _mm512_unpackhi_epi8(d, zero), a);
        _mm512_mask_storeu_epi32(dst + i, m, _mm512_packus_epi16(lo, hi));
    }
}

VORBEL_AVX512 void ModulateAvx512(uint32_t* out, const uint32_t* src, uint32_t color, int n) {
    const __m512i zero = _mm512_setzero_si512();
    const __m512i c = _mm512_unpacklo_epi8(_mm512_set1_epi32(static_cast<int>(color)), zero);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 m = Mask16(n - i);
        const __m512i s = _mm512_maskz_loadu_epi32(m, src + i);
        const __m512i lo = Div255x16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(s, zero), c));
        const __m512i hi = Div255x16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(s, zero), c));
        _mm512_mask_storeu_epi32(out + i, m, _mm512_packus_epi16(lo, hi));
    }
}

VORBEL_AVX512 void GatherAvx512(uint32_t* out, const uint32_t* row, int rowLength,
                                const int32_t* index, uint32_t texelOr, int n) {
    const __m512i orMask = _mm512_set1_epi32(static_cast<int>(texelOr));
    for (int i = 0; i < n; i += 16) {
        const __mmask16 m = Mask16(n - i);
        // last is the final active lane, so index[i + last] stays inside the span's indices.
        const int last = std::min(n - i, 16) - 1;
        const __m512i idx = _mm512_maskz_loadu_epi32(m, index + i);
        const int base = std::min(index[i], index[i + last]);
        const __m512i rel = _mm512_sub_epi32(idx, _mm512_set1_epi32(base));
        __m512i t;
        if (base + 16 <= rowLength &&
            (_mm512_cmplt_epu32_mask(rel, _mm512_set1_epi32(16)) & m) == m) {
            t = _mm512_maskz_permutexvar_epi32(m, rel, _mm512_loadu_si512(row + base));
        } else {
            // Only active lanes are fetched; the others take the zero source.
            t = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, idx, row, 4);
        }
        _mm512_mask_storeu_epi32(out + i, m, _mm512_or_si512(t, orMask));
    }
}

} // namespace

KernelSet& KernelLimit() {
    // Returned by reference so callers can lower it; Active still never exceeds what the processor
    // reports.
    static KernelSet limit = KernelSet::Avx512;
    return limit;
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n) {
    // Active is evaluated on every call, so a changed KernelLimit applies from the next span on.
    switch (Active()) {
    case KernelSet::Avx512:
        return BlendAvx512(dst, src, n);
    case KernelSet::Avx2:
        return BlendAvx2(dst, src, n);
    default:
        return BlendPlain(dst, src, n);
    }
}

void BlendConstSpan(uint32_t* dst, uint32_t color, int n) {
    switch (Active()) {
    case KernelSet::Avx512:
        return BlendConstAvx512(dst, color, n);
    case KernelSet::Avx2:
        return BlendConstAvx2(dst, color, n);
    default:
        return BlendConstPlain(dst, color, n);
    }
}

void ModulateSpan(uint32_t* out, const uint32_t* src, uint32_t color, int n) {
    switch (Active()) {
    case KernelSet::Avx512:
        return ModulateAvx512(out, src, color, n);
    case KernelSet::Avx2:
        return ModulateAvx2(out, src, color, n);
    default:
        return ModulatePlain(out, src, color, n);
    }
}

void GatherSpan(uint32_t* out, const uint32_t* row, int rowLength, const int32_t* index,
                uint32_t texelOr, int n) {
    switch (Active()) {
    case KernelSet::Avx512:
        return GatherAvx512(out, row, rowLength, index, texelOr, n);
    case KernelSet::Avx2:
        return GatherAvx2(out, row, rowLength, index, texelOr, n);
    default:
        return GatherPlain(out, row, index, texelOr, n);
    }
}

} // namespace platform::d3d9
