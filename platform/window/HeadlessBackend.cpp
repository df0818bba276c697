/*
 * An in-memory window backend: windows live in a map keyed by handles counted up from 1, and focus
 * and key changes push input events onto one queue that TakeEvent, PollEvent and WaitEvent drain
 * in order. Showing a window gives it the focus through MoveFocus, which queues FocusLost for the
 * old holder before FocusGained for the new one. PressKey and ReleaseKey keep the key table that
 * KeyState returns in step with the events they queue. Presented frames are copied so LastFrame
 * can read them back, and message boxes are only recorded.
 */
#include "platform/window/WindowBackend.h"

#include "platform/base/Clock.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <deque>
#include <map>

namespace platform {

namespace {

struct HeadlessWindow {
    WindowDesc desc;
    int x = 0, y = 0;
    bool visible = false;
    Pointer pointer = Pointer::Arrow;
    // Holds frameWidth * frameHeight pixels packed row after row, with no padding, whatever pitch
    // the caller presented with.
    std::vector<uint32_t> frame;
    int frameWidth = 0, frameHeight = 0;
};

// What an unshifted US keyboard types for a key.
std::string TypedText(int scancode, bool shift) {
    // Letters follow the scancode's offset from A: scancode A + 2 with shift held gives 'A' + 2,
    // "C"; shift changes nothing below.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const char base = shift ? 'A' : 'a';
        return std::string(1, static_cast<char>(base + (scancode - SDL_SCANCODE_A)));
    }
    // SDL numbers 0 after 9, so the '1'-based offset covers only 1 to 9 and 0 has its own case.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return std::string(1, static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    }
    switch (scancode) {
    case SDL_SCANCODE_0:
        return "0";
    case SDL_SCANCODE_SPACE:
        return " ";
    case SDL_SCANCODE_MINUS:
        return "-";
    case SDL_SCANCODE_EQUALS:
        return "=";
    case SDL_SCANCODE_COMMA:
        return ",";
    case SDL_SCANCODE_PERIOD:
        return ".";
    case SDL_SCANCODE_SLASH:
        return "/";
    // Any other key types nothing, leaving the KeyDown event's text empty.
    default:
        return {};
    }
}

} // namespace

struct HeadlessBackend::Impl {
    std::map<HWND, HeadlessWindow> windows;
    // Starts at 1 and only grows, so no handle is ever nullptr, which focus uses for "no window".
    uintptr_t nextId = 1;
    HWND focused = nullptr;
    std::deque<InputEvent> queue;
    // Indexed by scancode, 1 while the key is held; PressKey and ReleaseKey accept only 1 to 511.
    uint8_t keys[512] = {};
    DisplayMode desktop{1024, 768, 60, "headless"};
    std::vector<MessageBoxRecord> boxes;
    // Stays empty, so LastFrame can return a reference for a handle it does not know.
    std::vector<uint32_t> none;

    HeadlessWindow* Find(HWND window) {
        const auto it = windows.find(window);
        return it == windows.end() ? nullptr : &it->second;
    }
    // Nothing is queued when the focus does not change; moving from window 1 to 2 queues
    // FocusLost(1), then FocusGained(2).
    void MoveFocus(HWND window) {
        if (focused == window) {
            return;
        }
        if (focused != nullptr) {
            queue.push_back({.kind = InputEvent::Kind::FocusLost, .window = focused});
        }
        focused = window;
        if (window != nullptr) {
            queue.push_back({.kind = InputEvent::Kind::FocusGained, .window = window});
        }
    }
};

HeadlessBackend::HeadlessBackend() : impl_(std::make_unique<Impl>()) {}
HeadlessBackend::~HeadlessBackend() = default;

HWND HeadlessBackend::CreateWindow(const WindowDesc& desc) {
    const HWND handle = reinterpret_cast<HWND>(impl_->nextId++);
    HeadlessWindow& w = impl_->windows[handle];
    w.desc = desc;
    // A negative position centres the window: an 800-wide client on the 1024-wide desktop gets x =
    // (1024 - 800) / 2 = 112.
    w.x = desc.x < 0 ? (impl_->desktop.width - desc.clientWidth) / 2 : desc.x;
    w.y = desc.y < 0 ? (impl_->desktop.height - desc.clientHeight) / 2 : desc.y;
    return handle;
}

