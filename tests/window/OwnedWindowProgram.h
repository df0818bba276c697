// What the owned-window program shows and is told, for the program and for the test that drives it.
#pragma once

#include <string>

namespace owned_window_program {

constexpr char kOwnerTitle[] = "owner";
constexpr char kOwnedTitle[] = "owned";
// The program's one argument, if any: another program, with a window of its own only.
constexpr char kOther[] = "other";
constexpr char kOtherTitle[] = "other program";
// A command is the whole of the file kCommandFile in the program's folder, which the program
// takes away and carries out, then writes Done(command): the window that belongs to the owner
// made and shown, hidden, or destroyed.
constexpr char kCommandFile[] = "command";
constexpr char kShow[] = "show";
constexpr char kHide[] = "hide";
constexpr char kDestroy[] = "destroy";
inline std::string Done(const std::string& command) {
    return "did " + command + "\n";
}

} // namespace owned_window_program
