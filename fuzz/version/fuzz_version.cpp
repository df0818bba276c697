// Version resources and program files from outside: the block walk must stay inside the data,
// and the ELF section search inside the file. An input whose first byte is odd is a program
// file, searched as the version library searches the bytes of a file on disk; any other is a
// version block.
#include "platform/win/VersionInfo.h"
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include <cstdint>
#include <span>
#include <vector>

namespace {

// Everything the report and the watcher ask, and every byte the fixed information points at.
void ReadAll(std::vector<uint8_t> block) {
    const auto info = TFileVersionInfo::FromBuffer(std::move(block));
    if (!info->CurrentStrings) {
        __builtin_trap();
    }
    for (int index = 1; index <= 12; ++index) {
        info->GetStringValue(index);
    }
    for (TFileFlag flag :
         {TFileFlag::Debug, TFileFlag::InfoInferred, TFileFlag::Patched, TFileFlag::PreRelease,
          TFileFlag::PrivateBuild, TFileFlag::SpecialBuild}) {
        info->HasFlag(flag);
    }
    if (info->FixedInfo != nullptr) {
        volatile uint8_t sum = 0;
        for (int i = 0; i < 52; ++i) {
            sum = sum + info->FixedInfo[i];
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
        if (auto section = platform::FindVersionResource(rest)) {
            ReadAll(std::move(*section));
        }
        return 0;
    }
    ReadAll(std::vector<uint8_t>(rest.begin(), rest.end()));
    return 0;
}
