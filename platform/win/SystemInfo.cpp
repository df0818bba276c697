/*
 * Answers Windows system-information calls from Linux sources. Host and user names and the working
 * directory come from the C library. Memory comes from sysinfo, /proc/meminfo and
 * /proc/self/status, and disk space from statvfs. Processor and release data come from uname,
 * /proc/cpuinfo and /etc/os-release, the language from the locale settings, and display data from
 * the current window backend. Strings go out zero-terminated through CopyOut; free-form names are
 * converted from UTF-8 to code page 1250 first.
 */
#include "platform/win/SystemInfo.h"

#include "platform/rtl/Cp1250.h"
#include "platform/window/WindowBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

namespace {

// Copies text into a buffer of size bytes with its zero; false when it does not fit.
bool CopyOut(const std::string& text, LPSTR buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return false;
    }
    // A text that does not fit is still cut and zero-terminated: "hello" into 4 bytes gives "hel"
    // and false.
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n == text.size();
}

// Set by SetCpuInfoText; while it holds a value, ReadProcessorDescription reads it instead of
// /proc/cpuinfo.
std::optional<std::string> cpuInfoOverride;

std::string ReadFile(const char* path) {
    // A file that cannot be opened gives an empty string, so callers treat missing and empty files
    // alike.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string ValueOf(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A line such as "cpu MHz\t\t: 2893.204" has its name trimmed of trailing blanks and its
        // value of leading ones, giving "2893.204". A value of only blanks becomes empty.
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            if (line.empty()) {
                break; // only the first processor
            }
            continue;
        }
        std::string name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.pop_back();
        }
        if (name == key) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
    }
    return "";
}

struct Language {
    const char* code;
    const char* own; // UTF-8
    const char* english;
};
// Codes match the part of a locale name before '_', '.' or '@', and "C" stands for the C and POSIX
// locales. own is the language's name in its own tongue, english its English name.
constexpr Language kLanguages[] = {
    {"pl", "polski", "Polish"},        {"en", "English", "English"},
    {"de", "Deutsch", "German"},       {"fr", "français", "French"},
    {"es", "español", "Spanish"},      {"it", "italiano", "Italian"},
    {"cs", "čeština", "Czech"},        {"sk", "slovenčina", "Slovak"},
    {"hu", "magyar", "Hungarian"},     {"ru", "русский", "Russian"},
    {"uk", "українська", "Ukrainian"}, {"nl", "Nederlands", "Dutch"},
    {"pt", "português", "Portuguese"}, {"sv", "svenska", "Swedish"},
    {"C", "English", "English"},
};

// The system's default locale: LANG of the system's locale settings, else the environment's.
std::string SystemLocaleName() {
    for (const char* file : {"/etc/default/locale", "/etc/locale.conf"}) {
        std::istringstream lines(ReadFile(file));
        std::string line;
        while (std::getline(lines, line)) {
            // Only a line that begins with LANG= counts. Quotes are removed, so LANG="de_DE.UTF-8"
            // gives de_DE.UTF-8, and an empty value falls through to the next file.
            if (line.rfind("LANG=", 0) == 0) {
                std::string value = line.substr(5);
                value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
                if (!value.empty()) {
                    return value;
                }
            }
        }
    }
    // Then the first of these variables that is set and not empty; "C" when none is.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

} // namespace

BOOL GetComputerNameA(LPSTR lpBuffer, DWORD* nSize) {
    char name[256] = {};
    // One byte is held back so that the name always ends in a zero, even when gethostname cuts it.
    if (nSize == nullptr || gethostname(name, sizeof name - 1) != 0) {
        return FALSE_;
    }
    const bool ok = CopyOut(name, lpBuffer, *nSize);
    *nSize = static_cast<DWORD>(std::strlen(name));
    // By now nSize holds the name's length without its zero, whether or not it fit.
    return ok ? TRUE_ : FALSE_;
}

