/*
 * Starts the staged programs as child processes in a chosen folder, with their standard output and
 * error sent to one file and with an environment edited from this process's own. Several helpers
 * wait for such a child with or without a time limit, read its threads' children or its state from
 * /proc, or poll for a file or a condition. StartedProgram owns a pid: ExitCode hands the pid over
 * to the timed wait and clears it, and otherwise the destructor kills and reaps the child.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

extern char** environ;

namespace test_support {

// The name of an entry "NAME=value", or the whole of an entry without "=".
static std::string_view Name(std::string_view entry) {
    // find gives npos when there is no "=", and substr(0, npos) then returns the whole entry.
    return entry.substr(0, entry.find('='));
}

// This process's environment with the entries of changes in place of their names' values, and
// without the names that changes lists alone.
static std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& changes) {
    // With changes {"A=1", "B"}, every inherited A and B entry is dropped, "A=1" is appended and B
    // stays unset.
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&text](const auto& c) { return Name(c) == Name(text); });
        if (!changed) {
            entries.emplace_back(text);
        }
    }
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(entries),
                 [](const auto& c) { return c.find('=') != std::string::npos; });
    return entries;
}

// The pointers point into the strings of words, so words must outlive them and must not be
// resized; the final null ends the array as argv and envp require.
static std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& directory, const std::filesystem::path& output,
                   const std::vector<std::string>& environment) {
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(words);
    std::vector<std::string> variables = ChangedEnvironment(environment);
    std::vector<char*> envp = Pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // The output file is opened as descriptor 1 before it is duplicated to 2, so standard output
    // and error both go to the same truncated file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn reports failure by its return value, which the function maps to -1.
    const int error =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int WaitExitCode(pid_t pid) {
    int status = 0;
    // Without the pid check, waitpid(-1) would reap whichever child ends first, for example after
    // ExitCode has set the pid to -1.
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    // A child ended by a signal gives -1, the same as a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int WaitExitCode(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // waitpid returns 0 while the child runs; reaching the limit kills it and reaps it so that no
    // zombie is left.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // A process that has already ended makes the iterator empty instead of throwing, so the result
    // is an empty list.
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        std::ifstream list(task.path() / "children");
        for (pid_t child = 0; list >> child;) {
            children.push_back(child);
        }
    }
    return children;
}

bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(file);
}

// done is checked before the deadline, so a condition that already holds returns true even with a
// zero limit.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds step) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(step);
    }
    return true;
}

std::filesystem::path DistDir() {
    const char* folder = std::getenv("VORBEL_DIST_DIR");
    return folder != nullptr ? folder : "";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path MakeFolder(const std::string& name) {
    std::string pattern = "/tmp/vorbel-" + name + "-XXXXXX";
    return ::mkdtemp(pattern.data());
}

std::filesystem::path GameFolder(bool noData) {
    namespace fs = std::filesystem;
    const fs::path folder = MakeFolder("game");
    fs::create_directories(folder / "data");
    if (!noData) {
        fs::copy_file(DistDir() / "data" / "config.cfg", folder / "data" / "config.cfg");
        // The data folders are linked, not copied, so each game folder shares the staged data.
        for (const char* part : {"gfx", "level", "music", "scr", "sfx"}) {
            fs::create_directory_symlink(DistDir() / "data" / part, folder / "data" / part);
        }
    }
    // An executable script that exits at once, so the game can start its exit screen from this
    // folder.
    std::ofstream(folder / "data" / "splash.exe") << "#!/bin/sh\n";
    fs::permissions(folder / "data" / "splash.exe", fs::perms::owner_all);
    return folder;
}

StartedProgram::~StartedProgram() {
    // After ExitCode the pid is -1, so a program that was already waited for is not killed or
    // reaped again.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        WaitExitCode(pid);
    }
}

bool StartedProgram::Running() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Reads lines until the "State:" line; if there is none, the stream fails and the result is
    // false.
    while (std::getline(status, line) && line.rfind("State:", 0) != 0) {
    }
    // A zombie counts as not running, since its state letter is Z.
    return status && line.find('Z') == std::string::npos;
}

int StartedProgram::ExitCode(std::chrono::milliseconds limit) {
    // The pid is cleared before the wait, so the destructor will not act on it whatever the wait
    // returns.
    return WaitExitCode(std::exchange(pid, -1), limit);
}

int StartedProgram::EndOnTerminate(std::chrono::milliseconds limit) {
    ::kill(pid, SIGTERM);
    return ExitCode(limit);
}

} // namespace test_support
