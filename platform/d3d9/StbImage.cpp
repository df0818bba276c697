/*
 * Wraps stb_image, built with only its BMP, PNG, TGA and JPEG readers and no stdio, to probe or
 * decode pictures in memory.
 */
#include "platform/d3d9/StbImage.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#define STBI_ONLY_JPEG
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

namespace platform::d3d9 {

bool ProbeStbPicture(const unsigned char* data, int size, int& width, int& height) {
    int channels = 0;
    return stbi_info_from_memory(data, size, &width, &height, &channels) != 0;
}

void StbPixelsFree::operator()(unsigned char* pixels) const {
    stbi_image_free(pixels);
}

StbRgbaPixels DecodeStbRgba(const unsigned char* data, int size, int& width, int& height) {
    int channels = 0;
    // Requesting 4 components expands every picture to RGBA; a null result becomes an empty
    // pointer.
    return StbRgbaPixels(stbi_load_from_memory(data, size, &width, &height, &channels, 4));
}

} // namespace platform::d3d9
