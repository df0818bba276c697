// Level file reader on arbitrary bytes: it fills the tables or raises EInOutError, nothing else.
#include "game/uLevel.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        ReadLevelData(data, size, "data\\level\\fuzz.lvl");
    } catch (const EInOutError&) {
    }
    return 0;
}
