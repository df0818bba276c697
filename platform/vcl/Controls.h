// Controls: the visual building blocks that forms hold. Controls here have no windows of their
// own: the form paints them onto its surface and routes mouse and key events to them. A control
// class overrides Paint and the input handlers it needs.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/window/WindowBackend.h"

#include <functional>
#include <string>
#include <vector>

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crHandPoint = -21;

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// One wheel notch as the class library counts it.
inline constexpr int WHEEL_DELTA = platform::kWheelNotch;

class TWinControl;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    // Place and size in the parent's client coordinates.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    // Client area in the control's own coordinates (0, 0, ClientWidth, ClientHeight).
    virtual TRect ClientRect() const { return Rect(0, 0, width_, height_); }
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* AParent);
    // The form the control is on (itself for a form), or nullptr.
    TForm* ParentForm() const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to a visible form.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool value);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign value);

    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(std::string value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TFont* Font() { return &font_; }
    TCursor Cursor() const { return cursor_; }
    virtual void SetCursor(TCursor value);
    // Whether the control takes part in hit testing (a control that is visible but lets the
    // mouse through returns false).
    virtual bool HitTest(TPoint clientPoint) const;

    // Point conversion between this control's client and its form's client coordinates.
    TPoint ClientToForm(TPoint point) const;
    TPoint FormToClient(TPoint point) const;

    // Marks the control for painting; the form paints its invalid area when the message queue is
    // empty. Repaint paints at once.
    void Invalidate();
    void Repaint();
    void Update() { Repaint(); }

    // Painting: the canvas has its origin at the control's top-left corner and is clipped to it.
    virtual void Paint(TCanvas& canvas);

    // Input handlers, in the control's client coordinates. The defaults fire the events.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The pointer has left the control, for another one or out of the window.
    virtual void MouseLeave() {}
    // True when the wheel was handled; the default fires OnMouseWheel, then OnMouseWheelDown or
    // OnMouseWheelUp. WheelDelta is WHEEL_DELTA per step, positive away from the user.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    // A left button press and release on the control.
    virtual void Click();
    virtual void DblClick();
    virtual void Resize();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;

protected:
    // Called when the size changed (after alignment of a parent).
    virtual void BoundsChanged() {}
    // Called when Visible, Enabled, Caption or Font changed; default invalidates.
    virtual void Changed() { Invalidate(); }

    TFont font_;

private:
    friend class TWinControl;
    friend class TForm;
    // A control that is disabled or hidden while it or a child has the focus passes it on to the
    // next control in the tab order.
    void GiveUpFocus();
    // This control or one inside it.
    bool Contains(const TControl* control) const;
    // Sets the bounds without asking the parent to lay out again.
    void ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight);
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    TAlign align_ = alNone;
    std::string caption_;
    TColor color_ = clBtnFace;
    TCursor cursor_ = crDefault;
};

// A control without focus (labels, images, bevels).
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    const char* ClassName() const override { return "TGraphicControl"; }
};

// A control that holds child controls and can take the keyboard focus.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // The deepest visible, enabled child under a client point that passes HitTest, or nullptr.
    TControl* ControlAtPos(TPoint clientPoint, bool allowDisabled = false) const;
    // Lays the aligned children out: top and bottom ones first in creation order, then left and
    // right, then the client one in what is left.
    void Realign();
    // Room the children are aligned in; a bevelled panel narrows it.
    virtual TRect AlignRect() const { return ClientRect(); }

    // Focus: the control that gets the keys of its form.
    virtual bool CanFocus() const;
    virtual bool Focused() const;
    virtual void SetFocus();
    bool TabStop = false;

    // The backend window of the control's form (nullptr before the form has one).
    virtual HWND Handle();
    // True when the form of this control exists as a backend window.
    bool HandleAllocated() const;

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Key handlers; the defaults fire the events. A handler that sets Key to 0 consumes it.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // Return, Escape and other dialog keys not taken by the focused control are offered to every
    // control of the form; true consumes the key (a default button clicks on Return).
    virtual bool DialogKey(WORD Key, TShiftState Shift);
    // Focus changes.
    virtual void DoEnter();
    virtual void DoExit();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void BoundsChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_;
    bool aligning_ = false;
};

// A focusable control that paints itself.
class TCustomControl : public TWinControl {
public:
    using TWinControl::TWinControl;
    const char* ClassName() const override { return "TCustomControl"; }
};

namespace platform {
// The virtual-key code of an SDL scancode; 0 for keys without one.
WORD ScancodeToVirtualKey(int scancode);
// Modifier keys held as of the key message being handled (as the message queue saw them).
TShiftState CurrentShiftState();
// The pointer shape that shows a control's cursor.
Pointer PointerFor(TCursor cursor);
} // namespace platform
