// The Windows API calls the system makes, backed by Linux: performance counter, Sleep, timer
// period, process start, module file names, environment, client rectangles and message boxes.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win/VirtualKeys.h"

#include <string>
#include <vector>

// kernel32
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
void Sleep(DWORD milliseconds);
// The executable's file name for nullptr or the main program's handle, else the file of the
// module loaded at that handle (its lowest mapped address); the name is remembered as a Linux
// file name. Returns the length copied, 0 when the module is unknown; a name longer than the
// buffer is cut and zero-terminated.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
inline DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
    return GetModuleFileNameA(module, fileName, size);
}
// Length of the value copied (without the zero); the needed size with the zero when the buffer
// is too small; 0 when the variable is not set.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
inline DWORD GetEnvironmentVariable(LPCSTR name, LPSTR buffer, DWORD size) {
    return GetEnvironmentVariableA(name, buffer, size);
}
inline constexpr UINT ERROR_FILE_NOT_FOUND = 2;

// shell32: "open" (or no verb) on a program file starts it by that name, without waiting, with
// the caller's current directory unless directory is given. More than 32 on success,
// ERROR_FILE_NOT_FOUND when missing.
HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, int showCmd);

// user32
BOOL GetClientRect(HWND window, RECT* rect);
// Shows the text (code page 1250) with one OK button; returns IDOK.
int MessageBoxA(HWND window, LPCSTR text, LPCSTR caption, UINT type);
// Message box flags and results.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONSTOP = MB_ICONERROR;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// winmm
struct TIMECAPS {
    UINT wPeriodMin;
    UINT wPeriodMax;
};
inline constexpr UINT TIMERR_NOERROR = 0;
inline constexpr UINT TIMERR_NOCANDO = 97;
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);

namespace platform {

// The timer periods asked for with timeBeginPeriod and not yet ended.
const std::vector<UINT>& TimerPeriods();

// A program start, as ShellExecuteA makes it.
struct ProcessStart {
    std::string program;                // the Linux path that was (or would be) started
    std::vector<std::string> arguments; // after the program
    std::string directory;              // working directory of the new process
    bool found = false;                 // the program file exists
};
// Test seam: while a log is installed, process starts are recorded there instead of spawned
// (results as if spawned). nullptr spawns again.
void InstallProcessLog(std::vector<ProcessStart>* log);

// The executable's own file as /proc/self/exe names it, or why that name cannot be read (for
// instance a path longer than Linux allows). A name read is remembered as a Linux file name.
struct ExecutableLocation {
    std::string path;  // the full Linux path; empty when it cannot be read
    std::string error; // why it cannot be read; empty when it was
};
ExecutableLocation ReadExecutableLocation();

// The executable's full Linux path; empty when it cannot be read.
std::string ExecutablePath();

} // namespace platform
