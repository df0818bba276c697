// Drawing helpers the report window's controls share: solid fills and 3D edges.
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

} // namespace vcl_paint
