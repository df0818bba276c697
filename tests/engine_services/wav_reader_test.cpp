/*
 * Tests ParseWav and ConvertToStereo16 on WAV files built in memory with BuildWav. Spec fills a
 * WavSpec with a byte ramp, so parsed samples can be compared byte for byte with what was written.
 * WithChunkFirst puts an extra chunk ahead of the format chunk to test the chunk walk. PCM data of
 * 8 or 16 bits with one or two channels parses within a rate range. Bad tags, counts, sizes past
 * the end, cut files and wrong chunk order give no value. Conversion yields interleaved signed
 * 16-bit stereo at the requested rate.
 */
#include "platform/dmusic/WavReader.h"
#include "tests/engine_services/Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::dmusic::ConvertToStereo16;
using platform::dmusic::ParseWav;

namespace {

std::vector<uint8_t> Samples(std::size_t bytes) {
    std::vector<uint8_t> samples(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        // Wraps to 8 bits. For example, byte 37 is 259 mod 256, which is 3. A partial frame or a
        // misread offset therefore shows up in the memcmp.
        samples[i] = static_cast<uint8_t>(i * 7);
    }
    return samples;
}

WavSpec Spec(uint16_t channels, uint32_t rate, uint16_t bits, std::size_t bytes) {
    WavSpec spec;
    spec.channels = channels;
    spec.sampleRate = rate;
    spec.bitsPerSample = bits;
    spec.samples = Samples(bytes);
    return spec;
}

// Inserts a chunk right after the "WAVE" tag and fixes the RIFF size.
std::vector<uint8_t> WithChunkFirst(std::vector<uint8_t> file, const char* id,
                                    std::vector<uint8_t> body) {
    // A RIFF chunk header is the four-byte id followed by a little-endian body size.
    std::vector<uint8_t> chunk(id, id + 4);
    const auto size = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i) {
        chunk.push_back(static_cast<uint8_t>(size >> (8 * i)));
    }
    chunk.insert(chunk.end(), body.begin(), body.end());
    // RIFF pads a body of odd length with one zero byte, which is not counted in the size field.
    if (body.size() % 2 != 0) {
        chunk.push_back(0);
    }
    // Offset 12 is just past "RIFF", the size field and "WAVE". For example, a seven-byte LIST
    // body makes a 16-byte chunk: 4 + 4 + 7 + 1.
    file.insert(file.begin() + 12, chunk.begin(), chunk.end());
    // The RIFF size counts everything after its own id and size field, so it is the file length
    // minus 8.
    const auto riff = static_cast<uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i) {
        file[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    }
    return file;
}

} // namespace

TEST(WavReader, ReadsPcmOfBothWidthsAndChannelCounts) {
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        std::size_t bytes;
        std::size_t wholeFrameBytes;
    };
    // An odd length ends in a pad byte; a trailing partial frame is dropped.
    const Case cases[] = {
        {1, 22050, 8, 101, 101}, {1, 11025, 16, 200, 200}, {2, 44100, 16, 202, 200},
        {2, 8000, 8, 64, 64},    {1, 96000, 16, 2, 2},     {1, 1000, 8, 3, 3},
        {2, 384000, 16, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.rate << "Hz " << c.bits);
        const std::vector<uint8_t> file = BuildWav(Spec(c.channels, c.rate, c.bits, c.bytes));
        const auto sound = ParseWav(file);
        ASSERT_TRUE(sound.has_value());
        EXPECT_EQ(sound->channels, c.channels);
        EXPECT_EQ(sound->sampleRate, static_cast<int>(c.rate));
        EXPECT_EQ(sound->bitsPerSample, c.bits);
        ASSERT_EQ(sound->samples.size(), c.wholeFrameBytes);
        EXPECT_EQ(std::memcmp(sound->samples.data(), Samples(c.bytes).data(), c.wholeFrameBytes),
                  0);
    }
}

TEST(WavReader, SkipsOtherChunksBeforeTheFormat) {
    // The seven-byte body is padded to eight, so the reader must honour padding to find "fmt ".
    const auto file =
        WithChunkFirst(BuildWav(Spec(1, 22050, 16, 40)), "LIST", std::vector<uint8_t>(7, 'x'));
    const auto sound = ParseWav(file);
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->samples.size(), 40u);
}

