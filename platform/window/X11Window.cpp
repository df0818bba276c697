/*
 * Reaches the X11 connection and window under an SDL window and sends the Xlib requests SDL has no
 * call for: owner and window type, the whole icon, Motif decoration hints, mapping and
 * withdrawing, a focus query and the full-screen state. Every public function first asks HandlesOf
 * for the display and window, and does nothing (or returns 0, false or nullopt) when SDL reports
 * another subsystem. Requests that change a window end with XFlush, so they leave Xlib's buffer at
 * once rather than at SDL's next poll. Whether a window manager runs is read from
 * _NET_SUPPORTING_WM_CHECK inside Trapped, which swaps in a counting error handler between two
 * synchronous round trips.
 */
#include "platform/window/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <functional>
#include <vector>

namespace platform {

namespace {

// The Xlib connection and the X window id that SDL reports for one SDL window.
struct X11Handles {
    Display* display = nullptr;
    Window window = 0;
};

// SDL_VERSION must fill info.version before the query, which SDL_GetWindowWMInfo checks. A null
// window, a failed query or a subsystem other than X11 all give nullopt, and that is how every
// public function here turns into a no-op off X11.
std::optional<X11Handles> HandlesOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Handles{info.info.x11.display, info.info.x11.window};
}

// The items of a window's property of 32-bit items of the given type (empty when it has none).
std::vector<unsigned long> ItemsOf(Display* display, Window window, Atom property, Atom type,
                                   long most) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Reads at most `most` 32-bit items from offset 0 without deleting the property; items are
    // kept only when the property exists with exactly the asked type and format 32, so an absent
    // property or one of another type gives an empty vector.
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && actualType == type && format == 32) {
        // Xlib hands format-32 data back as an array of longs, not of 32-bit words, hence the
        // unsigned long view.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    // Xlib may return data even when the type check above rejects it, so it is freed whatever that
    // check decided.
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

// The window that a window's _NET_SUPPORTING_WM_CHECK names, if it names one.
std::optional<Window> SupportingWindow(Display* display, Window window) {
    // Asks for a single XA_WINDOW item; any other count, including zero when the property is
    // missing, gives nullopt.
    const std::vector<unsigned long> named = ItemsOf(
        display, window, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1);
    return named.size() == 1 ? std::optional<Window>(named[0]) : std::nullopt;
}

// Count of X errors TrapError has seen; shared by all Trapped calls, which compare it before and
// after instead of resetting it.
unsigned long trappedErrors = 0;
// Returns 0 so Xlib carries on; the error itself is only counted.
int TrapError(Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

// Runs requests on display with their errors caught: SDL hands an X error to Xlib's default
// handler, which ends the program. The errors of requests made before are left to the handler
// that was set, and that handler is set again after. False when a request failed.
bool Trapped(Display* display, const std::function<void()>& requests) {
    // This first XSync makes the server answer every earlier request, so their errors reach the
    // handler already set instead of being counted here.
    XSync(display, False);
    const unsigned long before = trappedErrors;
    const auto previous = XSetErrorHandler(TrapError);
    requests();
    // The second XSync makes the errors of the requests just made arrive while TrapError is
    // installed; without it they could come after the previous handler is back.
    XSync(display, False);
    XSetErrorHandler(previous);
    return trappedErrors == before;
}

// A window manager that acts on full-screen requests announces itself on the root window and
// names itself on its own window; one that ended leaves the root's property behind, naming a
// window that is gone.
bool WindowManagerRuns(Display* display) {
    // No property on the root means no window manager has announced itself.
    const std::optional<Window> announced = SupportingWindow(display, DefaultRootWindow(display));
    if (!announced) {
        return false;
    }
    std::optional<Window> named;
    // The window the root names must name itself. If it is gone, reading its property raises
    // BadWindow, which Trapped catches and turns into false; e.g. root names 0x400001 and 0x400001
    // names 0x400001 gives true, while a 0x400001 that no longer exists gives false.
    return Trapped(display, [&] { named = SupportingWindow(display, *announced); }) &&
           named == announced;
}

// Replaces _NET_WM_WINDOW_TYPE with one atom; the Atom in memory serves as the single 32-bit item
// Xlib reads.
void SetWindowType(Display* display, Window window, const char* typeName) {
    const Atom type = XInternAtom(display, typeName, False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
}

} // namespace

// On X11 the requests run inside Trapped on SDL's own connection, so SDL calls made within them
// are covered too; whether an error happened is not passed on.
void X11TrapErrors(SDL_Window* window, const std::function<void()>& requests) {
    if (const std::optional<X11Handles> x11 = HandlesOf(window)) {
        Trapped(x11->display, requests);
    } else {
        requests();
    }
}

// 0 doubles as the answer off X11, since X never gives a window the id 0 (None).
unsigned long X11WindowOf(SDL_Window* window) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    return x11 ? x11->window : 0;
}

// Compare an X11SizeNotice's serial with this: a smaller serial means the notice was sent before
// the next request made after this call.
unsigned long X11NextRequest(SDL_Window* window) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    return x11 ? NextRequest(x11->display) : 0;
}

