// What a window manager that ended can leave on an X server's root window: its
// _NET_SUPPORTING_WM_CHECK, which announces a manager that is no longer there.
#pragma once

#include <string>

struct _XDisplay;

namespace test_support {

class LeftBehindCheck {
public:
    enum class Named {
        GoneWindow,          // a window that no longer exists
        WindowNamingAnother, // a window whose own property names another window, not itself
    };

    // Leaves the property on the root window of display (":N"), naming such a window, which is
    // made on a connection of its own that stays open (so no later client's window takes its id).
    LeftBehindCheck(const std::string& display, Named named);
    ~LeftBehindCheck();
    LeftBehindCheck(const LeftBehindCheck&) = delete;
    LeftBehindCheck& operator=(const LeftBehindCheck&) = delete;

    bool Ready() const { return display_ != nullptr; }

private:
    _XDisplay* display_ = nullptr;
};

} // namespace test_support
