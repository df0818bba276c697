/*
 * Supplies Windows kernel calls on Linux. The performance counter, its frequency and Sleep pass
 * straight to the current platform clock, and the program's path comes from /proc/self/exe. A
 * module's file name is found by matching its handle against each loaded object's lowest segment
 * address, and environment lookups go to getenv. File names handed back are registered with
 * RememberLinuxFileName first.
 */
#include "platform/base/Clock.h"
#include "platform/rtl/LinuxFileNames.h"
#include "platform/win/Windows.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    counter->QuadPart = platform::CurrentClock().Counter();
    return TRUE_;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = platform::CurrentClock().Frequency();
    return TRUE_;
}

void Sleep(DWORD milliseconds) {
    platform::CurrentClock().Sleep(milliseconds);
}

namespace platform {

ExecutableLocation ReadExecutableLocation() {
    // One byte more than a path may hold, so that a cut name is told from a whole one.
    std::string path(PATH_MAX + 1, '\0');
    // readlink writes no terminating zero and returns the byte count, so the string is cut to that
    // length below; a result that fills the whole buffer may have been cut short, so it is
    // refused.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) {
        // A zero length is reported as ENOENT, because errno is only set on a negative return.
        return {{}, std::strerror(length < 0 ? errno : ENOENT)};
    }
    if (static_cast<std::size_t>(length) == path.size()) {
        return {{}, std::strerror(ENAMETOOLONG)};
    }
    path.resize(static_cast<std::size_t>(length));
    // Registered as a Linux name handed out, so that paths built on it keep it as their Linux
    // part.
    RememberLinuxFileName(path);
    return {path, {}};
}

std::string ExecutablePath() {
    return ReadExecutableLocation().path;
}

} // namespace platform

namespace {

struct ModuleQuery {
    uintptr_t handle = 0;
    bool found = false;
    bool main = false;
    std::string path;
};

// A module's handle is the address of its lowest loaded segment.
int MatchModule(dl_phdr_info* info, std::size_t, void* data) {
    auto* query = static_cast<ModuleQuery*>(data);
    uintptr_t low = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_LOAD) {
            low = std::min<uintptr_t>(low, info->dlpi_phdr[i].p_vaddr);
        }
    }
    // dl_iterate_phdr calls this once for each loaded object, and returning 1 stops the walk at
    // the match. A main program with dlpi_addr 0 and lowest p_vaddr 0x400000 has handle 0x400000;
    // an object with no PT_LOAD segment never matches.
    if (low == UINTPTR_MAX || info->dlpi_addr + low != query->handle) {
        return 0;
    }
    query->found = true;
    const char* name = info->dlpi_name;
    // The main program is listed with an empty name, so its path is taken from /proc/self/exe
    // instead.
    query->main = name == nullptr || name[0] == '\0';
    if (!query->main) {
        query->path = name;
    }
    return 1;
}

// Copies at most size - 1 bytes plus a zero and returns the bytes copied: "abcdef" into size 4
// gives "abc" and 3. Size 0 writes nothing.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<DWORD>(copied);
}

} // namespace

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module == nullptr) {
        return CopyOut(platform::ExecutablePath(), fileName, size);
    }
    ModuleQuery query;
    query.handle = reinterpret_cast<uintptr_t>(module);
    dl_iterate_phdr(MatchModule, &query);
    if (!query.found) {
        return 0;
    }
    if (query.main) {
        return CopyOut(platform::ExecutablePath(), fileName, size);
    }
    platform::RememberLinuxFileName(query.path);
    return CopyOut(query.path, fileName, size);
}

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return 0;
    }
    const std::size_t length = std::strlen(value);
    // With a missing or short buffer, the size needed including the zero comes back: "abc" with
    // size 3 gives 4, while size 4 copies it and gives 3.
    if (buffer == nullptr || length + 1 > size) {
        return static_cast<DWORD>(length + 1);
    }
    std::memcpy(buffer, value, length + 1);
    return static_cast<DWORD>(length);
}
