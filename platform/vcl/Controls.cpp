/*
 * Places controls, keeps their parent links, and routes painting, focus and input through the form
 * at the top of each parent chain. A control's bounds, visibility and alignment changes mark that
 * form dirty and make the parent realign, and TWinControl keeps the child list that Realign lays
 * out in a fixed order and that ControlAtPos searches topmost first. Detaching, hiding and
 * destroying tell the form to forget the control or hand focus on while the parent chain still
 * reaches the form.
 */
#include "platform/vcl/Controls.h"

#include "platform/vcl/Forms.h"

#include <algorithm>

// --- TControl ---

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // Forget runs while parent_ still leads to the form. For a TWinControl, its own destructor has
    // already unhooked its children by now.
    if (parent_ != nullptr) {
        if (TForm* form = ParentForm()) {
            form->Forget(this);
            form->MarkDirty();
        }
        parent_->RemoveControl(this);
    }
}

void TControl::ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // Negative sizes become 0. A pure move skips BoundsChanged and Resize, and no parent Realign
    // runs here, which lets Realign place children without calling itself.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) {
        return;
    }
    const bool resized = AWidth != width_ || AHeight != height_;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    Invalidate();
    if (resized) {
        BoundsChanged();
        Resize();
    }
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ApplyBounds(ALeft, ATop, AWidth, AHeight);
    // The parent then realigns an aligned control, which may override the bounds just given.
    if (parent_ != nullptr && align_ != alNone) {
        parent_->Realign();
    }
}

void TControl::SetClientWidth(int value) {
    // Adds the border, the gap between width and client width: width 100 with client width 96 and
    // a value of 200 gives 204.
    SetWidth(value + width_ - ClientWidth());
}

void TControl::SetClientHeight(int value) {
    SetHeight(value + height_ - ClientHeight());
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == parent_ || AParent == this) {
        return;
    }
    if (parent_ != nullptr) {
        if (TForm* form = ParentForm()) {
            form->Forget(this);
        }
        // Invalidate and Forget run while the old form is still reachable, so the area being left
        // repaints.
        Invalidate();
        TWinControl* old = parent_;
        old->RemoveControl(this);
        parent_ = nullptr;
        old->Realign();
    }
    if (AParent != nullptr) {
        parent_ = AParent;
        AParent->InsertControl(this);
        AParent->Realign();
        Invalidate();
    }
}

TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control->parent_ != nullptr) {
        control = control->parent_;
    }
    // The topmost ancestor when it is a form, otherwise null; a form gives itself.
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void TControl::SetVisible(bool value) {
    if (visible_ == value) {
        return;
    }
    // Invalidate comes before the flag changes, while the control's area still counts as shown.
    Invalidate();
    visible_ = value;
    if (!value) {
        // Hiding hands focus and mouse capture on; a form hiding itself skips both.
        GiveUpFocus();
        if (TForm* form = ParentForm(); form != nullptr && form != this) {
            form->DropCapture(this);
        }
    }
    if (parent_ != nullptr && align_ != alNone) {
        parent_->Realign();
    }
    Changed();
}

bool TControl::Showing() const {
    if (!visible_) {
        return false;
    }
    return parent_ != nullptr ? parent_->Showing() : dynamic_cast<const TForm*>(this) != nullptr;
}

void TControl::SetEnabled(bool value) {
    if (enabled_ != value) {
        enabled_ = value;
        if (!enabled_) {
            GiveUpFocus();
        }
        Changed();
    }
}

void TControl::GiveUpFocus() {
    TForm* form = ParentForm();
    if (form == nullptr || form == this) {
        return;
    }
    // Focus moves on when the active control is this one or lies inside it.
    if (Contains(form->ActiveControl())) {
        form->MoveFocusOn();
    }
}

bool TControl::Contains(const TControl* control) const {
    for (const TControl* c = control; c != nullptr; c = c->Parent()) {
        if (c == this) {
            return true;
        }
    }
    return false;
}

void TControl::SetAlign(TAlign value) {
    if (align_ != value) {
        align_ = value;
        if (parent_ != nullptr) {
            parent_->Realign();
        }
    }
}

void TControl::SetCaption(std::string value) {
    if (caption_ != value) {
        caption_ = std::move(value);
        Changed();
    }
}

void TControl::SetColor(TColor value) {
    if (color_ != value) {
        color_ = value;
        Changed();
    }
}

void TControl::SetCursor(TCursor value) {
    cursor_ = value;
}

bool TControl::HitTest(TPoint clientPoint) const {
    (void)clientPoint;
    return true;
}

TPoint TControl::ClientToForm(TPoint point) const {
    // Adds each control's offset up to, not including, the root: a point (1, 1) in a button at
    // (10, 5) inside a panel at (20, 30) on a form becomes (31, 36).
    for (const TControl* c = this; c->parent_ != nullptr; c = c->parent_) {
        point.X += c->left_;
        point.Y += c->top_;
    }
    return point;
}

TPoint TControl::FormToClient(TPoint point) const {
    const TPoint origin = ClientToForm({0, 0});
    return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::Invalidate() {
    // The whole form is marked dirty; a control not on a form does nothing.
    if (TForm* form = ParentForm()) {
        form->MarkDirty();
    }
}

void TControl::Repaint() {
    if (TForm* form = ParentForm()) {
        form->PaintNow();
    }
}

void TControl::Paint(TCanvas& canvas) {
    (void)canvas;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) {
        OnMouseDown(this, Button, Shift, X, Y);
    }
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) {
        OnMouseMove(this, Shift, X, Y);
    }
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) {
        OnMouseUp(this, Button, Shift, X, Y);
    }
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    if (OnMouseWheel) {
        OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    }
    // A direction event fires only when OnMouseWheel left handled false; a zero delta fires
    // neither.
    if (!handled) {
        if (WheelDelta < 0 && OnMouseWheelDown) {
            OnMouseWheelDown(this, Shift, MousePos, handled);
        } else if (WheelDelta > 0 && OnMouseWheelUp) {
            OnMouseWheelUp(this, Shift, MousePos, handled);
        }
    }
    return handled;
}

