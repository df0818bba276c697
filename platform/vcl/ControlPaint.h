// Drawing helpers the report window's controls share: solid fills, 3D edges, scroll bars.
#pragma once

#include "platform/vcl/Graphics.h"

namespace vcl_paint {

void Fill(TCanvas& canvas, const TRect& rect, TColor color);
// A one-pixel frame: top and left in one colour, bottom and right in the other.
void Frame3D(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight);
// A raised (button) or sunken (field) two-pixel edge.
void RaisedEdge(TCanvas& canvas, const TRect& rect);
void SunkenEdge(TCanvas& canvas, const TRect& rect);
// The focus rectangle: a dotted one-pixel frame.
void FocusFrame(TCanvas& canvas, const TRect& rect);

inline constexpr int kScrollBarSize = 16;

// A scroll bar over rect: arrows at both ends and a thumb for position in 0..range-page.
struct ScrollBar {
    bool vertical = true;
    TRect rect;
    int range = 0; // total units
    int page = 1;  // units in view
    int position = 0;

    int MaxPosition() const { return range > page ? range - page : 0; }
    // Track between the arrows, and the thumb inside it.
    TRect Track() const;
    TRect Thumb() const;
    void Paint(TCanvas& canvas) const;
    // New position for a click at p (arrows step by one, the track by a page); unchanged when
    // the click misses the bar.
    int Click(TPoint p) const;
};

} // namespace vcl_paint
