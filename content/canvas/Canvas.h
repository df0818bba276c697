#pragma once
// A small RGBA picture with the drawing operations the demo art is made of.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Rgba Mix(Rgba x, Rgba y, double t) {
    auto lerp = [t](std::uint8_t p, std::uint8_t q) {
        return static_cast<std::uint8_t>(p + (q - p) * t + 0.5);
    };
    return {lerp(x.r, y.r), lerp(x.g, y.g), lerp(x.b, y.b), lerp(x.a, y.a)};
}
constexpr Rgba WithAlpha(Rgba c, std::uint8_t a) {
    return {c.r, c.g, c.b, a};
}
Rgba Shade(Rgba c, double factor);

class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba At(int x, int y) const { return pixels_[Index(x, y)]; }
    void Set(int x, int y, Rgba c);
    // Source-over blending with coverage (0..1) applied to the colour's alpha.
    void Blend(int x, int y, Rgba c, double coverage = 1.0);

    void Fill(Rgba c);
    void FillRect(int x, int y, int w, int h, Rgba c);
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgba c);
    void FillCircle(double cx, double cy, double r, Rgba c) { FillEllipse(cx, cy, r, r, c); }
    // A ball lit from the upper left.
    void ShadedBall(double cx, double cy, double r, Rgba c);
    void Ring(double cx, double cy, double r, double thickness, Rgba c);
    void FillRoundRect(int x, int y, int w, int h, int radius, Rgba c);
    void RoundRectOutline(int x, int y, int w, int h, int radius, int thickness, Rgba c);
    void Line(double x0, double y0, double x1, double y1, double thickness, Rgba c);
    void FillPolygon(const std::vector<std::pair<double, double>>& points, Rgba c);
    // Copies another picture with source-over blending.
    void Draw(const Canvas& src, int x, int y);
    Canvas MirrorX() const;
    // Bilinear resampling by factor.
    Canvas Scaled(double factor) const;

    // Colour-keyed pictures: every pixel with less than half alpha becomes the key, the rest
    // opaque.
    Canvas KeyedOn(Rgba key) const;
    void SaveBmp(const std::string& path) const;
    void SavePng(const std::string& path) const;
    void SaveJpg(const std::string& path, int quality) const;

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_, height_;
    std::vector<Rgba> pixels_;
};

} // namespace content
