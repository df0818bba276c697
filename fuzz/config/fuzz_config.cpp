// Configuration file text: a byte or EInOutError, nothing else.
#include "game/uConfigFile.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        ParseConfigValue(std::string_view(reinterpret_cast<const char*>(data), size),
                         "data\\config.cfg");
    } catch (const EInOutError&) {
    }
    return 0;
}
