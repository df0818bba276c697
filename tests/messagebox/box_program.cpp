// A program that shows an error box over its focused window through the window backend, as the
// platform's programs do: a window with a first frame, the box once the window has the focus, a
// second frame once the box is dismissed, then the window's events until a quit request, writing
// the keys and buttons among them. Its argument makes the window full screen, the box's text long
// or the box an information box, or has the box wait for a held key and button (BoxProgram.h).
#include "tests/messagebox/BoxProgram.h"

#include "platform/window/WindowBackend.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace box_program;

namespace {

// The program's own initialisation, which must not run in the box's process.
struct Announce {
    Announce() {
        std::fputs(kStarted, stdout);
        std::fflush(stdout);
    }
} announce;

void Present(platform::WindowBackend& backend, HWND window, uint32_t colour) {
    const std::vector<uint32_t> frame(kWidth * kHeight, colour);
    backend.Present(window, frame.data(), kWidth, kHeight, kWidth, false);
}

// Waits until a key and a mouse button went down (or a quit request came).
void WaitForKeyAndButtonDown(platform::WindowBackend& backend) {
    using Kind = platform::InputEvent::Kind;
    bool key = false, button = false;
    platform::InputEvent event;
    while (!(key && button)) {
        if (backend.WaitEvent(event, 100)) {
            key = key || event.kind == Kind::KeyDown;
            button = button || event.kind == Kind::MouseDown;
            if (event.kind == Kind::Quit) {
                return;
            }
        }
    }
}

void WriteKeyOrButton(const platform::InputEvent& event) {
    using Kind = platform::InputEvent::Kind;
    std::string line;
    switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
        line = InputLine(event.kind == Kind::KeyDown ? "key down" : "key up", event.scancode);
        break;
    case Kind::MouseDown:
    case Kind::MouseUp:
        line = InputLine(event.kind == Kind::MouseDown ? "button down" : "button up", event.button);
        break;
    default:
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    platform::WindowBackend& backend = platform::CurrentBackend();
    platform::WindowDesc desc;
    desc.title = kWindowTitle;
    desc.clientWidth = kWidth;
    desc.clientHeight = kHeight;
    desc.fullScreen = mode == kFullScreen;
    const HWND window = backend.CreateWindow(desc);
    if (window == nullptr) {
        std::fprintf(stderr, "no window: %s\n", backend.Failure().c_str());
        return 2;
    }
    backend.ShowWindow(window, true);
    Present(backend, window, kFrameBefore);
    backend.Focus(window);
    // SDL knows the window has the focus once the server has said so.
    platform::InputEvent event;
    for (int i = 0; i < 250 && !backend.HasFocus(window); ++i) {
        backend.WaitEvent(event, 20);
    }
    if (mode == kHeldInput) {
        WaitForKeyAndButtonDown(backend);
    }
    backend.ShowMessageBox(window, kBoxTitle, mode == kLongText ? LongText() : kBoxText,
                           mode != kInformation);
    Present(backend, window, kFrameAfter);
    for (;;) {
        if (!backend.WaitEvent(event, 100)) {
            continue;
        }
        if (event.kind == platform::InputEvent::Kind::Quit) {
            return 0;
        }
        WriteKeyOrButton(event);
    }
}