void TControl::Click() {
    if (OnClick) {
        OnClick(this);
    }
}

void TControl::DblClick() {
    if (OnDblClick) {
        OnDblClick(this);
    }
}

void TControl::Resize() {
    if (OnResize) {
        OnResize(this);
    }
}

// --- TWinControl ---

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    TForm* form = ParentForm();
    // Children are not freed here; their parent_ is cleared so their own destructors skip Forget
    // and RemoveControl on this control.
    for (TControl* child : controls_) {
        if (form != nullptr) {
            form->Forget(child);
        }
        child->parent_ = nullptr;
    }
    controls_.clear();
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
    // Aligned siblings then take up the space left behind.
    std::erase(controls_, control);
    Realign();
}

TControl* TWinControl::ControlAtPos(TPoint clientPoint, bool allowDisabled) const {
    // Last inserted is topmost. Disabled children are skipped, with their contents, unless
    // allowDisabled; a container returns itself when no child of it is hit; null when nothing is.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* child = *it;
        if (!child->Visible() || (!child->Enabled() && !allowDisabled) ||
            !child->BoundsRect().Contains(clientPoint)) {
            continue;
        }
        const TPoint local{clientPoint.X - child->Left(), clientPoint.Y - child->Top()};
        if (!child->HitTest(local)) {
            continue;
        }
        if (auto* container = dynamic_cast<TWinControl*>(child)) {
            if (TControl* deeper = container->ControlAtPos(local, allowDisabled)) {
                return deeper;
            }
        }
        return child;
    }
    return nullptr;
}

void TWinControl::Realign() {
    // A nested Realign of this control, as from an OnResize handler that sets an aligned child's
    // bounds, returns at once.
    if (aligning_) {
        return;
    }
    aligning_ = true;
    TRect room = AlignRect();
    auto place = [this, &room](TAlign which) {
        for (TControl* c : controls_) {
            if (c->Align() != which || !c->Visible()) {
                continue;
            }
            switch (which) {
            case alTop:
                c->ApplyBounds(room.Left, room.Top, room.Width(), c->Height());
                room.Top += c->Height();
                break;
            case alBottom:
                c->ApplyBounds(room.Left, room.Bottom - c->Height(), room.Width(), c->Height());
                room.Bottom -= c->Height();
                break;
            case alLeft:
                c->ApplyBounds(room.Left, room.Top, c->Width(), std::max(0, room.Height()));
                room.Left += c->Width();
                break;
            case alRight:
                c->ApplyBounds(room.Right - c->Width(), room.Top, c->Width(),
                               std::max(0, room.Height()));
                room.Right -= c->Width();
                break;
            case alClient:
                c->ApplyBounds(room.Left, room.Top, std::max(0, room.Width()),
                               std::max(0, room.Height()));
                break;
            case alNone:
                break;
            }
        }
    };
    // Each pass shrinks room for the next: in a 200 by 100 AlignRect, a 20-high top control takes
    // (0, 0, 200, 20), a 50-wide left one (0, 20) at 50 by 80, and a client control (50, 20) at
    // 150 by 80. Every client control gets the same leftover room.
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
    aligning_ = false;
}

bool TWinControl::CanFocus() const {
    // Every ancestor must be visible and enabled.
    for (const TControl* c = this; c != nullptr; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) {
            return false;
        }
    }
    return true;
}

bool TWinControl::Focused() const {
    TForm* form = ParentForm();
    // Also false while the form itself lacks focus.
    return form != nullptr && form->ActiveControl() == this && form->Focused();
}

void TWinControl::SetFocus() {
    if (TForm* form = ParentForm()) {
        form->SetActiveControl(this);
        form->SetFocus();
    }
}

HWND TWinControl::Handle() {
    TForm* form = ParentForm();
    // Controls share their form's handle; off a form there is none.
    return form != nullptr ? form->Handle() : nullptr;
}

bool TWinControl::HandleAllocated() const {
    const TForm* form = ParentForm();
    return form != nullptr && form->HandleCreated();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) {
        OnKeyDown(this, Key, Shift);
    }
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
    if (OnKeyUp) {
        OnKeyUp(this, Key, Shift);
    }
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) {
        OnKeyPress(this, Key);
    }
}

bool TWinControl::DialogKey(WORD Key, TShiftState Shift) {
    (void)Key;
    (void)Shift;
    return false;
}

void TWinControl::DoEnter() {
    if (OnEnter) {
        OnEnter(this);
    }
}

void TWinControl::DoExit() {
    if (OnExit) {
        OnExit(this);
    }
}

void TWinControl::BoundsChanged() {
    // Called only on a size change, so children realign to the new client area.
    Realign();
}

namespace platform {

Pointer PointerFor(TCursor cursor) {
    // crHSplit and crSizeWE share the horizontal resize pointer; every other cursor shows the
    // arrow.
    switch (cursor) {
    case crHandPoint:
        return Pointer::Hand;
    case crHSplit:
    case crSizeWE:
        return Pointer::SizeWE;
    default:
        return Pointer::Arrow;
    }
}

} // namespace platform
