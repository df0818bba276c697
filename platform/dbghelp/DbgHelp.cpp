/*
 * Holds the symbol options, search path and invade flag in one file-local state that the three Sym
 * calls write and SymbolEngine reads back; nothing is ever symbolized.
 */
#include "platform/dbghelp/DbgHelp.h"

namespace {
platform::SymbolEngineState state;
}

DWORD SymSetOptions(DWORD SymOptions) {
    state.options = SymOptions;
    return state.options;
}

BOOL SymInitialize(HANDLE, LPCSTR UserSearchPath, BOOL fInvadeProcess) {
    state.initialized = true;
    // A null search path is stored as the empty string.
    state.searchPath = UserSearchPath != nullptr ? UserSearchPath : "";
    state.invadeProcess = fInvadeProcess != FALSE_;
    return TRUE_;
}

BOOL SymCleanup(HANDLE) {
    const bool was = state.initialized;
    state.initialized = false;
    return was ? TRUE_ : FALSE_;
}

const platform::SymbolEngineState& platform::SymbolEngine() {
    return state;
}