void HeadlessBackend::DestroyWindow(HWND window) {
    impl_->windows.erase(window);
    if (impl_->focused == window) {
        impl_->focused = nullptr;
    }
    // The focus is cleared without a FocusLost event, and events already queued for the window are
    // dropped, so none arrive for a dead handle.
    std::erase_if(impl_->queue, [window](const InputEvent& e) { return e.window == window; });
}

void HeadlessBackend::ShowWindow(HWND window, bool visible) {
    HeadlessWindow* w = impl_->Find(window);
    if (w == nullptr) {
        return;
    }
    w->visible = visible;
    // A window that is shown takes the focus, as a desktop gives it.
    if (visible) {
        impl_->MoveFocus(window);
    } else if (impl_->focused == window) {
        impl_->MoveFocus(nullptr);
    }
}

void HeadlessBackend::SetTitle(HWND window, const std::string& utf8Title) {
    if (HeadlessWindow* w = impl_->Find(window)) {
        w->desc.title = utf8Title;
    }
}

void HeadlessBackend::SetBounds(HWND window, int x, int y, int clientWidth, int clientHeight) {
    if (HeadlessWindow* w = impl_->Find(window)) {
        w->x = x;
        w->y = y;
        w->desc.clientWidth = clientWidth;
        w->desc.clientHeight = clientHeight;
    }
}

bool HeadlessBackend::GetClientSize(HWND window, int& width, int& height) {
    const HeadlessWindow* w = impl_->Find(window);
    if (w == nullptr) {
        return false;
    }
    width = w->desc.clientWidth;
    height = w->desc.clientHeight;
    return true;
}

bool HeadlessBackend::GetPosition(HWND window, int& x, int& y) {
    const HeadlessWindow* w = impl_->Find(window);
    if (w == nullptr) {
        return false;
    }
    x = w->x;
    y = w->y;
    return true;
}

bool HeadlessBackend::HasFocus(HWND window) {
    return window != nullptr && impl_->focused == window;
}

void HeadlessBackend::Focus(HWND window) {
    if (impl_->Find(window) != nullptr) {
        impl_->MoveFocus(window);
    }
}

void HeadlessBackend::SetFocus(HWND window, bool focused) {
    if (focused) {
        Focus(window);
    } else if (impl_->focused == window) {
        impl_->MoveFocus(nullptr);
    }
}

