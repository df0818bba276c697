// Starting a staged program as a process of its own, as a user would, and waiting for it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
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

// True once the file exists, within limit.
bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit);

} // namespace test_support