BOOL GetUserNameA(LPSTR lpBuffer, DWORD* pcbBuffer) {
    if (pcbBuffer == nullptr) {
        return FALSE_;
    }
    std::string name;
    passwd entry{};
    passwd* found = nullptr;
    char scratch[4096];
    // The password database entry of the effective user, else USER; the scratch buffer holds the
    // entry's strings.
    if (getpwuid_r(geteuid(), &entry, scratch, sizeof scratch, &found) == 0 && found != nullptr) {
        name = found->pw_name;
    } else if (const char* user = std::getenv("USER")) {
        name = user;
    } else {
        return FALSE_;
    }
    const bool ok = CopyOut(name, lpBuffer, *pcbBuffer);
    *pcbBuffer = static_cast<DWORD>(name.size() + 1);
    // By now pcbBuffer holds the name's size including its zero, whether or not it fit.
    return ok ? TRUE_ : FALSE_;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    char path[4096];
    if (getcwd(path, sizeof path) == nullptr) {
        return 0;
    }
    // Returns the length without its zero, or 0 when the directory does not fit.
    return CopyOut(path, lpBuffer, nBufferLength) ? static_cast<DWORD>(std::strlen(path)) : 0;
}

void GlobalMemoryStatus(MEMORYSTATUS* lpBuffer) {
    if (lpBuffer == nullptr) {
        return;
    }
    // The caller's dwLength survives the clearing, which also leaves every other field 0 when
    // sysinfo fails.
    const DWORD length = lpBuffer->dwLength;
    *lpBuffer = MEMORYSTATUS{};
    lpBuffer->dwLength = length;
    struct sysinfo si {};
    if (sysinfo(&si) != 0) {
        return;
    }
    const ULONGLONG unit = si.mem_unit;
    const std::string meminfo = ReadFile("/proc/meminfo");
    // MemAvailable counts what programs can still get, caches included.
    ULONGLONG available = static_cast<ULONGLONG>(si.freeram) * unit;
    if (const auto at = meminfo.find("MemAvailable:"); at != std::string::npos) {
        // strtoull skips the blanks after the 13-character key and stops at " kB"; the kibibytes
        // are then turned into bytes.
        available = std::strtoull(meminfo.c_str() + at + 13, nullptr, 10) * 1024;
    }
    lpBuffer->dwTotalPhys = static_cast<ULONGLONG>(si.totalram) * unit;
    lpBuffer->dwAvailPhys = std::min(available, lpBuffer->dwTotalPhys);
    lpBuffer->dwTotalPageFile = static_cast<ULONGLONG>(si.totalswap) * unit;
    lpBuffer->dwAvailPageFile = static_cast<ULONGLONG>(si.freeswap) * unit;
    // With 8 GiB in total and 2 GiB available, the load is (8 - 2) * 100 / 8 = 75.
    if (lpBuffer->dwTotalPhys > 0) {
        lpBuffer->dwMemoryLoad = static_cast<DWORD>(
            (lpBuffer->dwTotalPhys - lpBuffer->dwAvailPhys) * 100 / lpBuffer->dwTotalPhys);
    }
    // The process's address space: its limit (or the 47-bit user space) and what it has not used.
    ULONGLONG total = 1ULL << 47;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        total = limit.rlim_cur;
    }
    ULONGLONG used = 0;
    const std::string status = ReadFile("/proc/self/status");
    if (const auto at = status.find("VmSize:"); at != std::string::npos) {
        // VmSize is the process's current virtual size in kB, read after the 7-character key.
        used = std::strtoull(status.c_str() + at + 7, nullptr, 10) * 1024;
    }
    lpBuffer->dwTotalVirtual = total;
    // Clamped at 0, so a size over the limit cannot wrap around.
    lpBuffer->dwAvailVirtual = total > used ? total - used : 0;
}

