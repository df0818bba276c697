/*
 * Leaves a manager check that names no live manager. On a connection kept open until the
 * destructor, it makes a 1 x 1 window and either destroys it or gives it the property naming the
 * root. It then sets the root's property to that window's id.
 */
#include "tests/support/LeftBehindCheck.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace test_support {

LeftBehindCheck::LeftBehindCheck(const std::string& display, Named named) {
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) {
        return;
    }
    const Window root = DefaultRootWindow(display_);
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    const auto name = [&](Window on, Window named) {
        // Format 32 data is passed to Xlib as longs.
        const long item = static_cast<long>(named);
        XChangeProperty(display_, on, check, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&item), 1);
    };
    const Window window = XCreateSimpleWindow(display_, root, 0, 0, 1, 1, 0, 0, 0);
    if (named == Named::GoneWindow) {
        XDestroyWindow(display_, window);
    } else {
        name(window, root);
    }
    name(root, window);
    XSync(display_, False);
}

LeftBehindCheck::~LeftBehindCheck() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

} // namespace test_support
