#include "platform/window/SdlBackend.h"

#include "platform/window/SdlVideo.h"
#include "platform/window/SdlWayland.h"
#include "platform/window/X11Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

static HWND ToHandle(Uint32 id) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
}

// The wheel's movement in notches of kWheelNotch, from SDL's precise amount: one event of a fast
// or fine-grained wheel carries several notches or part of one. A bound keeps a broken device's
// amount from counting out to millions of notches.
static int WheelDelta(const SDL_MouseWheelEvent& wheel) {
    constexpr float kMostNotches = 1000.0f;
    const float notches =
        wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.preciseY : wheel.preciseY;
    if (!std::isfinite(notches)) {
        return 0;
    }
    return static_cast<int>(
        std::lround(std::clamp(notches, -kMostNotches, kMostNotches) * kWheelNotch));
}

// SDL knows the window to be shown (on X11: once the server said it is mapped).
static bool Shown(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

// In a window, SDL's software renderer copies the frame 1:1 into the window's own surface, which
// follows every size a window manager gives the window (the GL renderer drew the first frame after
// such a resize at the old size, shifted); full screen scales it on the graphics card where there
// is one. A display that has no window surface of its own (Wayland, KMSDRM) takes whichever
// renderer SDL can make there, which follows the window's size as the client sets it itself.
static SDL_Renderer* MakeRenderer(SDL_Window* window, bool fullScreen) {
    constexpr Uint32 kSoftware = SDL_RENDERER_SOFTWARE;
    constexpr Uint32 kAny = 0; // SDL's renderers in its own order, the accelerated ones first
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, fullScreen ? kAny : kSoftware);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, fullScreen ? kSoftware : kAny);
    }
    return renderer;
}

