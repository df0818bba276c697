/*
 * Paints the shared control decorations from one-pixel solid fills: 3D frames draw four edge
 * strips, the raised and sunken edges nest two frames with opposite colour pairs, and the focus
 * frame sets every other pixel.
 */
#include "platform/vcl/ControlPaint.h"

namespace vcl_paint {

void Fill(TCanvas& canvas, const TRect& rect, TColor color) {
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = color;
    canvas.FillRect(rect);
}

void Frame3D(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
    // An empty or inverted rectangle draws nothing.
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    Fill(canvas, Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1), topLeft);
    Fill(canvas, Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), topLeft);
    // Bottom and right come last, so they own the bottom-left and top-right corner pixels.
    Fill(canvas, Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), bottomRight);
    Fill(canvas, Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), bottomRight);
}

void RaisedEdge(TCanvas& canvas, const TRect& rect) {
    Frame3D(canvas, rect, clBtnHighlight, cl3DDkShadow);
    Frame3D(canvas, Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1), cl3DLight,
            clBtnShadow);
}

void SunkenEdge(TCanvas& canvas, const TRect& rect) {
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight);
    Frame3D(canvas, Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1),
            cl3DDkShadow, cl3DLight);
}

void FocusFrame(TCanvas& canvas, const TRect& rect) {
    // Stepping by 2 leaves gaps, which makes the frame dotted.
    for (int x = rect.Left; x < rect.Right; x += 2) {
        canvas.SetPixel(x, rect.Top, clBlack);
        canvas.SetPixel(x, rect.Bottom - 1, clBlack);
    }
    for (int y = rect.Top; y < rect.Bottom; y += 2) {
        canvas.SetPixel(rect.Left, y, clBlack);
        canvas.SetPixel(rect.Right - 1, y, clBlack);
    }
}

} // namespace vcl_paint
