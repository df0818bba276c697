// Windows bitmap files from outside (the exit screen's picture): any input decodes or is refused.
#include "platform/vcl/BmpCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (vcl_detail::DecodeBmp(data, size, width, height, pixels) &&
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        __builtin_trap();
    }
    return 0;
}
