// Panels: containers with a bevelled border that align their children.
#pragma once

#include "platform/vcl/Controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TPanel"; }

    TPanelBevel BevelOuter = bvRaised;
    TPanelBevel BevelInner = bvNone;
    // A frame drawn around the control outside the two bevels.
    TBevelKind BevelKind = bkNone;
    int BevelWidth = 1;

    TRect AlignRect() const override;
    void Paint(TCanvas& canvas) override;
};
