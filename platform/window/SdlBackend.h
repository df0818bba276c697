// The real window backend: SDL2 windows, each with a renderer that shows the presented frame in
// the client area at the window's top-left (scaled and letterboxed in full screen). SDL's video
// part starts on first use.
#pragma once

#include "platform/window/WindowBackend.h"
#include "platform/window/X11Window.h"

#include <map>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlBackend final : public WindowBackend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;

    HWND CreateWindow(const WindowDesc& desc) override;
    void DestroyWindow(HWND window) override;
    void ShowWindow(HWND window, bool visible) override;
    void SetTitle(HWND window, const std::string& utf8Title) override;
    void SetBounds(HWND window, int x, int y, int clientWidth, int clientHeight) override;
    bool GetClientSize(HWND window, int& width, int& height) override;
    bool GetPosition(HWND window, int& x, int& y) override;
    bool HasFocus(HWND window) override;
    void Focus(HWND window) override;
    void Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                 bool vsync) override;
    bool PollEvent(InputEvent& event) override;
    bool WaitEvent(InputEvent& event, int timeoutMs) override;
    const uint8_t* KeyState() override;
    DisplayMode Desktop() override;
    bool Headless() const override { return false; }
    void Restyle(HWND window, const WindowDesc& desc) override;
    void SetFullScreen(HWND window, bool fullScreen) override;
    bool IsFullScreen(HWND window) override;
    void SetPointer(HWND window, Pointer pointer) override;
    void ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                        bool error) override;

    // SDL's video part is running on a display (false when it could not start).
    bool Ready();
    bool DisplayReady() override { return Ready(); }
    std::string Failure() const override { return "SDL: " + failure_; }

private:
    struct Window {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        int textureWidth = 0, textureHeight = 0;
        int clientWidth = 0, clientHeight = 0;
        int vsync = -1;
        WindowDesc desc;
        unsigned long xWindow = 0;     // on X11, else 0
        unsigned long sizeRequest = 0; // the X11 serial of the program's last size request
        Pointer pointer = Pointer::Arrow;
        bool shown = false;                // as the program asked
        bool activateWhenShown = false;    // asked to show on X11, not yet shown
        bool activateWhenRestored = false; // brought back from a minimise it does not offer
    };
    Window* Find(HWND window);
    static void Destroy(Window& w);
    // Raises a window that was just shown and gives it the focus where nobody else does.
    void Activate(Window& w);
    // Asks the window manager to activate the windows brought back from a minimise, once they and
    // their owners are shown again.
    void ActivateRestored();
    // Names the window's owner (from its description) where its window system keeps it: on X11 on
    // the window, from its creation on, before it is mapped; on Wayland on its toplevel, which
    // exists only while the window is shown. Called wherever either may have changed.
    void ApplyOwner(Window& w);
    // A window that belongs to another hands the focus to its owner when it hides or goes, if
    // that would leave the focus with nobody: it has the focus, or no window has it. The owner
    // never takes the focus from another program's window.
    bool FocusGoesToOwner(HWND window, const Window& w);
    // Gives the focus back to the owner of a window that hid or went, if it has one and it shows.
    void ReturnFocusTo(HWND owner);
    bool Translate(const SDL_Event& sdl, InputEvent& event);
    void ApplyScaling(Window& w);
    void ApplyBorderIcons(const Window& w);
    void ApplyIcon(const Window& w);
    // Asks for the window's client size; the window manager may give another.
    void RequestClientSize(Window& w);
    // A sizeable window takes the size its window manager gave it, as a user's resize.
    void AdoptWindowManagerSize(Window& w, const X11SizeNotice& notice);
    // Shows the window's last frame again (after its size changed or it was uncovered).
    void Draw(Window& w);
    void UpdateCursor();

    // SDL's dummy and offscreen drivers have no display and give no window the focus: the
    // backend keeps it itself there, as a desktop would (a shown window takes it).
    bool NoDisplay();

    bool tried_ = false, ready_ = false;
    std::string failure_; // SDL's reason for the last display or window that failed
    HWND focused_ = nullptr;
    std::map<HWND, Window> windows_;
    std::map<Pointer, SDL_Cursor*> cursors_; // made on first use
    static constexpr int kKeyCount = 512;
    uint8_t noKeys_[kKeyCount] = {};
};

} // namespace platform
