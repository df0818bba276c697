/*
 * Keeps a width-by-height grid of RGBA pixels and draws anti-aliased shapes into it. Each shape
 * computes a per-pixel coverage, mostly the distance to its edge plus half a pixel, and passes it
 * with the colour to Blend. Blend clips to the canvas and composites source-over with straight
 * alpha, while Set and Fill overwrite instead. MirrorX, Scaled and KeyedOn return new canvases.
 * The Save methods write the pixels as BMP, PNG or JPG and throw std::runtime_error when writing
 * fails.
 */
#include "content/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <stb/stb_image_write.h>

namespace content {

namespace {

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// Rounds to the nearest value after clamping: 127.6 becomes 128 and -3 becomes 0.
std::uint8_t ToByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

// Writes little-endian, low byte first, as the BMP header needs.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Throws std::runtime_error when opening or writing failed, since either leaves the stream failed.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// A factor below 1 darkens by scaling. A factor above 1 moves toward white by factor - 1, capped
// at 1: r = 100 at 1.5 gives 100 + 155 * 0.5 = 177.5, stored as 178. Alpha stays the same.
Rgba Shade(Rgba c, double factor) {
    if (factor < 1.0)
        return {ToByte(c.r * factor), ToByte(c.g * factor), ToByte(c.b * factor), c.a};
    const double t = std::min(factor - 1.0, 1.0);
    return {ToByte(c.r + (255 - c.r) * t), ToByte(c.g + (255 - c.g) * t),
            ToByte(c.b + (255 - c.b) * t), c.a};
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// Coordinates outside the canvas are ignored.
void Canvas::Set(int x, int y, Rgba c) {
    if (Inside(x, y))
        pixels_[Index(x, y)] = c;
}

// Source-over on straight alpha, with coverage scaling the source alpha; zero coverage or a
// transparent colour leaves the pixel untouched. Colours are weighted by their alpha and divided
// by the result alpha oa, which is above zero whenever sa is. For example, c.a = 255 at coverage
// 0.5 over an opaque pixel gives sa = 0.5, oa = 1, and each channel becomes the average of the
// two.
void Canvas::Blend(int x, int y, Rgba c, double coverage) {
    if (!Inside(x, y))
        return;
    const double sa = c.a / 255.0 * Clamp01(coverage);
    if (sa <= 0.0)
        return;
    Rgba& d = pixels_[Index(x, y)];
    const double da = d.a / 255.0;
    const double oa = sa + da * (1.0 - sa);
    auto channel = [&](std::uint8_t s, std::uint8_t t) {
        return ToByte((s * sa + t * da * (1.0 - sa)) / oa);
    };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), ToByte(oa * 255.0)};
}

// Overwrites every pixel without blending.
void Canvas::Fill(Rgba c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

// The loop bounds are clipped to the canvas, so off-canvas parts cost nothing.
void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width_); ++i)
            Blend(i, j, c);
}

// Row j gets weight j / (h - 1): 0, 0.25, 0.5, 0.75, 1 for h = 5. A single row takes top.
void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int j = 0; j < h; ++j) {
        const Rgba c = Mix(top, bottom, h > 1 ? j / double(h - 1) : 0.0);
        FillRect(x, y + j, w, 1, c);
    }
}

// d is the distance in radii, so the edge lies at d = 1. Multiplying 1 - d by the smaller radius
// turns it back into pixels, and the + 0.5 gives half coverage on the edge and full coverage half
// a pixel inside. The scan runs one pixel past each bound, and Blend clips.
void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
    const double r = std::min(rx, ry);
    for (int j = int(std::floor(cy - ry - 1)); j <= int(std::ceil(cy + ry + 1)); ++j)
        for (int i = int(std::floor(cx - rx - 1)); i <= int(std::ceil(cx + rx + 1)); ++i) {
            const double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
            const double d = std::sqrt(dx * dx + dy * dy);
            Blend(i, j, c, (1.0 - d) * r + 0.5);
        }
}

