/*
 * Turns triangles, quads, points and clears into pixels on a bound 32-bit target. The Prepare
 * methods run once per primitive, filling a RasterPrimitive with fixed-point corners, attribute
 * planes and the range of rows it touches. Draw later renders it limited to the rows [firstRow,
 * endRow), so one prepared primitive can be drawn band by band. Triangles go through Fill and
 * ShadeSpan, while quads found to be axis-aligned rectangles use FillRectangle, which keeps a
 * per-column texel table between calls. Bind must come first: it sets the target size that row
 * ranges are clipped to and sizes the per-row scratch buffers.
 */
#include "platform/d3d9/Rasterizer.h"

#include "platform/d3d9/SpanKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::d3d9 {
namespace {

// Vertex positions are snapped to 1/256 pixel; pixel centres lie on whole coordinates.
constexpr int64_t kOne = 256;
// Positions beyond this many pixels are not drawn (no clipping of such triangles).
constexpr double kGuard = 1048576.0;

// Rounds towards minus infinity where C++ division truncates: FloorDiv(-3, 2) is -2, not -1.
int64_t FloorDiv(int64_t a, int64_t b) { // b > 0
    int64_t q = a / b;
    if (a % b != 0 && a < 0) {
        --q;
    }
    return q;
}

// CeilDiv(3, 2) is 2 and CeilDiv(-3, 2) is -1.
int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

using Plane = RasterPlane;

// One formula for every path, so the rectangle path and the triangle path agree to the bit.
double Eval(const Plane& p, double refx, double refy, double px, double py) {
    return p.a0 + p.dx * (px - refx) + p.dy * (py - refy);
}

int64_t FloorIndex(double s) {
    // A NaN coordinate samples index 0.
    if (!(s == s)) {
        return 0;
    }
    // Clamping keeps the conversion to int64_t defined for huge values.
    s = std::clamp(s, -1e12, 1e12);
    const auto i = static_cast<int64_t>(s); // towards zero, then down for negatives
    return i - (s < static_cast<double>(i) ? 1 : 0);
}

int Fraction256(double s) {
    if (!(s == s)) {
        return 0;
    }
    s = std::clamp(s, -1e12, 1e12);
    // The fraction in 1/256 steps: 2.75 gives 192; min keeps a rounding to 256 inside one byte.
    return std::min(255, static_cast<int>((s - std::floor(s)) * 256.0));
}

// A texel index inside 0..n-1: coordinates wrap, the device's one addressing mode.
int32_t Wrap(int64_t i, int n) {
    if (i >= 0 && i < n) {
        return static_cast<int32_t>(i);
    }
    // For i = -1 and n = 4 the remainder is -1, which wraps to 3.
    const int64_t m = i % n;
    return static_cast<int32_t>(m < 0 ? m + n : m);
}

uint32_t Texel(const RasterPipeline& p, int32_t x, int32_t y) {
    return p.texels[static_cast<size_t>(y) * p.texWidth + x];
}

uint32_t Bilinear(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, int fx, int fy) {
    // The four weights always sum to 65536; with fx = 64 and fy = 0, t00 gets 192 * 256 and t10
    // gets 64 * 256.
    const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy);
    const uint32_t w01 = (256 - fx) * fy, w11 = fx * fy;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                           ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11;
        // Adding half of 65536 rounds to nearest; the largest sum, 255 * 65536, still gives 255.
        out |= ((c + 32768) >> 16) << shift;
    }
    return out;
}

// The texel for texture coordinates already scaled to texels (su = u x width).
uint32_t Sample(const RasterPipeline& p, bool linear, double su, double sv) {
    if (!linear) {
        return Texel(p, Wrap(FloorIndex(su), p.texWidth), Wrap(FloorIndex(sv), p.texHeight));
    }
    // Texel centres lie at half coordinates, so the filter works from half a texel back.
    su -= 0.5;
    sv -= 0.5;
    const int64_t ix = FloorIndex(su), iy = FloorIndex(sv);
    const int32_t x0 = Wrap(ix, p.texWidth);
    const int32_t x1 = Wrap(ix + 1, p.texWidth);
    const int32_t y0 = Wrap(iy, p.texHeight);
    const int32_t y1 = Wrap(iy + 1, p.texHeight);
    return Bilinear(Texel(p, x0, y0), Texel(p, x1, y0), Texel(p, x0, y1), Texel(p, x1, y1),
                    Fraction256(su), Fraction256(sv));
}

} // namespace

