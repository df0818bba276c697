/*
 * Implements the form, which owns a backend window and paints itself and its whole control tree
 * into one pixel surface that it hands to the backend. The window is created lazily through
 * Handle() from the description that Describe builds, and the style setters reapply that same
 * description. The form keeps the state for input routing: the active control, a focus that is
 * waiting to be settled, the control under the pointer, the mouse capture and a partial wheel
 * turn. Every backend event enters through DispatchEvent, which first settles any pending focus
 * and then hands keys, mouse and wheel events to the control tree. Each call into a control or a
 * user handler runs inside Application->Guard.
 */
#include "platform/vcl/Forms.h"

#include "platform/rtl/Cp1250.h"

#include <algorithm>

using platform::CurrentBackend;
using platform::InputEvent;

// A form starts hidden at 320 by 240 and registers with the application. The fields are set
// directly, so none of the placement or window-creation logic in SetBounds and SetVisible runs
// here.
TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    visible_ = false;
    width_ = 320;
    height_ = 240;
    Application->AddForm(this);
}

// The owned components are destroyed while the backend window still exists, and the form leaves
// the application's list last.
TForm::~TForm() {
    DestroyComponents();
    if (handle_ != nullptr) {
        CurrentBackend().DestroyWindow(handle_);
        handle_ = nullptr;
    }
    Application->RemoveForm(this);
}

void TForm::AfterConstruction() {
    Application->Guard(this, [this] {
        if (OnCreate) {
            OnCreate(this);
        }
    });
}

void TForm::BeforeDestruction() {
    Application->Guard(this, [this] {
        if (OnDestroy) {
            OnDestroy(this);
        }
    });
}

// Builds the backend description from the form's current state. Creation and restyling both use
// it, so each style setter only needs to call ApplyStyle.
platform::WindowDesc TForm::Describe() const {
    platform::WindowDesc desc;
    // Captions are held in code page 1250, but the backend takes UTF-8.
    desc.title = Cp1250ToUtf8(Caption());
    desc.x = left_;
    desc.y = top_;
    desc.clientWidth = width_;
    desc.clientHeight = height_;
    desc.fullScreen = FullScreen();
    desc.borderless = borderStyle_ == bsNone;
    desc.topMost = formStyle_ == fsStayOnTop;
    // Only bsSizeable makes the window resizable, and bsNone also removes the frame.
    desc.resizable = borderStyle_ == bsSizeable;
    desc.hideCursor = Cursor() == crNone;
    // Without the system menu a caption has no buttons at all.
    desc.borderIcons = (BorderIcons & biSystemMenu) != 0;
    desc.background = ColorToARGB(Color());
    // Every other form belongs to the main form, as on the system's own desktop.
    desc.owner = this == Application->MainForm() ? nullptr : Application->Handle();
    desc.icon = Application->Icon();
    return desc;
}

HWND TForm::Handle() {
    if (handle_ == nullptr) {
        CreateHandle();
    }
    return handle_;
}

// A form that was made visible before it had a window is shown as soon as the window exists.
void TForm::CreateHandle() {
    handle_ = CurrentBackend().CreateWindow(Describe());
    if (handle_ == nullptr) {
        Application->EndWithoutWindows("no window could be made");
    }
    if (visible_) {
        CurrentBackend().ShowWindow(handle_, true);
    }
}

// Before the window exists there is nothing to restyle; CreateHandle reads the same Describe, so
// pending style changes still take effect.
void TForm::ApplyStyle() {
    if (handle_ != nullptr) {
        CurrentBackend().Restyle(handle_, Describe());
    }
}

// The base class stores the bounds, and then the existing window is moved to the stored values.
void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (handle_ != nullptr) {
        CurrentBackend().SetBounds(handle_, left_, top_, width_, height_);
    }
    MarkDirty();
}