// Only a ConfigureNotify with send_event set is taken, i.e. one sent by a client such as the
// window manager; the server's own have send_event False and are left to SDL.
std::optional<X11SizeNotice> X11SizeNoticeOf(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != ConfigureNotify ||
        message.msg.x11.event.xconfigure.send_event == False) {
        return std::nullopt;
    }
    const XConfigureEvent& notice = message.msg.x11.event.xconfigure;
    return X11SizeNotice{notice.window, notice.serial, notice.width, notice.height};
}

void X11SetOwner(SDL_Window* window, SDL_Window* owner) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    if (!x11) {
        return;
    }
    Display* display = x11->display;
    const Window ownerWindow = X11WindowOf(owner);
    Window named = 0;
    // owned holds only when WM_TRANSIENT_FOR is present and names a window other than None.
    const bool owned = XGetTransientForHint(display, x11->window, &named) != 0 && named != 0;
    // Nothing to change: already owned by this very owner, or not owned and asked for no owner;
    // e.g. named 0x1a00003 with owner window 0x1a00003 returns here, as does no hint with a null
    // owner.
    if (owned ? named == ownerWindow : ownerWindow == 0) {
        return;
    }
    // A null owner, or one not on X11, gives 0 here and takes the else path: the hint is removed
    // and the window typed normal again.
    if (ownerWindow != 0) {
        XSetTransientForHint(display, x11->window, ownerWindow);
        SetWindowType(display, x11->window, "_NET_WM_WINDOW_TYPE_DIALOG");
    } else {
        XDeleteProperty(display, x11->window, XA_WM_TRANSIENT_FOR);
        SetWindowType(display, x11->window, "_NET_WM_WINDOW_TYPE_NORMAL");
    }
    XFlush(display);
}

void X11SetIcon(SDL_Window* window, const std::vector<IconImage>& images) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    if (!x11 || images.empty()) {
        return;
    }
    // Each image as its width, its height and its pixels; 32-bit items travel as longs in Xlib.
    std::vector<unsigned long> items;
    // _NET_WM_ICON layout: width, height, then width*height ARGB pixels, images back to back; e.g.
    // a 16x16 and a 32x32 image give 2+256+2+1024 = 1284 items.
    for (const IconImage& image : images) {
        items.push_back(static_cast<unsigned long>(image.width));
        items.push_back(static_cast<unsigned long>(image.height));
        items.insert(items.end(), image.argb.begin(), image.argb.end());
    }
    // The count passed is in items, not bytes; with format 32 Xlib reads each item from a long.
    XChangeProperty(x11->display, x11->window, XInternAtom(x11->display, "_NET_WM_ICON", False),
                    XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    XFlush(x11->display);
}

