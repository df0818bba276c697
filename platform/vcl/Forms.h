// Forms (the program's windows), the application object with its message loop, and the screen.
// A form is a window of the window backend; it paints itself and its controls into a surface in
// memory and hands it to the backend's Present.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/win/Windows.h"
#include "platform/window/WindowBackend.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter, poDesktopCenter };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

using TModalResult = int;
inline constexpr TModalResult mrOk = 1;

// A window. Derived forms set their controls and bind their events in the constructor, as the
// form resource does; OnCreate runs from AfterConstruction (Application->CreateForm calls it).
// The backend window is made when the form is first shown or its Handle is asked for.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    const char* ClassName() const override { return "TForm"; }
    // Fires OnCreate; an exception escaping it goes to the application's exception handling and
    // the form stays created.
    virtual void AfterConstruction();
    // Fires OnDestroy (Free calls it before the form goes).
    void BeforeDestruction() override;

    HWND Handle() override;
    bool HandleCreated() const { return handle_ != nullptr; }

    // A form's size is its client size: the backend keeps any frame outside it.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool value) override;
    void SetCaption(std::string value) override;
    void SetCursor(TCursor value) override;
    bool CanFocus() const override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TPosition Position() const { return position_; }
    // Takes effect when the form is next shown; on a shown form a centring position re-centres it.
    void SetPosition(TPosition value);
    // Full screen: the desktop's whole screen, the client area scaled and letterboxed.
    // A full-screen device may put the window there too; the window's state counts.
    bool FullScreen() const;
    void SetFullScreen(bool value);
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;

    // The form sees every key before the focused control.
    bool KeyPreview = false;
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);
    // Focuses the next (GoForward) or previous shown, enabled control with TabStop after
    // CurControl in the tab order: each parent's controls in the order they were made, depth
    // first, wrapping at the ends (CurControl itself comes last); from the first or the last one
    // when CurControl is nullptr.
    void SelectNext(TWinControl* CurControl, bool GoForward);
    // Tab and Shift+Tab move the focus; other dialog keys are offered to the controls.
    bool DialogKey(WORD Key, TShiftState Shift) override;
    // The form's window has the input focus.
    bool Focused() const override;
    void SetFocus() override;

    // Closing the main form ends the application; any other form is hidden.
    void Close();
    void Show() { SetVisible(true); }

    // The canvas of the form's whole client area (valid inside OnPaint).
    TCanvas* Canvas() { return &canvas_; }
    // Paints the form and its visible controls at once and presents the surface.
    void PaintNow();
    // True when something is waiting to be painted.
    bool NeedsPaint() const { return needsPaint_; }
    void MarkDirty() { needsPaint_ = true; }
    // The form's surface as last painted (ARGB, ClientWidth x ClientHeight).
    const std::vector<uint32_t>& Surface() const { return surface_; }

    // Input from the backend, in client coordinates; used by the message loop.
    void DispatchEvent(const platform::InputEvent& event);

    void Paint(TCanvas& canvas) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    // Test seam: runs after each paint, so a test can act from inside a modal window's loop;
    // nothing in the system binds it.
    TNotifyEvent OnPaint;

private:
    void CreateHandle();
    void ApplyStyle();
    void PlaceByPosition();
    void HandleKey(const platform::InputEvent& event);
    TWinControl* KeyTarget() const;
    void HandleMouse(const platform::InputEvent& event);
    // The control under the pointer changes (nullptr: the pointer left the window); the one it
    // was over is told.
    void PointAt(TControl* control);
    TWinControl* FindNextControl(TWinControl* current, bool forward) const;
    // The focused control can no longer take the keys: the focus goes to the next control once
    // the running handler is done (SettleFocus), so that a button that disables itself in its
    // click hands it to what the click showed.
    void MoveFocusOn();
    void SettleFocus();
    // The wheel, once per whole notch, to the control under the pointer and up its parents.
    void HandleWheel(const platform::InputEvent& event);
    void PaintControl(TControl& control, TPoint origin, const TRect& clip);
    friend class TControl;
    friend class TWinControl;
    friend class TApplication;
    // A control of this form goes away: drop it, and every control inside it, as the active,
    // capturing or pointed-at control.
    void Forget(TControl* control);
    // A control is hidden: it and the controls inside it no longer follow the mouse.
    void DropCapture(TControl* control);
    platform::WindowDesc Describe() const;

    HWND handle_ = nullptr;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    bool fullScreen_ = false;
    bool placed_ = false;
    bool needsPaint_ = true;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusLeft_ = nullptr; // the focus moves on from here (MoveFocusOn)
    TControl* mouseCapture_ = nullptr;
    TControl* pointed_ = nullptr; // the control the pointer is over
    TMouseButton captureButton_ = mbLeft;
    int wheelRest_ = 0; // the wheel's movement short of a notch
    TCanvas canvas_;
    std::vector<uint32_t> surface_;
};

