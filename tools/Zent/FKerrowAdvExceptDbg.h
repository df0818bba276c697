// The symbol engine routines the crash reporter calls, and its one helper.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/dbghelp/DbgHelp.h"

#include <string>

// Starts the symbol engine for a process with a search path.
BOOL SymInitializePath(HANDLE hProcess, const std::string& Path, bool Invade);
