// The symbol engine calls the crash reporter makes. There is nothing to symbolize here: the
// options and the search path are kept so they can be read back, and nothing else happens.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

inline constexpr DWORD SYMOPT_DEFERRED_LOADS = 0x00000004;

// Sets the options and gives the new value.
DWORD SymSetOptions(DWORD SymOptions);
// Starts the engine for a process with a search path (may be null); TRUE.
BOOL SymInitialize(HANDLE hProcess, LPCSTR UserSearchPath, BOOL fInvadeProcess);
// Ends it; FALSE when it was not started.
BOOL SymCleanup(HANDLE hProcess);

namespace platform {
// What the symbol engine was last given, for tests.
struct SymbolEngineState {
    DWORD options = 0;
    bool initialized = false;
    std::string searchPath;
    bool invadeProcess = false;
};
const SymbolEngineState& SymbolEngine();
} // namespace platform