SdlBackend::~SdlBackend() {
    for (auto& [handle, w] : windows_) {
        Destroy(w);
    }
    for (auto& [pointer, cursor] : cursors_) {
        SDL_FreeCursor(cursor);
    }
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlBackend::Destroy(Window& w) {
    if (w.texture != nullptr) {
        SDL_DestroyTexture(w.texture);
    }
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
}

bool SdlBackend::Ready() {
    if (!tried_) {
        tried_ = true;
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // A click on a window that the focus has just come to is a click, as on the system's own
        // desktop: SDL drops a press that it reads within 10 ms of the focus, which a busy program
        // reads together however far apart they came.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        // A window's surface is the display's own, not a GL texture in disguise (which has the GL
        // renderer's fault after a resize, see MakeRenderer); a display without one gives none.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        WaylandWithoutLibdecor();
        ready_ = StartSdlVideo(failure_);
        // The X server's size notices, which SDL keeps to itself when a window manager turns a
        // request down (see AdoptWindowManagerSize).
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    return ready_;
}

bool SdlBackend::NoDisplay() {
    const char* driver = Ready() ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
           std::strcmp(driver, "offscreen") == 0;
}

SdlBackend::Window* SdlBackend::Find(HWND window) {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

HWND SdlBackend::CreateWindow(const WindowDesc& desc) {
    if (!Ready()) {
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (desc.borderless) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if (desc.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (desc.topMost) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    if (desc.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int x = desc.x < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : desc.x;
    const int y = desc.y < 0 ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : desc.y;
    const int width = desc.clientWidth > 0 ? desc.clientWidth : 1;
    const int height = desc.clientHeight > 0 ? desc.clientHeight : 1;
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), x, y, width, height, flags);
    if (window == nullptr) {
        failure_ = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = MakeRenderer(window, desc.fullScreen);
    if (renderer == nullptr) {
        failure_ = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    const HWND handle = ToHandle(SDL_GetWindowID(window));
    Window& w = windows_[handle];
    w.window = window;
    w.renderer = renderer;
    w.clientWidth = width;
    w.clientHeight = height;
    w.desc = desc;
    w.xWindow = X11WindowOf(window);
    ApplyScaling(w);
    ApplyBorderIcons(w);
    ApplyOwner(w);
    ApplyIcon(w);
    return handle;
}

void SdlBackend::DestroyWindow(HWND window) {
    Window* w = Find(window);
    if (w == nullptr) {
        return;
    }
    const HWND owner = w->desc.owner;
    const bool focusToOwner = w->shown && FocusGoesToOwner(window, *w);
    Destroy(*w);
    windows_.erase(window);
    if (focused_ == window) {
        focused_ = nullptr;
    }
    if (focusToOwner) {
        ReturnFocusTo(owner);
    }
    UpdateCursor();
}

void SdlBackend::ShowWindow(HWND window, bool visible) {
    Window* w = Find(window);
    if (w == nullptr) {
        return;
    }
    w->shown = visible;
    if (visible) {
        if (X11MapWithoutWaiting(w->window)) {
            w->activateWhenShown = true;
        } else {
            SDL_ShowWindow(w->window);
            Activate(*w);
        }
        ApplyOwner(*w);
        if (w->desc.fullScreen) {
            X11CoverDisplayWithoutWindowManager(w->window);
            X11SetFullScreenState(w->window, true);
        }
        focused_ = window;
    } else {
        w->activateWhenShown = false;
        w->activateWhenRestored = false;
        const bool focusToOwner = FocusGoesToOwner(window, *w);
        if (Shown(w->window)) {
            SDL_HideWindow(w->window);
        } else {
            X11Withdraw(w->window);
        }
        if (focused_ == window) {
            focused_ = nullptr;
        }
        if (focusToOwner) {
            ReturnFocusTo(w->desc.owner);
        }
    }
    UpdateCursor();
}

void SdlBackend::Activate(Window& w) {
    w.activateWhenShown = false;
    const bool windowManager = X11WindowManagerRuns(w.window);
    // A window manager puts a window that belongs to another above its owner and gives it the
    // focus; asked again to activate it, some (i3) take a full-screen owner out of full screen.
    if (w.desc.owner == nullptr || !windowManager) {
        SDL_RaiseWindow(w.window);
    }
    // Without a window manager nobody gives a shown window the focus.
    if (!windowManager && w.xWindow != 0) {
        X11TrapErrors(w.window, [&w] { SDL_SetWindowInputFocus(w.window); });
    }
}

// A window manager that minimises an owned window minimises its owner with it (openbox). SDL takes
// a full-screen owner out of full screen when it sees it hidden while still mapped, and back in
// once it is shown again, and openbox gives the focus to a window that enters full screen: the
// owned window, brought back and focused first, then lost the keys to its owner, depending on
// whether SDL saw the owner hidden before openbox unmapped it. Once both are shown again, the
// owned window asks to be activated: behind SDL's request, which openbox thus carries out first.
void SdlBackend::ActivateRestored() {
    for (auto& entry : windows_) {
        Window& w = entry.second;
        const Window* owner = Find(w.desc.owner);
        if (w.activateWhenRestored && Shown(w.window) &&
            (owner == nullptr || Shown(owner->window))) {
            w.activateWhenRestored = false;
            SDL_Window* window = w.window;
            X11TrapErrors(window, [window] { SDL_RaiseWindow(window); });
        }
    }
}

void SdlBackend::ApplyOwner(Window& w) {
    const Window* owner = Find(w.desc.owner);
    SDL_Window* ownerWindow = owner != nullptr ? owner->window : nullptr;
    X11SetOwner(w.window, ownerWindow);
    WaylandSetOwner(w.window, ownerWindow);
}

bool SdlBackend::FocusGoesToOwner(HWND window, const Window& w) {
    // The server knows it at once; SDL learns that the focus went elsewhere only from its events.
    return w.desc.owner != nullptr &&
           X11FocusOnWindowOrNowhere(w.window).value_or(HasFocus(window));
}

void SdlBackend::ReturnFocusTo(HWND owner) {
    const Window* w = Find(owner);
    if (w == nullptr || !Shown(w->window)) {
        return;
    }
    Focus(owner);
    // Some window managers (i3) take the owner out of full screen while the other one shows.
    if (w->desc.fullScreen) {
        X11SetFullScreenState(w->window, true);
    }
}

void SdlBackend::SetTitle(HWND window, const std::string& utf8Title) {
    if (Window* w = Find(window)) {
        w->desc.title = utf8Title;
        SDL_SetWindowTitle(w->window, utf8Title.c_str());
    }
}

void SdlBackend::SetBounds(HWND window, int x, int y, int clientWidth, int clientHeight) {
    Window* w = Find(window);
    if (w == nullptr) {
        return;
    }
    w->clientWidth = clientWidth > 0 ? clientWidth : 1;
    w->clientHeight = clientHeight > 0 ? clientHeight : 1;
    ApplyScaling(*w);
    if (!w->desc.fullScreen) {
        RequestClientSize(*w);
        SDL_SetWindowPosition(w->window, x, y);
    }
}

bool SdlBackend::GetClientSize(HWND window, int& width, int& height) {
    const Window* w = Find(window);
    if (w == nullptr) {
        return false;
    }
    width = w->clientWidth;
    height = w->clientHeight;
    return true;
}

bool SdlBackend::GetPosition(HWND window, int& x, int& y) {
    const Window* w = Find(window);
    if (w == nullptr) {
        return false;
    }
    SDL_GetWindowPosition(w->window, &x, &y);
    return true;
}

bool SdlBackend::HasFocus(HWND window) {
    const Window* w = Find(window);
    if (w == nullptr) {
        return false;
    }
    if (NoDisplay()) {
        return focused_ == window;
    }
    return (SDL_GetWindowFlags(w->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SdlBackend::Focus(HWND window) {
    // A window that has the focus is not activated again: a click in a window that belongs to a
    // full-screen one would make some window managers (i3) take its owner out of full screen.
    if (Window* w = Find(window); w != nullptr && !HasFocus(window)) {
        X11TrapErrors(w->window, [w] {
            SDL_RaiseWindow(w->window);
            SDL_SetWindowInputFocus(w->window);
        });
        focused_ = window;
    }
}

void SdlBackend::Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                         bool vsync) {
    Window* w = Find(window);
    if (w == nullptr || w->renderer == nullptr || argb == nullptr || width <= 0 || height <= 0) {
        return;
    }
    if (w->texture == nullptr || w->textureWidth != width || w->textureHeight != height) {
        if (w->texture != nullptr) {
            SDL_DestroyTexture(w->texture);
        }
        w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
        w->textureWidth = width;
        w->textureHeight = height;
        if (w->texture == nullptr) {
            return;
        }
    }
    if (w->vsync != static_cast<int>(vsync)) {
        SDL_RenderSetVSync(w->renderer, vsync ? 1 : 0);
        w->vsync = vsync ? 1 : 0;
    }
    SDL_UpdateTexture(w->texture, nullptr, argb, pitch * 4);
    Draw(*w);
}

void SdlBackend::ApplyScaling(Window& w) {
    // A window manager may give a window any size: only full screen scales the client area (and
    // the mouse positions with it); otherwise both stay 1:1 from the window's top-left.
    if (w.desc.fullScreen) {
        SDL_RenderSetLogicalSize(w.renderer, w.clientWidth, w.clientHeight);
    } else {
        SDL_RenderSetLogicalSize(w.renderer, 0, 0);
    }
}

void SdlBackend::Draw(Window& w) {
    if (w.renderer == nullptr || w.texture == nullptr) {
        return;
    }
    const uint32_t fill = w.desc.fullScreen ? 0xFF000000u : w.desc.background;
    SDL_SetRenderDrawColor(w.renderer, static_cast<Uint8>(fill >> 16),
                           static_cast<Uint8>(fill >> 8), static_cast<Uint8>(fill), 255);
    SDL_RenderClear(w.renderer);
    const SDL_Rect target{0, 0, w.clientWidth, w.clientHeight};
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
    SDL_RenderPresent(w.renderer);
}

void SdlBackend::RequestClientSize(Window& w) {
    w.sizeRequest = X11NextRequest(w.window);
    SDL_SetWindowSize(w.window, w.clientWidth, w.clientHeight);
}

void SdlBackend::AdoptWindowManagerSize(Window& w, const X11SizeNotice& notice) {
    // A window manager that keeps a window at a size of its own answers the request with the size
    // the window has, which SDL takes for no change; it goes on believing the size it asked for.
    // A notice sent before the program's last request reached the server tells an older size.
    if (w.desc.fullScreen || !w.desc.resizable || notice.serial < w.sizeRequest) {
        return;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    if (notice.width != width || notice.height != height) {
        // Told the size the window has, SDL reports it as a size change, as after a user's resize.
        w.sizeRequest = X11NextRequest(w.window);
        SDL_SetWindowSize(w.window, notice.width, notice.height);
    }
}

void SdlBackend::ApplyBorderIcons(const Window& w) {
    // SDL has no call for a framed window without the caption's buttons.
    if (!w.desc.borderless) {
        X11SetBorderIcons(w.window, w.desc.borderIcons, w.desc.resizable);
    }
}

void SdlBackend::ApplyIcon(const Window& w) {
    // SDL 2.26 sets no icon on Wayland, and only one image on X11.
    if (w.desc.icon != nullptr) {
        X11SetIcon(w.window, *w.desc.icon);
    }
}

bool SdlBackend::Translate(const SDL_Event& sdl, InputEvent& event) {
    event = InputEvent{};
    using Kind = InputEvent::Kind;
    switch (sdl.type) {
    case SDL_QUIT:
        // SDL's handlers of SIGTERM and SIGINT arrive here, between messages, so nothing the
        // program writes is cut short.
        event.kind = Kind::Quit;
        return true;
    case SDL_SYSWMEVENT:
        if (const std::optional<X11SizeNotice> notice = X11SizeNoticeOf(*sdl.syswm.msg)) {
            for (auto& [handle, w] : windows_) {
                if (w.xWindow == notice->window) {
                    AdoptWindowManagerSize(w, *notice);
                }
            }
        }
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        event.kind = sdl.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
        event.window = ToHandle(sdl.key.windowID);
        event.scancode = sdl.key.keysym.scancode;
        event.repeat = sdl.key.repeat != 0;
        if (sdl.type == SDL_KEYDOWN) {
            // SDL sends the typed text as a separate event right behind the key.
            SDL_Event text;
            if (SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
                event.text = text.text.text;
            }
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp;
        event.window = ToHandle(sdl.button.windowID);
        event.button = sdl.button.button;
        event.x = sdl.button.x;
        event.y = sdl.button.y;
        return true;
    case SDL_MOUSEMOTION:
        event.kind = Kind::MouseMove;
        event.window = ToHandle(sdl.motion.windowID);
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        return true;
    case SDL_MOUSEWHEEL:
        event.kind = Kind::MouseWheel;
        event.window = ToHandle(sdl.wheel.windowID);
        event.wheelDelta = WheelDelta(sdl.wheel);
        event.x = sdl.wheel.mouseX;
        event.y = sdl.wheel.mouseY;
        return event.wheelDelta != 0;
    case SDL_WINDOWEVENT: {
        event.window = ToHandle(sdl.window.windowID);
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.kind = Kind::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = Kind::FocusLost;
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            event.kind = Kind::Close;
            return true;
        case SDL_WINDOWEVENT_SHOWN:
            if (Window* w = Find(event.window); w != nullptr && w->activateWhenShown) {
                Activate(*w);
            }
            ActivateRestored();
            return false;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A caption without buttons offers no minimising; a window manager that draws the
            // button anyway (openbox) would leave the window, and its owner with it, out of reach.
            if (Window* w = Find(event.window); w != nullptr && w->shown && !w->desc.borderIcons) {
                if (X11MapWithoutWaiting(w->window)) {
                    w->activateWhenRestored = true;
                } else {
                    SDL_RestoreWindow(w->window);
                }
            }
            return false;
        case SDL_WINDOWEVENT_ENTER:
            UpdateCursor();
            return false;
        case SDL_WINDOWEVENT_LEAVE:
            UpdateCursor();
            event.kind = Kind::MouseLeave;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            if (Window* w = Find(event.window)) {
                Draw(*w);
            }
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Window* w = Find(event.window);
            if (w == nullptr) {
                return false;
            }
            if (w->desc.fullScreen || !w->desc.resizable) {
                // The client area keeps its size: scaled in full screen, else at the top-left.
                Draw(*w);
                return false;
            }
            // A window manager's size counts as the user's resize.
            w->clientWidth = sdl.window.data1;
            w->clientHeight = sdl.window.data2;
            event.kind = Kind::Resized;
            event.x = sdl.window.data1;
            event.y = sdl.window.data2;
            return true;
        }
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

bool SdlBackend::PollEvent(InputEvent& event) {
    if (!Ready()) {
        return false;
    }
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl) != 0) {
        if (Translate(sdl, event)) {
            return true;
        }
    }
    return false;
}

bool SdlBackend::WaitEvent(InputEvent& event, int timeoutMs) {
    if (!Ready()) {
        return false;
    }
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        const int left = now >= end ? 0 : static_cast<int>(end - now);
        SDL_Event sdl;
        if (SDL_WaitEventTimeout(&sdl, left) == 0) {
            return false;
        }
        if (Translate(sdl, event)) {
            return true;
        }
        if (left == 0) {
            return false;
        }
    }
}

const uint8_t* SdlBackend::KeyState() {
    if (!Ready()) {
        return noKeys_;
    }
    SDL_PumpEvents();
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return count >= kKeyCount ? state : noKeys_;
}

DisplayMode SdlBackend::Desktop() {
    DisplayMode mode{1024, 768, 60, "display"};
    if (!Ready()) {
        return mode;
    }
    SDL_DisplayMode sdl;
    if (SDL_GetDesktopDisplayMode(0, &sdl) == 0) {
        mode.width = sdl.w;
        mode.height = sdl.h;
        mode.refreshRate = sdl.refresh_rate;
    }
    if (const char* name = SDL_GetDisplayName(0)) {
        mode.adapterName = name;
    }
    return mode;
}

void SdlBackend::Restyle(HWND window, const WindowDesc& desc) {
    Window* w = Find(window);
    if (w == nullptr) {
        return;
    }
    w->sizeRequest = X11NextRequest(w->window);
    // The requests meet the window in whatever state a window manager left it.
    X11TrapErrors(w->window, [&] {
        SDL_SetWindowBordered(w->window, desc.borderless ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowResizable(w->window, desc.resizable ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(w->window, desc.topMost ? SDL_TRUE : SDL_FALSE);
    });
    const std::string title = w->desc.title;
    const bool fullScreen = w->desc.fullScreen;
    w->desc = desc;
    w->desc.title = title;
    w->desc.fullScreen = fullScreen;
    ApplyBorderIcons(*w);
    ApplyOwner(*w);
    SetFullScreen(window, desc.fullScreen);
    UpdateCursor();
}

void SdlBackend::SetFullScreen(HWND window, bool fullScreen) {
    Window* w = Find(window);
    if (w == nullptr || w->desc.fullScreen == fullScreen) {
        return;
    }
    w->desc.fullScreen = fullScreen;
    SDL_SetWindowFullscreen(w->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (w->texture != nullptr) {
        SDL_DestroyTexture(w->texture);
        w->texture = nullptr;
    }
    SDL_DestroyRenderer(w->renderer);
    w->renderer = MakeRenderer(w->window, fullScreen);
    // On X11 SDL makes the window anew for the GL renderer, and the new one has only what SDL
    // keeps of the old.
    if (X11WindowOf(w->window) != w->xWindow) {
        w->xWindow = X11WindowOf(w->window);
        ApplyBorderIcons(*w);
        ApplyOwner(*w);
        ApplyIcon(*w);
    }
    w->vsync = -1;
    if (w->renderer != nullptr) {
        ApplyScaling(*w);
    }
    if (!fullScreen) {
        RequestClientSize(*w);
    } else if (Shown(w->window)) {
        X11CoverDisplayWithoutWindowManager(w->window);
    }
    X11SetFullScreenState(w->window, fullScreen);
}

bool SdlBackend::IsFullScreen(HWND window) {
    const Window* w = Find(window);
    return w != nullptr && w->desc.fullScreen;
}

void SdlBackend::SetPointer(HWND window, Pointer pointer) {
    Window* w = Find(window);
    if (w != nullptr && w->pointer != pointer) {
        w->pointer = pointer;
        UpdateCursor();
    }
}

void SdlBackend::UpdateCursor() {
    SDL_Window* over = SDL_GetMouseFocus();
    bool hide = false;
    Pointer pointer = Pointer::Arrow;
    for (const auto& [handle, w] : windows_) {
        if (w.window == over) {
            hide = w.desc.hideCursor;
            pointer = w.pointer;
        }
    }
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
    auto it = cursors_.find(pointer);
    if (it == cursors_.end()) {
        const SDL_SystemCursor shape = pointer == Pointer::Hand     ? SDL_SYSTEM_CURSOR_HAND
                                       : pointer == Pointer::SizeWE ? SDL_SYSTEM_CURSOR_SIZEWE
                                                                    : SDL_SYSTEM_CURSOR_ARROW;
        it = cursors_.emplace(pointer, SDL_CreateSystemCursor(shape)).first;
    }
    if (it->second != nullptr) {
        SDL_SetCursor(it->second);
    }
}

void SdlBackend::ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                                bool error) {
    // Without a display there is nobody to read a box: the text goes to the error stream.
    if (NoDisplay()) {
        WriteBoxTextToErrorStream(title, text);
        return;
    }
    // The box belongs to the given window when it is shown, else to the one with the focus. It is
    // shown by a process of its own, which shares no display connection with this one, so it is
    // told the owner by its X window id, which every connection to the server shares. Without a
    // window manager nobody reads a box's owner, and SDL's box would place itself off by the
    // owner's position: it then has none.
    const Window* owner = Find(window);
    SDL_Window* active =
        owner != nullptr && Shown(owner->window) ? owner->window : SDL_GetKeyboardFocus();
    const unsigned long xOwner = X11WindowManagerRuns(active) ? X11WindowOf(active) : 0;
    ShowSdlMessageBox(error, title, text, xOwner);
}

} // namespace platform
