#include "launcher/LauncherMain.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Windows.h"

std::string GameCommandLine(std::string_view ownFileName) {
    // The folder already ends with a separator; the second one is read as one.
    return "\"" + ExtractFilePath(ownFileName) + "\\vorbel.dll\"";
}

int LauncherMain() {
    // The result is not examined: a missing or failed game start changes nothing here.
    WinExec(GameCommandLine(platform::ExecutablePath()).c_str(), SW_SHOWNORMAL);
    return 0;
}
