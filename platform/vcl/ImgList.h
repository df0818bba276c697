// A list of small pictures drawn by index; here it shows the shell's small file icons.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/ShellIcons.h"

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };

class TImageList : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TImageList"; }

    TDrawingStyle DrawingStyle = dsNormal;
    // Shared images belong to someone else and outlive the component.
    bool ShareImages = false;
    HIMAGELIST Handle = nullptr;

    // Draws image index with its top-left corner at x, y, laid over the canvas by its alpha; a
    // disabled look greys it.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true) const;
};
