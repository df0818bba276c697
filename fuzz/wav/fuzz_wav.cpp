// Feeds arbitrary bytes to the WAV reader and converts whatever it accepts to the device format.
#include "platform/dmusic/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto sound = platform::dmusic::ParseWav(std::span<const uint8_t>(data, size));
    if (sound) {
        const auto samples = platform::dmusic::ConvertToStereo16(*sound, 22100);
        if (!samples.empty() && samples.size() % 4 != 0) {
            __builtin_trap(); // whole stereo frames only
        }
    }
    return 0;
}
