#pragma once
// The programs' icons, drawn for the icon groups the build links into them.
#include "platform/window/IconImage.h"

#include <array>

namespace content {

enum class ProgramIcon {
    Game, // the game program's, also the launcher's: the hero's head
    Exit, // the exit screen's: its picture in a gilt frame
};

// The sides of the pictures of an icon group, smallest first.
inline constexpr std::array<int, 5> kIconSides{16, 24, 32, 48, 64};

// The icon's picture of side x side pixels, side one of kIconSides.
platform::IconImage DrawProgramIcon(ProgramIcon icon, int side);

} // namespace content
