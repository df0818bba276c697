#include "platform/window/MessageBoxProcess.h"

#include <SDL.h>

#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

extern char** environ;

namespace platform {

namespace {

// The box process's argv[0], which no start of the program by its user has; its argv[1] is the
// descriptor of the memory file that holds the request, which stays out of argv: a text may be
// longer than an argument can be, and every local user reads the arguments of every process.
constexpr char kRole[] = "vorbel-message-box";
constexpr int kRequestDescriptor = STDERR_FILENO + 1;
constexpr char kError[] = "error";
constexpr char kInformation[] = "information";

// The request's fields, each ended by a NUL but the text, which runs to the file's end.
struct Request {
    bool error = false;
    pid_t program = 0;
    unsigned long owner = 0;
    std::string title, text;
};

std::string Encode(bool error, const std::string& title, const std::string& text,
                   unsigned long owner) {
    std::string request = error ? kError : kInformation;
    for (const std::string& field :
         {std::to_string(::getpid()), std::to_string(owner), title.substr(0, title.find('\0'))}) {
        request += '\0';
        request += field;
    }
    request += '\0';
    return request + text;
}

template <class Number> bool ParseNumber(std::string_view text, Number& number) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    return failure == std::errc() && end == text.data() + text.size();
}

// Splits off the field up to the next NUL; false when there is none.
bool NextField(std::string_view& rest, std::string_view& field) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) {
        return false;
    }
    field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

std::optional<Request> Decode(std::string_view rest) {
    std::string_view kind, program, owner, title;
    Request request;
    if (!NextField(rest, kind) || !NextField(rest, program) || !NextField(rest, owner) ||
        !NextField(rest, title) || (kind != kError && kind != kInformation) ||
        !ParseNumber(program, request.program) || !ParseNumber(owner, request.owner)) {
        return std::nullopt;
    }
    request.error = kind == kError;
    request.title = title;
    request.text = rest;
    return request;
}

std::optional<Request> ReadRequest(int descriptor) {
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t length =
            ::pread(descriptor, buffer, sizeof buffer, static_cast<off_t>(contents.size()));
        if (length == 0) {
            break;
        }
        if (length < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (length > 0) {
            contents.append(buffer, static_cast<std::size_t>(length));
        }
    }
    ::close(descriptor);
    return Decode(contents);
}

void EndTheWholeBox(int) {
    ::kill(0, SIGKILL);
}

// The kernel signals the box's process when the program ends, however it ends; the handler takes
// the whole process group with it (the helper program that SDL started too). A program that ended
// before this was set up already left its box to another parent.
void EndWithTheProgram(pid_t program) {
    struct sigaction end {};
    end.sa_handler = EndTheWholeBox;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, nullptr);
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != program) {
        EndTheWholeBox(0);
    }
}

// The owner as a window of this process's own SDL: the X11 box then names it as the window it
// belongs to (window managers keep it above the owner, also over a full-screen owner); nullptr
// when SDL cannot reach it.
SDL_Window* OwnerWindow(unsigned long owner) {
    if (owner == 0 || SDL_VideoInit("x11") != 0) {
        return nullptr;
    }
    return SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(owner)));
}

bool ShowBox(const Request& request) {
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    SDL_MessageBoxData box{request.error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION,
                           OwnerWindow(request.owner),
                           request.title.c_str(),
                           request.text.c_str(),
                           1,
                           &ok,
                           nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) {
        return true;
    }
    // SDL draws a box with an owner only itself, which needs the X server's core fonts; without
    // an owner it starts zenity where the server has none or only a Wayland display is set.
    if (box.window == nullptr) {
        return false;
    }
    box.window = nullptr;
    return SDL_ShowMessageBox(&box, &pressed) == 0;
}

// Runs ahead of every initialisation of the program's own units (101 is the first priority left
// to programs; glibc hands these functions the process's arguments): in the box's process nothing
// of the program runs, neither its units' initialisation nor its start.
__attribute__((constructor(101))) void ShowTheBoxOfThisProcess(int argc, char** argv, char**) {
    int descriptor = -1;
    if (argc != 2 || std::strcmp(argv[0], kRole) != 0 || !ParseNumber(argv[1], descriptor)) {
        return;
    }
    const std::optional<Request> request = ReadRequest(descriptor);
    if (!request) {
        ::_exit(1);
    }
    EndWithTheProgram(request->program);
    // _exit: the box's process ends as it began, without the program's (or the libraries')
    // handlers at exit.
    ::_exit(ShowBox(*request) ? 0 : 1);
}

// The request in a memory file of its own, read from its start; -1 when it could not be written.
int WriteRequest(const std::string& request) {
    const int file = ::memfd_create("message-box", MFD_CLOEXEC);
    if (file < 0) {
        return -1;
    }
    std::size_t written = 0;
    while (written < request.size()) {
        const ssize_t length = ::write(file, request.data() + written, request.size() - written);
        if (length < 0 && errno != EINTR) {
            ::close(file);
            return -1;
        }
        written += length > 0 ? static_cast<std::size_t>(length) : 0;
    }
    return file;
}

} // namespace

pid_t StartMessageBoxProcess(bool error, const std::string& title, const std::string& text,
                             unsigned long owner) {
    const int request = WriteRequest(Encode(error, title, text, owner));
    if (request < 0) {
        return -1;
    }
    const std::string descriptor = std::to_string(kRequestDescriptor);
    const char* arguments[] = {kRole, descriptor.c_str(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // Only the standard streams and the request: none of the program's other files, pipes or
    // display connections.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, request, kRequestDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&actions, kRequestDescriptor + 1);
    // /proc/self/exe: the program's own file, whatever its path, also once that path is gone.
    pid_t box = -1;
    const int failed = ::posix_spawn(&box, "/proc/self/exe", &actions, &attributes,
                                     const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(request);
    return failed == 0 ? box : -1;
}

} // namespace platform
