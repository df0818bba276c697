/*
 * Asks the system for the timer period, the counter frequency, the arguments and the program's
 * file name, each reduced to a plain value; the two numeric queries give 0 when their call fails.
 */
#include "tools/Zent/FKerrowAdvExceptSystem.h"

#include "platform/rtl/Cp1250.h"
#include "platform/win/ToolHelp.h"
#include "platform/win/Windows.h"

#include <fstream>
#include <iterator>

unsigned MinTimerPeriod() {
    TIMECAPS caps{};
    return timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR ? caps.wPeriodMin : 0;
}

int64_t CounterFrequency() {
    LARGE_INTEGER frequency{};
    return QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;
}

std::string CommandLineText() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text;
    // Starting at the first NUL skips the program's own name. Each pass then takes the text up to
    // the next NUL, so "prog\0a\0b\0" gives "a; b", and the trailing NUL adds no empty argument.
    std::size_t start = all.find('\0');
    int index = 0;
    while (start != std::string::npos && start + 1 < all.size()) {
        const std::size_t end = all.find('\0', start + 1);
        const std::string argument =
            all.substr(start + 1, end == std::string::npos ? end : end - start - 1);
        text += (index++ > 0 ? "; " : "") + Utf8ToCp1250(argument);
        start = end;
    }
    return text;
}

std::string ProgramFileName() {
    char name[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
    return std::string(name, n);
}
