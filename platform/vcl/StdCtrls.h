// Standard controls: labels, push buttons and check boxes.
#pragma once

#include "platform/vcl/Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);
    const char* ClassName() const override { return "TLabel"; }

    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool WordWrap = false;
    // "&" marks the next character as an accelerator and is not shown; off shows it plainly.
    bool ShowAccelChar = true;
    bool Transparent = false;

    // The caption broken into the lines it is drawn with at the current width.
    std::vector<std::string> Lines(TCanvas& canvas) const;
    void Paint(TCanvas& canvas) override;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    const char* ClassName() const override { return "TButton"; }

    // The default button clicks on Return wherever the focus is on its form, unless another
    // button has the focus: Return is that one's.
    bool Default = false;
    // As the form resource sets it; no modal loop here reads it.
    int ModalResult = 0;

    void Paint(TCanvas& canvas) override;
    // Return clicks; Space pushes the button while it is held and clicks on its release.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    bool DialogKey(WORD Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Losing the focus lets go of a held Space without a click.
    void DoExit() override;

private:
    // Drawn with the dark frame of the button that Return clicks.
    bool Emphasised() const;
    void SetSpaceHeld(bool value);
    bool pressed_ = false;   // by the mouse
    bool spaceHeld_ = false; // by the keyboard
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    const char* ClassName() const override { return "TCheckBox"; }

    bool Checked() const { return checked_; }
    void SetChecked(bool value);

    void Click() override;
    void Paint(TCanvas& canvas) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    bool checked_ = false;
};
