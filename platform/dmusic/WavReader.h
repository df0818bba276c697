// Reads the PCM WAV files that segments are made of and converts their samples to the audio
// device's format. Pure data work: no audio device needed, so it can be fuzzed on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::dmusic {

// The sound of one WAV file as it stands in the file: interleaved PCM frames.
struct WavSound {
    int channels = 0;                 // 1 or 2
    int sampleRate = 0;               // frames per second
    int bitsPerSample = 0;            // 8 (unsigned) or 16 (signed little-endian)
    std::span<const uint8_t> samples; // whole frames only, pointing into the file's bytes
};

// Parses a RIFF/WAVE file held in memory. Nothing for a file that is not a PCM WAV of 8 or 16 bits,
// one or two channels and 1000 to 384000 Hz, or whose chunks run past the end of the data.
std::optional<WavSound> ParseWav(std::span<const uint8_t> file);

// The sound's samples as signed 16-bit stereo at the given rate (native byte order), ready for the
// mixer. Empty for a sound without frames, one that would exceed 512 MB, or when the conversion
// cannot be set up.
std::vector<uint8_t> ConvertToStereo16(const WavSound& sound, int deviceRate);

} // namespace platform::dmusic
