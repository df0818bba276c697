/*
 * Draws and drives labels, push buttons and check boxes. A label takes its caption without
 * accelerator marks, splits it at line feeds, wraps it to its width when WordWrap is on, and
 * stacks the lines by Layout and aligns each by Alignment. A button sinks while the mouse or a
 * held Space presses it. It draws the dark frame when Return would click it, and the form reaches
 * its default button through DialogKey. A check box flips only in Click, and Space goes through
 * Click, so the keyboard toggles it the same way.
 */
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/ControlPaint.h"
#include "platform/vcl/Forms.h"

namespace {

// The caption as drawn: accelerator marks taken out ("&&" stands for one "&").
std::string VisibleText(const std::string& caption, bool showAccelChar) {
    // With marks off the caption is drawn exactly as written, "&" included.
    if (!showAccelChar) {
        return caption;
    }
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The mark is skipped and the character after it is always kept, so "Save && &Exit" draws
        // as "Save & Exit". A lone "&" at the very end has nothing after it and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        text.push_back(caption[i]);
    }
    return text;
}

// Breaks a paragraph into lines no wider than width, at blanks where it can.
void WrapParagraph(TCanvas& canvas, const std::string& paragraph, int width,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        const std::size_t wordEnd = std::min(paragraph.find(' ', i), paragraph.size());
        const std::string word = paragraph.substr(i, wordEnd - i);
        // A word wider than the width still gets a line to itself, because a break needs a line
        // that already holds something. Words are cut only at single blanks.
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && canvas.TextWidth(candidate) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        // Steps past the blank. At the last word wordEnd is the size, so i becomes size + 1 and
        // the loop ends.
        i = wordEnd + 1;
    }
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    lines.push_back(line);
}

} // namespace

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
}

