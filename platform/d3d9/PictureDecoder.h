// Picture files held in memory (Windows bitmap, PNG, TGA, JPEG) decoded into ARGB pixels.
#pragma once

#include "platform/d3d9/d3dx9.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::d3d9 {

inline constexpr UINT kMaxPictureSide = 4096;

struct Picture {
    UINT width = 0, height = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN; // the file's own pixel format
    D3DXIMAGE_FILEFORMAT fileFormat = D3DXIFF_BMP;
    std::vector<uint32_t> argb; // width x height, top row first
};

// False for a truncated, broken or unknown file, or one larger than kMaxPictureSide a side.
bool DecodePicture(const unsigned char* data, size_t size, Picture& out);

} // namespace platform::d3d9
