// INI files of arbitrary bytes (sprite sets, the music cues): every read the game makes
// completes, whatever the file holds.
#include "platform/vcl/IniFiles.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const TIniFile ini("data\\fuzz.ini",
                       std::string_view(reinterpret_cast<const char*>(data), size));
    TStringList sections;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string& section = sections[i];
        ini.ReadBool(section, "Transp", false);
        ini.ReadBool(section, "TranspBlack", false);
        ini.ReadInteger(section, "HCount", 1);
        ini.ReadInteger(section, "WCount", 1);
        if (ini.ValueExists(section, "wav")) {
            ini.ReadString(section, "wav", "");
        }
    }
    return 0;
}
