// The software rasterizer behind the device: pre-transformed triangles and points drawn into a
// 32-bit ARGB target with the pixel centres and top-left fill rule of the system's device.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <vector>

namespace platform::d3d9 {

struct RasterVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// Everything a draw needs from the device's states, decoded once per draw call.
struct RasterPipeline {
    const uint32_t* texels = nullptr; // nullptr: no texture
    int texWidth = 0, texHeight = 0;
    bool magLinear = false, minLinear = false;
    // Stage 0 as a modulation: source = (texel | texelOr) x (diffuse | diffuseOr), per channel.
    uint32_t texelOr = 0, diffuseOr = 0;
    // The source drawn over the target by its alpha (source alpha, inverse source alpha).
    bool blend = false;
    D3DCULL cull = D3DCULL_CCW;
};

// A linear attribute over the screen: a0 at the reference point, slopes per pixel.
struct RasterPlane {
    double a0 = 0.0, dx = 0.0, dy = 0.0;
    bool operator==(const RasterPlane&) const = default;
};

// One triangle, set up for drawing.
struct RasterSetup {
    int64_t x[3], y[3]; // snapped to 1/256 pixel, ordered clockwise on screen
    bool topLeft[3];    // edge i runs from vertex i to vertex i + 1
    double refx, refy;  // the vertex the planes start from
    RasterPlane u, v, channel[4];
    bool flat;
    uint32_t color;
    bool minify;
    int rowFirst, rowLast, colFirst, colLast; // inclusive, clipped to the target
};

// A draw set up once and drawn band by band: a triangle, a strip quad, a point or a clear.
struct RasterPrimitive {
    enum class Kind : uint8_t { Clear, Triangle, Quad, Point };
    Kind kind = Kind::Clear;
    bool first = false, second = false; // which triangles of a quad are drawn
    bool rectangle = false;             // the quad is drawn as one rectangle
    int rowFirst = 0, rowLast = -1;     // rows it may touch
    uint32_t color = 0;                 // clear colour
    RasterSetup a{}, b{};
    RasterVertex point{};
};

class Rasterizer {
public:
    void Bind(const RasterTarget& target);

    // Set-up; false when nothing is drawn (culled, degenerate or off the target).
    bool Prepare(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                 const RasterVertex& c, RasterPrimitive& out) const;
    // A triangle strip of four vertices: triangles (a, b, c) and (b, d, c).
    bool PrepareQuad(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                     const RasterVertex& c, const RasterVertex& d, RasterPrimitive& out) const;
    bool PreparePoint(const RasterVertex& a, RasterPrimitive& out) const;
    void PrepareClear(uint32_t color, RasterPrimitive& out) const;

    // Draws the rows firstRow..endRow-1 of a prepared primitive.
    void Draw(const RasterPipeline& p, const RasterPrimitive& prim, int firstRow, int endRow);

private:
    bool Setup(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
               const RasterVertex& c, RasterSetup& s) const;
    static bool IsRectangle(const RasterPipeline& p, const RasterSetup& s1, const RasterSetup& s2);
    void Fill(const RasterPipeline& p, const RasterSetup& s, int firstRow, int endRow);
    void FillRectangle(const RasterPipeline& p, const RasterSetup& s1, const RasterSetup& s2,
                       int firstRow, int endRow);
    void DrawPoint(const RasterPipeline& p, const RasterVertex& a, int firstRow, int endRow);
    void ShadeSpan(const RasterPipeline& p, const RasterSetup& s, int py, int x0, int x1);
    void Output(const RasterPipeline& p, uint32_t* dst, const uint32_t* src, int n);
    void OutputConst(const RasterPipeline& p, uint32_t* dst, uint32_t color, int n);

    struct ColumnKey {
        double a0 = 0, dx = 0, offset = 0;
        int n = -1, width = 0;
        bool linear = false;
        bool operator==(const ColumnKey&) const = default;
    };

    RasterTarget target_;
    // Scratch rows sized to the target once; no draw allocates.
    std::vector<uint32_t> scratch_;
    std::vector<int32_t> columns_;
    std::vector<uint8_t> fractions_;
    ColumnKey columnKey_;     // what columns_ and fractions_ hold
    bool columnsRun_ = false; // columns_ count up by one
};

} // namespace platform::d3d9
