// Linux file names that the platform hands to the system: the program's own file and the files
// of loaded modules. Their bytes are Linux: only "/" separates their folders, while "\", ":" and
// '"' are ordinary characters. The system builds further paths by appending its own relative
// part to the folder of such a name ("data\config.cfg" after the program's folder), so the names
// handed out tell exactly where the Linux part of such a path ends, with nothing to guess.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Remembers name, an absolute Linux path, as one handed to the system; other names are ignored.
void RememberLinuxFileName(std::string_view name);

// How many leading bytes of path are known to be Linux: all of it when it is a remembered name,
// else the longest folder (up to and including its last "/") of a remembered name that path
// begins with; 0 when it begins with none.
std::size_t KnownLinuxPartLength(std::string_view path);

} // namespace platform
