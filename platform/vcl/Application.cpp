/*
 * Runs the program's one application object and screen. It keeps the list of live forms and which
 * one is the main form, pulls input events from the current backend, hands each event to the form
 * whose window it names, repaints forms that ask for it and calls the idle handler. Run shows the
 * main form, then loops through processing messages, going idle and waiting, until Terminated is
 * set or the main form is gone. Removing the main form sets Terminated. An exception from a
 * handler goes to OnException, or else to a message box titled with Title.
 */
#include "platform/rtl/Cp1250.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/KeyState.h"
#include "platform/win/IconGroup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using platform::CurrentBackend;

namespace {
// How long one wait for the next message lasts before the loop looks at Terminated again.
constexpr int kWaitSliceMs = 100;
// The wait while a held part repeats, well under its repeat interval.
constexpr int kHeldWaitMs = 10;

// Gives the executable's file name without its extension. For example, "Game.exe" has the
// extension ".exe", so four characters are cut and "Game" is left. A name with no dot gets an
// empty extension and stays whole.
std::string DefaultTitle() {
    std::string name = ExtractFileName(platform::ExecutablePath());
    const std::string ext = ExtractFileExt(name);
    name.resize(name.size() - ext.size());
    return name;
}
} // namespace

namespace vcl_detail {
TApplication& ApplicationInstance() {
    // Never destroyed: forms may outlive static destructors of other units.
    static TApplication* application = new TApplication();
    return *application;
}
// Made the same way as the application instance: allocated once on first use and never freed.
TScreen& ScreenInstance() {
    static TScreen* screen = new TScreen();
    return *screen;
}
} // namespace vcl_detail

TApplication::TApplication() : TComponent(nullptr), Title(DefaultTitle()) {}

TApplication::~TApplication() {
    DestroyForms();
}

// Ends the process with status 1 before any form exists when the backend reports that it has no
// display.
void TApplication::Initialize() {
    if (!CurrentBackend().DisplayReady()) {
        EndWithoutWindows("no display to show a window on");
    }
}

// Writes "exe-name: what (backend failure)" to stderr and exits with status 1. It never returns.
void TApplication::EndWithoutWindows(const std::string& what) {
    std::fprintf(stderr, "%s: %s (%s)\n", ExtractFileName(platform::ExecutablePath()).c_str(),
                 what.c_str(), CurrentBackend().Failure().c_str());
    std::exit(1);
}

// Only sets a form when no main form is set, so the first form created becomes the main form.
void TApplication::NoteCreated(TForm* form) {
    if (mainForm_ == nullptr) {
        mainForm_ = form;
    }
}

// A form added twice is kept once.
void TApplication::AddForm(TForm* form) {
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) {
        forms_.push_back(form);
    }
}

// Setting terminated_ here is what ends Run's loop when the main form goes away.
void TApplication::RemoveForm(TForm* form) {
    std::erase(forms_, form);
    if (mainForm_ == form) {
        mainForm_ = nullptr;
        terminated_ = true;
    }
}

// A null window matches no form, even a form whose handle_ is still null.
TForm* TApplication::FindForm(HWND window) const {
    if (window == nullptr) {
        return nullptr;
    }
    for (TForm* form : forms_) {
        if (form->handle_ == window) {
            return form;
        }
    }
    return nullptr;
}

// A Quit event closes every form and reaches no form. Key events update the tracked key state
// before routing, so that state changes even when no form takes the event.
void TApplication::Dispatch(const platform::InputEvent& event) {
    if (event.kind == platform::InputEvent::Kind::Quit) {
        CloseAll();
        return;
    }
    if (event.kind == platform::InputEvent::Kind::KeyDown ||
        event.kind == platform::InputEvent::Kind::KeyUp) {
        platform::TrackKeyMessage(event.scancode,
                                  event.kind == platform::InputEvent::Kind::KeyDown);
    }
    TForm* form = FindForm(event.window);
    if (form == nullptr && event.window == nullptr) {
        // Keys typed while no window of the backend had the focus go to the main form.
        form = mainForm_;
    }
    // An event for a window that belongs to no form is dropped.
    if (form != nullptr) {
        form->DispatchEvent(event);
    }
}

void TApplication::PaintForms() {
    // Goes by index and rereads the size on each pass, so a form added while another one paints
    // does not break the walk the way a stale iterator would.
    for (std::size_t i = 0; i < forms_.size(); ++i) {
        TForm* form = forms_[i];
        if (form->Visible() && form->NeedsPaint()) {
            form->PaintNow();
        }
    }
}

