/*
 * Works around SDL's Wayland window handling: one call turns off libdecor frames, and the other
 * sets a window's owner only under the Wayland driver.
 */
#include "platform/window/SdlWayland.h"

#include <SDL.h>

#include <cstring>

namespace platform {

void WaylandWithoutLibdecor() {
    // Override priority makes this hint win over the same setting given in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0", SDL_HINT_OVERRIDE);
}

void WaylandSetOwner(SDL_Window* window, SDL_Window* owner) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const auto shown = [](SDL_Window* w) {
        return (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) != 0;
    };
    // Any other driver, or a hidden window or owner, skips the call, so callers may call this
    // wherever either may have changed.
    if (driver != nullptr && std::strcmp(driver, "wayland") == 0 && owner != nullptr &&
        shown(window) && shown(owner)) {
        SDL_SetWindowModalFor(window, owner);
    }
}

} // namespace platform
