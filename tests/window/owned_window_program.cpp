// A program with a focused window, and a window that belongs to it, which it shows, hides and
// destroys through the window backend as it is told (OwnedWindowProgram.h), until a quit request.
#include "tests/window/OwnedWindowProgram.h"

#include "platform/window/WindowBackend.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace owned_window_program;

namespace {

HWND MakeWindow(platform::WindowBackend& backend, const char* title, HWND owner) {
    platform::WindowDesc desc;
    desc.title = title;
    desc.clientWidth = 200;
    desc.clientHeight = 150;
    desc.owner = owner;
    return backend.CreateWindow(desc);
}

// The command the test left, taken away; empty when there is none.
std::string TakeCommand() {
    std::ifstream file(kCommandFile);
    if (!file) {
        return {};
    }
    const std::string command{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
    std::filesystem::remove(kCommandFile);
    return command;
}

} // namespace

int main(int argc, char** argv) {
    const bool other = argc > 1 && std::string(argv[1]) == kOther;
    platform::WindowBackend& backend = platform::CurrentBackend();
    const HWND owner = MakeWindow(backend, other ? kOtherTitle : kOwnerTitle, nullptr);
    if (owner == nullptr) {
        std::fprintf(stderr, "no window: %s\n", backend.Failure().c_str());
        return 2;
    }
    backend.ShowWindow(owner, true);
    backend.Focus(owner);
    HWND owned = nullptr;
    platform::InputEvent event;
    for (;;) {
        if (backend.WaitEvent(event, 20) && event.kind == platform::InputEvent::Kind::Quit) {
            return 0;
        }
        const std::string command = TakeCommand();
        if (command == kShow) {
            owned = MakeWindow(backend, kOwnedTitle, owner);
            backend.ShowWindow(owned, true);
        } else if (command == kHide) {
            backend.ShowWindow(owned, false);
        } else if (command == kDestroy) {
            backend.DestroyWindow(owned);
            owned = nullptr;
        } else {
            continue;
        }
        std::fputs(Done(command).c_str(), stdout);
        std::fflush(stdout);
    }
}
