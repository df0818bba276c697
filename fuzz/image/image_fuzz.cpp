// Random bytes into the picture loader: it decodes them or refuses them, and nothing else.
#include "platform/d3d9/PictureDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::d3d9::Picture picture;
    if (platform::d3d9::DecodePicture(data, size, picture)) {
        // A decoded picture holds exactly its pixels.
        if (picture.argb.size() != static_cast<size_t>(picture.width) * picture.height ||
            picture.width == 0 || picture.height == 0) {
            __builtin_trap();
        }
    }
    return 0;
}
