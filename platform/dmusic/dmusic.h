// DirectMusic, as far as the system uses it: COM start-up, the loader that makes segments of WAV
// files, and the performance that plays them as secondary segments on an audio device opened
// through SDL2_mixer. Without an audio device the performance stays silent and everything else
// works. For tests, object creation and the device can be made to fail, and what is played,
// stopped and unloaded can be recorded (see platform::dmusic::TestSeam).
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/dmusic/WavReader.h"

#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;
class IDirectMusicSegment8;

namespace platform::dmusic {
int SoundingInstances(IDirectMusicSegment8* segment);
} // namespace platform::dmusic

using WCHAR = char16_t;
using MUSIC_TIME = int32_t;
using REFERENCE_TIME = int64_t;

// The stand-in creates only these classes and interfaces, so identifiers are plain tags.
enum class DMusicClassId : uint8_t { Loader, Performance, Segment };
enum class DMusicInterfaceId : uint8_t { Loader8, Performance8, Segment8 };
inline constexpr DMusicClassId CLSID_DirectMusicLoader = DMusicClassId::Loader;
inline constexpr DMusicClassId CLSID_DirectMusicPerformance = DMusicClassId::Performance;
inline constexpr DMusicClassId CLSID_DirectMusicSegment = DMusicClassId::Segment;
inline constexpr DMusicInterfaceId IID_IDirectMusicLoader8 = DMusicInterfaceId::Loader8;
inline constexpr DMusicInterfaceId IID_IDirectMusicPerformance8 = DMusicInterfaceId::Performance8;
inline constexpr DMusicInterfaceId IID_IDirectMusicSegment8 = DMusicInterfaceId::Segment8;

inline constexpr DWORD CLSCTX_INPROC = 0x3;
inline constexpr HRESULT DMUS_E_LOADER_FAILEDOPEN = static_cast<HRESULT>(0x88781185u);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

// Default audio paths of InitAudio.
inline constexpr DWORD DMUS_APATH_SHARED_STEREOPLUSREVERB = 1;
inline constexpr DWORD DMUS_APATH_DYNAMIC_3D = 6;
inline constexpr DWORD DMUS_APATH_DYNAMIC_MONO = 7;
inline constexpr DWORD DMUS_APATH_DYNAMIC_STEREO = 8;

inline constexpr DWORD DMUS_AUDIOPARAMS_FEATURES = 0x1;
inline constexpr DWORD DMUS_AUDIOPARAMS_VOICES = 0x2;
inline constexpr DWORD DMUS_AUDIOPARAMS_SAMPLERATE = 0x4;
inline constexpr DWORD DMUS_AUDIOF_ALL = 0x3F;

inline constexpr DWORD DMUS_SEGF_SECONDARY = 0x80;
inline constexpr DWORD DMUS_SEGF_DEFAULT = 0x4000;
inline constexpr DWORD DMUS_SEG_REPEAT_INFINITE = 0xFFFFFFFF;

struct DMUS_AUDIOPARAMS {
    DWORD dwSize;
    BOOL fInitNow;
    DWORD dwValidData;
    DWORD dwFeatures;
    DWORD dwVoices;
    DWORD dwSampleRate;
    uint8_t clsidDefaultSynth[16]; // no synthesizer but the one built in
};
static_assert(sizeof(DMUS_AUDIOPARAMS) == 40);

class IDirectMusicPerformance8;

// The objects the audio initialisation hands back. The performance keeps them and frees them
// itself, so the references handed out need no release.
class IDirectMusic8 {};
class IDirectSound8 {};
class IDirectMusicSegmentState {};

// An audio path. Nothing creates one; it exists so that a performance call can name none.
class IDirectMusicAudioPath {
public:
    ULONG AddRef();
    ULONG Release();

private:
    IDirectMusicAudioPath() = default;
    ULONG refs_ = 1;
};

// One WAV file as a segment. Reference counted.
class IDirectMusicSegment8 {
public:
    ULONG AddRef();
    ULONG Release();
    // Times the segment plays after its first play; DMUS_SEG_REPEAT_INFINITE loops it.
    HRESULT SetRepeats(DWORD repeats);
    // Converts the sound to the performance's device format (nothing to do when it is silent).
    HRESULT Download(IDirectMusicPerformance8* performance);
    HRESULT Unload(IDirectMusicPerformance8* performance);

private:
    friend class IDirectMusicLoader8;
    friend class IDirectMusicPerformance8;
    friend int platform::dmusic::SoundingInstances(IDirectMusicSegment8* segment);
    IDirectMusicSegment8(std::string fileName, std::vector<uint8_t> file,
                         const platform::dmusic::WavSound& sound);
    ~IDirectMusicSegment8();
    IDirectMusicSegment8(const IDirectMusicSegment8&) = delete;
    IDirectMusicSegment8& operator=(const IDirectMusicSegment8&) = delete;
    void FreeChunk();

    ULONG refs_ = 1;
    std::string fileName_; // as the loader was given it, in code page 1250
    std::vector<uint8_t> file_;
    platform::dmusic::WavSound sound_;
    DWORD repeats_ = 0;
    IDirectMusicPerformance8* downloadedTo_ = nullptr;
    std::vector<uint8_t> deviceSamples_;
    Mix_Chunk* chunk_ = nullptr;
};

