// Level file reader on arbitrary bytes: it fills the tables or raises EInOutError, nothing else.
// The first byte chooses how the rest is taken: odd, as a whole level file; even, as the sections
// after an empty fixed header, so that the search reaches the records without first having to
// grow a 1057-byte header.
#include "game/uLevel.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> file;
    if (data[0] % 2 == 0) {
        file.assign(1057, 0);
    }
    file.insert(file.end(), data + 1, data + size);
    try {
        ReadLevelData(file.data(), file.size(), "data\\level\\fuzz.lvl");
    } catch (const EInOutError&) {
    }
    return 0;
}
