// Extra controls of the class library. The picture control lives here; further controls of this
// unit are declared in headers of their own and included below.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

#include <memory>

// Shows a picture: at its own size from the top-left corner, or centred, or stretched to the
// control; a transparent bitmap leaves its transparent colour out.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    const char* ClassName() const override { return "TImage"; }

    TPicture* Picture() { return picture_.get(); }
    bool Stretch = false;
    bool Center = false;
    bool Transparent = false;
    // Sizes the control to the picture when it changes.
    bool AutoSize = false;

    void Paint(TCanvas& canvas) override;

private:
    std::unique_ptr<TPicture> picture_;
};