// The highlight sits 0.35 r up and left of the centre. Light is 1 there and 0 at 1.6 r away, which
// maps to a Shade factor from 0.55 (darker) to 1.45 (lighter). Coverage r - d + 0.5 fades the rim
// over one pixel.
void Canvas::ShadedBall(double cx, double cy, double r, Rgba c) {
    for (int j = int(std::floor(cy - r - 1)); j <= int(std::ceil(cy + r + 1)); ++j)
        for (int i = int(std::floor(cx - r - 1)); i <= int(std::ceil(cx + r + 1)); ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double hx = i + 0.5 - (cx - r * 0.35), hy = j + 0.5 - (cy - r * 0.35);
            const double light = 1.0 - std::sqrt(hx * hx + hy * hy) / (1.6 * r);
            Blend(i, j, Shade(c, 0.55 + 0.9 * Clamp01(light)), r - d + 0.5);
        }
}

// d is the distance from the circle of radius r; pixels within thickness / 2 - 0.5 of it are fully
// covered.
void Canvas::Ring(double cx, double cy, double r, double thickness, Rgba c) {
    for (int j = int(std::floor(cy - r - thickness)); j <= int(std::ceil(cy + r + thickness)); ++j)
        for (int i = int(std::floor(cx - r - thickness)); i <= int(std::ceil(cx + r + thickness));
             ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            const double d = std::abs(std::sqrt(dx * dx + dy * dy) - r);
            Blend(i, j, c, thickness / 2 - d + 0.5);
        }
}

namespace {
// Signed distance from a pixel centre to a rounded rectangle (negative inside).
double RoundRectDistance(double px, double py, int x, int y, int w, int h, int radius) {
    const double hw = w / 2.0, hh = h / 2.0;
    const double qx = std::abs(px - (x + hw)) - (hw - radius);
    const double qy = std::abs(py - (y + hh)) - (hh - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}
} // namespace

// Only pixels inside the rectangle's own bounds are visited, unlike the round shapes above, which
// scan a pixel wider.
void Canvas::FillRoundRect(int x, int y, int w, int h, int radius, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Blend(i, j, c, 0.5 - RoundRectDistance(i + 0.5, j + 0.5, x, y, w, h, radius));
}

void Canvas::RoundRectOutline(int x, int y, int w, int h, int radius, int thickness, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            const double d = RoundRectDistance(i + 0.5, j + 0.5, x, y, w, h, radius);
            // The first term fades the outer edge and the second fades the inner edge at distance
            // -thickness, so the band is thickness pixels wide.
            Blend(i, j, c, std::min(0.5 - d, d + thickness + 0.5));
        }
}

// Coverage comes from the distance to the segment, with t clamped to 0..1 so the ends are round
// caps; a zero-length line draws a dot of diameter thickness.
void Canvas::Line(double x0, double y0, double x1, double y1, double thickness, Rgba c) {
    const double half = thickness / 2;
    const int left = int(std::floor(std::min(x0, x1) - half - 1));
    const int right = int(std::ceil(std::max(x0, x1) + half + 1));
    const int top = int(std::floor(std::min(y0, y1) - half - 1));
    const int bottom = int(std::ceil(std::max(y0, y1) + half + 1));
    const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int j = top; j <= bottom; ++j)
        for (int i = left; i <= right; ++i) {
            const double px = i + 0.5 - x0, py = j + 0.5 - y0;
            const double t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0.0;
            const double d = std::hypot(px - t * vx, py - t * vy);
            Blend(i, j, c, half - d + 0.5);
        }
}

// A scanline fill with kSub sub-rows per pixel row, under the even-odd rule.
void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& points, Rgba c) {
    if (points.size() < 3)
        return;
    double top = points[0].second, bottom = top;
    for (const auto& p : points) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    constexpr int kSub = 4;
    std::vector<double> coverage(static_cast<std::size_t>(width_));
    std::vector<double> xs;
    for (int j = std::max(int(std::floor(top)), 0); j < std::min(int(std::ceil(bottom)), height_);
         ++j) {
        std::fill(coverage.begin(), coverage.end(), 0.0);
        for (int s = 0; s < kSub; ++s) {
            const double sy = j + (s + 0.5) / kSub;
            xs.clear();
            for (std::size_t k = 0; k < points.size(); ++k) {
                const auto& a = points[k];
                const auto& b = points[(k + 1) % points.size()];
                // A half-open test: a vertex exactly on sy counts for only one of its two edges,
                // and horizontal edges never match, so the division below never divides by zero.
                if ((a.second <= sy) != (b.second <= sy))
                    xs.push_back(a.first +
                                 (sy - a.second) / (b.second - a.second) * (b.first - a.first));
            }
            std::sort(xs.begin(), xs.end());
            // Crossings pair up left to right into inside spans; a span from 2.3 to 5.0 adds 0.7 /
            // 4 to pixel 2 and 0.25 each to pixels 3 and 4.
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                const double xa = std::clamp(xs[k], 0.0, double(width_));
                const double xb = std::clamp(xs[k + 1], 0.0, double(width_));
                for (int i = int(xa); i < int(std::ceil(xb)) && i < width_; ++i) {
                    const double span = std::min(xb, i + 1.0) - std::max(xa, double(i));
                    coverage[static_cast<std::size_t>(i)] += std::max(span, 0.0) / kSub;
                }
            }
        }
        for (int i = 0; i < width_; ++i)
            if (coverage[static_cast<std::size_t>(i)] > 0)
                Blend(i, j, c, coverage[static_cast<std::size_t>(i)]);
    }
}

