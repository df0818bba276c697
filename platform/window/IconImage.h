// One picture of a program's icon, as windows show it in a task bar or a window switcher.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct IconImage {
    int width = 0, height = 0;
    std::vector<uint32_t> argb; // row by row from the top; straight (not premultiplied) alpha

    bool operator==(const IconImage&) const = default;
};

} // namespace platform
