// Finds one named section in the bytes of an ELF file: the version library reads the program's
// version-resource block this way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of the section, or nothing when the file is not ELF, has no such section, or the
// section does not lie inside the file. Sections larger than maxSize count as absent.
std::optional<std::vector<uint8_t>>
FindElfSection(std::span<const uint8_t> file, std::string_view sectionName, std::size_t maxSize);

} // namespace platform