void X11SetBorderIcons(SDL_Window* window, bool borderIcons, bool resizable) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    if (!x11) {
        return;
    }
    // Motif hint layout: hints[0] flags which of functions (hints[1]) and decorations (hints[2])
    // apply; hints[3] input mode and hints[4] status stay 0.
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kFuncResize = 2, kFuncMove = 4;
    constexpr long kDecorAll = 1, kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8;
    // With border icons only the decorations field counts, set to all. Without them the functions
    // become move, plus resize when resizable, and the decorations border and title, plus the
    // resize handle when resizable, which leaves the caption without buttons.
    long hints[5] = {kDecorations, 0, kDecorAll, 0, 0};
    if (!borderIcons) {
        hints[0] = kFunctions | kDecorations;
        hints[1] = kFuncMove | (resizable ? kFuncResize : 0);
        hints[2] = kDecorBorder | kDecorTitle | (resizable ? kDecorResizeHandle : 0);
    }
    // The Motif hints property is typed with its own atom.
    const Atom property = XInternAtom(x11->display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x11->display, x11->window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(x11->display);
}

bool X11MapWithoutWaiting(SDL_Window* window) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    if (!x11) {
        return false;
    }
    // No wait for MapNotify follows; XFlush sends the request at once.
    XMapRaised(x11->display, x11->window);
    XFlush(x11->display);
    return true;
}

void X11Withdraw(SDL_Window* window) {
    if (const std::optional<X11Handles> x11 = HandlesOf(window)) {
        // XWithdrawWindow unmaps the window and also sends the root the synthetic UnmapNotify that
        // ICCCM asks for on withdrawal.
        XWithdrawWindow(x11->display, x11->window, DefaultScreen(x11->display));
        XFlush(x11->display);
    }
}

std::optional<bool> X11FocusOnWindowOrNowhere(SDL_Window* window) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    if (!x11) {
        return std::nullopt;
    }
    Window focus = None;
    int revert = 0;
    // The revert-to value is not used.
    XGetInputFocus(x11->display, &focus, &revert);
    // None, PointerRoot and the root window all count as focus on no particular window.
    return focus == x11->window || focus == None || focus == PointerRoot ||
           focus == DefaultRootWindow(x11->display);
}

bool X11WindowManagerRuns(SDL_Window* window) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    return x11 && WindowManagerRuns(x11->display);
}

void X11SetFullScreenState(SDL_Window* window, bool fullScreen) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    if (!x11) {
        return;
    }
    Display* display = x11->display;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // With a window manager running, the state is asked for by a _NET_WM_STATE client message to
    // the root, and the manager edits the property itself.
    if (WindowManagerRuns(display)) {
        constexpr long kRemove = 0, kAdd = 1;
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = x11->window;
        request.xclient.message_type = state;
        request.xclient.format = 32;
        // EWMH layout: l[0] action, l[1] first state, l[2] second state (0 from the
        // value-initialised event), l[3] source.
        request.xclient.data.l[0] = fullScreen ? kAdd : kRemove;
        request.xclient.data.l[1] = static_cast<long>(full);
        request.xclient.data.l[3] = 1; // from a normal program
        XSendEvent(display, DefaultRootWindow(display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
    } else {
        // With no window manager the property is edited in place: up to 64 atoms are read, any
        // fullscreen entry is dropped and added back when asked, so it appears at most once and
        // other states stay.
        std::vector<unsigned long> states = ItemsOf(display, x11->window, state, XA_ATOM, 64);
        std::erase(states, full);
        if (fullScreen) {
            states.push_back(full);
        }
        XChangeProperty(display, x11->window, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()),
                        static_cast<int>(states.size()));
    }
    XFlush(display);
}

void X11CoverDisplayWithoutWindowManager(SDL_Window* window) {
    const std::optional<X11Handles> x11 = HandlesOf(window);
    SDL_Rect bounds;
    // Goes on only on X11 with no window manager and when SDL knows the bounds of the window's
    // display (SDL_GetDisplayBounds returns nonzero on failure).
    if (!x11 || WindowManagerRuns(x11->display) ||
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) {
        return;
    }
    // E.g. a second display at x 1920 of 1280x1024 moves the window to (1920, 0) and sizes it
    // 1280x1024.
    XMoveResizeWindow(x11->display, x11->window, bounds.x, bounds.y,
                      static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
    XFlush(x11->display);
}

} // namespace platform
