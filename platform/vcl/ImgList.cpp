#include "platform/vcl/ImgList.h"

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (canvas == nullptr || Handle == nullptr || index < 0 || index >= Handle->Count()) {
        return;
    }
    const uint32_t* pixels = Handle->Pixels(index);
    const int size = Handle->Size();
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const uint32_t argb = pixels[py * size + px];
            if ((argb >> 24) == 0) {
                continue; // transparent
            }
            TColor color = ARGBToColor(argb);
            if (!enabled) {
                const int grey =
                    ((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF)) / 3;
                color = grey | (grey << 8) | (grey << 16);
            }
            canvas->SetPixel(x + px, y + py, color);
        }
    }
}
