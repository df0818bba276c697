/*
 * Lists the process's loaded ELF objects with dl_iterate_phdr and serves them as ToolHelp module
 * entries and as VirtualQuery regions. LoadedObjects builds a fresh list of load address, loaded
 * extent and path on each call. CreateToolhelp32Snapshot keeps one such list on the heap behind
 * the returned handle, Module32First and Module32Next step a cursor through it, and CloseHandle
 * frees it. VirtualQuery takes its own fresh list, so it sees objects loaded after a snapshot was
 * taken.
 */
#include "platform/win/ToolHelp.h"

#include "platform/rtl/LinuxFileNames.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstring>
#include <link.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct LoadedObject {
    uintptr_t base = 0; // lowest loaded address
    uintptr_t size = 0; // extent of the loaded segments
    std::string path;
};

// Called once per loaded object, and returning 0 lets dl_iterate_phdr go on to the next. The
// extent spans all PT_LOAD segments: segments at 0x0..0x1200 and 0x2000..0x2400 give size 0x2400
// and base dlpi_addr + 0.
int CollectObject(dl_phdr_info* info, std::size_t, void* data) {
    auto& objects = *static_cast<std::vector<LoadedObject>*>(data);
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD) {
            low = std::min<uintptr_t>(low, ph.p_vaddr);
            high = std::max<uintptr_t>(high, ph.p_vaddr + ph.p_memsz);
        }
    }
    // An object with no PT_LOAD segment leaves low at UINTPTR_MAX and high at 0, so it is skipped.
    if (low >= high) {
        return 0;
    }
    const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    // The first object is the program itself (no name); objects without a file (the kernel's
    // shared page) are left out.
    std::string path;
    if (objects.empty() && name.empty()) {
        path = platform::ExecutablePath();
    } else if (name.find('/') != std::string::npos) {
        path = name;
        platform::RememberLinuxFileName(path);
    }
    if (!path.empty()) {
        objects.push_back({info->dlpi_addr + low, high - low, path});
    }
    return 0;
}

std::vector<LoadedObject> LoadedObjects() {
    std::vector<LoadedObject> objects;
    dl_iterate_phdr(CollectObject, &objects);
    return objects;
}

struct Snapshot {
    std::vector<LoadedObject> objects;
    std::size_t next = 0;
};

bool FillEntry(Snapshot* snapshot, MODULEENTRY32* entry) {
    // A wrong dwSize or a cursor past the last object fails without touching the entry.
    if (snapshot == nullptr || entry == nullptr || entry->dwSize != sizeof(MODULEENTRY32) ||
        snapshot->next >= snapshot->objects.size()) {
        return false;
    }
    const LoadedObject& object = snapshot->objects[snapshot->next++];
    // The whole record is zeroed, so usage counts and unused text are 0, but dwSize is kept so the
    // same entry can be passed to the next call.
    const DWORD size = entry->dwSize;
    std::memset(entry, 0, sizeof *entry);
    entry->dwSize = size;
    entry->th32ModuleID = 1;
    entry->th32ProcessID = static_cast<DWORD>(getpid());
    entry->modBaseAddr = reinterpret_cast<BYTE*>(object.base);
    entry->modBaseSize = static_cast<DWORD>(object.size);
    entry->hModule = reinterpret_cast<HMODULE>(object.base);
    // rfind gives npos for a path without a slash, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    const std::string name = object.path.substr(object.path.rfind('/') + 1);
    std::snprintf(entry->szModule, sizeof entry->szModule, "%s", name.c_str());
    std::snprintf(entry->szExePath, sizeof entry->szExePath, "%s", object.path.c_str());
    return true;
}

} // namespace

HANDLE GetCurrentProcess() {
    return reinterpret_cast<HANDLE>(~uintptr_t{0}); // the pseudo handle of the own process
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
    // Other flags are accepted as long as TH32CS_SNAPMODULE is among them, and process ID 0 means
    // the own process.
    if ((dwFlags & TH32CS_SNAPMODULE) == 0 ||
        (th32ProcessID != 0 && th32ProcessID != GetCurrentProcessId())) {
        return INVALID_HANDLE_VALUE;
    }
    return new Snapshot{LoadedObjects(), 0};
}

BOOL Module32First(HANDLE hSnapshot, MODULEENTRY32* lpme) {
    if (hSnapshot == INVALID_HANDLE_VALUE || hSnapshot == nullptr) {
        return FALSE_;
    }
    auto* snapshot = static_cast<Snapshot*>(hSnapshot);
    // Resetting the cursor lets a caller walk the same snapshot again from its first module.
    snapshot->next = 0;
    return FillEntry(snapshot, lpme) ? TRUE_ : FALSE_;
}

BOOL Module32Next(HANDLE hSnapshot, MODULEENTRY32* lpme) {
    if (hSnapshot == INVALID_HANDLE_VALUE || hSnapshot == nullptr) {
        return FALSE_;
    }
    return FillEntry(static_cast<Snapshot*>(hSnapshot), lpme) ? TRUE_ : FALSE_;
}

BOOL CloseHandle(HANDLE hObject) {
    if (hObject == INVALID_HANDLE_VALUE || hObject == nullptr) {
        return FALSE_;
    }
    // Every handle other than the invalid value and null is deleted as a Snapshot, so only handles
    // from CreateToolhelp32Snapshot may be passed, each of them once.
    delete static_cast<Snapshot*>(hObject);
    return TRUE_;
}

std::size_t VirtualQuery(const void* lpAddress, MEMORY_BASIC_INFORMATION* lpBuffer,
                         std::size_t dwLength) {
    if (lpBuffer == nullptr || dwLength < sizeof(MEMORY_BASIC_INFORMATION)) {
        return 0;
    }
    const auto address = reinterpret_cast<uintptr_t>(lpAddress);
    for (const auto& object : LoadedObjects()) {
        // Subtracting before comparing keeps base + size from overflowing; the address base + size
        // itself lies outside the region.
        if (address >= object.base && address - object.base < object.size) {
            *lpBuffer = MEMORY_BASIC_INFORMATION{};
            lpBuffer->BaseAddress = reinterpret_cast<void*>(object.base);
            lpBuffer->AllocationBase = reinterpret_cast<void*>(object.base);
            lpBuffer->RegionSize = object.size;
            return sizeof(MEMORY_BASIC_INFORMATION);
        }
    }
    return 0;
}
