// Icon groups and program files from outside: the group walk must stay inside the section, and
// the ELF section search inside the file. An input whose first byte is odd is a program file,
// searched as the shell searches the bytes of a file on disk; any other is a section's bytes.
#include "platform/win/IconGroup.h"

#include <cstdint>
#include <span>

namespace {

// Every pixel of every image, as a window's icon or the shell's list would take them.
void TouchAll(const platform::IconGroup& group) {
    volatile uint32_t sum = 0;
    for (const platform::IconImage& image : group.images) {
        if (image.argb.size() != static_cast<std::size_t>(image.width) * image.height) {
            __builtin_trap();
        }
        for (uint32_t pixel : image.argb) {
            sum = sum + pixel;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] & 1) {
        if (const auto group = platform::FindIconGroup(rest, "")) {
            TouchAll(*group);
        }
        return 0;
    }
    if (const auto groups = platform::DecodeIconSection(rest)) {
        for (const platform::IconGroup& group : *groups) {
            TouchAll(group);
        }
    }
    return 0;
}