void Rasterizer::Bind(const RasterTarget& target) {
    target_ = target;
    // A cleared key forces the column table to be rebuilt for the new target.
    columnKey_ = {};
    scratch_.assign(static_cast<size_t>(target.width), 0);
    // Two entries per pixel hold the left and right columns of the bilinear case.
    columns_.assign(static_cast<size_t>(target.width) * 2, 0);
    fractions_.assign(static_cast<size_t>(target.width), 0);
}

bool Rasterizer::Setup(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                       const RasterVertex& c, RasterSetup& s) const {
    const RasterVertex* v[3] = {&a, &b, &c};
    for (const RasterVertex* q : v) {
        // The negated comparison also refuses NaN positions.
        if (!(std::fabs(q->x) <= kGuard) || !(std::fabs(q->y) <= kGuard)) {
            return false;
        }
    }
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        x[i] = std::llround(static_cast<double>(v[i]->x) * kOne);
        y[i] = std::llround(static_cast<double>(v[i]->y) * kOne);
    }
    // Twice the signed area, in units of 1/256 pixel squared.
    const int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    // Positive area is clockwise on screen (y grows downwards).
    if (area == 0 || (p.cull == D3DCULL_CCW && area < 0) || (p.cull == D3DCULL_CW && area > 0)) {
        return false;
    }
    // After the swap every kept triangle winds the same way, so the edge tests in Fill need one
    // sign.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    int64_t minX = x[0], maxX = x[0], minY = y[0], maxY = y[0];
    int r = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        s.x[i] = x[i];
        s.y[i] = y[i];
        // An edge to the next vertex is top when horizontal with that vertex to the right, or left
        // when it rises (y falls); pixel centres exactly on these edges are drawn.
        s.topLeft[i] = (y[i] == y[j] && x[j] > x[i]) || y[j] < y[i];
        minX = std::min(minX, x[i]);
        maxX = std::max(maxX, x[i]);
        minY = std::min(minY, y[i]);
        maxY = std::max(maxY, y[i]);
        // r ends at the leftmost vertex, the lower one (larger y) on a tie.
        if (x[i] < x[r] || (x[i] == x[r] && y[i] > y[r])) {
            r = i;
        }
    }
    // Rows and columns whose centres lie inside the bounding box, clipped to the target; the range
    // may be empty, which the callers test.
    s.rowFirst = static_cast<int>(std::max<int64_t>(CeilDiv(minY, kOne), 0));
    s.rowLast = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, kOne), target_.height - 1));
    s.colFirst = static_cast<int>(std::max<int64_t>(CeilDiv(minX, kOne), 0));
    s.colLast = static_cast<int>(std::min<int64_t>(FloorDiv(maxX, kOne), target_.width - 1));

    // Planes from the leftmost (then lowest) vertex, so that two triangles of one rectangle
    // share their starting point; the numerators are exact, so equal planes come out equal.
    const int j = (r + 1) % 3, k = (r + 2) % 3;
    const double dxj = static_cast<double>(x[j] - x[r]), dyj = static_cast<double>(y[j] - y[r]);
    const double dxk = static_cast<double>(x[k] - x[r]), dyk = static_cast<double>(y[k] - y[r]);
    const double det = static_cast<double>(std::llabs(area));
    // Solves for the per-pixel slopes from the two edges leaving r; multiplying by kOne turns
    // 1/256 units into whole pixels.
    auto plane = [&](double ar, double aj, double ak) {
        const double dj = aj - ar, dk = ak - ar;
        return Plane{ar, (dj * dyk - dk * dyj) * kOne / det, (dk * dxj - dj * dxk) * kOne / det};
    };
    s.refx = static_cast<double>(x[r]) / kOne;
    s.refy = static_cast<double>(y[r]) / kOne;
    s.u = plane(v[r]->u, v[j]->u, v[k]->u);
    s.v = plane(v[r]->v, v[j]->v, v[k]->v);
    s.color = v[0]->color;
    // With three equal colours the triangle takes one colour and skips the per-channel planes.
    s.flat = v[0]->color == v[1]->color && v[0]->color == v[2]->color;
    if (!s.flat) {
        for (int ch = 0; ch < 4; ++ch) {
            auto part = [&](const RasterVertex* q) {
                return static_cast<double>((q->color >> (8 * ch)) & 0xFF);
            };
            s.channel[ch] = plane(part(v[r]), part(v[j]), part(v[k]));
        }
    }
    const double w = p.texWidth, h = p.texHeight;
    // Minification is chosen when any texture coordinate moves more than one texel per screen
    // pixel.
    s.minify = std::max({std::fabs(s.u.dx) * w, std::fabs(s.u.dy) * w, std::fabs(s.v.dx) * h,
                         std::fabs(s.v.dy) * h}) > 1.0;
    return true;
}

