// Configuration file text: a byte or EInOutError, nothing else.
#include "game/uConfigFile.h"
#include "platform/rtl/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    try {
        std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
        ParseConfigValue(text, "data\\config.cfg");
    } catch (const EInOutError&) {
    }
    return 0;
}
