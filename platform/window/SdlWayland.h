// What SDL 2.26 gets wrong with windows on Wayland, and the ways around it. On every other video
// driver these do nothing.
#pragma once

struct SDL_Window;

namespace platform {

// Where the compositor draws no frames (weston, GNOME), SDL frames its windows through libdecor,
// and there it never gives up a window's frame: a hidden window keeps its toplevel, so the
// compositor gives the keyboard focus to nobody, and a destroyed one leaves it behind, so the
// compositor's next word to it reaches a window that is gone and crashes SDL. Windows there go
// without a frame instead, as SDL makes them without libdecor. Called before SDL's video starts.
void WaylandWithoutLibdecor();

// SDL sets a Wayland window's parent only while both are shown: window belongs to owner from now
// on (nothing when either is not shown, nor when owner is nullptr).
void WaylandSetOwner(SDL_Window* window, SDL_Window* owner);

} // namespace platform
