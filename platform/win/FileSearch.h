// File search and file times: the first entry that matches a name, with its size and its times
// as Windows file times (100-nanosecond ticks since 1 January 1601, UTC).
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    std::string cFileName;
};

inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faVolumeID = 0x08;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

struct TSearchRec {
    int Time = 0;
    int64_t Size = 0;
    int Attr = 0;
    std::string Name;
    int ExcludeAttr = 0;
    bool Open = false;
    WIN32_FIND_DATAA FindData{};
};

// Finds the entry Path names (no wildcards), folders included; 0 on success, else an error code
// with F left empty. Path goes through the path resolver.
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
void FindClose(TSearchRec& F);
