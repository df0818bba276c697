// Reads the icon groups a program file carries (the layout is in IconResource.h). A file without
// them has none; a section that is cut or damaged anywhere counts as none, so nothing is read
// past the end of the data.
#pragma once

#include "platform/win/IconResource.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every group of a section's bytes, in order; nothing when any of it is damaged.
std::optional<std::vector<IconGroup>> DecodeIconSection(std::span<const uint8_t> section);

// The group of that name (without regard to case) in a program file's bytes, or the file's first
// group when the name is empty.
std::optional<IconGroup> FindIconGroup(std::span<const uint8_t> file, std::string_view name);

// The same of a file on disk, named as the system names files.
std::optional<IconGroup> LoadIconGroup(const std::string& fileName, std::string_view name);

} // namespace platform
