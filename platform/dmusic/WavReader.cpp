/*
 * Walks a RIFF/WAVE image held in memory chunk by chunk. The format comes from a single fmt chunk,
 * and the samples come from the first data chunk after it. The returned WavSound's samples point
 * into the caller's bytes, so that buffer must outlive it. ConvertToStereo16 then runs those
 * samples through SDL's audio converter to give 16-bit stereo at the device rate.
 */
#include "platform/dmusic/WavReader.h"

#include <SDL2/SDL_audio.h>

#include <cstring>
#include <limits>

namespace platform::dmusic {

namespace {

// Reads little-endian values. Callers keep `at` in range: chunk headers lie within the RIFF end,
// and the fmt body is at least 16 bytes.
uint16_t Read16(std::span<const uint8_t> data, std::size_t at) {
    return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

uint32_t Read32(std::span<const uint8_t> data, std::size_t at) {
    return static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
           (static_cast<uint32_t>(data[at + 2]) << 16) |
           (static_cast<uint32_t>(data[at + 3]) << 24);
}

// Compares only the four id bytes; the literal's terminating null is not compared.
bool IsId(std::span<const uint8_t> data, std::size_t at, const char (&id)[5]) {
    return std::memcmp(data.data() + at, id, 4) == 0;
}

constexpr uint16_t kFormatPcm = 1;
// Rates outside this range are no sound file anyone writes; below it the conversion to the
// device rate would blow a small file up beyond reason.
constexpr uint32_t kMinSampleRate = 1000;
constexpr uint32_t kMaxSampleRate = 384000;
// 512 MiB cap on the converted buffer.
constexpr std::size_t kMaxDeviceBytes = std::size_t{512} << 20;

} // namespace

std::optional<WavSound> ParseWav(std::span<const uint8_t> file) {
    if (file.size() < 12 || !IsId(file, 0, "RIFF") || !IsId(file, 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size may claim less than the file holds (trailing bytes are ignored) but not more.
    const uint64_t riffEnd = uint64_t{Read32(file, 4)} + 8;
    if (riffEnd > file.size()) {
        return std::nullopt;
    }
    const auto end = static_cast<std::size_t>(riffEnd);

    std::optional<WavSound> sound;
    bool haveFormat = false;
    int blockAlign = 0;
    // Each chunk has an 8-byte header. The loop stops when no whole header fits before the end;
    // running out of chunks without a data chunk fails.
    for (std::size_t at = 12; at + 8 <= end;) {
        const uint32_t size = Read32(file, at + 4);
        const std::size_t body = at + 8;
        // Written as size > end - body so that body + size never overflows.
        if (size > end - body) {
            return std::nullopt;
        }
        if (IsId(file, at, "fmt ")) {
            // A second fmt chunk or one shorter than 16 bytes is refused. Bytes beyond 16 are
            // skipped by the step at the bottom.
            if (haveFormat || size < 16) {
                return std::nullopt;
            }
            WavSound format;
            const uint16_t tag = Read16(file, body);
            format.channels = Read16(file, body + 2);
            const uint32_t rate = Read32(file, body + 4);
            blockAlign = Read16(file, body + 12);
            format.bitsPerSample = Read16(file, body + 14);
            // blockAlign must equal the frame size. Example: stereo at 16 bits gives 2 * 16 / 8 =
            // 4. The earlier checks make it at least 1, so the modulo below never divides by zero.
            if (tag != kFormatPcm || (format.channels != 1 && format.channels != 2) ||
                (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
                rate < kMinSampleRate || rate > kMaxSampleRate ||
                blockAlign != format.channels * format.bitsPerSample / 8) {
                return std::nullopt;
            }
            format.sampleRate = static_cast<int>(rate);
            sound = format;
            haveFormat = true;
        } else if (IsId(file, at, "data")) {
            if (!haveFormat) {
                return std::nullopt;
            }
            // Drops a trailing partial frame. Example: size 10 with blockAlign 4 keeps 8 bytes.
            const std::size_t whole = size - size % static_cast<std::size_t>(blockAlign);
            sound->samples = file.subspan(body, whole);
            return sound;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    return std::nullopt;
}

std::vector<uint8_t> ConvertToStereo16(const WavSound& sound, int deviceRate) {
    if (sound.samples.empty() || deviceRate <= 0) {
        return {};
    }
    SDL_AudioCVT cvt;
    // 8-bit WAV samples are unsigned and 16-bit ones are signed little-endian, matching these SDL
    // formats.
    const SDL_AudioFormat from = sound.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(sound.channels), sound.sampleRate,
                          AUDIO_S16SYS, 2, deviceRate) < 0) {
        return {};
    }
    const std::size_t inLength = sound.samples.size();
    // The conversion works in place and can grow the data by len_mult. The first test keeps the
    // grown size within int, the type of cvt.len, and the second enforces the cap.
    if (inLength > static_cast<std::size_t>(std::numeric_limits<int>::max() / cvt.len_mult) ||
        inLength * static_cast<std::size_t>(cvt.len_mult) > kMaxDeviceBytes) {
        return {};
    }
    std::vector<uint8_t> buffer(inLength * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), sound.samples.data(), inLength);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(inLength);
    if (SDL_ConvertAudio(&cvt) < 0) {
        return {};
    }
    const auto length = static_cast<std::size_t>(cvt.len_cvt);
    buffer.resize(length - length % 4); // whole 16-bit stereo frames
    return buffer;
}

} // namespace platform::dmusic
