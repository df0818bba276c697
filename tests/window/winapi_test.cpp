/*
 * Tests the Windows API layer as it runs on a POSIX host. It covers timing calls that read an
 * installed virtual clock, timer periods, environment variables and module file names. It also
 * covers ShellExecuteA, which starts scripts and logs each start, and window calls that go to an
 * installed window backend. Tests that install a clock, a process log or a backend install nullptr
 * again at their close, so later tests see none. The two helpers give the ShellExecute tests a
 * scratch working directory and a way to wait for a file a child process writes.
 */
#include "platform/base/Clock.h"
#include "platform/win/ToolHelp.h"
#include "platform/win/Windows.h"
#include "platform/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A fresh folder that the test works in; the working directory goes back afterwards.
class InFolder {
public:
    // The old directory is saved before it changes. mkdtemp fills in the XXXXXX of pattern in
    // place and returns a pointer into that array, so folder_ takes its copy while pattern is
    // still in scope.
    InFolder() : old_(fs::current_path()) {
        char pattern[] = "/tmp/winapi-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        fs::current_path(folder_);
    }
    // Leaves the folder first, then removes it with everything the test or its child processes
    // wrote.
    ~InFolder() {
        fs::current_path(old_);
        fs::remove_all(folder_);
    }
    const fs::path& Path() const { return folder_; }

private:
    fs::path old_, folder_;
};

// The temporary ofstream closes at the end of its statement, so the script is complete before the
// permissions change. owner_all makes it executable directly through its shebang line.
void WriteScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// Polls up to 500 times at 10 ms, about five seconds in all. The final exists() check means a file
// that appears during the last sleep still counts.
bool WaitForFile(const fs::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fs::exists(path);
}

} // namespace

// QueryPerformanceFrequency reports the virtual clock's rate of 1,000,000 per second. Sleep(25)
// must move that clock by 25 ms × 1,000,000 / 1000 = 25,000 ticks, with no real time needed.
TEST(WinApi, CounterAndSleepGoThroughTheClock) {
    platform::VirtualClock clock(1'000'000, 0);
    platform::InstallClock(&clock);
    LARGE_INTEGER frequency{}, before{}, after{};
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1'000'000);
    QueryPerformanceCounter(&before);
    Sleep(25);
    QueryPerformanceCounter(&after);
    EXPECT_EQ(after.QuadPart - before.QuadPart, 25'000);
    platform::InstallClock(nullptr);
}

// A period of 0 is refused. Each accepted timeBeginPeriod is recorded and each timeEndPeriod
// removes one, so a second end of 1 finds nothing left and fails.
TEST(WinApi, TimerPeriodsAreRecordedFromOneMillisecond) {
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(platform::TimerPeriods(), std::vector<UINT>{1});
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
    EXPECT_TRUE(platform::TimerPeriods().empty());
}

