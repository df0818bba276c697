/*
 * Carries out ShellExecuteA's "open". The parameters are split into words, and the directory and
 * program are resolved to Linux paths. Start then either records the request in the installed
 * process log without running anything, or launches the program with posix_spawn. Launched
 * children are kept in children and reaped without blocking before each later launch.
 */
#include "platform/win/PathResolver.h"
#include "platform/win/Windows.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string_view>

extern char** environ;

namespace {

std::vector<platform::ProcessStart>* processLog = nullptr;
std::vector<pid_t> children;

// These are the result codes ShellExecuteA hands back as its HINSTANCE.
constexpr UINT kStarted = 33;
constexpr UINT kBadFormat = 11;
constexpr UINT kNoAssociation = 31;

// Splits the parameters: blanks separate words, quotation marks group them.
std::vector<std::string> SplitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string word;
        bool quoted = false;
        while (i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
            // Quotes toggle grouping and are dropped, and there are no escapes: -a "b c"d gives -a
            // and b cd.
            if (line[i] == '"') {
                quoted = !quoted;
            } else {
                word += line[i];
            }
            ++i;
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Collects children that have ended, so no zombies pile up in a long run.
void ReapChildren() {
    // waitpid returns 0 only for a child still running. An ended child (its pid) or an error (-1)
    // drops the pid from the list.
    std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Starts program with arguments in directory (empty: the caller's); the Windows result code.
UINT Start(const std::string& systemPath, const std::vector<std::string>& arguments,
           const std::string& directory) {
    const std::string program = platform::ResolvePath(systemPath);
    const bool found = IsProgramFile(program);
    // With a log installed nothing is started. The request is recorded, with the caller's working
    // directory when none is given, and the result is what a launch of an existing file would
    // return.
    if (processLog != nullptr) {
        std::string cwd(4096, '\0');
        if (directory.empty() && ::getcwd(cwd.data(), cwd.size()) != nullptr) {
            cwd.resize(std::strlen(cwd.c_str()));
        } else {
            cwd = directory;
        }
        processLog->push_back({program, arguments, cwd, found});
        return found ? kStarted : ERROR_FILE_NOT_FOUND;
    }
    if (!found) {
        return ERROR_FILE_NOT_FOUND;
    }
    ReapChildren();
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, so words must outlive the posix_spawn call.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return kBadFormat;
    }
    children.push_back(pid);
    return kStarted;
}

} // namespace

HINSTANCE ShellExecuteA(HWND window, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, int showCmd) {
    (void)window;
    (void)showCmd;
    UINT result = ERROR_FILE_NOT_FOUND;
    // A null or empty operation counts as "open", and any other verb gets kNoAssociation. A
    // missing file name keeps ERROR_FILE_NOT_FOUND.
    if (operation != nullptr && operation[0] != '\0' && std::strcmp(operation, "open") != 0) {
        result = kNoAssociation;
    } else if (file != nullptr && file[0] != '\0') {
        const std::string folder =
            directory != nullptr && directory[0] != '\0' ? platform::ResolvePath(directory) : "";
        result = Start(file, SplitCommandLine(parameters != nullptr ? parameters : ""), folder);
    }
    // The result code travels as the integer value of the returned handle.
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(result));
}

namespace platform {
void InstallProcessLog(std::vector<ProcessStart>* log) {
    processLog = log;
}
} // namespace platform
