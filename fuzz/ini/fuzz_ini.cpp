// INI files of arbitrary bytes: every read the game makes completes, whatever the file holds.
#include "platform/vcl/IniFiles.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/vorbel_fuzz_ini_" + std::to_string(::getpid()) + ".ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    TIniFile ini(path);
    TStringList sections;
    ini.ReadSections(sections);
    TStringList keys;
    for (int i = 0; i < sections.Count(); ++i) {
        ini.ReadSection(sections[i], keys);
        ini.SectionExists(sections[i]);
        ini.ValueExists(sections[i], "wav");
        ini.ReadString(sections[i], "wav", "");
        ini.ReadBool(sections[i], "Transp", false);
        ini.ReadInteger(sections[i], "WCount", 1);
    }
    return 0;
}
