#pragma once
// A tiny synthesizer: mono float buffers, oscillators, envelopes and a WAV writer.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Tone {
    Wave wave = Wave::Sine;
    double startHz = 440, endHz = 440; // exponential sweep over the tone
    double seconds = 0.2;
    double attack = 0.005, release = 0.1; // seconds; sustain lies between
    double volume = 0.5;
    double vibratoHz = 0, vibratoDepth = 0; // depth as a frequency ratio
    double duty = 0.5;                      // square waves
};

class Synth {
public:
    explicit Synth(std::uint32_t seed) : noise_(seed * 747796405u + 1) {}
    // Mixes a tone into buffer from time `at` (seconds), growing the buffer as needed.
    void Add(Samples& buffer, double at, const Tone& tone);
    // Low-pass filter in place (one pole), cutoff in Hz.
    static void LowPass(Samples& buffer, double cutoffHz);
    // Simple echo: delayed copies fading by feedback.
    static void Echo(Samples& buffer, double delaySeconds, double feedback, int taps);
    // Scales to the given peak, or less when the sound would be louder than maxRms on average.
    static void Normalize(Samples& buffer, double peak, double maxRms = 1.0);

private:
    float NextNoise();
    std::uint32_t noise_;
};

void WriteWav(const std::string& path, const Samples& samples, int rate);

} // namespace content
