// The window backend: real windows through SDL2, or headless ones that keep their frames in
// memory and take their keys from a script. The same program code runs on both; nothing here
// knows the game.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/window/IconImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One input event, in the backend's neutral terms. Keys carry SDL scancodes (SDL_Scancode values);
// the class library maps them to virtual-key codes and DirectInput to DIK codes.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,
        MouseLeave, // the pointer left the window's client area
        FocusGained,
        FocusLost,
        Close,
        Resized,
        Quit // the program is asked to end (SIGTERM, SIGINT, the session ending); no window
    };
    Kind kind{};
    HWND window = nullptr;
    int scancode = 0;    // keys
    bool repeat = false; // key-down from auto-repeat
    int x = 0, y = 0;    // mouse position in client pixels; new size for Resized
    int button = 0;      // 1 left, 2 middle, 3 right
    int wheelDelta = 0;  // wheel movement, kWheelNotch a notch, positive away from the user
    std::string text;    // the characters the key typed, UTF-8 (may be empty)
};

// One notch of the wheel in InputEvent::wheelDelta, as the class library counts it; a
// fine-grained wheel sends parts of it.
inline constexpr int kWheelNotch = 120;

struct WindowDesc {
    std::string title;  // UTF-8
    int x = -1, y = -1; // -1: centred on the screen
    int clientWidth = 0, clientHeight = 0;
    bool fullScreen = false; // the desktop's full screen, the client area scaled and letterboxed
    bool borderless = false;
    bool topMost = false;
    bool resizable = false;
    bool hideCursor = false;
    bool borderIcons = true; // the system menu and the caption's buttons
    // The window this one belongs to (nullptr: none): it stays above its owner, also over a
    // full-screen one, and its owner takes the focus back when it hides.
    HWND owner = nullptr;
    // What the window shows outside its client area, where a window manager made it larger than
    // asked (ARGB); a full-screen window's bands are black.
    uint32_t background = 0xFF000000u;
    // The program's icon at every size it has, from which a task bar and a window switcher each
    // take the one that fits them (nullptr: none). Set when the window is made.
    std::shared_ptr<const std::vector<IconImage>> icon;
};

// The mouse pointer's shape over a window's client area.
enum class Pointer { Arrow, Hand, SizeWE };

struct DisplayMode {
    int width = 0, height = 0, refreshRate = 0;
    std::string adapterName;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    virtual HWND CreateWindow(const WindowDesc& desc) = 0;
    virtual void DestroyWindow(HWND window) = 0;
    virtual void ShowWindow(HWND window, bool visible) = 0;
    virtual void SetTitle(HWND window, const std::string& utf8Title) = 0;
    virtual void SetBounds(HWND window, int x, int y, int clientWidth, int clientHeight) = 0;
    virtual bool GetClientSize(HWND window, int& width, int& height) = 0; // false: no such window
    virtual bool GetPosition(HWND window, int& x, int& y) = 0;
    virtual bool HasFocus(HWND window) = 0;
    virtual void Focus(HWND window) = 0;

    // Shows a finished frame of width x height ARGB pixels (pitch in pixels) in the window's client
    // area, scaled to it; with vsync the call waits for the display's retrace where it can. The
    // client area lies 1:1 at the window's top-left, whatever size a window manager gives the
    // window, so mouse positions are client pixels; only a full-screen window scales it.
    virtual void Present(HWND window, const uint32_t* argb, int width, int height, int pitch,
                         bool vsync) = 0;

    // The next pending event, without waiting; false when there is none.
    virtual bool PollEvent(InputEvent& event) = 0;
    // Waits for an event (the application's idle sleep); false after timeoutMs without one.
    virtual bool WaitEvent(InputEvent& event, int timeoutMs) = 0;

    // Current key state by SDL scancode (512 entries), as a real keyboard holds it now.
    virtual const uint8_t* KeyState() = 0;

    virtual DisplayMode Desktop() = 0;
    virtual bool Headless() const = 0;
    // There is a display to make windows on; false when there is none (Failure says why).
    virtual bool DisplayReady() { return true; }
    // Why the display or the last window could not be made; empty when nothing failed.
    virtual std::string Failure() const { return {}; }

    // Applies a changed description (border, top-most, resizable, full screen, cursor) to a window
    // that exists; title, place and size are kept.
    virtual void Restyle(HWND window, const WindowDesc& desc) {
        (void)window;
        (void)desc;
    }
    // Puts a window into the desktop's full screen (its client area scaled and letterboxed) or
    // back into its window; a full-screen device does this to its window.
    virtual void SetFullScreen(HWND window, bool fullScreen) {
        (void)window;
        (void)fullScreen;
    }
    virtual bool IsFullScreen(HWND window) {
        (void)window;
        return false;
    }
    virtual void SetPointer(HWND window, Pointer pointer) {
        (void)window;
        (void)pointer;
    }
    // A modal message box with one OK button, owned by window (may be nullptr); returns when it is
    // dismissed, or when the program is asked to quit, which stays queued. Texts UTF-8.
    virtual void ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                                bool error) {
        (void)window;
        (void)title;
        (void)text;
        (void)error;
    }
};

// The backend in force: SDL2 unless the harness or a test installed the headless one.
WindowBackend& CurrentBackend();
// Installs a backend (nullptr: back to the default); the caller keeps it alive while installed.
void InstallBackend(WindowBackend* backend);

// Headless backend: no display. Frames stay in memory; keys come from PressKey / ReleaseKey.
class HeadlessBackend final : public WindowBackend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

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
    bool Headless() const override { return true; }

    // Presses or releases a physical key: updates the key state and queues the key event for the
    // focused window (no auto-repeat), with the typed character for printable keys.
    void PressKey(int scancode);
    void ReleaseKey(int scancode);
    // Queues any event (mouse clicks in tests, the pointer leaving, window close).
    void QueueEvent(const InputEvent& event);
    void SetFocus(HWND window, bool focused);

    // The last frame presented to a window: ARGB, width x height, tightly packed.
    const std::vector<uint32_t>& LastFrame(HWND window, int& width, int& height);
    uint64_t PresentCount() const { return presentCount_; }
    std::vector<HWND> Windows() const;
    const WindowDesc* Describe(HWND window) const;
    bool IsVisible(HWND window) const;

    void Restyle(HWND window, const WindowDesc& desc) override;
    void SetFullScreen(HWND window, bool fullScreen) override;
    bool IsFullScreen(HWND window) override;
    void SetPointer(HWND window, Pointer pointer) override;
    Pointer PointerOf(HWND window) const;
    // Message boxes are recorded and return at once.
    void ShowMessageBox(HWND window, const std::string& title, const std::string& text,
                        bool error) override;
    struct MessageBoxRecord {
        HWND window = nullptr;
        std::string title, text; // UTF-8
        bool error = false;
    };
    const std::vector<MessageBoxRecord>& MessageBoxes() const;
    void ClearMessageBoxes();

    // The desktop that Desktop() reports (1024x768 unless set).
    void SetDesktop(const DisplayMode& mode);
    // Called by WaitEvent when no event is queued, before it gives up; a test script can queue
    // events from it. Without a hook WaitEvent sleeps timeoutMs on the current clock.
    std::function<void(int timeoutMs)> OnWait;
    // Called by PollEvent when no event is queued: a loop that only polls (a report window's)
    // is answered from here.
    std::function<void()> OnPoll;

private:
    bool TakeEvent(InputEvent& event);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint64_t presentCount_ = 0;
};

} // namespace platform
