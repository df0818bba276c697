// Figures of the report's details that come from the kernel32 and winmm calls.
#pragma once

#include <cstdint>
#include <string>

// The multimedia timer's minimum period in milliseconds; 0 when it cannot be asked.
unsigned MinTimerPeriod();
// Ticks per second of the performance counter; 0 when it cannot be asked.
int64_t CounterFrequency();
// The program's arguments after its own name, joined with "; ".
std::string CommandLineText();
// The full file name of the running program.
std::string ProgramFileName();
