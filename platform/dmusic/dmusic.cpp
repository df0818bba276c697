/*
 * Plays WAV segments through SDL_mixer behind DirectMusic-style COM objects. CoCreateInstance
 * makes loaders and performances. A loader reads and parses a WAV file into a segment that owns
 * its bytes. InitAudio lets one performance open the single audio device. Download converts a
 * segment to device format and wraps it in a mixer chunk, and PlaySegmentEx plays that chunk on a
 * free voice. A performance lists the segments downloaded to it and each segment points back to
 * it; Unload, Close and the segment destructor keep both sides in step. Without the device, calls
 * succeed silently and are only recorded in the seam.
 */
#include "platform/dmusic/dmusic.h"

#include "platform/rtl/Cp1250.h"
#include "platform/win/PathResolver.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <fstream>
#include <iterator>

using platform::dmusic::SoundEvent;

namespace {

// Holds call counters, injected results and recorded events for tests.
platform::dmusic::Seam g_seam;
// One audio device at a time; the performance that opened it owns it.
IDirectMusicPerformance8* g_deviceOwner = nullptr;
// Voices allocated when the device opened. Stop and SoundingInstances scan this many, and it is
// zero while no device is open.
int g_voices = 0;
// Atomic because the mixer thread adds to it while MixedFrames reads it from the caller's thread.
std::atomic<uint64_t> g_mixedFrames{0};

constexpr int kDeviceChannels = 2;
constexpr int kBytesPerDeviceFrame = 4; // 16-bit stereo
constexpr int kMixFrames = 1024;

// Runs on the mixer's thread after each block.
void CountMixed(void*, Uint8*, int length) {
    // Converts bytes to frames. Example: 4096 bytes gives 1024 frames.
    g_mixedFrames += static_cast<uint64_t>(length / kBytesPerDeviceFrame);
}

// stat first, so that directories and other non-regular files fail before any read. The whole file
// is read into bytes.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching end of file sets only failbit, so only a real read error fails here.
    return !in.bad();
}

// Events are kept only when the seam asks for them.
void Record(SoundEvent::Kind kind, const std::string& file, DWORD repeats, DWORD flags) {
    if (g_seam.recordEvents) {
        g_seam.events.push_back(SoundEvent{kind, file, repeats, flags});
    }
}

} // namespace

ULONG IDirectMusicAudioPath::AddRef() {
    return ++refs_;
}

ULONG IDirectMusicAudioPath::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Segments

IDirectMusicSegment8::IDirectMusicSegment8(std::string fileName, std::vector<uint8_t> file,
                                           const platform::dmusic::WavSound& sound)
    : fileName_(std::move(fileName)), file_(std::move(file)), sound_(sound) {
    ++g_seam.liveSegments;
}

// A segment destroyed while still downloaded frees its chunk and leaves its performance's list, so
// the performance never holds a dangling pointer.
IDirectMusicSegment8::~IDirectMusicSegment8() {
    if (downloadedTo_ != nullptr) {
        FreeChunk();
        std::erase(downloadedTo_->downloads_, this);
    }
    --g_seam.liveSegments;
}

ULONG IDirectMusicSegment8::AddRef() {
    return ++refs_;
}

ULONG IDirectMusicSegment8::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IDirectMusicSegment8::SetRepeats(DWORD repeats) {
    repeats_ = repeats;
    return S_OK;
}

// Records the call even when nothing changes. Downloading again to the same performance does
// nothing; a download to another performance unloads from the old one first. Without the device,
// the segment is still linked but gets no chunk, so its plays are silent. An empty conversion also
// leaves the chunk null.
HRESULT IDirectMusicSegment8::Download(IDirectMusicPerformance8* performance) {
    if (performance == nullptr) {
        return E_INVALIDARG;
    }
    Record(SoundEvent::Kind::Download, fileName_, 0, 0);
    if (downloadedTo_ == performance) {
        return S_OK;
    }
    if (downloadedTo_ != nullptr) {
        Unload(downloadedTo_);
    }
    if (performance->OwnsDevice()) {
        deviceSamples_ = platform::dmusic::ConvertToStereo16(sound_, performance->deviceRate_);
        if (!deviceSamples_.empty()) {
            // Mix_QuickLoad_RAW does not copy, so the chunk points into deviceSamples_, which must
            // stay alive until FreeChunk.
            chunk_ = Mix_QuickLoad_RAW(deviceSamples_.data(),
                                       static_cast<Uint32>(deviceSamples_.size()));
        }
    }
    downloadedTo_ = performance;
    performance->downloads_.push_back(this);
    return S_OK;
}

// Unload for a performance the segment is not downloaded to only records the call.
HRESULT IDirectMusicSegment8::Unload(IDirectMusicPerformance8* performance) {
    if (performance == nullptr) {
        return E_INVALIDARG;
    }
    Record(SoundEvent::Kind::Unload, fileName_, 0, 0);
    if (downloadedTo_ == performance) {
        FreeChunk();
        std::erase(performance->downloads_, this);
        downloadedTo_ = nullptr;
    }
    return S_OK;
}

