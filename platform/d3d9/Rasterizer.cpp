#include "platform/d3d9/Rasterizer.h"

#include <algorithm>

namespace platform::d3d9 {

struct Rasterizer::Setup {};

void Rasterizer::Bind(const RasterTarget& target) {
    target_ = target;
    scratch_.assign(static_cast<size_t>(target.width), 0);
}

void Rasterizer::Clear(uint32_t color) {
    for (int y = 0; y < target_.height; ++y) {
        std::fill_n(target_.pixels + static_cast<size_t>(y) * target_.pitch, target_.width, color);
    }
}

void Rasterizer::Triangle(const RasterPipeline&, const RasterVertex&, const RasterVertex&,
                          const RasterVertex&) {}
void Rasterizer::StripQuad(const RasterPipeline&, const RasterVertex&, const RasterVertex&,
                           const RasterVertex&, const RasterVertex&) {}
void Rasterizer::Point(const RasterPipeline&, const RasterVertex&) {}

} // namespace platform::d3d9
