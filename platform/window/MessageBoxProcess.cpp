#include "platform/window/MessageBoxProcess.h"

#include <SDL.h>

#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace platform {

namespace {

// The box process's argv[0], which no start of the program by its user has, and its kinds.
constexpr char kRole[] = "vorbel-message-box";
constexpr char kError[] = "error";
constexpr char kInformation[] = "information";

// Runs ahead of every initialisation of the program's own units (101 is the first priority left
// to programs; glibc hands these functions the process's arguments): in the box's process nothing
// of the program runs, neither its units' initialisation nor its start.
__attribute__((constructor(101))) void ShowTheBoxOfThisProcess(int argc, char** argv, char**) {
    if (argc != 4 || std::strcmp(argv[0], kRole) != 0 ||
        (std::strcmp(argv[1], kError) != 0 && std::strcmp(argv[1], kInformation) != 0)) {
        return;
    }
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    // No owner window: the program's windows belong to another process's connection.
    const SDL_MessageBoxData box{std::strcmp(argv[1], kError) == 0 ? SDL_MESSAGEBOX_ERROR
                                                                   : SDL_MESSAGEBOX_INFORMATION,
                                 nullptr,
                                 argv[2],
                                 argv[3],
                                 1,
                                 &ok,
                                 nullptr};
    // With its video part not started SDL draws the box itself where the X server has core fonts
    // and starts zenity where it has none or only a Wayland display is set. _exit: the box's
    // process ends as it began, without the program's (or the libraries') handlers at exit.
    int pressed = 0;
    ::_exit(SDL_ShowMessageBox(&box, &pressed) == 0 ? 0 : 1);
}

} // namespace

pid_t StartMessageBoxProcess(bool error, const std::string& title, const std::string& text) {
    const char* arguments[] = {kRole, error ? kError : kInformation, title.c_str(), text.c_str(),
                               nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // Only the standard streams: none of the program's files, pipes or display connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // /proc/self/exe: the program's own file, whatever its path, also once that path is gone.
    pid_t box = -1;
    const int failed = ::posix_spawn(&box, "/proc/self/exe", &actions, &attributes,
                                     const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return failed == 0 ? box : -1;
}

} // namespace platform
