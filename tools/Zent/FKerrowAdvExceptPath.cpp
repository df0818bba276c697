#include "tools/Zent/FKerrowAdvExcept.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/ToolHelp.h"
#include "platform/win/Windows.h"

#include <cstdlib>

namespace {

// The folder of a module's file, without its closing separator.
std::string ModuleFolder(HMODULE module) {
    char name[MAX_PATH];
    const DWORD n = GetModuleFileNameA(module, name, sizeof name);
    std::string folder = ExtractFilePath(std::string_view(name, n));
    if (!folder.empty()) {
        folder.pop_back();
    }
    return folder;
}

} // namespace

std::string TKerrowExceptWatcher::BuildSymbolSearchPath() {
    std::string path;
    for (const char* variable : {"_NT_SYMBOL_PATH", "_NT_ALT_SYMBOL_PATH", "SystemRoot"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            path += value;
            path += ';';
        }
    }
    MEMORY_BASIC_INFORMATION region{};
    HMODULE own = nullptr;
    if (VirtualQuery(reinterpret_cast<const void*>(&TKerrowExceptWatcher::BuildSymbolSearchPath),
                     &region, sizeof region) != 0) {
        own = static_cast<HMODULE>(region.AllocationBase);
    }
    // Without a module for the code the program's own file stands in, as the system's call
    // does for no module.
    path += ModuleFolder(own) + ";";
    path += ModuleFolder(nullptr);
    return path;
}
