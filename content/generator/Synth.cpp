/*
 * Renders sound effects into float sample buffers. Add mixes one swept, enveloped oscillator tone
 * at a time; the static filters then reshape the whole buffer in place, and WriteWav stores the
 * result as 16-bit mono PCM. A Synth's noise state advances with every noise tone it renders, so
 * the order of Add calls changes the noise heard.
 */
#include "content/generator/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "content/generator/Audio.h"

namespace content {

namespace {
constexpr double kTau = 6.283185307179586;
}

// Xorshift step on the 32-bit state; the top 24 bits divided by 2^23 give 0 to just under 2, which
// is shifted to -1 up to just under 1.
float Synth::NextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>((noise_ >> 8) / double(1u << 23) - 1.0);
}

void Synth::Add(Samples& buffer, double at, const Tone& t) {
    // Tones add together because samples are mixed with +=, and the resize only grows the buffer,
    // so earlier samples are kept.
    const std::size_t start = static_cast<std::size_t>(at * kSampleRate);
    const std::size_t count = static_cast<std::size_t>(t.seconds * kSampleRate);
    if (buffer.size() < start + count)
        buffer.resize(start + count, 0.0f);
    double phase = 0;
    float held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double time = double(i) / kSampleRate;
        // Dividing by count-1 lets the last sample reach endHz exactly; a sweep from 440 to 880 Hz
        // is near 622 Hz halfway.
        const double progress = count > 1 ? double(i) / (count - 1) : 0.0;
        double hz = t.startHz * std::pow(t.endHz / t.startHz, progress);
        if (t.vibratoDepth > 0)
            hz *= 1.0 + t.vibratoDepth * std::sin(kTau * t.vibratoHz * time);
        const double prev = phase;
        phase += hz / kSampleRate;
        // Phase is kept in [0,1) as the fraction of one cycle, and every waveform below is
        // computed from it.
        phase -= std::floor(phase);
        double v = 0;
        switch (t.wave) {
        case Wave::Sine:
            v = std::sin(kTau * phase);
            break;
        case Wave::Square:
            v = phase < t.duty ? 0.8 : -0.8;
            break;
        case Wave::Saw:
            v = 2.0 * phase - 1.0;
            break;
        case Wave::Triangle:
            v = 4.0 * std::abs(phase - 0.5) - 1.0;
            break;
        // A drop in phase marks the start of a new cycle, so one random value is held for each
        // cycle.
        case Wave::Noise:
            // Sample-and-hold noise: its pitch follows the tone's frequency.
            if (phase < prev || i == 0)
                held = NextNoise();
            v = held;
            break;
        }
        double env = 1.0;
        // Linear ramp up over the attack time, then a linear fade over the last release seconds,
        // clamped at zero.
        if (time < t.attack)
            env = time / t.attack;
        const double left = t.seconds - time;
        if (left < t.release)
            env *= std::max(left / t.release, 0.0);
        buffer[start + i] += static_cast<float>(v * env * t.volume);
    }
}

void Synth::LowPass(Samples& buffer, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTau * cutoffHz / kSampleRate);
    double y = 0;
    for (float& s : buffer) {
        // One-pole smoothing: each output moves the fraction a of the way toward its input.
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Synth::Echo(Samples& buffer, double delaySeconds, double feedback, int taps) {
    const std::size_t delay = static_cast<std::size_t>(delaySeconds * kSampleRate);
    const std::size_t original = buffer.size();
    buffer.resize(original + delay * taps, 0.0f);
    // Each sample reads one that already carries its own echoes, so the k-th repeat is scaled by
    // feedback to the power k; the buffer grows by taps delays to let them ring out.
    for (std::size_t i = delay; i < buffer.size(); ++i)
        buffer[i] += static_cast<float>(buffer[i - delay] * feedback);
}

void Synth::Normalize(Samples& buffer, double peak, double maxRms) {
    float top = 0;
    double energy = 0;
    for (float s : buffer) {
        top = std::max(top, std::abs(s));
        energy += double(s) * s;
    }
    // Silence is left as it is, which also keeps rms nonzero for the division below.
    if (top <= 0)
        return;
    const double rms = std::sqrt(energy / double(buffer.size()));
    // The smaller gain wins: top 0.5 with peak 0.9 gives 1.8, rms 0.2 with maxRms 0.3 gives 1.5,
    // so 1.5 is used.
    const float k = static_cast<float>(std::min(peak / top, maxRms / rms));
    for (float& s : buffer)
        s *= k;
}

void WriteWav(const std::string& path, const Samples& samples, int rate) {
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Two bytes per mono 16-bit sample; the RIFF size counts the 36 header bytes after it plus the
    // data.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(static_cast<std::uint32_t>(rate), 4);
    // Byte rate and block align follow from 2 bytes per sample frame.
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataBytes, 4);
    for (float s : samples) {
        // Samples are clamped to [-1,1], scaled to ±32767 and written little-endian by put.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(static_cast<std::uint32_t>(static_cast<std::int16_t>(v)), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The stream state is checked once after writing, so it catches both a failed open and a
    // failed write.
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace content
