/*
 * Implements the picture control: a picture change can resize the control to the picture and
 * always repaints it, and painting draws the graphic stretched, centred or at the top-left.
 */
#include "platform/vcl/ExtCtrls.h"

TImage::TImage(TComponent* AOwner)
    : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = [this](TObject*) {
        // A zero-width picture keeps the current bounds.
        if (AutoSize && picture_->Width() > 0) {
            SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
        }
        Invalidate();
    };
}

TImage::~TImage() = default;

void TImage::Paint(TCanvas& canvas) {
    TGraphic* graphic = picture_->Graphic();
    if (graphic == nullptr || graphic->Empty()) {
        return;
    }
    if (Transparent) {
        graphic->Transparent = true;
    }
    if (Stretch) {
        canvas.StretchDraw(ClientRect(), graphic);
    } else if (Center) {
        // Offsets go negative when the graphic is larger than the control.
        canvas.Draw((Width() - graphic->Width()) / 2, (Height() - graphic->Height()) / 2, graphic);
    } else {
        canvas.Draw(0, 0, graphic);
    }
}
