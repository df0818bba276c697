/*
 * Paints a panel's background and its frames: an optional bevel-kind frame, then outer and inner
 * bevels, each ring drawn inside the previous one. AlignRect shrinks the client area by the same
 * widths so that aligned children sit inside the border.
 */
#include "platform/vcl/Panels.h"

#include "platform/vcl/ControlPaint.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 185, 41);
}

TRect TPanel::AlignRect() const {
    // This inset must equal what Paint draws: 2 for any bevel kind, plus BevelWidth for each of
    // the outer and inner bevels that is not bvNone. For example, bkFlat with a raised outer
    // bevel, a lowered inner bevel and width 2 gives 2 + 2 + 2 = 6.
    int inset = BevelKind != bkNone ? 2 : 0;
    if (BevelOuter != bvNone) {
        inset += BevelWidth;
    }
    if (BevelInner != bvNone) {
        inset += BevelWidth;
    }
    const TRect r = ClientRect();
    return Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
}

void TPanel::Paint(TCanvas& canvas) {
    TRect r = ClientRect();
    vcl_paint::Fill(canvas, r, Color());
    if (BevelKind == bkFlat) {
        vcl_paint::Frame3D(canvas, r, clBtnShadow, clBtnShadow);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        vcl_paint::Frame3D(canvas, r, clBtnHighlight, clBtnHighlight);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    } else if (BevelKind != bkNone) {
        vcl_paint::SunkenEdge(canvas, r);
        r = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    }
    // The outer bevel is drawn first, then the inner one. Each draws BevelWidth one-pixel rings
    // stepping inward. bvSpace draws nothing but still uses up its width.
    for (TPanelBevel bevel : {BevelOuter, BevelInner}) {
        if (bevel == bvNone) {
            continue;
        }
        for (int i = 0; i < BevelWidth; ++i) {
            if (bevel == bvLowered) {
                vcl_paint::Frame3D(canvas, r, clBtnShadow, clBtnHighlight);
            } else if (bevel == bvRaised) {
                vcl_paint::Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
            }
            r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
        }
    }
}