bool Rasterizer::Prepare(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                         const RasterVertex& c, RasterPrimitive& out) const {
    out.kind = RasterPrimitive::Kind::Triangle;
    // False for a degenerate, culled or out-of-range triangle, or one that covers no row centre.
    if (!Setup(p, a, b, c, out.a) || out.a.rowFirst > out.a.rowLast) {
        return false;
    }
    out.rowFirst = out.a.rowFirst;
    out.rowLast = out.a.rowLast;
    return true;
}

bool Rasterizer::PrepareQuad(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                             const RasterVertex& c, const RasterVertex& d,
                             RasterPrimitive& out) const {
    out.kind = RasterPrimitive::Kind::Quad;
    out.first = Setup(p, a, b, c, out.a) && out.a.rowFirst <= out.a.rowLast;
    // Corners a, b, c, d split into triangles (a, b, c) and (b, d, c); either half can be dropped
    // on its own.
    out.second = Setup(p, b, d, c, out.b) && out.b.rowFirst <= out.b.rowLast;
    out.rectangle = out.first && out.second && IsRectangle(p, out.a, out.b);
    // The row range spans the halves that survive; INT32_MAX and -1 make a dropped half count for
    // nothing.
    out.rowFirst =
        std::min(out.first ? out.a.rowFirst : INT32_MAX, out.second ? out.b.rowFirst : INT32_MAX);
    out.rowLast = std::max(out.first ? out.a.rowLast : -1, out.second ? out.b.rowLast : -1);
    return out.first || out.second;
}

bool Rasterizer::PreparePoint(const RasterVertex& a, RasterPrimitive& out) const {
    out.kind = RasterPrimitive::Kind::Point;
    out.point = a;
    if (!(std::fabs(a.y) <= kGuard)) {
        return false;
    }
    out.rowFirst = out.rowLast =
        static_cast<int>(CeilDiv(std::llround(static_cast<double>(a.y) * kOne) - kOne / 2, kOne));
    return out.rowFirst >= 0 && out.rowFirst < target_.height;
}

void Rasterizer::PrepareClear(uint32_t color, RasterPrimitive& out) const {
    out.kind = RasterPrimitive::Kind::Clear;
    out.color = color;
    out.rowFirst = 0;
    out.rowLast = target_.height - 1;
}

void Rasterizer::Draw(const RasterPipeline& p, const RasterPrimitive& prim, int firstRow,
                      int endRow) {
    switch (prim.kind) {
    case RasterPrimitive::Kind::Clear:
        // Clears only the rows both inside the band and inside the target.
        for (int y = std::max(firstRow, 0); y < std::min(endRow, target_.height); ++y) {
            std::fill_n(target_.pixels + static_cast<size_t>(y) * target_.pitch, target_.width,
                        prim.color);
        }
        break;
    case RasterPrimitive::Kind::Triangle:
        Fill(p, prim.a, firstRow, endRow);
        break;
    case RasterPrimitive::Kind::Quad:
        if (prim.rectangle) {
            FillRectangle(p, prim.a, prim.b, firstRow, endRow);
            break;
        }
        if (prim.first) {
            Fill(p, prim.a, firstRow, endRow);
        }
        if (prim.second) {
            Fill(p, prim.b, firstRow, endRow);
        }
        break;
    case RasterPrimitive::Kind::Point:
        DrawPoint(p, prim.point, firstRow, endRow);
        break;
    }
}