void HeadlessBackend::Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                              bool vsync) {
    (void)vsync;
    HeadlessWindow* w = impl_->Find(window);
    if (w == nullptr || argb == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // pitch counts pixels, not bytes: with pitch 10 and width 8, row 1 is read from argb[10..17]
    // and stored at frame[8..15].
    w->frame.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::copy_n(argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch), width,
                    w->frame.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    w->frameWidth = width;
    w->frameHeight = height;
    // Counts only frames that were stored; rejected calls return before this.
    ++presentCount_;
}

bool HeadlessBackend::TakeEvent(InputEvent& event) {
    if (impl_->queue.empty()) {
        return false;
    }
    event = std::move(impl_->queue.front());
    impl_->queue.pop_front();
    return true;
}

bool HeadlessBackend::PollEvent(InputEvent& event) {
    // The hook runs only on an empty queue, so it can feed events that this same call then
    // returns.
    if (impl_->queue.empty() && OnPoll) {
        OnPoll();
    }
    return TakeEvent(event);
}

bool HeadlessBackend::WaitEvent(InputEvent& event, int timeoutMs) {
    if (TakeEvent(event)) {
        return true;
    }
    // The hook takes the place of the sleep; with no hook and no positive timeout, the second
    // check follows at once.
    if (OnWait) {
        OnWait(timeoutMs);
    } else if (timeoutMs > 0) {
        CurrentClock().Sleep(static_cast<uint32_t>(timeoutMs));
    }
    return TakeEvent(event);
}

const uint8_t* HeadlessBackend::KeyState() {
    return impl_->keys;
}

DisplayMode HeadlessBackend::Desktop() {
    return impl_->desktop;
}

void HeadlessBackend::SetDesktop(const DisplayMode& mode) {
    impl_->desktop = mode;
}

void HeadlessBackend::PressKey(int scancode) {
    // Pressing a key that is already held queues nothing, so no repeat events arise here.
    if (scancode <= 0 || scancode >= 512 || impl_->keys[scancode] != 0) {
        return;
    }
    impl_->keys[scancode] = 1;
    // Read after the key is marked held, so a shift key counts for the letters pressed after it.
    const bool shift =
        impl_->keys[SDL_SCANCODE_LSHIFT] != 0 || impl_->keys[SDL_SCANCODE_RSHIFT] != 0;
    // Goes to the focused window, which is nullptr when no window has the focus.
    impl_->queue.push_back({.kind = InputEvent::Kind::KeyDown,
                            .window = impl_->focused,
                            .scancode = scancode,
                            .text = TypedText(scancode, shift)});
}

void HeadlessBackend::ReleaseKey(int scancode) {
    if (scancode <= 0 || scancode >= 512 || impl_->keys[scancode] == 0) {
        return;
    }
    impl_->keys[scancode] = 0;
    impl_->queue.push_back(
        {.kind = InputEvent::Kind::KeyUp, .window = impl_->focused, .scancode = scancode});
}

void HeadlessBackend::QueueEvent(const InputEvent& event) {
    impl_->queue.push_back(event);
}

// The reference stays valid while the window exists, since map nodes do not move; a later Present
// may resize the vector it refers to.
const std::vector<uint32_t>& HeadlessBackend::LastFrame(HWND window, int& width, int& height) {
    const HeadlessWindow* w = impl_->Find(window);
    if (w == nullptr) {
        width = height = 0;
        return impl_->none;
    }
    width = w->frameWidth;
    height = w->frameHeight;
    return w->frame;
}

std::vector<HWND> HeadlessBackend::Windows() const {
    std::vector<HWND> result;
    // std::map orders by handle value, so the handles come out in creation order.
    for (const auto& [handle, w] : impl_->windows) {
        result.push_back(handle);
    }
    return result;
}

const WindowDesc* HeadlessBackend::Describe(HWND window) const {
    const HeadlessWindow* w = impl_->Find(window);
    return w == nullptr ? nullptr : &w->desc;
}

bool HeadlessBackend::IsVisible(HWND window) const {
    const HeadlessWindow* w = impl_->Find(window);
    return w != nullptr && w->visible;
}

void HeadlessBackend::SetPointer(HWND window, Pointer pointer) {
    if (HeadlessWindow* w = impl_->Find(window)) {
        w->pointer = pointer;
    }
}

Pointer HeadlessBackend::PointerOf(HWND window) const {
    const HeadlessWindow* w = impl_->Find(window);
    return w == nullptr ? Pointer::Arrow : w->pointer;
}

void HeadlessBackend::Restyle(HWND window, const WindowDesc& desc) {
    if (HeadlessWindow* w = impl_->Find(window)) {
        // Title, client size and position come from the old description and every other field from
        // the new one, fullScreen included.
        const WindowDesc old = w->desc;
        w->desc = desc;
        w->desc.title = old.title;
        w->desc.clientWidth = old.clientWidth;
        w->desc.clientHeight = old.clientHeight;
        w->desc.x = old.x;
        w->desc.y = old.y;
    }
}

void HeadlessBackend::SetFullScreen(HWND window, bool fullScreen) {
    if (HeadlessWindow* w = impl_->Find(window)) {
        w->desc.fullScreen = fullScreen;
    }
}

bool HeadlessBackend::IsFullScreen(HWND window) {
    const HeadlessWindow* w = impl_->Find(window);
    return w != nullptr && w->desc.fullScreen;
}

void HeadlessBackend::ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                                     bool error) {
    // Only recorded for MessageBoxes to return; nothing is shown, and the list grows until
    // ClearMessageBoxes.
    impl_->boxes.push_back({window, title, text, error});
}

const std::vector<HeadlessBackend::MessageBoxRecord>& HeadlessBackend::MessageBoxes() const {
    return impl_->boxes;
}

void HeadlessBackend::ClearMessageBoxes() {
    impl_->boxes.clear();
}

} // namespace platform
