// The launcher: starts the game program "vorbel.dll" that lies in the launcher's own folder.
#pragma once

#include <string>
#include <string_view>

// The file name of the game program beside the program file ownFileName.
std::string GameFileName(std::string_view ownFileName);

// The program's whole work; returns the exit code: 0, or 1 when the launcher cannot read its
// own location and so starts nothing.
int LauncherMain();