void Rasterizer::Fill(const RasterPipeline& p, const RasterSetup& s, int firstRow, int endRow) {
    // endRow is exclusive.
    const int last = std::min(s.rowLast, endRow - 1);
    for (int py = std::max(s.rowFirst, firstRow); py <= last; ++py) {
        const int64_t rowY = static_cast<int64_t>(py) * kOne;
        int64_t lo = s.colFirst, hi = s.colLast;
        for (int i = 0; i < 3 && lo <= hi; ++i) {
            const int j = (i + 1) % 3;
            // Edge function along the row: a * px + b, inside from t upwards.
            const int64_t a = -(s.y[j] - s.y[i]) * kOne;
            const int64_t b = (s.x[j] - s.x[i]) * (rowY - s.y[i]) + (s.y[j] - s.y[i]) * s.x[i];
            // t = 1 leaves out pixels exactly on a right or bottom edge, t = 0 keeps them on top
            // and left edges.
            const int64_t t = s.topLeft[i] ? 0 : 1;
            // A positive slope bounds the span on the left, a negative one on the right; a
            // horizontal edge keeps or drops the whole row.
            if (a > 0) {
                lo = std::max(lo, CeilDiv(t - b, a));
            } else if (a < 0) {
                hi = std::min(hi, FloorDiv(b - t, -a));
            } else if (b < t) {
                hi = lo - 1;
            }
        }
        if (lo <= hi) {
            // hi is inclusive, so the span ends at hi + 1.
            ShadeSpan(p, s, py, static_cast<int>(lo), static_cast<int>(hi) + 1);
        }
    }
}

void Rasterizer::ShadeSpan(const RasterPipeline& p, const RasterSetup& s, int py, int x0, int x1) {
    uint32_t* out = scratch_.data();
    // One filter choice per triangle, from its minify flag.
    const bool linear = s.minify ? p.minLinear : p.magLinear;
    for (int px = x0; px < x1; ++px) {
        uint32_t diffuse = s.color;
        if (!s.flat) {
            diffuse = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const double c = Eval(s.channel[ch], s.refx, s.refy, px, py);
                // Each channel is rounded to nearest and clamped to 0..255 before repacking.
                const auto value =
                    static_cast<uint32_t>(std::clamp(std::floor(c + 0.5), 0.0, 255.0));
                diffuse |= value << (8 * ch);
            }
        }
        uint32_t src = diffuse;
        if (p.texels) {
            const double su = Eval(s.u, s.refx, s.refy, px, py) * p.texWidth;
            const double sv = Eval(s.v, s.refx, s.refy, px, py) * p.texHeight;
            // The pipeline's OR masks are applied to the texel and to the diffuse colour before
            // they are modulated.
            src = Modulate(Sample(p, linear, su, sv) | p.texelOr, diffuse | p.diffuseOr);
        }
        out[px - x0] = src;
    }
    // The row span is shaded into scratch_ first and then written to the target in one call.
    Output(p, target_.pixels + static_cast<size_t>(py) * target_.pitch + x0, out, x1 - x0);
}

