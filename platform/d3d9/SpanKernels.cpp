#include "platform/d3d9/SpanKernels.h"

#include <immintrin.h>

namespace platform::d3d9 {
namespace {

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && !PlainKernelsOnly();
}

void BlendPlain(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t a = src[i] >> 24;
        if (a == 255) {
            dst[i] = src[i];
        } else if (a != 0) {
            dst[i] = BlendSrcAlpha(src[i], dst[i]);
        }
    }
}

// (s * a + d * (255 - a)) / 255 rounded, on 16-bit lanes of unpacked channels.
__attribute__((target("avx2"))) inline __m256i Blend16(__m256i s, __m256i d, __m256i a) {
    const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, ia));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    // (x + (x >> 8)) >> 8 equals x * 257 >> 16 for every 16-bit x.
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i Mul16(__m256i s, __m256i c) {
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s, c), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(x, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i Alpha16(__m256i v) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF);
}

// Lanes 0..n-1 of eight (n from 1 to 7).
__attribute__((target("avx2"))) inline __m256i TailMask(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    return _mm256_packus_epi16(Blend16(slo, dlo, Alpha16(slo)), Blend16(shi, dhi, Alpha16(shi)));
}

__attribute__((target("avx2"))) void BlendAvx2(uint32_t* dst, const uint32_t* src, int n) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i a = _mm256_and_si256(s, alphaMask);
        if (_mm256_testz_si256(a, a)) {
            continue;
        }
        __m256i* d = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
            _mm256_storeu_si256(d, s);
            continue;
        }
        _mm256_storeu_si256(d, Blend8(s, _mm256_loadu_si256(d)));
    }
    if (i < n) {
        const __m256i mask = TailMask(n - i);
        int* d = reinterpret_cast<int*>(dst + i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        _mm256_maskstore_epi32(d, mask, Blend8(s, _mm256_maskload_epi32(d, mask)));
    }
}

__attribute__((target("avx2"))) void BlendConstAvx2(uint32_t* dst, uint32_t color, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    const __m256i a = Alpha16(s);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i* p = reinterpret_cast<__m256i*>(dst + i);
        const __m256i d = _mm256_loadu_si256(p);
        const __m256i lo = Blend16(s, _mm256_unpacklo_epi8(d, zero), a);
        const __m256i hi = Blend16(s, _mm256_unpackhi_epi8(d, zero), a);
        _mm256_storeu_si256(p, _mm256_packus_epi16(lo, hi));
    }
    if (i < n) {
        const __m256i mask = TailMask(n - i);
        int* p = reinterpret_cast<int*>(dst + i);
        const __m256i d = _mm256_maskload_epi32(p, mask);
        const __m256i lo = Blend16(s, _mm256_unpacklo_epi8(d, zero), a);
        const __m256i hi = Blend16(s, _mm256_unpackhi_epi8(d, zero), a);
        _mm256_maskstore_epi32(p, mask, _mm256_packus_epi16(lo, hi));
    }
}

__attribute__((target("avx2"))) void ModulateAvx2(uint32_t* out, const uint32_t* src,
                                                  uint32_t color, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i lo = Mul16(_mm256_unpacklo_epi8(s, zero), c);
        const __m256i hi = Mul16(_mm256_unpackhi_epi8(s, zero), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
    }
    if (i < n) {
        const __m256i mask = TailMask(n - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        const __m256i lo = Mul16(_mm256_unpacklo_epi8(s, zero), c);
        const __m256i hi = Mul16(_mm256_unpackhi_epi8(s, zero), c);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), mask, _mm256_packus_epi16(lo, hi));
    }
}

__attribute__((target("avx2"))) void GatherAvx2(uint32_t* out, const uint32_t* row,
                                                const int32_t* index, uint32_t texelOr, int n) {
    const __m256i orMask = _mm256_set1_epi32(static_cast<int>(texelOr));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i));
        const __m256i t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(row), idx, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(t, orMask));
    }
    for (; i < n; ++i) {
        out[i] = row[index[i]] | texelOr;
    }
}

} // namespace

bool& PlainKernelsOnly() {
    static bool plain = false;
    return plain;
}

void BlendSpan(uint32_t* dst, const uint32_t* src, int n) {
    if (HasAvx2()) {
        BlendAvx2(dst, src, n);
    } else {
        BlendPlain(dst, src, n);
    }
}

void BlendConstSpan(uint32_t* dst, uint32_t color, int n) {
    if (HasAvx2()) {
        BlendConstAvx2(dst, color, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] = BlendSrcAlpha(color, dst[i]);
    }
}

void ModulateSpan(uint32_t* out, const uint32_t* src, uint32_t color, int n) {
    if (HasAvx2()) {
        ModulateAvx2(out, src, color, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = Modulate(src[i], color);
    }
}

void GatherSpan(uint32_t* out, const uint32_t* row, const int32_t* index, uint32_t texelOr, int n) {
    if (HasAvx2()) {
        GatherAvx2(out, row, index, texelOr, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] = row[index[i]] | texelOr;
    }
}

} // namespace platform::d3d9