// Any position other than poDesigned centres the form on the desktop, clamped so that neither
// coordinate goes negative. Example: on a 1920x1080 desktop a 320x240 form goes to (800, 420),
// while a form 2000 wide gets x = 0.
void TForm::PlaceByPosition() {
    if (position_ == poDesigned) {
        return;
    }
    const platform::DisplayMode desktop = CurrentBackend().Desktop();
    SetBounds(std::max(0, (desktop.width - width_) / 2),
              std::max(0, (desktop.height - height_) / 2), width_, height_);
}

void TForm::SetVisible(bool value) {
    if (visible_ == value) {
        return;
    }
    visible_ = value;
    if (value) {
        // Placement by Position happens only at the first showing, so later showings keep the
        // current bounds.
        if (!placed_) {
            placed_ = true;
            PlaceByPosition();
        }
        // Handle() creates the window if needed, and CreateHandle already shows it because
        // visible_ is set; the explicit show below covers a window that already existed.
        Handle();
        if (handle_ != nullptr) {
            CurrentBackend().ShowWindow(handle_, true);
        }
        MarkDirty();
    } else {
        if (handle_ != nullptr) {
            CurrentBackend().ShowWindow(handle_, false);
        }
        // Hiding drops the mouse capture, so the next mouse event is routed by position.
        mouseCapture_ = nullptr;
    }
}

// An existing window gets the new title at once; otherwise Describe supplies it when the window is
// created.
void TForm::SetCaption(std::string value) {
    TWinControl::SetCaption(std::move(value));
    if (handle_ != nullptr) {
        CurrentBackend().SetTitle(handle_, Cp1250ToUtf8(Caption()));
    }
}

// The cursor is part of the window description (crNone hides the pointer), so a change restyles
// the window.
void TForm::SetCursor(TCursor value) {
    TWinControl::SetCursor(value);
    ApplyStyle();
}

// Whether a form can take the focus depends only on its own visible and enabled flags.
bool TForm::CanFocus() const {
    return visible_ && Enabled();
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
    borderStyle_ = value;
    ApplyStyle();
}

void TForm::SetFormStyle(TFormStyle value) {
    formStyle_ = value;
    ApplyStyle();
}

// Only a visible form is placed at once; a hidden one keeps the placement from its first showing.
void TForm::SetPosition(TPosition value) {
    position_ = value;
    if (visible_) {
        PlaceByPosition();
    }
}

// Once a window exists, the backend's actual state counts; before that, the requested value
// counts, and Describe passes it on to creation.
bool TForm::FullScreen() const {
    return handle_ != nullptr ? CurrentBackend().IsFullScreen(handle_) : fullScreen_;
}

void TForm::SetFullScreen(bool value) {
    fullScreen_ = value;
    if (handle_ != nullptr) {
        CurrentBackend().SetFullScreen(handle_, value);
    }
}

// Any explicit focus change cancels a focus left pending by MoveFocusOn, and passing the form
// itself means no active control. activeControl_ is updated before the old control gets DoExit and
// the new one gets DoEnter, so both handlers already see the new focus.
void TForm::SetActiveControl(TWinControl* control) {
    focusLeft_ = nullptr;
    if (control == this) {
        control = nullptr;
    }
    if (control == activeControl_) {
        return;
    }
    TWinControl* old = activeControl_;
    activeControl_ = control;
    if (old != nullptr) {
        Application->Guard(old, [old] { old->DoExit(); });
    }
    if (activeControl_ != nullptr) {
        TWinControl* now = activeControl_;
        Application->Guard(now, [now] { now->DoEnter(); });
    }
    MarkDirty();
}

// Focus of the form means focus of the backend window, which is separate from activeControl_.
bool TForm::Focused() const {
    return handle_ != nullptr && CurrentBackend().HasFocus(handle_);
}

void TForm::SetFocus() {
    if (handle_ != nullptr) {
        CurrentBackend().Focus(handle_);
    }
}

// Every focusable control of a container and of the containers inside it, in the tab order.
static void CollectTabOrder(const TWinControl& container, std::vector<TWinControl*>& order) {
    // The tab order is creation order, depth first, with each container just before its own
    // children. Graphic controls are left out here, and FindNextControl does the TabStop
    // filtering.
    for (int i = 0; i < container.ControlCount(); ++i) {
        if (auto* child = dynamic_cast<TWinControl*>(container.Controls(i))) {
            order.push_back(child);
            CollectTabOrder(*child, order);
        }
    }
}

