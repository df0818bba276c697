// System information for the crash report: names, memory, disk, processors, system version,
// locale, uptime, folders and the display. Backed by uname, sysinfo, statvfs, /proc and the
// window backend.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <string>

BOOL GetComputerNameA(LPSTR lpBuffer, DWORD* nSize);
BOOL GetUserNameA(LPSTR lpBuffer, DWORD* pcbBuffer);
// Length of the current directory copied (no trailing separator but for the root), 0 on failure.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);

// Byte counts are 64-bit: memory beyond 4 GB is counted right.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad; // per cent in use
    ULONGLONG dwTotalPhys;
    ULONGLONG dwAvailPhys;
    ULONGLONG dwTotalPageFile;
    ULONGLONG dwAvailPageFile;
    ULONGLONG dwTotalVirtual;
    ULONGLONG dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer);

// Null directory: the disk of the current directory.
BOOL GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, ULONGLONG* lpFreeBytesAvailableToCaller,
                         ULONGLONG* lpTotalNumberOfBytes, ULONGLONG* lpTotalNumberOfFreeBytes);

inline constexpr WORD PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr WORD PROCESSOR_ARCHITECTURE_MIPS = 1;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ALPHA = 2;
inline constexpr WORD PROCESSOR_ARCHITECTURE_PPC = 3;
inline constexpr WORD PROCESSOR_ARCHITECTURE_IA64 = 6;
inline constexpr WORD PROCESSOR_ARCHITECTURE_AMD64 = 9;
inline constexpr WORD PROCESSOR_ARCHITECTURE_ARM64 = 12;
inline constexpr WORD PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

struct SYSTEM_INFO {
    WORD wProcessorArchitecture;
    DWORD dwPageSize;
    DWORD dwNumberOfProcessors;
};
void GetSystemInfo(SYSTEM_INFO* lpSystemInfo);

inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
// Not a Windows system: major and minor version 0, the kernel release's third number as the
// build, the distribution's name and the kernel release as the service-pack text.
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation);

using LCID = DWORD;
using LCTYPE = DWORD;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCTYPE LOCALE_SLANGUAGE = 0x00000002;
inline constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x00001001;
// The language of the system's locale (LANG of /etc/default/locale or /etc/locale.conf, else
// LC_ALL, LC_MESSAGES or LANG of the environment): in its own language
// (code page 1250 where it can be written so) or in English. Length copied with the zero.
int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);

// Milliseconds since the system started, wrapping after about 49.7 days.
DWORD GetTickCount();

// The folders that stand for the system's own: "/usr" and "/usr/lib".
UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);

struct DISPLAY_DEVICEA {
    DWORD cb;
    char DeviceName[32];
    char DeviceString[128];
    DWORD StateFlags;
};
BOOL EnumDisplayDevicesA(LPCSTR lpDevice, DWORD iDevNum, DISPLAY_DEVICEA* lpDisplayDevice,
                         DWORD dwFlags);

inline constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
struct DEVMODEA {
    WORD dmSize;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};
BOOL EnumDisplaySettingsA(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODEA* lpDevMode);

namespace platform {
// Test seam: the text that stands for /proc/cpuinfo (nullptr reads the file again).
void SetCpuInfoText(const char* text);
// The processor description that the registry's processor key answers: vendor, identifier,
// speed in MHz; false when there is none.
bool ReadProcessorDescription(std::string& vendor, std::string& identifier, bool& hasSpeed,
                              DWORD& speed);
} // namespace platform
