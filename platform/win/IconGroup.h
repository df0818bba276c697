// Reads the icon groups a program file carries (the layout is in IconResource.h). A file without
// them has none. The reader checks the layout, and a section whose layout does not hold counts as
// none: one cut short; a group whose size, name or body runs past the end; a body that is not an
// icon directory of at least one image; an entry or bitmap header other than the uncompressed
// 32-bit form of the entry's size with its mask rows padded to 32 bits; an image outside its
// group's body. So nothing is read past the end of the data. What the layout holds is not
// checked: damaged pixels read as they are, and the mask bits are not read at all (the pixels'
// alpha gives the transparency).
#pragma once

#include "platform/win/IconResource.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every group of a section's bytes, in order; nothing when its layout does not hold.
std::optional<std::vector<IconGroup>> DecodeIconSection(std::span<const uint8_t> section);

// The group of that name (without regard to case) in a program file's bytes, or the file's first
// group when the name is empty.
std::optional<IconGroup> FindIconGroup(std::span<const uint8_t> file, std::string_view name);

// The same of a file on disk, named as the system names files.
std::optional<IconGroup> LoadIconGroup(const std::string& fileName, std::string_view name);

} // namespace platform