// Walks the tab order cyclically from current and returns the first TabStop control that can take
// the focus. Current itself is the last candidate, so a lone focusable control finds itself; the
// result is nullptr when no control qualifies.
TWinControl* TForm::FindNextControl(TWinControl* current, bool forward) const {
    std::vector<TWinControl*> order;
    CollectTabOrder(*this, order);
    const std::size_t count = order.size();
    const auto found = std::find(order.begin(), order.end(), current);
    // When current is not in the order, or is null, the walk starts just before the first control
    // going forward, or at the first going backward. Example with 3 controls: forward, start 2 and
    // step 1 give index 0; backward, start 0 and step 1 give (0+3-1)%3 = 2. With no controls the
    // loop does not run.
    std::size_t start = forward ? count - 1 : 0;
    if (found != order.end()) {
        start = static_cast<std::size_t>(found - order.begin());
    }
    for (std::size_t step = 1; step <= count; ++step) {
        TWinControl* candidate =
            order[forward ? (start + step) % count : (start + count - step) % count];
        if (candidate->TabStop && candidate->CanFocus()) {
            return candidate;
        }
    }
    return nullptr;
}

// Nothing changes when no control qualifies.
void TForm::SelectNext(TWinControl* CurControl, bool GoForward) {
    if (TWinControl* next = FindNextControl(CurControl, GoForward)) {
        SetActiveControl(next);
    }
}

// Takes the focus from the active control now, which fires DoExit, but remembers that control.
// focusLeft_ must be set after the call because SetActiveControl clears it.
void TForm::MoveFocusOn() {
    TWinControl* left = activeControl_;
    SetActiveControl(nullptr);
    focusLeft_ = left;
}

// Returns the focus to the remembered control if it can still take it, and otherwise gives it to
// the next control in tab order after it (or to none). Because SetActiveControl clears focusLeft_,
// this acts at most once for each MoveFocusOn.
void TForm::SettleFocus() {
    TWinControl* left = focusLeft_;
    if (left != nullptr) {
        SetActiveControl(left->CanFocus() ? left : FindNextControl(left, true));
    }
}

// Clears every form pointer into a control subtree that is going away, so later events and
// painting do not reach it. The active control is dropped here without a DoExit.
void TForm::Forget(TControl* control) {
    if (control->Contains(activeControl_)) {
        activeControl_ = nullptr;
    }
    if (control->Contains(focusLeft_)) {
        focusLeft_ = nullptr;
    }
    if (control->Contains(pointed_)) {
        pointed_ = nullptr;
    }
    DropCapture(control);
}

void TForm::DropCapture(TControl* control) {
    if (control->Contains(mouseCapture_)) {
        mouseCapture_ = nullptr;
    }
}

// Closing the main form ends the application; any other form is only hidden.
void TForm::Close() {
    if (this == Application->MainForm()) {
        Application->Terminate();
    } else {
        Hide();
    }
}

// The client area is filled with the form colour before OnPaint, so the handler draws on a cleared
// background.
void TForm::Paint(TCanvas& canvas) {
    canvas.Brush()->Color = Color();
    canvas.Brush()->Style = bsSolid;
    canvas.FillRect(ClientRect());
    if (OnPaint) {
        Application->Guard(this, [this] { OnPaint(this); });
    }
}