TEST(WavReader, RefusesWhatIsNoPcmWavOrRunsPastTheEnd) {
    const std::vector<uint8_t> good = BuildWav(Spec(2, 22050, 16, 40));
    // Overwrites bytes starting at the given offset in a copy of the valid file.
    const auto patched = [&](std::size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        return file;
    };
    const auto truncated = [&](std::size_t keep) {
        return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keep));
    };
    // Offsets in the file: 20 format tag, 22 channels, 24 rate, 32 block align, 34 bits, 40 data
    // size. A cut file still claims its whole length in the RIFF size.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
        {"float samples", patched(20, {3, 0})},
        {"three channels", patched(22, {3, 0})},
        {"no channels", patched(22, {0, 0})},
        {"rate zero", patched(24, {0, 0, 0, 0})},
        {"rate 999", patched(24, {0xE7, 0x03, 0, 0})},
        {"rate 384001", patched(24, {0x01, 0xDC, 0x05, 0})},
        {"24-bit", patched(34, {24, 0})},
        {"block align wrong", patched(32, {2, 0})},
        {"data size past the end", patched(40, {0xFF, 0xFF, 0, 0})},
        {"RIFF size past the end", patched(4, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"cut inside the data", truncated(good.size() - 10)},
        {"cut inside the format", truncated(30)},
        {"header only", truncated(12)},
        {"data before format", WithChunkFirst(good, "data", std::vector<uint8_t>(4, 0))},
        {"two formats",
         WithChunkFirst(good, "fmt ", std::vector<uint8_t>(good.begin() + 20, good.begin() + 36))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParseWav(c.file).has_value());
    }
}

TEST(WavReader, ConvertsToSigned16BitStereoAtTheDeviceRate) {
    // 8-bit mono at the device rate: each sample becomes a pair of equal 16-bit samples.
    WavSpec same = Spec(1, 22100, 8, 0);
    // Eight-bit samples are unsigned around 0x80. So 0x80 maps to 0, 0xFF to 127 << 8 = 32512, and
    // 0x00 to -32768. Each mono value is written to both channels.
    same.samples = {0x80, 0xFF, 0x00, 0x80};
    const std::vector<uint8_t> sameFile = BuildWav(same);
    auto sound = ParseWav(sameFile);
    ASSERT_TRUE(sound.has_value());
    std::vector<uint8_t> out = ConvertToStereo16(*sound, 22100);
    // Four frames of two 16-bit channels make 16 bytes.
    ASSERT_EQ(out.size(), 4u * 4u);
    std::vector<int16_t> values(out.size() / 2);
    std::memcpy(values.data(), out.data(), out.size());
    const int16_t expected[] = {0, 0, 32512, 32512, -32768, -32768, 0, 0};
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], expected[i], 2) << i;
    }

    // Another rate: about as many frames as the rates' ratio gives, the level kept.
    WavSpec other = Spec(2, 11025, 16, 0);
    for (int i = 0; i < 1000; ++i) {
        // Each frame is left 4000 and right -4000, stored little-endian.
        for (const int16_t v : {int16_t{4000}, int16_t{-4000}}) {
            other.samples.push_back(static_cast<uint8_t>(v));
            other.samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
        }
    }
    const std::vector<uint8_t> otherFile = BuildWav(other);
    sound = ParseWav(otherFile);
    ASSERT_TRUE(sound.has_value());
    out = ConvertToStereo16(*sound, 22100);
    const std::size_t frames = out.size() / 4;
    // 1000 frames resampled from 11025 Hz to 22100 Hz give about 2004.5 frames, checked to within
    // 20.
    EXPECT_NEAR(static_cast<double>(frames), 1000.0 * 22100 / 11025, 20.0);
    values.resize(out.size() / 2);
    std::memcpy(values.data(), out.data(), out.size());
    // The middle frame is away from the edges and keeps each channel's level within 50.
    EXPECT_NEAR(values[2 * (frames / 2)], 4000, 50);
    EXPECT_NEAR(values[2 * (frames / 2) + 1], -4000, 50);
}

TEST(WavReader, ConvertsNothingForASoundWithoutFrames) {
    const std::vector<uint8_t> file = BuildWav(Spec(1, 22050, 16, 0));
    const auto sound = ParseWav(file);
    ASSERT_TRUE(sound.has_value());
    // A file whose data chunk is empty parses, and it converts to no bytes at all.
    EXPECT_TRUE(ConvertToStereo16(*sound, 22100).empty());
}
