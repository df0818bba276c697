#include "tests/support/LateWindowManager.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <deque>

namespace test_support {

LateWindowManager::LateWindowManager(const std::string& display, std::chrono::milliseconds delay)
    : delay_(delay) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        return;
    }
    // Only one client at a time may redirect the root's children: the one that does is in charge.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
}

LateWindowManager::~LateWindowManager() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

void LateWindowManager::Run() {
    struct Pending {
        std::chrono::steady_clock::time_point due;
        XConfigureRequestEvent request;
    };
    std::deque<Pending> pending; // granted in the order asked, each delay_ after it came
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
        while (XPending(display_) != 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapRequest) {
                XMapWindow(display_, event.xmaprequest.window);
            } else if (event.type == ConfigureRequest) {
                pending.push_back(
                    {std::chrono::steady_clock::now() + delay_, event.xconfigurerequest});
            }
        }
        while (!pending.empty() && pending.front().due <= std::chrono::steady_clock::now()) {
            const XConfigureRequestEvent& request = pending.front().request;
            XWindowChanges changes{
                request.x,     request.y,     request.width, request.height, request.border_width,
                request.above, request.detail};
            XConfigureWindow(display_, request.window, static_cast<unsigned>(request.value_mask),
                             &changes);
            pending.pop_front();
        }
        XFlush(display_);
        ::poll(&connection, 1, 10);
    }
}

} // namespace test_support