TEST(WinApi, EnvironmentVariables) {
    ::setenv("WINAPI_TEST_VALUE", "C:\\WINDOWS", 1);
    ::setenv("WINAPI_TEST_EMPTY", "", 1);
    char buffer[32];
    // On success the count is the length without the terminator: "C:\WINDOWS" is 10 characters.
    EXPECT_EQ(GetEnvironmentVariableA("WINAPI_TEST_VALUE", buffer, sizeof(buffer)), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    // A 5-byte buffer cannot hold 10 characters plus a terminator. The call then returns the size
    // needed, 11, which counts the terminator. An empty value and a missing variable both give 0.
    EXPECT_EQ(GetEnvironmentVariableA("WINAPI_TEST_VALUE", buffer, 5), 11u); // size needed
    EXPECT_EQ(GetEnvironmentVariableA("WINAPI_TEST_EMPTY", buffer, sizeof(buffer)), 0u);
    EXPECT_EQ(GetEnvironmentVariableA("WINAPI_TEST_MISSING", buffer, sizeof(buffer)), 0u);
}

TEST(WinApi, ModuleFileNames) {
    char name[4096];
    // A null module means the running executable, whose path must match the /proc/self/exe link.
    const DWORD length = GetModuleFileNameA(nullptr, name, sizeof(name));
    EXPECT_EQ(std::string(name, length), fs::read_symlink("/proc/self/exe").string());

    // The module that holds this test's code is the executable itself.
    MEMORY_BASIC_INFORMATION info{};
    // VirtualQuery on a function of this test gives the allocation base of its mapping, which is
    // then used as a module handle.
    ASSERT_NE(VirtualQuery(reinterpret_cast<const void*>(&WaitForFile), &info, sizeof(info)), 0u);
    char byHandle[4096];
    ASSERT_GT(
        GetModuleFileNameA(static_cast<HMODULE>(info.AllocationBase), byHandle, sizeof(byHandle)),
        0u);
    EXPECT_STREQ(byHandle, name);

    char small[5];
    // A buffer of 5 receives the first 4 characters and a terminator, and the call returns 4.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), 4u);
    EXPECT_EQ(std::string(small), std::string(name).substr(0, 4));
    int local = 0;
    // The address of a stack variable lies in no module, so the call returns 0.
    EXPECT_EQ(GetModuleFileNameA(static_cast<HMODULE>(&local), byHandle, sizeof(byHandle)), 0u);
}

// The script is named Splash.EXE but requested as data\splash.exe. The backslash must become a
// slash and the name must match without regard to case. The log keeps the name as found on disk.
TEST(WinApi, ShellExecuteOpensProgramsByTheSystemsPathWithTheCallersDirectory) {
    InFolder folder;
    WriteScript(folder.Path() / "data" / "Splash.EXE", "exit 0");
    std::vector<platform::ProcessStart> log;
    platform::InstallProcessLog(&log);

    const auto ok = reinterpret_cast<uintptr_t>(
        ShellExecuteA(nullptr, "open", "data\\splash.exe", nullptr, nullptr, SW_SHOWNORMAL));
    const auto missing = reinterpret_cast<uintptr_t>(
        ShellExecuteA(nullptr, "open", "data\\nothing.exe", nullptr, nullptr, SW_SHOWNORMAL));
    const auto verb = reinterpret_cast<uintptr_t>(
        ShellExecuteA(nullptr, "print", "data\\splash.exe", nullptr, nullptr, SW_SHOWNORMAL));
    platform::InstallProcessLog(nullptr);

    // Values above 32 mean success. A missing file gives ERROR_FILE_NOT_FOUND. The "print" verb is
    // refused without a log entry, which is why the log has only two starts.
    EXPECT_GT(ok, 32u);
    EXPECT_EQ(missing, ERROR_FILE_NOT_FOUND);
    EXPECT_LE(verb, 32u);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].program, "data/Splash.EXE");
    EXPECT_EQ(log[0].directory, folder.Path().string());
    EXPECT_TRUE(log[0].found);
    EXPECT_TRUE(log[0].arguments.empty());
    EXPECT_FALSE(log[1].found);
}

// The script waits for go in its working directory, writes to a temporary file and then renames
// it, so WaitForFile never reads half a file. Its directory name holds a blank, and the quoted
// argument must reach it as one word.
TEST(WinApi, ShellExecuteStartsTheProgramWithoutWaitingAndInheritsTheDirectory) {
    InFolder folder;
    const fs::path program = folder.Path() / "with blank" / "game";
    WriteScript(
        program,
        "while [ ! -f go ]; do sleep 0.01; done\n"
        "out=\"$(dirname \"$0\")\"\n"
        "{ pwd; echo \"$1|$2\"; } > \"$out/cwd.tmp\" && mv \"$out/cwd.tmp\" \"$out/cwd.txt\"");
    EXPECT_GT(reinterpret_cast<uintptr_t>(ShellExecuteA(
                  nullptr, nullptr, program.c_str(), "one \"two words\"", nullptr, SW_SHOWNORMAL)),
              32u);
    // The program waits for this file, so the start has returned before it went on.
    std::ofstream("go") << "";
    ASSERT_TRUE(WaitForFile(program.parent_path() / "cwd.txt"));
    std::ifstream in(program.parent_path() / "cwd.txt");
    std::string cwd, args;
    std::getline(in, cwd);
    std::getline(in, args);
    EXPECT_EQ(cwd, folder.Path().string());
    EXPECT_EQ(args, "one|two words");

    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteA(nullptr, nullptr, "/no/such/program",
                                                        nullptr, nullptr, SW_SHOWNORMAL)),
              ERROR_FILE_NOT_FOUND);
}

TEST(WinApi, ClientRectComesFromTheBackend) {
    platform::HeadlessBackend backend;
    platform::InstallBackend(&backend);
    platform::WindowDesc desc;
    desc.clientWidth = 1024;
    desc.clientHeight = 768;
    const HWND window = backend.CreateWindow(desc);
    // The rect starts at nonzero values so the test sees GetClientRect overwrite every field.
    RECT rect{1, 1, 1, 1};
    EXPECT_TRUE(GetClientRect(window, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 1024);
    EXPECT_EQ(rect.bottom, 768);
    // 999 is a handle the backend never created, so the call fails.
    EXPECT_FALSE(GetClientRect(reinterpret_cast<HWND>(999), &rect));
    // The headless backend answers IDOK and records each box; MB_ICONERROR shows up as its error
    // flag.
    EXPECT_EQ(MessageBoxA(window, "Tekst", nullptr, MB_OK | MB_ICONERROR), IDOK);
    ASSERT_EQ(backend.MessageBoxes().size(), 1u);
    EXPECT_TRUE(backend.MessageBoxes()[0].error);
    platform::InstallBackend(nullptr);
}
