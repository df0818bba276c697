// What SDL does not offer for a window on an X11 display: the caption's buttons, the size the
// window manager really gave, full screen where no window manager acts on the request, an owner
// that window managers keep the window above, and requests whose errors do not end the program.
// On every other video driver these do nothing.
#pragma once

#include "platform/window/IconImage.h"

#include <functional>
#include <optional>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace platform {

// A window manager's word on a window's geometry (a ConfigureNotify it sent itself, as it does
// for a request it turns down): the size the window has now. The X server's own notices need no
// word here: SDL follows them.
struct X11SizeNotice {
    unsigned long window = 0;
    unsigned long serial = 0; // the last request of ours the server had processed
    int width = 0, height = 0;
};

// Runs requests, SDL's or this layer's, on the window's connection with every X error they raise
// caught there and then: SDL hands an X error to Xlib's default handler, which ends the program,
// and a request may fail in a state no check before it can rule out (the focus given to a window
// that a window manager left mapped but not viewable, as i3 does on another workspace). Off X11
// it only runs them.
void X11TrapErrors(SDL_Window* window, const std::function<void()>& requests);

// The X window of an SDL window; 0 when it is not on X11.
unsigned long X11WindowOf(SDL_Window* window);

// The serial that the next request on the window's connection will carry; a notice with a
// smaller one was sent before that request reached the server. 0 when not on X11.
unsigned long X11NextRequest(SDL_Window* window);

// The window manager's size notice in an event SDL hands on from the window system, if it holds
// one.
std::optional<X11SizeNotice> X11SizeNoticeOf(const SDL_SysWMmsg& message);

// Names owner (nullptr: none) as the window's owner, which window managers keep it above, and
// types the window as a dialog: SDL types every window as a normal one, and a normal window that
// belongs to a full-screen one is stacked under it by some (metacity, marco). Window managers read
// both when the window is mapped, so this comes before; an owner already named is left as it is.
void X11SetOwner(SDL_Window* window, SDL_Window* owner);

// Gives the window every image of its icon (_NET_WM_ICON): SDL gives a window only one, which a
// task bar and a window switcher scale each to their own size.
void X11SetIcon(SDL_Window* window, const std::vector<IconImage>& images);

// Offers the frame's functions and decorations through the Motif hints: without border icons,
// only moving (and resizing when resizable), a caption without buttons.
void X11SetBorderIcons(SDL_Window* window, bool borderIcons, bool resizable);

// Asks for the window to be shown without waiting until it is: SDL waits for the map notice
// without end, and a window manager may keep a window unmapped for good. SDL learns that the
// window is shown from the notice in its event queue. False when the window is not on X11.
bool X11MapWithoutWaiting(SDL_Window* window);

// Takes back a request to show the window that was never granted; SDL hides only a window it
// knows to be shown.
void X11Withdraw(SDL_Window* window);

// The X server has the input focus on the window, or on no window at all; nullopt when the window
// is not on X11.
std::optional<bool> X11FocusOnWindowOrNowhere(SDL_Window* window);

// A window manager runs on the window's X11 display (false on every other video driver).
bool X11WindowManagerRuns(SDL_Window* window);

// Without a window manager nobody acts on a full-screen request: SDL then believes the window
// covers its display while the X server keeps its old size, and the picture is drawn for a window
// that is not there. Here the window is made to cover its display itself; under a window manager
// this does nothing.
void X11CoverDisplayWithoutWindowManager(SDL_Window* window);

// The window's full-screen state as window managers read it: asked of the window manager that
// runs, else written on the window, where a window manager that starts later finds it.
void X11SetFullScreenState(SDL_Window* window, bool fullScreen);

} // namespace platform
