// Every path the system opens goes through here: "\" becomes "/", and each component is matched
// without regard to case, as the system's file system did ("GFX\misc.set" finds gfx/misc.set).
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The Linux path of an existing file or folder; for one that does not exist, the path with as
// many leading components resolved as exist and the rest kept as written (so it can be created).
std::string ResolvePath(std::string_view systemPath);

} // namespace platform
