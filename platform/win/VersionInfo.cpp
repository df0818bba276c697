/*
 * Answers the version library's two calls by mapping the file at its resolved path and copying out
 * the version ELF section, capped at kMaxVersionResource bytes. Each call reads the file anew, so
 * the size call and the data call look at the file separately.
 */
#include "platform/win/VersionInfo.h"

#include "platform/win/ElfSection.h"
#include "platform/win/MappedFile.h"
#include "platform/win/PathResolver.h"
#include "platform/win/VersionResource.h"

#include <algorithm>
#include <cstring>

namespace {

// A version resource's block lengths are 16-bit, so no real one is larger.
constexpr std::size_t kMaxVersionResource = 0xFFFF;

std::optional<std::vector<uint8_t>> ReadVersionResource(LPCSTR fileName) {
    if (fileName == nullptr) {
        return std::nullopt;
    }
    const platform::MappedFile file(platform::ResolvePath(fileName));
    return platform::FindVersionResource(file.Bytes());
}

} // namespace

namespace platform {

std::optional<std::vector<uint8_t>> FindVersionResource(std::span<const uint8_t> file) {
    return FindElfSection(file, kVersionSectionName, kMaxVersionResource);
}

} // namespace platform

// The handle is zeroed before the lookup, so it is 0 even when the file has no resource.
DWORD GetFileVersionInfoSizeA(LPCSTR lptstrFilename, DWORD* lpdwHandle) {
    if (lpdwHandle != nullptr) {
        *lpdwHandle = 0;
    }
    const auto block = ReadVersionResource(lptstrFilename);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD, DWORD dwLen, void* lpData) {
    const auto block = ReadVersionResource(lptstrFilename);
    if (!block || lpData == nullptr) {
        return FALSE_;
    }
    // A short buffer gets a prefix and the call still returns TRUE: dwLen 100 with a 300-byte
    // block copies 100 bytes.
    std::memcpy(lpData, block->data(), std::min<std::size_t>(dwLen, block->size()));
    return TRUE_;
}
