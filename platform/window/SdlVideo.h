// Starting SDL's video part on a display that shows windows, and message boxes that a quit
// request ends; used by the SDL window backend only.
#pragma once

#include <string>

namespace platform {

// Starts SDL's video part. Unless SDL_VIDEODRIVER names a driver, only drivers that show windows
// are tried: SDL's own last resort draws into memory, where a program would run on unseen. A
// hang-up (the terminal closing) then ends the program as SIGTERM does. False, with SDL's reason
// in failure, when no display could be opened.
bool StartSdlVideo(std::string& failure);

// Shows a box with one OK button (an error box or an information box, texts UTF-8) that belongs
// to the X window owner (0: to none), and returns when it is dismissed, or at once when the
// program is asked to quit (SIGTERM, SIGINT, a hang-up), which then ends the box; the quit request
// stays queued for the message loop. The input that reaches the program's windows meanwhile is
// dropped, but for the releases of keys and buttons. A box shows the beginning of a text too long
// for the screen. Unless the box showed the whole text, the text goes to the error stream too,
// once: as the box comes up when the box shows only its beginning.
void ShowSdlMessageBox(bool error, const std::string& title, const std::string& text,
                       unsigned long owner);

// A box's title and text on the error stream, where nobody could read them in a box.
void WriteBoxTextToErrorStream(const std::string& title, const std::string& text);

} // namespace platform