// The chunk is freed before the samples it points into are released.
void IDirectMusicSegment8::FreeChunk() {
    if (chunk_ != nullptr) {
        Mix_FreeChunk(chunk_); // halts the voices that play it
        chunk_ = nullptr;
    }
    deviceSamples_ = {};
}

// Loader

IDirectMusicLoader8::IDirectMusicLoader8() {
    ++g_seam.liveLoaders;
}
IDirectMusicLoader8::~IDirectMusicLoader8() {
    --g_seam.liveLoaders;
}

ULONG IDirectMusicLoader8::AddRef() {
    return ++refs_;
}

ULONG IDirectMusicLoader8::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// The out pointer is cleared first, so every later failure leaves it null. A file that is missing,
// not regular or not a usable WAV gives DMUS_E_LOADER_FAILEDOPEN.
HRESULT IDirectMusicLoader8::LoadObjectFromFile(DMusicClassId classId,
                                                DMusicInterfaceId interfaceId,
                                                const WCHAR* fileName, void** object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (classId != CLSID_DirectMusicSegment || interfaceId != IID_IDirectMusicSegment8 ||
        fileName == nullptr) {
        return E_INVALIDARG;
    }
    // The wide name came from the system's ANSI text: back to those bytes, whose Linux part the
    // resolver keeps as it stands.
    std::string name = Utf16ToCp1250(fileName);
    std::vector<uint8_t> bytes;
    if (!ReadRegularFile(platform::ResolvePath(name), bytes)) {
        return DMUS_E_LOADER_FAILEDOPEN;
    }
    const auto sound = platform::dmusic::ParseWav(bytes);
    if (!sound) {
        return DMUS_E_LOADER_FAILEDOPEN;
    }
    // Moving the bytes keeps their buffer, so the sound's samples stay valid.
    *object = new IDirectMusicSegment8(std::move(name), std::move(bytes), *sound);
    return S_OK;
}

// Performance

IDirectMusicPerformance8::IDirectMusicPerformance8() {
    ++g_seam.livePerformances;
}

// Close detaches every downloaded segment and gives up the device if this performance holds it.
IDirectMusicPerformance8::~IDirectMusicPerformance8() {
    Close();
    --g_seam.livePerformances;
}

ULONG IDirectMusicPerformance8::AddRef() {
    return ++refs_;
}

ULONG IDirectMusicPerformance8::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

bool IDirectMusicPerformance8::OwnsDevice() const {
    return g_deviceOwner == this;
}

// The arguments go to the seam first, even when the call fails. initialised_ is set before the
// device is tried, so a performance that gets no device still runs silently, and a later InitAudio
// returns E_FAIL until Close. The interfaces handed out point at members, and only fill slots the
// caller left null.
HRESULT IDirectMusicPerformance8::InitAudio(IDirectMusic8** directMusic,
                                            IDirectSound8** directSound, HWND window,
                                            DWORD defaultPathType, DWORD performanceChannels,
                                            DWORD flags, DMUS_AUDIOPARAMS* params) {
    ++g_seam.initAudioCalls;
    g_seam.initWindow = window;
    g_seam.initPathType = defaultPathType;
    g_seam.initPerformanceChannels = performanceChannels;
    g_seam.initFlags = flags;
    g_seam.initParams = params != nullptr ? *params : DMUS_AUDIOPARAMS{};
    if (initialised_) {
        return E_FAIL;
    }
    initialised_ = true;
    if (directMusic != nullptr && *directMusic == nullptr) {
        *directMusic = &directMusic_;
    }
    if (directSound != nullptr && *directSound == nullptr) {
        *directSound = &directSound_;
    }

    const bool given = params != nullptr;
    // Defaults to 22050 Hz and 64 voices unless the params flag the value as valid. Values are
    // clamped. Example: dwSampleRate 44100 with the flag set gives 44100.
    const int rate = given && (params->dwValidData & DMUS_AUDIOPARAMS_SAMPLERATE) != 0
                         ? static_cast<int>(std::min<DWORD>(params->dwSampleRate, INT_MAX))
                         : 22050;
    const int voices = given && (params->dwValidData & DMUS_AUDIOPARAMS_VOICES) != 0
                           ? static_cast<int>(std::min<DWORD>(params->dwVoices, 4096))
                           : 64;
    // Only one performance may hold the device. A rate of 0 from the params is refused.
    if (g_seam.noAudioDevice || g_deviceOwner != nullptr || rate <= 0) {
        return DSERR_NODRIVER;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return DSERR_NODRIVER;
    }
    // No format changes allowed: SDL converts to the device, the mixer always sees this format.
    if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, kDeviceChannels, kMixFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return DSERR_NODRIVER;
    }
    // Keeps the count SDL_mixer reports back rather than the count requested.
    g_voices = Mix_AllocateChannels(voices);
    g_mixedFrames = 0;
    Mix_SetPostMix(CountMixed, nullptr);
    g_deviceOwner = this;
    deviceRate_ = rate;
    return S_OK;
}

