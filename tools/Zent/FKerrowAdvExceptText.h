// The texts of the report's details: padded captions, number formats and the grids' cells.
#pragma once

#include "platform/base/WinTypes.h"
#include "tools/Zent/FKerrowAdvExcept.h"

#include <cstdint>
#include <string>

// Text filled with FillChar to Width characters, after it (AtRight) or before it.
std::string PadText(const std::string& Text, int Width, char FillChar, bool AtRight);

// "0x" and the value in upper-case hexadecimal: at least 8 digits, as many as a 64-bit
// address needs.
std::string HexAddress(uint64_t value);
// Bytes as whole megabytes, " MB" after them.
std::string MegabyteText(uint64_t bytes);
// Bytes as gigabytes with 3 significant digits in the general format, " GB" after them.
std::string GigabyteText(uint64_t bytes, char decimalSeparator);
// The user's decimal separator.
char LocaleDecimalSeparator();
// Seconds as days:hours:minutes:seconds, each at least two digits.
std::string UptimeText(uint32_t seconds);
std::string ArchitectureName(WORD architecture);
// The system's name by its version; empty for any system the table does not name.
std::string SystemName(DWORD major, DWORD minor, DWORD platformId);

// Cell texts of a call-stack row and a module row, by column.
std::string CallStackCell(const TExcStackFrame& frame, int col);
std::string ModuleCell(const TModuleInfo& module, int col);
