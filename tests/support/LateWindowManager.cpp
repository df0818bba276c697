/*
 * A window manager with its own connection and thread. The constructor redirects the root's
 * children to it and starts Run. Each round of Run takes the server's events, grants the configure
 * requests that are due, runs at most one task handed over by OnThread, then waits up to 10 ms.
 * The public calls work through OnThread, so while the thread runs only it touches pending_ and
 * the connection.
 */
#include "tests/support/LateWindowManager.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <deque>
#include <vector>

namespace test_support {

// Granted in the order asked, each delay_ after it came; windows to show, while maps are held.
struct LateWindowManager::Requests {
    struct Pending {
        std::chrono::steady_clock::time_point due;
        XConfigureRequestEvent request;
    };
    // Requests are appended in arrival order with now + delay_, so due times never decrease and
    // the front is always the next one due.
    std::deque<Pending> queue;
    bool holdMaps = false;
    std::vector<Window> maps;
};

LateWindowManager::LateWindowManager(const std::string& display, std::chrono::milliseconds delay)
    : delay_(delay), pending_(std::make_unique<Requests>()) {
    // On failure no thread starts: Ready() is false, and each OnThread call waits its full 10 s
    // and returns false.
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        return;
    }
    // Only one client at a time may redirect the root's children: the one that does is in charge.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureRedirectMask);
    // The redirect reaches the server before the thread starts taking events.
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
}

LateWindowManager::~LateWindowManager() {
    // Run reads stop_ once a round, so the thread ends within about one 10 ms wait; it is joined
    // before the connection it uses is closed.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

bool LateWindowManager::OnThread(const std::function<void()>& task) {
    std::unique_lock lock(mutex_);
    task_ = task;
    // The thread looks for a task every 10 ms.
    if (taskDone_.wait_for(lock, std::chrono::seconds(10), [this] { return !task_; })) {
        return true;
    }
    task_ = nullptr;
    return false;
}

bool LateWindowManager::Idle() {
    bool idle = false;
    return OnThread([this, &idle] {
               // The reply comes after every event the server sent before it.
               XSync(display_, False);
               TakeEvents();
               // True only when the task ran and no configure request waits; held maps do not
               // count.
               idle = pending_->queue.empty();
           }) &&
           idle;
}

void LateWindowManager::HoldMaps() {
    OnThread([this] { pending_->holdMaps = true; });
}

int LateWindowManager::HeldMaps() {
    int held = -1;
    OnThread([this, &held] {
        XSync(display_, False);
        TakeEvents();
        held = static_cast<int>(pending_->maps.size());
    });
    return held;
}

bool LateWindowManager::GrantHeldMaps() {
    return OnThread([this] {
        // Held windows are mapped in the order their requests came, and the sync makes them reach
        // the server before OnThread returns.
        for (const Window window : pending_->maps) {
            XMapWindow(display_, window);
        }
        pending_->maps.clear();
        XSync(display_, False);
    });
}

bool LateWindowManager::ClickThenAnswerAnOlderRequest(unsigned long window, int x, int y) {
    return OnThread([this, window, x, y] {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) == 0) {
            // Without attributes, for example when the window is already gone, nothing is sent.
            return;
        }
        int rootX = 0, rootY = 0;
        Window child = 0;
        // This gives the window's origin on the root: a window at 100, 50 clicked at 10, 20 gives
        // x_root 110, y_root 70.
        XTranslateCoordinates(display_, window, attributes.root, 0, 0, &rootX, &rootY, &child);
        XEvent press{};
        press.xbutton = XButtonEvent{.type = ButtonPress,
                                     .send_event = True,
                                     .display = display_,
                                     .window = window,
                                     .root = attributes.root,
                                     .x = x,
                                     .y = y,
                                     .x_root = rootX + x,
                                     .y_root = rootY + y,
                                     .button = Button1,
                                     .same_screen = True};
        XEvent release = press;
        release.xbutton.type = ButtonRelease;
        release.xbutton.state = Button1Mask;
        // The size the window has, as a manager tells it for a request it does not act on.
        XEvent answer{};
        answer.xconfigure = XConfigureEvent{.type = ConfigureNotify,
                                            .send_event = True,
                                            .display = display_,
                                            .event = window,
                                            .window = window,
                                            .x = rootX,
                                            .y = rootY,
                                            .width = attributes.width,
                                            .height = attributes.height,
                                            .border_width = attributes.border_width};
        // Held alone, the server takes no request of the program's between click and answer.
        XGrabServer(display_);
        XSendEvent(display_, window, False, ButtonPressMask, &press);
        XSendEvent(display_, window, False, ButtonReleaseMask, &release);
        XSendEvent(display_, window, False, StructureNotifyMask, &answer);
        XUngrabServer(display_);
        XSync(display_, False);
    });
}

void LateWindowManager::TakeEvents() {
    // XPending reads what has arrived without blocking, so the loop ends once the local queue is
    // empty.
    while (XPending(display_) != 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapRequest && pending_->holdMaps) {
            pending_->maps.push_back(event.xmaprequest.window);
        } else if (event.type == MapRequest) {
            XMapWindow(display_, event.xmaprequest.window);
        } else if (event.type == UnmapNotify && event.xunmap.send_event == True) {
            // A client withdraws a window that was never shown by telling the root.
            std::erase(pending_->maps, event.xunmap.window);
        } else if (event.type == ConfigureRequest) {
            pending_->queue.push_back(
                {std::chrono::steady_clock::now() + delay_, event.xconfigurerequest});
        }
    }
}

void LateWindowManager::GrantDueRequests() {
    auto& queue = pending_->queue;
    // Only the front can be due first; a request taken at t with a delay of 100 ms is granted in
    // the first round at or after t + 100 ms.
    while (!queue.empty() && queue.front().due <= std::chrono::steady_clock::now()) {
        const XConfigureRequestEvent& request = queue.front().request;
        XWindowChanges changes{
            request.x,     request.y,     request.width, request.height, request.border_width,
            request.above, request.detail};
        // value_mask passes on which fields the client asked for, so the others are left as they
        // are.
        XConfigureWindow(display_, request.window, static_cast<unsigned>(request.value_mask),
                         &changes);
        queue.pop_front();
    }
}

void LateWindowManager::Run() {
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
        TakeEvents();
        GrantDueRequests();
        {
            const std::lock_guard lock(mutex_);
            if (task_) {
                task_();
                task_ = nullptr;
                taskDone_.notify_all();
            }
        }
        XFlush(display_);
        ::poll(&connection, 1, 10);
    }
}

} // namespace test_support