// origin is the control's top-left corner in form coordinates, and clip is its parent's visible
// part; intersecting the two keeps children inside their ancestors. Example: a 100x50 control at
// (250, 10) under the clip (0, 0, 300, 240) paints only (250, 10)-(300, 60).
void TForm::PaintControl(TControl& control, TPoint origin, const TRect& clip) {
    if (!control.Visible()) {
        return;
    }
    const TRect area = Bounds(origin.X, origin.Y, control.Width(), control.Height());
    const TRect visible{std::max(area.Left, clip.Left), std::max(area.Top, clip.Top),
                        std::min(area.Right, clip.Right), std::min(area.Bottom, clip.Bottom)};
    // Nothing of a fully clipped control, including its children, is painted.
    if (visible.Width() <= 0 || visible.Height() <= 0) {
        return;
    }
    // The canvas is retargeted for each control, and its font, brush and pen are reset to that
    // control's defaults, so one control's drawing state does not carry over to the next.
    canvas_.SetTarget({surface_.data(), width_, height_, width_}, origin, visible);
    canvas_.Font()->Assign(*control.Font());
    canvas_.Brush()->Color = control.Color();
    canvas_.Brush()->Style = bsSolid;
    canvas_.Pen()->Color = clBlack;
    canvas_.Pen()->Style = psSolid;
    canvas_.Pen()->Width = 1;
    Application->Guard(&control, [this, &control] { control.Paint(canvas_); });
    if (auto* container = dynamic_cast<TWinControl*>(&control)) {
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* child = container->Controls(i);
            PaintControl(*child, {origin.X + child->Left(), origin.Y + child->Top()}, visible);
        }
    }
}

// Pending focus is settled first, so the focus frame is drawn on the right control. needsPaint_ is
// cleared even when nothing is drawn. The surface is resized to width times height for each paint,
// filled by the form and then by its children, and then presented.
void TForm::PaintNow() {
    SettleFocus();
    needsPaint_ = false;
    // Handle() may create the window at this point.
    if (!visible_ || width_ <= 0 || height_ <= 0 || Handle() == nullptr) {
        return;
    }
    surface_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    const TSurface surface{surface_.data(), width_, height_, width_};
    canvas_.SetTarget(surface);
    canvas_.Font()->Assign(*Font());
    Paint(canvas_);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        PaintControl(*child, {child->Left(), child->Top()}, Rect(0, 0, width_, height_));
    }
    // After the children's clipped targets, the canvas is reset to the whole surface.
    canvas_.SetTarget(surface);
    CurrentBackend().Present(handle_, surface_.data(), width_, height_, width_, false);
}

// --- input ---

static bool IsDialogKey(WORD key) {
    // Only Return, Escape and Tab are passed on to DialogKey.
    return key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB;
}

// Offers a dialog key to every control, depth first; true when one took it.
static bool OfferDialogKey(TWinControl& container, WORD key, TShiftState shift) {
    // Each control is asked before its own children, and a hidden or disabled control's whole
    // subtree is skipped.
    for (int i = 0; i < container.ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(container.Controls(i));
        if (child == nullptr || !child->Visible() || !child->Enabled()) {
            continue;
        }
        if (child->DialogKey(key, shift) || OfferDialogKey(*child, key, shift)) {
            return true;
        }
    }
    return false;
}

bool TForm::DialogKey(WORD Key, TShiftState Shift) {
    // Tab moves the focus forward and Shift+Tab backward, and the key counts as taken even when no
    // control qualifies. Tab with Ctrl or Alt is offered to the controls like the other dialog
    // keys.
    if (Key == VK_TAB && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        SelectNext(activeControl_, !Shift.Contains(ssShift));
        return true;
    }
    return OfferDialogKey(*this, Key, Shift);
}

// Backend text counts only when it converts to exactly one code page 1250 byte. Without text, only
// Return, Escape, Backspace and Tab give characters, so any other key produces no KeyPress.
static char TypedChar(WORD key, const std::string& utf8) {
    if (!utf8.empty()) {
        const std::string text = Utf8ToCp1250(utf8);
        return text.size() == 1 ? text[0] : '\0';
    }
    switch (key) {
    case VK_RETURN:
        return '\r';
    case VK_ESCAPE:
        return '\x1B';
    case VK_BACK:
        return '\b';
    case VK_TAB:
        return '\t';
    default:
        return '\0';
    }
}

// An active control that can no longer take the focus gets no keys.
TWinControl* TForm::KeyTarget() const {
    return activeControl_ != nullptr && activeControl_->CanFocus() ? activeControl_ : nullptr;
}

