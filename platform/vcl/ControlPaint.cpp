#include "platform/vcl/ControlPaint.h"

#include <algorithm>

namespace vcl_paint {

void Fill(TCanvas& canvas, const TRect& rect, TColor color) {
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = color;
    canvas.FillRect(rect);
}

void Frame3D(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
    if (rect.Width() <= 0 || rect.Height() <= 0) {
        return;
    }
    Fill(canvas, Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1), topLeft);
    Fill(canvas, Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), topLeft);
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
    for (int x = rect.Left; x < rect.Right; x += 2) {
        canvas.SetPixel(x, rect.Top, clBlack);
        canvas.SetPixel(x, rect.Bottom - 1, clBlack);
    }
    for (int y = rect.Top; y < rect.Bottom; y += 2) {
        canvas.SetPixel(rect.Left, y, clBlack);
        canvas.SetPixel(rect.Right - 1, y, clBlack);
    }
}

TRect ScrollBar::Track() const {
    return vertical ? Rect(rect.Left, rect.Top + kScrollBarSize, rect.Right,
                           rect.Bottom - kScrollBarSize)
                    : Rect(rect.Left + kScrollBarSize, rect.Top, rect.Right - kScrollBarSize,
                           rect.Bottom);
}

TRect ScrollBar::Thumb() const {
    const TRect track = Track();
    const int length = vertical ? track.Height() : track.Width();
    if (length <= 0 || range <= 0) {
        return Rect(0, 0, 0, 0);
    }
    const int thumb = std::clamp(length * std::min(page, range) / range, 8, length);
    const int maxPos = MaxPosition();
    const int offset = maxPos > 0 ? (length - thumb) * std::clamp(position, 0, maxPos) / maxPos : 0;
    return vertical
               ? Rect(track.Left, track.Top + offset, track.Right, track.Top + offset + thumb)
               : Rect(track.Left + offset, track.Top, track.Left + offset + thumb, track.Bottom);
}

namespace {

void Arrow(TCanvas& canvas, const TRect& box, int direction) {
    // direction: 0 up, 1 down, 2 left, 3 right; a small filled triangle in the box's middle.
    const int cx = (box.Left + box.Right) / 2;
    const int cy = (box.Top + box.Bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
        case 0:
            Fill(canvas, Rect(cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i), clBtnText);
            break;
        case 1:
            Fill(canvas, Rect(cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i), clBtnText);
            break;
        case 2:
            Fill(canvas, Rect(cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1), clBtnText);
            break;
        default:
            Fill(canvas, Rect(cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i), clBtnText);
            break;
        }
    }
}

} // namespace

void ScrollBar::Paint(TCanvas& canvas) const {
    Fill(canvas, rect, clScrollBar);
    const TRect first = vertical
                            ? Rect(rect.Left, rect.Top, rect.Right, rect.Top + kScrollBarSize)
                            : Rect(rect.Left, rect.Top, rect.Left + kScrollBarSize, rect.Bottom);
    const TRect last = vertical
                           ? Rect(rect.Left, rect.Bottom - kScrollBarSize, rect.Right, rect.Bottom)
                           : Rect(rect.Right - kScrollBarSize, rect.Top, rect.Right, rect.Bottom);
    for (const TRect& box : {first, last}) {
        Fill(canvas, box, clBtnFace);
        RaisedEdge(canvas, box);
    }
    Arrow(canvas, first, vertical ? 0 : 2);
    Arrow(canvas, last, vertical ? 1 : 3);
    const TRect thumb = Thumb();
    if (MaxPosition() > 0 && thumb.Width() > 0 && thumb.Height() > 0) {
        Fill(canvas, thumb, clBtnFace);
        RaisedEdge(canvas, thumb);
    }
}

int ScrollBar::Click(TPoint p) const {
    if (!rect.Contains(p)) {
        return position;
    }
    const TRect track = Track();
    const TRect thumb = Thumb();
    const int along = vertical ? p.Y : p.X;
    int next = position;
    if (along < (vertical ? track.Top : track.Left)) {
        next = position - 1;
    } else if (along >= (vertical ? track.Bottom : track.Right)) {
        next = position + 1;
    } else if (along < (vertical ? thumb.Top : thumb.Left)) {
        next = position - page;
    } else if (along >= (vertical ? thumb.Bottom : thumb.Right)) {
        next = position + page;
    }
    return std::clamp(next, 0, MaxPosition());
}

} // namespace vcl_paint
