/*
 * Wraps SymInitialize so callers pass a string path and a bool.
 */
#include "tools/Zent/FKerrowAdvExceptDbg.h"

BOOL SymInitializePath(HANDLE hProcess, const std::string& Path, bool Invade) {
    return SymInitialize(hProcess, Path.c_str(), Invade ? TRUE_ : FALSE_);
}
