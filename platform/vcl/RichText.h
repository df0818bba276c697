// The rich edit's loader: RTF (the control words the engine's log writes: fonts, colour table,
// bold, size, centring, paragraphs, tabs) or plain text, into lines of styled runs.
#pragma once

#include "platform/vcl/Graphics.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl_rich {

struct Run {
    std::string text; // code page 1250
    TColor color = clWindowText;
    bool bold = false;
    int halfPoints = 24; // \fs
};

struct Line {
    std::vector<Run> runs;
    bool centred = false;
};

// Plain text when the data does not start with "{\rtf"; lines split at CR LF, LF or CR.
std::vector<Line> Load(std::string_view data);

} // namespace vcl_rich
