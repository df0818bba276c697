// Text that the rich edit loads from a stream: RTF or plain text, from whoever wrote it.
#include "platform/vcl/RichText.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (const auto& line : vcl_rich::Load(text)) {
        for (const auto& run : line.runs) {
            total += run.text.size();
        }
    }
    // Nothing comes out of nowhere: every character shown stands in the input.
    if (total > size) {
        __builtin_trap();
    }
    return 0;
}
