// The loaded modules of the process: the ToolHelp module snapshot and the memory query that maps a
// code address to its module. Backed by dl_iterate_phdr; a module's handle is its load address and
// its file name is a Linux path.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstddef>

inline constexpr DWORD TH32CS_SNAPMODULE = 0x00000008;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});
inline constexpr int MAX_MODULE_NAME32 = 255;
// Linux paths are longer than the 260 characters of the system's own records.
inline constexpr int MAX_PATH = 4096;

struct MODULEENTRY32 {
    DWORD dwSize; // must be sizeof(MODULEENTRY32)
    DWORD th32ModuleID;
    DWORD th32ProcessID;
    DWORD GlblcntUsage;
    DWORD ProccntUsage;
    BYTE* modBaseAddr;
    DWORD modBaseSize; // the image's size in memory
    HMODULE hModule;
    char szModule[MAX_MODULE_NAME32 + 1]; // file-name part
    char szExePath[MAX_PATH];             // full path
};

HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();

// A snapshot of the modules loaded now (only TH32CS_SNAPMODULE of the own process);
// INVALID_HANDLE_VALUE when it cannot be taken. Released with CloseHandle.
HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
BOOL Module32First(HANDLE hSnapshot, MODULEENTRY32* lpme);
BOOL Module32Next(HANDLE hSnapshot, MODULEENTRY32* lpme);
BOOL CloseHandle(HANDLE hObject);

struct MEMORY_BASIC_INFORMATION {
    void* BaseAddress;
    void* AllocationBase; // the load address of the module that maps the address
    DWORD AllocationProtect;
    std::size_t RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type;
};
// Fills the record for the region holding lpAddress; gives the bytes written, 0 when no module
// maps it.
std::size_t VirtualQuery(const void* lpAddress, MEMORY_BASIC_INFORMATION* lpBuffer,
                         std::size_t dwLength);
