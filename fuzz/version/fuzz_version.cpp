// Version resources and program files from outside: the block walk must stay inside the data,
// and the ELF section search inside the file.
#include "platform/win/ElfSection.h"
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        static const std::string path = "/tmp/fuzz_version_" + std::to_string(getpid()) + ".elf";
        if (FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            const auto section = platform::ReadElfSection(path, ".vorbver", 0xFFFF);
            if (section) {
                TFileVersionInfo::FromBuffer(*section)->GetStringValue(4);
            }
        }
        return 0;
    }
    const auto info = TFileVersionInfo::FromBuffer(bytes);
    for (int index = 1; index <= 12; ++index) {
        info->GetStringValue(index);
    }
    return 0;
}
