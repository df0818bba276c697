// A message box that a program under test shows on the test's X server, whichever of SDL's two
// ways shows it: where the server has core fonts SDL draws the box itself (found here by its
// title, its OK button found in its picture and clicked); where it has none SDL starts the helper
// program zenity, here a stand-in on PATH that records itself and answers OK when told to.
#pragma once

#include "tests/support/XServer.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

class ShownBox {
public:
    // A box titled title (UTF-8) of a program that runs in folder on server, whose fonts say
    // which way the box comes; the stand-in is written to folder/bin.
    ShownBox(XServer& server, XServer::Fonts fonts, std::filesystem::path folder,
             std::string title);

    // The variables the program needs: the server's, and PATH with the stand-in first.
    std::vector<std::string> Environment() const;

    // True once program shows the box, from a child that leads a process group of its own, within
    // limit.
    bool WaitShown(pid_t program, std::chrono::milliseconds limit);
    // Presses the box's OK button, as a user would.
    void PressOk();
    // True once the box is no longer shown and every process of the box's own process group has
    // ended, within limit.
    bool WaitGone(std::chrono::milliseconds limit);
    // The box's process, which leads the box's process group, once the box was shown.
    pid_t Process() const { return group_; }
    // The arguments the stand-in was started with, one a line (empty the other way).
    std::string StandInArguments() const;

private:
    bool SdlDrawsIt() const { return fonts_ == XServer::Fonts::Installed; }

    XServer& server_;
    XServer::Fonts fonts_;
    std::filesystem::path folder_;
    std::string title_;
    ScreenWindow window_;
    pid_t group_ = -1;
};

} // namespace test_support