// Always records the play. It succeeds silently when this performance has no device, the segment
// is downloaded elsewhere, or it has no chunk.
HRESULT IDirectMusicPerformance8::PlaySegmentEx(IDirectMusicSegment8* source, const WCHAR*, void*,
                                                DWORD flags, REFERENCE_TIME,
                                                IDirectMusicSegmentState** segmentState, void*,
                                                IDirectMusicAudioPath*) {
    if (segmentState != nullptr) {
        *segmentState = nullptr;
    }
    if (source == nullptr) {
        return E_INVALIDARG;
    }
    Record(SoundEvent::Kind::Play, source->fileName_, source->repeats_, flags);
    if (!OwnsDevice() || source->downloadedTo_ != this || source->chunk_ == nullptr) {
        return S_OK; // silent
    }
    // SDL_mixer plays a chunk loops + 1 times. Example: repeats 2 gives three plays, and the
    // infinite value maps to -1, which loops forever.
    const int loops = source->repeats_ == DMUS_SEG_REPEAT_INFINITE
                          ? -1
                          : static_cast<int>(std::min<DWORD>(source->repeats_, INT_MAX));
    // A free voice of its own: every play overlaps the instances already sounding.
    return Mix_PlayChannel(-1, source->chunk_, loops) < 0 ? E_FAIL : S_OK;
}

// Halts every voice playing this segment's chunk. The segment state and the time are ignored.
HRESULT IDirectMusicPerformance8::Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState*,
                                       MUSIC_TIME, DWORD flags) {
    if (segment == nullptr) {
        return E_INVALIDARG;
    }
    Record(SoundEvent::Kind::Stop, segment->fileName_, 0, flags);
    if (OwnsDevice() && segment->chunk_ != nullptr) {
        for (int voice = 0; voice < g_voices; ++voice) {
            if (Mix_Playing(voice) != 0 && Mix_GetChunk(voice) == segment->chunk_) {
                Mix_HaltChannel(voice);
            }
        }
    }
    return S_OK;
}

HRESULT IDirectMusicPerformance8::CloseDown() {
    ++g_seam.closeDownCalls;
    Record(SoundEvent::Kind::CloseDown, {}, 0, 0);
    Close();
    return S_OK;
}

// Detaches every downloaded segment before closing the device, freeing each chunk while the mixer
// is still open. A second run finds no downloads and no device, so it only resets the fields.
void IDirectMusicPerformance8::Close() {
    for (IDirectMusicSegment8* segment : downloads_) {
        segment->FreeChunk();
        segment->downloadedTo_ = nullptr;
    }
    downloads_.clear();
    if (OwnsDevice()) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceOwner = nullptr;
        g_voices = 0;
    }
    initialised_ = false;
    deviceRate_ = 0;
}

// COM

HRESULT CoInitialize(void*) {
    // Only counts the call.
    ++g_seam.coInitializeCalls;
    return S_OK;
}

// The out pointer is cleared first. Only the loader and performance class and interface pairs are
// made, each after its injected result is checked.
HRESULT CoCreateInstance(DMusicClassId classId, void*, DWORD, DMusicInterfaceId interfaceId,
                         void** object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (classId == CLSID_DirectMusicLoader && interfaceId == IID_IDirectMusicLoader8) {
        if (FAILED(g_seam.createLoaderResult)) {
            return g_seam.createLoaderResult;
        }
        *object = new IDirectMusicLoader8();
        return S_OK;
    }
    if (classId == CLSID_DirectMusicPerformance && interfaceId == IID_IDirectMusicPerformance8) {
        if (FAILED(g_seam.createPerformanceResult)) {
            return g_seam.createPerformanceResult;
        }
        *object = new IDirectMusicPerformance8();
        return S_OK;
    }
    return E_INVALIDARG;
}

namespace platform::dmusic {

Seam& TestSeam() {
    return g_seam;
}

// The live counts carry over, since objects can outlive a reset.
void ResetTestSeam() {
    Seam fresh;
    fresh.liveLoaders = g_seam.liveLoaders;
    fresh.livePerformances = g_seam.livePerformances;
    fresh.liveSegments = g_seam.liveSegments;
    g_seam = std::move(fresh);
}

// All zeros when no performance holds the device; otherwise gives the rate and channels the mixer
// actually opened, plus the voice count.
DeviceSpec OpenDevice() {
    DeviceSpec spec;
    if (g_deviceOwner != nullptr) {
        Uint16 format = 0;
        Mix_QuerySpec(&spec.rate, &format, &spec.channels);
        spec.voices = g_voices;
    }
    return spec;
}

// Counts the voices now playing this segment's chunk; zero without a chunk or a device.
int SoundingInstances(IDirectMusicSegment8* segment) {
    if (segment == nullptr || segment->chunk_ == nullptr || g_deviceOwner == nullptr) {
        return 0;
    }
    int count = 0;
    for (int voice = 0; voice < g_voices; ++voice) {
        if (Mix_Playing(voice) != 0 && Mix_GetChunk(voice) == segment->chunk_) {
            ++count;
        }
    }
    return count;
}

// Frames mixed since the device was opened; zero while no device is open.
uint64_t MixedFrames() {
    return g_deviceOwner != nullptr ? g_mixedFrames.load() : 0;
}

} // namespace platform::dmusic
