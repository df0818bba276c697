// The sound player: one table of slots shared by music and sound effects, each slot a WAV file
// loaded as a segment and played as a secondary segment, so any number of sounds overlap.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/dmusic/dmusic.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TZentCore;

// One sound slot; free while it holds no segment.
struct TZentSFXFile {
    ComPtr<IDirectMusicSegment8> Segment;
    std::string FileName; // the name last loaded into the slot, as passed in
};

struct TZentAudioPath {
    ComPtr<IDirectMusicAudioPath> AudioPath;
};

class TZentSound {
public:
    explicit TZentSound(TZentCore* Core);
    // Shuts down, then logs.
    ~TZentSound();
    TZentSound(const TZentSound&) = delete;
    TZentSound& operator=(const TZentSound&) = delete;

    TZentCore* Core;
    ComPtr<IDirectMusicPerformance8> Performance;
    ComPtr<IDirectMusicLoader8> Loader;
    IDirectMusic8* DirectMusic = nullptr; // handed back by the audio initialisation
    IDirectSound8* DirectSound = nullptr;
    uint8_t SampleRate = 3; // index into the sample-rate table
    std::vector<TZentSFXFile> Sounds;
    std::vector<TZentAudioPath> AudioPaths;
    std::array<TZentAudioPath, 3> FixedAudioPaths;

    // Creates the loader and the performance and initialises audio; works once.
    void InitAudio(uint8_t PathType, int32_t Channels);
    // Loads a WAV file into the first free slot; the slot, also when the load failed.
    int32_t LoadSFX(std::string_view FileName);
    // Repeats 0 plays once, -1 loops until the slot is freed. The flag changes nothing.
    void Play(int32_t Index, int32_t Repeats, bool Unused);
    void FreeSound(int32_t Index);
    void FreeAllSounds();
    // Stops the slot's segment unless Skip is non-zero.
    void Stop(int32_t Index, int32_t Skip);
    void Shutdown();
    void Update(float FrameTime);
    int32_t FindFreeSoundSlot();
};

// Sample rates by TZentSound::SampleRate.
inline constexpr std::array<uint32_t, 9> kZentSampleRates = {11025, 12000, 16000, 22100, 24000,
                                                             32000, 44100, 48000, 96000};
