/*
 * Draws one square icon from the image list handle onto a canvas, pixel by pixel, blending each
 * ARGB value by its alpha. A bad canvas, handle or index draws nothing.
 */
#include "platform/vcl/ImgList.h"

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (canvas == nullptr || canvas->Target().Pixels == nullptr || Handle == nullptr || index < 0 ||
        index >= Handle->Count()) {
        return;
    }
    const uint32_t* pixels = Handle->Pixels(index);
    const int size = Handle->Size();
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            uint32_t argb = pixels[py * size + px];
            if (!enabled) {
                const uint32_t grey =
                    ((argb & 0xFF) + ((argb >> 8) & 0xFF) + ((argb >> 16) & 0xFF)) / 3;
                argb = (argb & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
            }
            canvas->Blend(x + px, y + py, argb);
        }
    }
}
