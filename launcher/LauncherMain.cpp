#include "launcher/LauncherMain.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Windows.h"

#include <cstdio>

std::string GameFileName(std::string_view ownFileName) {
    // The folder already ends with a separator; the second one is read as one.
    return ExtractFilePath(ownFileName) + "\\vorbel.dll";
}

int LauncherMain() {
    const platform::ExecutableLocation own = platform::ReadExecutableLocation();
    if (own.path.empty()) {
        // Without its own folder the launcher would start whatever "vorbel.dll" the current
        // directory holds.
        std::fprintf(stderr,
                     "vorbrun: cannot read the launcher's own location (%s); the game is "
                     "not started\n",
                     own.error.c_str());
        return 1;
    }
    // The game is started by its file name, never by a command line that would be split again:
    // a Linux folder name may hold quotation marks and blanks. With no working directory given
    // the game inherits ours. The result is not examined: a missing or failed game start
    // changes nothing here.
    ShellExecuteA(nullptr, nullptr, GameFileName(own.path).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
    return 0;
}