// Something the mouse holds down that acts again while held (a scroll bar's arrow or track): the
// message loop lets it act as the loop runs, so it needs no thread or timer of its own.
class THeldRepeat {
public:
    virtual void Repeat() = 0;

protected:
    ~THeldRepeat() = default;
};

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
// Handler of exceptions that escape event handlers; E is valid during the call.
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    const char* ClassName() const override { return "TApplication"; }

    // Ends the program when there is no display to show windows on.
    void Initialize();
    // With no window there is nobody to show anything to: says what failed and the backend's
    // reason in one line on the error stream and ends the program with exit code 1, as a desktop
    // program started without a desktop does.
    [[noreturn]] void EndWithoutWindows(const std::string& what);
    // Caption of error boxes.
    std::string Title;

    // Creates a form owned by the application into ref: construction, ref set, then OnCreate
    // (so handlers already see the variable). The first form created is the main form.
    template <class T> void CreateForm(T*& ref) {
        T* form = new T(this);
        ref = form;
        NoteCreated(form);
        form->AfterConstruction();
    }
    TForm* MainForm() const { return mainForm_; }

    // The message loop: shows the main form, then dispatches events and runs the idle handler
    // until Terminate or the main form closes; frees the forms on the way out. A quit request
    // from the backend (a signal, the session ending) closes every form, newest first.
    void Run();
    // What Run does before its loop; the harness starts its frame-by-frame loop with it too.
    void ShowMainForm();
    // Dispatches every waiting event, lets a held part repeat and paints what is invalid; runs no
    // idle handler.
    void ProcessMessages();
    // The part the mouse holds that repeats (there is one mouse, so one at most), or nullptr.
    THeldRepeat* HeldRepeat() const { return heldRepeat_; }
    void SetHeldRepeat(THeldRepeat* held) { heldRepeat_ = held; }
    // One loop step: dispatches the waiting events, paints, then makes one idle call (OnIdle with
    // Done = true). Returns Done. The harness drives the program frame by frame with this.
    bool HandleMessage();
    // Waits up to timeoutMs for one event and dispatches it; false when none came.
    bool WaitMessage(int timeoutMs);
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Frees every form the application owns (Run does it when it ends).
    void DestroyForms() { DestroyComponents(); }

    // The executable's full file name.
    std::string ExeName() const;
    // The application's window handle (the main form's window, nullptr before it has one).
    HWND Handle() const;
    // The icon every form's window shows: the group "MAINICON" of the executable's file, read when
    // a window first asks for it (nullptr when the file carries none).
    std::shared_ptr<const std::vector<platform::IconImage>> Icon();

    TIdleEvent OnIdle;
    TExceptionEvent OnException;

    // Hands an exception that escaped an event handler to OnException, or shows it.
    void HandleException(TObject* Sender, const std::exception& E);
    // The standard error box: the exception's message, the application title as caption.
    void ShowException(const std::exception& E);
    // A message box owned by the main form; returns the button pressed (IDOK ...).
    int MessageBox(const std::string& text, const std::string& caption, UINT flags = MB_OK);

    // Runs f, sending whatever it throws to HandleException; false when it threw.
    template <class F> bool Guard(TObject* sender, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            HandleException(sender, e);
        } catch (...) {
            HandleException(sender, Exception("Unknown exception"));
        }
        return false;
    }

    // Bookkeeping of forms: every form registers itself while it exists; the first one made with
    // CreateForm becomes the main form.
    void NoteCreated(TForm* form);
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);
    TForm* FindForm(HWND window) const;
    const std::vector<TForm*>& Forms() const { return forms_; }
    // Back to the state before Initialize (for tests): no forms, handlers, title or termination.
    void Reset();

private:
    void Dispatch(const platform::InputEvent& event);
    void CloseAll();
    void PaintForms();
    bool DoIdle();

    TForm* mainForm_ = nullptr;
    std::vector<TForm*> forms_;
    bool terminated_ = false;
    bool iconRead_ = false;
    THeldRepeat* heldRepeat_ = nullptr;
    std::shared_ptr<const std::vector<platform::IconImage>> icon_;
};

// The screen: the desktop of the window backend.
class TScreen : public TObject {
public:
    const char* ClassName() const override { return "TScreen"; }
    int Width() const;
    int Height() const;
    int DesktopWidth() const { return Width(); }
    int DesktopHeight() const { return Height(); }
    int DesktopLeft() const { return 0; }
    int DesktopTop() const { return 0; }
};

namespace vcl_detail {
TApplication& ApplicationInstance();
TScreen& ScreenInstance();
// Usable from any static initializer: the objects are made on first use.
struct ApplicationRef {
    TApplication* operator->() const { return &ApplicationInstance(); }
    TApplication& operator*() const { return ApplicationInstance(); }
    operator TApplication*() const { return &ApplicationInstance(); }
};
struct ScreenRef {
    TScreen* operator->() const { return &ScreenInstance(); }
    operator TScreen*() const { return &ScreenInstance(); }
};
} // namespace vcl_detail

inline constexpr vcl_detail::ApplicationRef Application{};
inline constexpr vcl_detail::ScreenRef Screen{};