// The form sees a key first when KeyPreview is set or no control has the focus, and the focused
// control sees it next; either can set the key to 0 to stop it. A key down that is still a dialog
// key then goes to DialogKey, and a KeyPress follows only when no dialog handler took the key and
// the key yields a character.
void TForm::HandleKey(const InputEvent& event) {
    const WORD virtualKey = platform::ScancodeToVirtualKey(event.scancode);
    // Keys without a virtual-key code are dropped entirely.
    if (virtualKey == 0) {
        return;
    }
    WORD key = virtualKey;
    const TShiftState shift = platform::CurrentShiftState();
    // A handler may move the focus or free the focused control: the target is read anew.
    const bool formFirst = KeyPreview || KeyTarget() == nullptr;
    if (event.kind == InputEvent::Kind::KeyUp) {
        Application->Guard(this, [&] {
            if (formFirst) {
                KeyUp(key, shift);
            }
            if (TWinControl* target = KeyTarget(); key != 0 && target != nullptr) {
                target->KeyUp(key, shift);
            }
        });
        return;
    }
    bool taken = false;
    Application->Guard(this, [&] {
        if (formFirst) {
            KeyDown(key, shift);
        }
        if (TWinControl* target = KeyTarget(); key != 0 && target != nullptr) {
            target->KeyDown(key, shift);
        }
        if (key != 0 && IsDialogKey(key)) {
            taken = DialogKey(key, shift);
        }
    });
    // The character comes from the original virtual key, so zeroing the key in KeyDown does not
    // stop the KeyPress.
    char c = TypedChar(virtualKey, event.text);
    if (taken || c == '\0') {
        return;
    }
    Application->Guard(this, [&] {
        if (formFirst) {
            KeyPress(c);
        }
        // The form's KeyPress may have zeroed c, which stops it here.
        if (TWinControl* target = KeyTarget(); c != '\0' && target != nullptr) {
            target->KeyPress(c);
        }
    });
}

// Button numbers 2 and 3 map to middle and right, and any other number is treated as left.
static TMouseButton ToButton(int button) {
    return button == 3 ? mbRight : button == 2 ? mbMiddle : mbLeft;
}

static unsigned ButtonFlag(TMouseButton button) {
    return button == mbRight ? ssRight : button == mbMiddle ? ssMiddle : ssLeft;
}

// Finds the deepest control under the pointer, or the form itself. While a capture is held, moves
// and the release go to the capturing control; a press takes the capture and may move the focus.
void TForm::HandleMouse(const InputEvent& event) {
    const TPoint point{event.x, event.y};
    TControl* under = ControlAtPos(point);
    if (under == nullptr) {
        under = this;
    }
    const unsigned keys = platform::CurrentShiftState().Bits();
    switch (event.kind) {
    case InputEvent::Kind::MouseMove: {
        PointAt(under);
        TControl* target = mouseCapture_ != nullptr ? mouseCapture_ : under;
        const TPoint local = target->FormToClient(point);
        // While captured, a move also reports the capturing button as held, in addition to the
        // modifier bits.
        const unsigned held = mouseCapture_ != nullptr ? ButtonFlag(captureButton_) : 0;
        Application->Guard(target, [&] { target->MouseMove(keys | held, local.X, local.Y); });
        // Read anew: the handler may have changed the cursor or freed the control.
        const TControl* pointed = mouseCapture_ != nullptr ? mouseCapture_ : ControlAtPos(point);
        CurrentBackend().SetPointer(
            handle_, platform::PointerFor(pointed != nullptr ? pointed->Cursor() : Cursor()));
        break;
    }
    case InputEvent::Kind::MouseDown: {
        const TMouseButton button = ToButton(event.button);
        if (auto* focusable = dynamic_cast<TWinControl*>(under);
            focusable != nullptr && focusable != this && focusable->TabStop &&
            focusable->CanFocus()) {
            SetActiveControl(focusable);
        }
        // Any pressed control takes the capture, whether it is focusable or not, including the
        // form itself.
        mouseCapture_ = under;
        captureButton_ = button;
        const TPoint local = under->FormToClient(point);
        Application->Guard(
            under, [&] { under->MouseDown(button, keys | ButtonFlag(button), local.X, local.Y); });
        break;
    }
    case InputEvent::Kind::MouseUp: {
        const TMouseButton button = ToButton(event.button);
        TControl* target = mouseCapture_ != nullptr ? mouseCapture_ : under;
        // A click needs a left press and a release on the same control, with the pointer still
        // over it. A release with no earlier press finds mouseCapture_ null and gives no click,
        // and a press on a control followed by a release outside it gives none either.
        const bool clicked = button == mbLeft && mouseCapture_ == target && target == under;
        // A release of a different button than the one that took the capture keeps the capture.
        if (button == captureButton_) {
            mouseCapture_ = nullptr;
        }
        const TPoint local = target->FormToClient(point);
        Application->Guard(target, [&] { target->MouseUp(button, keys, local.X, local.Y); });
        // The handler may have freed the control; a click goes only to one still under the point.
        if (clicked && ControlAtPos(point) == target) {
            Application->Guard(target, [&] { target->Click(); });
        } else if (clicked && target == this && ControlAtPos(point) == nullptr) {
            Application->Guard(this, [&] { Click(); });
        }
        break;
    }
    default:
        break;
    }
}