void TApplication::CloseAll() {
    // A report window's loop ends when its form is hidden, so the newest goes first; closing the
    // main form ends Run, which then destroys the forms as on any other way out.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        (*it)->Close();
    }
    Terminate();
}

void TApplication::ProcessMessages() {
    // Each loop has its own event: a handler may run a nested loop (a report window's).
    platform::InputEvent event;
    while (CurrentBackend().PollEvent(event)) {
        Dispatch(event);
    }
    // A held part repeats once per pass, after the queued events are handled.
    if (heldRepeat_ != nullptr) {
        heldRepeat_->Repeat();
    }
    PaintForms();
}

// Waits up to timeoutMs for one event. It returns false on a timeout; otherwise it dispatches that
// one event and returns true.
bool TApplication::WaitMessage(int timeoutMs) {
    platform::InputEvent event;
    if (!CurrentBackend().WaitEvent(event, timeoutMs)) {
        return false;
    }
    Dispatch(event);
    return true;
}

// Without an OnIdle handler this reports done. A handler can clear done to get another pass
// straight away, with no wait.
bool TApplication::DoIdle() {
    bool done = true;
    if (OnIdle) {
        Guard(this, [this, &done] { OnIdle(this, done); });
    }
    return done;
}

// Returns true without running the idle handler once processing sets terminated_.
bool TApplication::HandleMessage() {
    ProcessMessages();
    if (terminated_) {
        return true;
    }
    return DoIdle();
}

void TApplication::ShowMainForm() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
    }
}

void TApplication::Run() {
    ShowMainForm();
    while (!terminated_ && mainForm_ != nullptr) {
        ProcessMessages();
        if (terminated_) {
            break;
        }
        // The inner wait repeats only while nothing arrives and no part is held. While a part is
        // held, each 10 ms wait goes back to the outer loop, so ProcessMessages repeats that part.
        if (DoIdle()) {
            // Done: nothing runs until the next message arrives, or a held part repeats.
            while (!terminated_ &&
                   !WaitMessage(heldRepeat_ != nullptr ? kHeldWaitMs : kWaitSliceMs) &&
                   heldRepeat_ == nullptr) {
            }
        }
    }
    // The forms are destroyed however the loop ends.
    DestroyForms();
}

std::string TApplication::ExeName() const {
    return platform::ExecutablePath();
}

HWND TApplication::Handle() const {
    return mainForm_ != nullptr ? mainForm_->handle_ : nullptr;
}

// Reads the MAINICON group from the executable once. iconRead_ is set before the load, so a
// missing icon is not looked up again, and later calls return null.
std::shared_ptr<const std::vector<platform::IconImage>> TApplication::Icon() {
    if (!iconRead_) {
        iconRead_ = true;
        if (std::optional<platform::IconGroup> group =
                platform::LoadIconGroup(ExeName(), "MAINICON")) {
            icon_ =
                std::make_shared<const std::vector<platform::IconImage>>(std::move(group->images));
        }
    }
    return icon_;
}

// If the OnException handler throws, that exception is shown instead. An exception not derived
// from std::exception is shown as "Unknown exception".
void TApplication::HandleException(TObject* Sender, const std::exception& E) {
    if (!OnException) {
        ShowException(E);
        return;
    }
    try {
        OnException(Sender, E);
    } catch (const std::exception& inner) {
        ShowException(inner);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& E) {
    std::string message = E.what();
    // Adds a period when the last byte sorts above '.'. For example, "File not found" becomes
    // "File not found.", while "Done." and "Stop!" ('!' is below '.') stay as they are. Code page
    // 1250 letters above 0x7F also get one.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    // Title and message are kept in code page 1250 and converted to UTF-8 for the backend. The box
    // is owned by the main form's window, or by none.
    CurrentBackend().ShowMessageBox(Handle(), Cp1250ToUtf8(Title), Cp1250ToUtf8(message), true);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    return MessageBoxA(Handle(), text.c_str(), caption.c_str(), flags);
}

// Puts the object back into its startup state so that it can run again in the same process, and
// clears the tracked key state as well.
void TApplication::Reset() {
    DestroyForms();
    mainForm_ = nullptr;
    OnIdle = nullptr;
    OnException = nullptr;
    Title = DefaultTitle();
    terminated_ = false;
    heldRepeat_ = nullptr;
    platform::ResetKeyMessages();
}

// Read from the backend's desktop on every call, not cached.
int TScreen::Width() const {
    return CurrentBackend().Desktop().width;
}
int TScreen::Height() const {
    return CurrentBackend().Desktop().height;
}