bool Rasterizer::IsRectangle(const RasterPipeline& p, const RasterSetup& s1,
                             const RasterSetup& s2) {
    // Four corners of an axis-aligned rectangle, split along a diagonal.
    int64_t xs[2] = {s1.x[0], s1.x[0]}, ys[2] = {s1.y[0], s1.y[0]};
    for (const RasterSetup* s : {&s1, &s2}) {
        for (int i = 0; i < 3; ++i) {
            xs[0] = std::min(xs[0], s->x[i]);
            xs[1] = std::max(xs[1], s->x[i]);
            ys[0] = std::min(ys[0], s->y[i]);
            ys[1] = std::max(ys[1], s->y[i]);
        }
    }
    // Corner index: bit 0 set on the right edge, bit 1 on the bottom edge, so 3 - c is the corner
    // opposite c.
    auto corner = [&](int64_t x, int64_t y) { return (x == xs[1] ? 1 : 0) | (y == ys[1] ? 2 : 0); };
    int mask1 = 0, mask2 = 0;
    for (int i = 0; i < 3; ++i) {
        // Every corner of both triangles must lie on the box's corners.
        if ((s1.x[i] != xs[0] && s1.x[i] != xs[1]) || (s1.y[i] != ys[0] && s1.y[i] != ys[1]) ||
            (s2.x[i] != xs[0] && s2.x[i] != xs[1]) || (s2.y[i] != ys[0] && s2.y[i] != ys[1])) {
            return false;
        }
        mask1 |= 1 << corner(s1.x[i], s1.y[i]);
        mask2 |= 1 << corner(s2.x[i], s2.y[i]);
    }
    const int missing1 = 15 & ~mask1, missing2 = 15 & ~mask2;
    // Each triangle lacks one corner, and the two lacking corners are opposite (3 - corner).
    if (missing1 == 0 || missing2 == 0 || (missing1 & (missing1 - 1)) ||
        missing2 != 1 << (3 - __builtin_ctz(missing1))) {
        return false;
    }
    // A colour gradient would need the per-triangle planes, so only flat, equally coloured halves
    // qualify.
    if (!s1.flat || !s2.flat || s1.color != s2.color) {
        return false;
    }
    const bool textured = p.texels != nullptr;
    // Both halves must share their planes and reference point, with u depending on x only and v on
    // y only, so that one column table and one texture row per screen row describe the fill.
    if (textured && (!(s1.u == s2.u) || !(s1.v == s2.v) || s1.refx != s2.refx ||
                     s1.refy != s2.refy || s1.u.dy != 0.0 || s1.v.dx != 0.0)) {
        return false;
    }

    return true;
}

void Rasterizer::FillRectangle(const RasterPipeline& p, const RasterSetup& s1,
                               const RasterSetup& s2, int firstRow, int endRow) {
    const int64_t x0 = std::min({s1.x[0], s1.x[1], s1.x[2], s2.x[0], s2.x[1], s2.x[2]});
    const int64_t x1 = std::max({s1.x[0], s1.x[1], s1.x[2], s2.x[0], s2.x[1], s2.x[2]});
    const int64_t y0 = std::min({s1.y[0], s1.y[1], s1.y[2], s2.y[0], s2.y[1], s2.y[2]});
    const int64_t y1 = std::max({s1.y[0], s1.y[1], s1.y[2], s2.y[0], s2.y[1], s2.y[2]});
    const bool textured = p.texels != nullptr;
    // Left and top edges are inside, right and bottom edges outside.
    const int px0 = static_cast<int>(std::max<int64_t>(CeilDiv(x0, kOne), 0));
    // CeilDiv gives exclusive ends for the right and bottom edges: x0 = 256 and x1 = 768 give
    // pixels 1 and 2.
    const int px1 = static_cast<int>(std::min<int64_t>(CeilDiv(x1, kOne), target_.width));
    // Rows are also clipped to the band being drawn.
    const int py0 = static_cast<int>(std::max<int64_t>(CeilDiv(y0, kOne), std::max(firstRow, 0)));
    const int py1 =
        static_cast<int>(std::min<int64_t>(CeilDiv(y1, kOne), std::min(endRow, target_.height)));
    const int n = px1 - px0;
    if (n <= 0 || py1 <= py0) {
        return;
    }
    auto row = [&](int py) {
        return target_.pixels + static_cast<size_t>(py) * target_.pitch + px0;
    };
    if (!textured) {
        for (int py = py0; py < py1; ++py) {
            OutputConst(p, row(py), s1.color, n);
        }
        return;
    }

    const RasterSetup& s = s1;
    const bool linear = s.minify ? p.minLinear : p.magLinear;
    const uint32_t diffuse = s.color | p.diffuseOr;
    // A white diffuse colour leaves texels unchanged, so modulation is skipped.
    const bool white = diffuse == 0xFFFFFFFF;
    const int w = p.texWidth, h = p.texHeight;
    // Sprites of one picture at whole-pixel steps share their column table; the key holds
    // everything the table depends on (the plane has no y slope here).
    const ColumnKey key{s.u.a0, s.u.dx, static_cast<double>(px0) - s.refx, n, w, linear};
    if (!(key == columnKey_)) {
        columnKey_ = key;
        columnsRun_ = true;
        // With u free of a y slope, the columns are the same on every row, so they are worked out
        // once from row py0.
        for (int i = 0; i < n; ++i) {
            double su = Eval(s.u, s.refx, s.refy, px0 + i, py0) * w;
            if (!linear) {
                columns_[i] = Wrap(FloorIndex(su), w);
                // A run means the nearest columns climb by one per pixel, such as 5, 6, 7, so a
                // row can be read straight from the texture.
                columnsRun_ = columnsRun_ && columns_[i] == columns_[0] + i;
            } else {
                su -= 0.5;
                const int64_t ix = FloorIndex(su);
                columns_[2 * i] = Wrap(ix, w);
                columns_[2 * i + 1] = Wrap(ix + 1, w);
                fractions_[i] = static_cast<uint8_t>(Fraction256(su));
            }
        }
    }
    // Reading the texture directly needs no OR mask, since texels are passed on as stored.
    const bool contiguous = columnsRun_ && !linear && p.texelOr == 0;
    uint32_t* out = scratch_.data();
    for (int py = py0; py < py1; ++py) {
        double sv = Eval(s.v, s.refx, s.refy, px0, py) * h;
        const uint32_t* src = out;
        if (!linear) {
            const uint32_t* texRow = p.texels + static_cast<size_t>(Wrap(FloorIndex(sv), h)) * w;
            if (contiguous) {
                // src points into the texture itself, so nothing is copied for this row.
                src = texRow + columns_[0];
            } else {
                GatherSpan(out, texRow, w, columns_.data(), p.texelOr, n);
            }
        } else {
            sv -= 0.5;
            const int64_t iy = FloorIndex(sv);
            const uint32_t* r0 = p.texels + static_cast<size_t>(Wrap(iy, h)) * w;
            const uint32_t* r1 = p.texels + static_cast<size_t>(Wrap(iy + 1, h)) * w;
            const int fy = Fraction256(sv);
            for (int i = 0; i < n; ++i) {
                const int32_t c0 = columns_[2 * i], c1 = columns_[2 * i + 1];
                out[i] = Bilinear(r0[c0], r0[c1], r1[c0], r1[c1], fractions_[i], fy) | p.texelOr;
            }
        }
        if (!white) {
            // Modulation writes into scratch_ from whichever source the row used, the texture row
            // or scratch_ itself.
            ModulateSpan(out, src, diffuse, n);
            src = out;
        }
        Output(p, row(py), src, n);
    }
}