BOOL GetDiskFreeSpaceExA(LPCSTR lpDirectoryName, ULONGLONG* lpFreeBytesAvailableToCaller,
                         ULONGLONG* lpTotalNumberOfBytes, ULONGLONG* lpTotalNumberOfFreeBytes) {
    struct statvfs st {};
    if (statvfs(lpDirectoryName != nullptr ? lpDirectoryName : ".", &st) != 0) {
        return FALSE_;
    }
    // f_frsize is the unit of the block counts, and f_bsize stands in for it when it is 0.
    const ULONGLONG unit = st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
    // Each output is optional and is skipped when null. f_bavail leaves out blocks reserved for
    // the superuser, while f_bfree counts them.
    if (lpFreeBytesAvailableToCaller != nullptr) {
        *lpFreeBytesAvailableToCaller = static_cast<ULONGLONG>(st.f_bavail) * unit;
    }
    if (lpTotalNumberOfBytes != nullptr) {
        *lpTotalNumberOfBytes = static_cast<ULONGLONG>(st.f_blocks) * unit;
    }
    if (lpTotalNumberOfFreeBytes != nullptr) {
        *lpTotalNumberOfFreeBytes = static_cast<ULONGLONG>(st.f_bfree) * unit;
    }
    return TRUE_;
}

void GetSystemInfo(SYSTEM_INFO* lpSystemInfo) {
    if (lpSystemInfo == nullptr) {
        return;
    }
    *lpSystemInfo = SYSTEM_INFO{};
    lpSystemInfo->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
    lpSystemInfo->dwNumberOfProcessors =
        static_cast<DWORD>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    utsname u{};
    uname(&u);
    const std::string machine = u.machine;
    if (machine == "x86_64") {
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    } else if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") {
        // Reached for i386 up to i686: four characters, 'i', any one character, then "86".
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    } else if (machine == "aarch64") {
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
    } else if (machine.rfind("mips", 0) == 0) {
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_MIPS;
    } else if (machine.rfind("ppc", 0) == 0) {
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_PPC;
    } else if (machine == "alpha") {
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ALPHA;
    } else {
        lpSystemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
    }
}

BOOL GetVersionExA(OSVERSIONINFOA* lpVersionInformation) {
    // A structure smaller than OSVERSIONINFOA is refused, and so is a failing uname. The caller's
    // size is kept after clearing.
    if (lpVersionInformation == nullptr ||
        lpVersionInformation->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
        return FALSE_;
    }
    utsname u{};
    if (uname(&u) != 0) {
        return FALSE_;
    }
    const DWORD size = lpVersionInformation->dwOSVersionInfoSize;
    *lpVersionInformation = OSVERSIONINFOA{};
    lpVersionInformation->dwOSVersionInfoSize = size;
    // Not a Windows version: major and minor stay 0, so no Windows name fits; the build number
    // is the kernel release's third number ("6.1.0-18-amd64" gives 0).
    unsigned major = 0, minor = 0, build = 0;
    std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
    lpVersionInformation->dwBuildNumber = build;
    std::string distribution = u.sysname;
    const std::string osRelease = ReadFile("/etc/os-release");
    if (const auto at = osRelease.find("PRETTY_NAME="); at != std::string::npos) {
        // The value runs to the end of its line, or to the end of the file when that line has no
        // newline, because npos makes substr take the rest. Its quotes are then removed.
        std::string value = osRelease.substr(at + 12, osRelease.find('\n', at) - at - 12);
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        distribution = value;
    }
    // szCSDVersion gets the pretty name, or the kernel's name when os-release has none, then the
    // kernel release, cut to fit.
    CopyOut(Utf8ToCp1250(distribution + " " + u.release), lpVersionInformation->szCSDVersion,
            sizeof lpVersionInformation->szCSDVersion);
    return TRUE_;
}

int GetLocaleInfoA(LCID, LCTYPE LCType, LPSTR lpLCData, int cchData) {
    // "pl_PL.UTF-8" gives code "pl", so the text is "polski", or "Polish" when LOCALE_SENGLANGUAGE
    // is asked for. The LCID is ignored.
    const std::string locale = SystemLocaleName();
    const std::string code =
        locale == "C" || locale == "POSIX" ? "C" : locale.substr(0, locale.find_first_of("_.@"));
    std::string text;
    for (const Language& language : kLanguages) {
        if (code == language.code) {
            text = LCType == LOCALE_SENGLANGUAGE ? language.english : language.own;
        }
    }
    if (text.empty()) {
        text = code; // a language this table does not name: its code
    }
    text = Utf8ToCp1250(text);
    // Returns the characters written including the zero, or 0 when the buffer is missing, has no
    // size or is too small.
    if (cchData <= 0 || !CopyOut(text, lpLCData, static_cast<std::size_t>(cchData))) {
        return 0;
    }
    return static_cast<int>(text.size() + 1);
}

