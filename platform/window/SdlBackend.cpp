#include "platform/window/SdlBackend.h"

#include "platform/window/SdlVideo.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace platform {

static HWND ToHandle(Uint32 id) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
}

SdlBackend::~SdlBackend() {
    for (auto& [handle, w] : windows_) {
        if (w.texture != nullptr) {
            SDL_DestroyTexture(w.texture);
        }
        SDL_DestroyRenderer(w.renderer);
        SDL_DestroyWindow(w.window);
    }
    for (auto& [pointer, cursor] : cursors_) {
        SDL_FreeCursor(cursor);
    }
    if (ready_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlBackend::Ready() {
    if (!tried_) {
        tried_ = true;
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        ready_ = StartSdlVideo(failure_);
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
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        failure_ = SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(renderer, width, height);
    const HWND handle = ToHandle(SDL_GetWindowID(window));
    Window& w = windows_[handle];
    w.window = window;
    w.renderer = renderer;
    w.clientWidth = width;
    w.clientHeight = height;
    w.desc = desc;
    return handle;
}

void SdlBackend::DestroyWindow(HWND window) {
    Window* w = Find(window);
    if (w == nullptr) {
        return;
    }
    if (w->texture != nullptr) {
        SDL_DestroyTexture(w->texture);
    }
    SDL_DestroyRenderer(w->renderer);
    SDL_DestroyWindow(w->window);
    windows_.erase(window);
    if (focused_ == window) {
        focused_ = nullptr;
    }
    UpdateCursor();
}

void SdlBackend::ShowWindow(HWND window, bool visible) {
    if (Window* w = Find(window)) {
        if (visible) {
            SDL_ShowWindow(w->window);
            SDL_RaiseWindow(w->window);
            focused_ = window;
        } else {
            SDL_HideWindow(w->window);
            if (focused_ == window) {
                focused_ = nullptr;
            }
        }
        UpdateCursor();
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
    SDL_RenderSetLogicalSize(w->renderer, w->clientWidth, w->clientHeight);
    if (!w->desc.fullScreen) {
        SDL_SetWindowSize(w->window, w->clientWidth, w->clientHeight);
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
    if (Window* w = Find(window)) {
        SDL_RaiseWindow(w->window);
        SDL_SetWindowInputFocus(w->window);
        focused_ = window;
    }
}

void SdlBackend::Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                         bool vsync) {
    Window* w = Find(window);
    if (w == nullptr || argb == nullptr || width <= 0 || height <= 0) {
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
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    const SDL_Rect target{0, 0, w->clientWidth, w->clientHeight};
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &target);
    SDL_RenderPresent(w->renderer);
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
        event.wheel = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
        event.x = sdl.wheel.mouseX;
        event.y = sdl.wheel.mouseY;
        return event.wheel != 0;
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
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
            UpdateCursor();
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            Window* w = Find(event.window);
            if (w == nullptr || w->desc.fullScreen) {
                return false; // the client area keeps its size; the picture is scaled
            }
            w->clientWidth = sdl.window.data1;
            w->clientHeight = sdl.window.data2;
            SDL_RenderSetLogicalSize(w->renderer, w->clientWidth, w->clientHeight);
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
    return count >= 512 ? state : noKeys_;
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
    SDL_SetWindowBordered(w->window, desc.borderless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(w->window, desc.resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowAlwaysOnTop(w->window, desc.topMost ? SDL_TRUE : SDL_FALSE);
    const std::string title = w->desc.title;
    const bool fullScreen = w->desc.fullScreen;
    w->desc = desc;
    w->desc.title = title;
    w->desc.fullScreen = fullScreen;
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
    if (!fullScreen) {
        SDL_SetWindowSize(w->window, w->clientWidth, w->clientHeight);
    }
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
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    const Window* w = Find(window);
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    const SDL_MessageBoxData box{error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                                 w != nullptr ? w->window : nullptr,
                                 title.c_str(),
                                 text.c_str(),
                                 1,
                                 &ok,
                                 nullptr};
    if (!ShowSdlMessageBox(box)) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

} // namespace platform