// Blends each pixel of src, with its own alpha, at offset x, y; Blend clips whatever falls
// outside.
void Canvas::Draw(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.height_; ++j)
        for (int i = 0; i < src.width_; ++i)
            Blend(x + i, y + j, src.At(i, j));
}

// Pixels are moved with Set, so alpha is copied rather than blended.
Canvas Canvas::MirrorX() const {
    Canvas out(width_, height_);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i)
            out.Set(width_ - 1 - i, j, At(i, j));
    return out;
}

Canvas Canvas::Scaled(double factor) const {
    const int w = std::max(1, int(std::lround(width_ * factor)));
    const int h = std::max(1, int(std::lround(height_ * factor)));
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Output pixel centres map back to source coordinates. At factor 2, output pixel 0
            // samples at -0.25, and the clamp below repeats the edge pixel.
            const double sx = (i + 0.5) / factor - 0.5, sy = (j + 0.5) / factor - 0.5;
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const double fx = sx - x0, fy = sy - y0;
            double r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                const int x = std::clamp(x0 + (k & 1), 0, width_ - 1);
                const int y = std::clamp(y0 + (k >> 1), 0, height_ - 1);
                const double wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                const Rgba p = At(x, y);
                const double pa = p.a / 255.0 * wgt; // premultiplied, so edges stay clean
                r += p.r * pa;
                g += p.g * pa;
                b += p.b * pa;
                a += pa;
            }
            // Where every sample is fully transparent, the output pixel keeps the value the
            // constructor gave it.
            if (a > 0)
                out.Set(i, j, {ToByte(r / a), ToByte(g / a), ToByte(b / a), ToByte(a * 255)});
        }
    return out;
}

Canvas Canvas::KeyedOn(Rgba key) const {
    Canvas out(width_, height_);
    for (std::size_t k = 0; k < pixels_.size(); ++k) {
        Rgba p = pixels_[k];
        // Pixels under half alpha become the key colour; all others are written fully opaque.
        if (p.a < 128) {
            out.pixels_[k] = key;
            continue;
        }
        // Keep drawn pixels clear of the key so the renderer keeps them.
        if (p.r == key.r && p.g == key.g && p.b == key.b)
            p.g = p.g > 0 ? p.g - 1 : 1;
        out.pixels_[k] = {p.r, p.g, p.b, 255};
    }
    return out;
}

void Canvas::SaveBmp(const std::string& path) const {
    // Rows are padded to a multiple of four bytes: a 5-wide image has 15 bytes of pixels and a
    // stride of 16.
    const int stride = (width_ * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * height_);
    std::vector<std::uint8_t> out;
    // The 54 header bytes are the 14-byte file header and the 40-byte info header, followed by the
    // pixel data.
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 54 + imageSize, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(width_), 4);
    PutLe(out, static_cast<std::uint32_t>(height_), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, imageSize, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // BMP stores rows bottom-up, in blue, green, red order; alpha is dropped.
    for (int j = height_ - 1; j >= 0; --j) {
        for (int i = 0; i < width_; ++i) {
            const Rgba p = At(i, j);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (int pad = width_ * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    WriteFile(path, out);
}

void Canvas::SavePng(const std::string& path) const {
    // The writer reads pixels_ as four bytes per pixel; the assert holds Rgba to that size.
    static_assert(sizeof(Rgba) == 4);
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4))
        throw std::runtime_error("cannot write " + path);
}

void Canvas::SaveJpg(const std::string& path, int quality) const {
    if (!stbi_write_jpg(path.c_str(), width_, height_, 4, pixels_.data(), quality))
        throw std::runtime_error("cannot write " + path);
}

} // namespace content