DWORD GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // CLOCK_BOOTTIME keeps counting through suspend. The 64-bit milliseconds are cut to 32 bits,
    // so the count wraps to 0 after 2^32 ms.
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
    return static_cast<DWORD>(ms);
}

UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
    // Returns the length of "/usr" without its zero when it fits, else 0.
    return CopyOut("/usr", lpBuffer, uSize) ? 4 : 0;
}

UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize) {
    return CopyOut("/usr/lib", lpBuffer, uSize) ? 8 : 0;
}

BOOL EnumDisplayDevicesA(LPCSTR, DWORD iDevNum, DISPLAY_DEVICEA* lpDisplayDevice, DWORD) {
    // Only device 0 exists. The caller's cb is kept and everything else is cleared before filling.
    if (lpDisplayDevice == nullptr || iDevNum != 0) {
        return FALSE_;
    }
    const DWORD cb = lpDisplayDevice->cb;
    *lpDisplayDevice = DISPLAY_DEVICEA{};
    lpDisplayDevice->cb = cb;
    const platform::DisplayMode mode = platform::CurrentBackend().Desktop();
    // The device name is fixed, and DeviceString carries the backend's adapter name in code page
    // 1250.
    CopyOut("\\\\.\\DISPLAY1", lpDisplayDevice->DeviceName, sizeof lpDisplayDevice->DeviceName);
    CopyOut(Utf8ToCp1250(mode.adapterName), lpDisplayDevice->DeviceString,
            sizeof lpDisplayDevice->DeviceString);
    lpDisplayDevice->StateFlags = 1;
    return TRUE_;
}

BOOL EnumDisplaySettingsA(LPCSTR, DWORD iModeNum, DEVMODEA* lpDevMode) {
    // Only the current mode can be asked for. The fields are written even when the backend reports
    // a width of 0, and FALSE is returned in that case.
    if (lpDevMode == nullptr || iModeNum != ENUM_CURRENT_SETTINGS) {
        return FALSE_;
    }
    const platform::DisplayMode mode = platform::CurrentBackend().Desktop();
    lpDevMode->dmPelsWidth = static_cast<DWORD>(mode.width);
    lpDevMode->dmPelsHeight = static_cast<DWORD>(mode.height);
    lpDevMode->dmBitsPerPel = 32; // the backends present 32-bit frames
    lpDevMode->dmDisplayFrequency = static_cast<DWORD>(mode.refreshRate);
    return mode.width > 0 ? TRUE_ : FALSE_;
}

void platform::SetCpuInfoText(const char* text) {
    // A null text drops the replacement, so /proc/cpuinfo is read again.
    if (text != nullptr) {
        cpuInfoOverride = text;
    } else {
        cpuInfoOverride.reset();
    }
}

bool platform::ReadProcessorDescription(std::string& vendor, std::string& identifier,
                                        bool& hasSpeed, DWORD& speed) {
    const std::string text = cpuInfoOverride ? *cpuInfoOverride : ReadFile("/proc/cpuinfo");
    // Returns false only when the text is empty, as with an unreadable file. The vendor and the
    // other fields may still come back empty when their keys are absent.
    if (text.empty()) {
        return false;
    }
    vendor = ValueOf(text, "vendor_id");
    const std::string family = ValueOf(text, "cpu family");
    // With a cpu family line, the identifier reads like "Family 6 Model 158 Stepping 10";
    // otherwise the model name line is used.
    identifier = family.empty() ? ValueOf(text, "model name")
                                : "Family " + family + " Model " + ValueOf(text, "model") +
                                      " Stepping " + ValueOf(text, "stepping");
    const std::string mhz = ValueOf(text, "cpu MHz");
    hasSpeed = !mhz.empty();
    // cpu MHz is rounded to whole megahertz: "2893.204" gives 2893.
    speed = hasSpeed ? static_cast<DWORD>(std::lround(std::strtod(mhz.c_str(), nullptr))) : 0;
    return true;
}