// Makes segments of files. Reference counted.
class IDirectMusicLoader8 {
public:
    ULONG AddRef();
    ULONG Release();
    // Loads a PCM WAV file (8 or 16 bits, mono or stereo, any rate) as a segment; object
    // receives an IDirectMusicSegment8*, or nullptr when the file is missing or no such WAV.
    HRESULT LoadObjectFromFile(DMusicClassId classId, DMusicInterfaceId interfaceId,
                               const WCHAR* fileName, void** object);

private:
    friend HRESULT CoCreateInstance(DMusicClassId, void*, DWORD, DMusicInterfaceId, void**);
    IDirectMusicLoader8();
    ~IDirectMusicLoader8();
    IDirectMusicLoader8(const IDirectMusicLoader8&) = delete;
    IDirectMusicLoader8& operator=(const IDirectMusicLoader8&) = delete;

    ULONG refs_ = 1;
};

// Plays segments on the audio device. Reference counted.
class IDirectMusicPerformance8 {
public:
    ULONG AddRef();
    ULONG Release();
    // Opens the audio device: stereo at the sample rate and with the voices the parameters ask
    // for (22050 Hz and 64 voices where they do not say). Without a device it fails and the
    // performance plays silently.
    HRESULT InitAudio(IDirectMusic8** directMusic, IDirectSound8** directSound, HWND window,
                      DWORD defaultPathType, DWORD performanceChannels, DWORD flags,
                      DMUS_AUDIOPARAMS* params);
    // Starts one more instance of the segment (only secondary segments are played: each play
    // overlaps those sounding already).
    HRESULT PlaySegmentEx(IDirectMusicSegment8* source, const WCHAR* segmentName, void* transition,
                          DWORD flags, REFERENCE_TIME startTime,
                          IDirectMusicSegmentState** segmentState, void* from,
                          IDirectMusicAudioPath* audioPath);
    // Stops every instance of the segment.
    HRESULT Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* segmentState,
                 MUSIC_TIME time, DWORD flags);
    // Stops everything, takes back every download and closes the audio device.
    HRESULT CloseDown();

private:
    friend HRESULT CoCreateInstance(DMusicClassId, void*, DWORD, DMusicInterfaceId, void**);
    friend class IDirectMusicSegment8;
    IDirectMusicPerformance8();
    ~IDirectMusicPerformance8();
    IDirectMusicPerformance8(const IDirectMusicPerformance8&) = delete;
    IDirectMusicPerformance8& operator=(const IDirectMusicPerformance8&) = delete;
    bool OwnsDevice() const;
    void Close();

    ULONG refs_ = 1;
    bool initialised_ = false;
    int deviceRate_ = 0;
    IDirectMusic8 directMusic_;
    IDirectSound8 directSound_;
    std::vector<IDirectMusicSegment8*> downloads_;
};

// COM start-up of the calling thread; nothing to do here.
HRESULT CoInitialize(void* reserved);
// Creates a loader or a performance; object receives it, or nullptr on failure.
HRESULT CoCreateInstance(DMusicClassId classId, void* outer, DWORD context,
                         DMusicInterfaceId interfaceId, void** object);

namespace platform::dmusic {

// What reached the performance, in order, while recording is on.
struct SoundEvent {
    enum class Kind { Download, Play, Stop, Unload, CloseDown };
    Kind kind{};
    std::string file;  // the segment's file name as the loader was given it, in code page 1250
    DWORD repeats = 0; // Play: the segment's repeat count
    DWORD flags = 0;   // Play and Stop: the flags passed
};

// Forced results and recorded calls, for tests. Put back with ResetTestSeam().
struct Seam {
    HRESULT createLoaderResult = S_OK;      // CoCreateInstance of the loader fails when negative
    HRESULT createPerformanceResult = S_OK; // likewise for the performance
    bool noAudioDevice = false;             // InitAudio finds no audio device
    bool recordEvents = false;              // keep what reaches the performance in events

    int coInitializeCalls = 0;
    int initAudioCalls = 0;
    HWND initWindow = nullptr; // last InitAudio's arguments
    DWORD initPathType = 0;
    DWORD initPerformanceChannels = 0;
    DWORD initFlags = 0;
    DMUS_AUDIOPARAMS initParams{};
    int closeDownCalls = 0;
    std::vector<SoundEvent> events;

    int liveLoaders = 0; // objects not yet released
    int livePerformances = 0;
    int liveSegments = 0;
};
Seam& TestSeam();
void ResetTestSeam();

// The open audio device: sample rate, channels and voices; all 0 while none is open.
struct DeviceSpec {
    int rate = 0;
    int channels = 0;
    int voices = 0;
};
DeviceSpec OpenDevice();
// Instances of the segment sounding now on the device's voices.
int SoundingInstances(IDirectMusicSegment8* segment);
// Frames the open device has mixed since it opened; 0 while none is open.
uint64_t MixedFrames();

} // namespace platform::dmusic
