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
    D3DTEXTUREADDRESS addressU = D3DTADDRESS_WRAP, addressV = D3DTADDRESS_WRAP;
    uint32_t borderColor = 0;
    // Stage 0 as a modulation: source = (texel | texelOr) x (diffuse | diffuseOr), per channel.
    uint32_t texelOr = 0, diffuseOr = 0;
    bool blend = false;
    D3DBLEND srcBlend = D3DBLEND_ONE, destBlend = D3DBLEND_ZERO;
    D3DCULL cull = D3DCULL_CCW;
};

class Rasterizer {
public:
    void Bind(const RasterTarget& target);
    void Clear(uint32_t color);

    void Triangle(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c);
    // Two triangles (a, b, c) and (b, d, c) as a triangle strip of four vertices draws them.
    void StripQuad(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                   const RasterVertex& c, const RasterVertex& d);
    void Point(const RasterPipeline& p, const RasterVertex& a);

private:
    struct Setup;
    bool Prepare(const RasterPipeline& p, const RasterVertex& a, const RasterVertex& b,
                 const RasterVertex& c, Setup& s) const;
    void Fill(const RasterPipeline& p, const Setup& s);
    bool TryRectangle(const RasterPipeline& p, const Setup& s1, const Setup& s2);
    void ShadeSpan(const RasterPipeline& p, const Setup& s, int py, int x0, int x1);
    void Output(const RasterPipeline& p, uint32_t* dst, const uint32_t* src, int n);
    void OutputConst(const RasterPipeline& p, uint32_t* dst, uint32_t color, int n);

    struct ColumnKey {
        double a0 = 0, dx = 0, offset = 0;
        int n = -1, width = 0;
        D3DTEXTUREADDRESS address = D3DTADDRESS_WRAP;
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
