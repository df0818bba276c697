// Starting a staged program as a process of its own, as a user would, and waiting for it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Starts program with arguments in directory, its standard output and error going to the file
// output, with this process's environment changed by the entries of environment ("NAME=value"
// sets NAME, "NAME" alone leaves it out); the child's id, or -1 when it could not be started.
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& directory, const std::filesystem::path& output,
                   const std::vector<std::string>& environment = {});

// The exit code once the process has ended; -1 when it ended by a signal or is no child.
int WaitExitCode(pid_t pid);
// The same within limit; a process still running then is killed and counts as -1.
int WaitExitCode(pid_t pid, std::chrono::milliseconds limit);

// The processes that pid started and has not yet waited for.
std::vector<pid_t> ChildrenOf(pid_t pid);

// True once the file exists, within limit.
bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit);

// True once done() holds, asked every step, within limit.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step = std::chrono::milliseconds(50));

// The folder of the staged programs, as ctest names it (VORBEL_DIST_DIR).
std::filesystem::path DistDir();

// The whole text of a file; empty when there is none.
std::string ReadFile(const std::filesystem::path& file);

// A new empty folder of the test's own, /tmp/vorbel-<name>-XXXXXX.
std::filesystem::path MakeFolder(const std::string& name);

// What the game finds in a new folder of its own: the staged demo data (unless noData, when the
// folder holds only an empty "data") and an exit screen that does nothing.
std::filesystem::path GameFolder(bool noData);

// A started program, which a failed check leaves running, is ended with its owner.
struct StartedProgram {
    pid_t pid = -1;
    ~StartedProgram();
    // Not yet ended (an ended child that nobody waited for yet counts as ended).
    bool Running() const;
    // The exit code once it has ended within limit (-1 if not, and then ended).
    int ExitCode(std::chrono::milliseconds limit);
    // The same once it has been sent SIGTERM.
    int EndOnTerminate(std::chrono::milliseconds limit);
};

} // namespace test_support