std::vector<std::string> TLabel::Lines(TCanvas& canvas) const {
    const std::string text = VisibleText(Caption(), ShowAccelChar);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Takes the carriage return off a CR LF line end so that it is not drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        if (WordWrap) {
            WrapParagraph(canvas, paragraph, Width(), lines);
        } else {
            lines.push_back(paragraph);
        }
        // Without WordWrap only the text up to the first line feed becomes a line.
        if (end == std::string::npos || !WordWrap) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

void TLabel::Paint(TCanvas& canvas) {
    canvas.Font()->Assign(*Font());
    if (!Transparent) {
        vcl_paint::Fill(canvas, ClientRect(), Color());
    }
    if (!Enabled()) {
        canvas.Font()->Color = clGrayText;
    }
    const std::vector<std::string> lines = Lines(canvas);
    // One height serves every line. It is measured on text with both a tall letter and a
    // descender.
    const int lineHeight = canvas.TextHeight("Wg");
    const int total = lineHeight * static_cast<int>(lines.size());
    // Centring can go negative: two 13-pixel lines in a 17-pixel label give y = (17 - 26) / 2 =
    // -4, so the text spills evenly above and below.
    int y = Layout == tlTop ? 0 : Layout == tlCenter ? (Height() - total) / 2 : Height() - total;
    // A clear brush keeps TextOut from filling behind the glyphs, so a transparent label shows
    // what lies beneath it. The brush goes back to solid afterwards for the next painter.
    canvas.Brush()->Style = bsClear;
    for (const std::string& line : lines) {
        const int w = canvas.TextWidth(line);
        const int x = Alignment == taLeftJustify ? 0
                      : Alignment == taCenter    ? (Width() - w) / 2
                                                 : Width() - w;
        canvas.TextOut(x, y, line);
        y += lineHeight;
    }
    canvas.Brush()->Style = bsSolid;
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    TabStop = true;
}

void TButton::Paint(TCanvas& canvas) {
    const TRect r = ClientRect();
    vcl_paint::Fill(canvas, r, clBtnFace);
    TRect edge = r;
    // The button draws sunk for a mouse press or a held Space alike.
    const bool pressed = pressed_ || spaceHeld_;
    if (Emphasised()) {
        canvas.Brush()->Color = clBlack;
        canvas.FrameRect(r);
        // The dark frame takes the outer pixel ring, so the 3D edge moves one pixel in.
        edge = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    if (pressed) {
        vcl_paint::Frame3D(canvas, edge, clBtnShadow, clBtnShadow);
    } else {
        vcl_paint::RaisedEdge(canvas, edge);
    }
    canvas.Font()->Assign(*Font());
    const std::string text = VisibleText(Caption(), true);
    const int w = canvas.TextWidth(text);
    const int h = canvas.TextHeight(text);
    // A pushed caption moves one pixel right and down, to go with the sunk edge.
    const int shift = pressed ? 1 : 0;
    const int x = (Width() - w) / 2 + shift;
    const int y = (Height() - h) / 2 + shift;
    canvas.Brush()->Style = bsClear;
    // A disabled caption is drawn twice: in highlight one pixel down and right, then in shadow on
    // top, which gives an engraved look.
    if (!Enabled()) {
        canvas.Font()->Color = clBtnHighlight;
        canvas.TextOut(x + 1, y + 1, text);
        canvas.Font()->Color = clBtnShadow;
    }
    canvas.TextOut(x, y, text);
    canvas.Brush()->Style = bsSolid;
    if (Focused()) {
        vcl_paint::FocusFrame(canvas, Rect(r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4));
    }
}

bool TButton::Emphasised() const {
    if (Focused()) {
        return true;
    }
    const TForm* form = ParentForm();
    const auto* focusedButton =
        form != nullptr ? dynamic_cast<const TButton*>(form->ActiveControl()) : nullptr;
    // If another button holds the focus, that one draws emphasised and the default does not. With
    // an edit box focused, the Default button draws the frame.
    return Default && (focusedButton == nullptr || !focusedButton->Focused());
}

void TButton::SetSpaceHeld(bool value) {
    // Repaints only on a change, so Space's auto-repeats cause no repaints.
    if (spaceHeld_ != value) {
        spaceHeld_ = value;
        Invalidate();
    }
}

void TButton::KeyDown(WORD& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (!Enabled()) {
        return;
    }
    // Return clicks at once. Space only pushes the button, and its click waits for KeyUp.
    if (Key == VK_RETURN) {
        Key = 0;
        Click();
    } else if (Key == VK_SPACE) {
        // The key's repeats find it held already.
        Key = 0;
        SetSpaceHeld(true);
    }
}

void TButton::KeyUp(WORD& Key, TShiftState Shift) {
    TWinControl::KeyUp(Key, Shift);
    // A release clicks only after a press this button saw, and only while DoExit has not cleared
    // it.
    if (Key == VK_SPACE && spaceHeld_) {
        Key = 0;
        SetSpaceHeld(false);
        Click();
    }
}

void TButton::DoExit() {
    SetSpaceHeld(false);
    TWinControl::DoExit();
}

bool TButton::DialogKey(WORD Key, TShiftState Shift) {
    // Return reaches the default button here even when the focus is elsewhere on the form, but
    // only while that button is enabled and showing.
    if (Key == VK_RETURN && Default && Enabled() && Showing()) {
        Click();
        return true;
    }
    return TWinControl::DialogKey(Key, Shift);
}

void TButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Only the left button sinks it, and it takes the focus if it can. The base handler runs
    // afterwards either way.
    if (Button == mbLeft && Enabled()) {
        pressed_ = true;
        if (CanFocus()) {
            SetFocus();
        }
        Invalidate();
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 97, 17);
    TabStop = true;
}

void TCheckBox::SetChecked(bool value) {
    if (checked_ != value) {
        checked_ = value;
        Invalidate();
    }
}

void TCheckBox::Click() {
    // A disabled box keeps its state, but the base Click still runs.
    if (Enabled()) {
        SetChecked(!checked_);
    }
    TWinControl::Click();
}

void TCheckBox::Paint(TCanvas& canvas) {
    vcl_paint::Fill(canvas, ClientRect(), Color());
    // The 13-pixel box is centred vertically.
    const int boxTop = (Height() - 13) / 2;
    const TRect box = Bounds(0, boxTop, 13, 13);
    vcl_paint::Fill(canvas, box, Enabled() ? clWindow : clBtnFace);
    vcl_paint::SunkenEdge(canvas, box);
    if (checked_) {
        // The tick: a short stroke down and a long one up, three pixels thick.
        const TColor tick = Enabled() ? clWindowText : clGrayText;
        // Columns run from the box's left edge + 3 to + 9. Their tops sit 5, 6, 7, 8, 7, 6, 5
        // pixels below the box's top, and each stroke is 3 pixels tall.
        for (int i = 0; i < 7; ++i) {
            const int x = box.Left + 3 + i;
            const int y = i < 3 ? box.Top + 5 + i : box.Top + 9 - (i - 2);
            vcl_paint::Fill(canvas, Rect(x, y, x + 1, y + 3), tick);
        }
    }
    canvas.Font()->Assign(*Font());
    const std::string text = VisibleText(Caption(), true);
    const int y = (Height() - canvas.TextHeight(text)) / 2;
    canvas.Brush()->Style = bsClear;
    if (!Enabled()) {
        canvas.Font()->Color = clBtnHighlight;
        canvas.TextOut(18, y + 1, text);
        canvas.Font()->Color = clBtnShadow;
    }
    // The caption starts 4 pixels right of the 13-pixel box.
    canvas.TextOut(17, y, text);
    canvas.Brush()->Style = bsSolid;
}

void TCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // Unlike the button, the check box acts on the press of Space and not its release.
    if (Key == VK_SPACE && Enabled()) {
        Key = 0;
        Click();
    }
}
