// Every path the system opens goes through here. A path that came from Linux (the program's own
// file, the current directory, a module's file) is Linux bytes: its "\", ":" and '"' are ordinary
// characters. Only the system's own relative part ("data\level\demo.lvl", "GFX\misc.set") is
// matched without regard to case, with "\" and "/" as separators, as the system's file system did.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// How many leading bytes of path came from Linux. A path that is, or begins with the folder of, a
// Linux file name the platform handed out (the program's own file, a module's file) has exactly
// that Linux part, whatever the file system holds. Any other absolute path is Linux as a whole
// when it exists as written, otherwise up to its longest leading folder (up to and including a
// "/") that exists as written. A relative path is the system's own: 0.
std::size_t LinuxPartLength(std::string_view path);

// The Linux path of an existing file or folder; for one that does not exist, the path with as
// many leading components resolved as exist and the rest kept as written (so it can be created).
std::string ResolvePath(std::string_view systemPath);

// A path as the system shows it in its code page 1250 text: the Linux part keeps every letter
// the code page holds and shows any other as '?'; the system's own part stays as it is.
std::string DisplayPath(std::string_view path);

} // namespace platform
