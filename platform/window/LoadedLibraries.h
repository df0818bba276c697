// Keeping the libraries of the window system in memory after their display is closed.
#pragma once

namespace platform {

// Every library loaded now stays loaded until the process ends, whoever unloads it later: a GL
// driver that its display unloads leaves what it still holds readable to a leak check at exit
// (an unloaded library's data is not read, and whatever it points to would count as lost).
void KeepLoadedLibraries();

} // namespace platform