void Rasterizer::DrawPoint(const RasterPipeline& p, const RasterVertex& a, int firstRow,
                           int endRow) {
    if (!(std::fabs(a.x) <= kGuard) || !(std::fabs(a.y) <= kGuard)) {
        return;
    }
    // A point covers the one-pixel square around it, by the same fill rule as triangles.
    const int64_t px = CeilDiv(std::llround(static_cast<double>(a.x) * kOne) - kOne / 2, kOne);
    const int64_t py = CeilDiv(std::llround(static_cast<double>(a.y) * kOne) - kOne / 2, kOne);
    if (px < 0 || py < std::max(firstRow, 0) || px >= target_.width ||
        py >= std::min(endRow, target_.height)) {
        return;
    }
    uint32_t src = a.color;
    if (p.texels) {
        // A point is sampled with the magnification filter.
        src = Modulate(Sample(p, p.magLinear, static_cast<double>(a.u) * p.texWidth,
                              static_cast<double>(a.v) * p.texHeight) |
                           p.texelOr,
                       a.color | p.diffuseOr);
    }
    Output(p, target_.pixels + static_cast<size_t>(py) * target_.pitch + px, &src, 1);
}

void Rasterizer::Output(const RasterPipeline& p, uint32_t* dst, const uint32_t* src, int n) {
    if (p.blend) {
        BlendSpan(dst, src, n);
    } else {
        std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));
    }
}

void Rasterizer::OutputConst(const RasterPipeline& p, uint32_t* dst, uint32_t color, int n) {
    const uint32_t alpha = color >> 24;
    // Without blending, or with an opaque colour, the pixels are filled; with blending and alpha 0
    // the target is left as it is.
    if (!p.blend || alpha == 255) {
        std::fill_n(dst, n, color);
    } else if (alpha != 0) {
        BlendConstSpan(dst, color, n);
    }
}

} // namespace platform::d3d9
