// The version library: a file's raw version resource. Our programs carry theirs in an ELF
// section of its own (see VersionResource.h); any other file has none.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Size in bytes of the file's version resource; 0 when it has none or does not exist.
// The handle is set to 0.
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, DWORD* lpdwHandle);
// Copies at most dwLen bytes of the version resource into lpData; FALSE when it has none.
BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, void* lpData);

namespace platform {

// The version resource in a program file's bytes, as the two calls above find it in the file.
std::optional<std::vector<uint8_t>> FindVersionResource(std::span<const uint8_t> file);

} // namespace platform