// Adds wheel deltas into whole notches of WHEEL_DELTA. Each notch is offered to the control under
// the pointer and then to its parents, until one of them handles it. Example: half a notch and
// then three quarters fire one notch and keep a quarter, and a turn the other way throws that
// quarter away.
void TForm::HandleWheel(const InputEvent& event) {
    // What is left of a notch waits for the next turn the same way; a turn back starts anew.
    if ((wheelRest_ < 0) != (event.wheelDelta < 0)) {
        wheelRest_ = 0;
    }
    wheelRest_ += event.wheelDelta;
    const TPoint point{event.x, event.y};
    const unsigned keys = platform::CurrentShiftState().Bits();
    while (wheelRest_ >= WHEEL_DELTA || wheelRest_ <= -WHEEL_DELTA) {
        const int notch = wheelRest_ > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
        wheelRest_ -= notch;
        // The control under the pointer, then its parents; read anew for each notch, as a
        // handler may change what is there.
        TControl* target = ControlAtPos(point);
        if (target == nullptr) {
            target = this;
        }
        bool handled = false;
        while (target != nullptr && !handled) {
            TControl* current = target;
            Application->Guard(current,
                               [&] { handled = current->DoMouseWheel(keys, notch, point); });
            // The parent is read after the handler runs, and a null parent ends the loop.
            target = current->Parent();
        }
    }
}

// Records the control now under the pointer and sends MouseLeave to the previous one when it
// changes. No matching enter call exists.
void TForm::PointAt(TControl* control) {
    TControl* left = pointed_;
    pointed_ = control;
    if (left != nullptr && left != control) {
        Application->Guard(left, [left] { left->MouseLeave(); });
    }
}

void TForm::DispatchEvent(const InputEvent& event) {
    // A focus that a handler took away between messages goes on before this one.
    SettleFocus();
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        HandleKey(event);
        break;
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
    case InputEvent::Kind::MouseMove:
        HandleMouse(event);
        break;
    case InputEvent::Kind::MouseLeave:
        PointAt(nullptr);
        break;
    case InputEvent::Kind::MouseWheel:
        HandleWheel(event);
        break;
    case InputEvent::Kind::Close:
        Close();
        break;
    case InputEvent::Kind::Resized:
        // A resize from the window carries the new client size in x and y. The base SetBounds is
        // used so the window is not sent its own size back.
        TWinControl::SetBounds(left_, top_, event.x, event.y);
        MarkDirty();
        break;
    case InputEvent::Kind::FocusGained:
    case InputEvent::Kind::FocusLost:
        // The form's active control is drawn with its focus frame only while the form has the
        // focus, which may come after the form was first drawn.
        if (activeControl_ != nullptr) {
            MarkDirty();
        }
        break;
    case InputEvent::Kind::Quit:
        // A quit request is the application's.
        break;
    }
}
