// The shell's small file icons: one system image list of 16 x 16 icons (a folder, a program,
// a library and a plain file, then the icons of the files that carry one), and the index that
// fits a file.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

class SystemImageList {
public:
    SystemImageList();
    int Count() const { return static_cast<int>(icons_.size()); }
    int Size() const { return 16; }
    // ARGB pixels of one icon, Size() x Size(); alpha 0 is transparent.
    const uint32_t* Pixels(int index) const {
        return icons_.at(static_cast<std::size_t>(index)).data();
    }
    // The index of an icon of Size() x Size() pixels: the one the list holds already, else a new
    // one at its end.
    int Add(const std::vector<uint32_t>& pixels);

private:
    std::vector<std::vector<uint32_t>> icons_;
};
using HIMAGELIST = SystemImageList*;

inline constexpr UINT SHGFI_SMALLICON = 0x000000001;
inline constexpr UINT SHGFI_SYSICONINDEX = 0x000004000;

struct SHFILEINFOA {
    void* hIcon;
    int iIcon;
    DWORD dwAttributes;
    char szDisplayName[260];
    char szTypeName[80];
};

// With SHGFI_SYSICONINDEX: the system image list, and in iIcon the index of the file's icon.
// An empty path gives the list alone; a file that does not exist gives 0.
uintptr_t SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi, UINT cbFileInfo,
                         UINT uFlags);
