/*
 * Drives DirectMusic. InitAudio creates the loader and the performance, LoadSFX loads files into
 * slots of Sounds, Play and Stop act on a slot's segment, and FreeSound and Shutdown release them.
 * FindFreeSoundSlot reuses the first slot without a segment, so an index stays valid until its
 * slot is freed. Methods check Loader or Performance first, so without audio, loads give empty
 * slots and playback does nothing.
 */
#include "tools/Zent/ZentSound.h"

#include "platform/rtl/Cp1250.h"
#include "tools/Zent/ZentDecl.h"
#include "tools/Zent/ZentEngine.h"

namespace {

constexpr std::string_view kClassName = "TZentSound";

// Maps a path type to a standard audio path, for example 2 to dynamic stereo. Any other value
// gives 0, which InitAudio passes on unchanged.
DWORD DefaultAudioPath(uint8_t pathType) {
    switch (pathType) {
    case 0:
        return DMUS_APATH_DYNAMIC_3D;
    case 1:
        return DMUS_APATH_SHARED_STEREOPLUSREVERB;
    case 2:
        return DMUS_APATH_DYNAMIC_STEREO;
    case 3:
        return DMUS_APATH_DYNAMIC_MONO;
    default:
        return 0;
    }
}

} // namespace

TZentSound::TZentSound(TZentCore* Core) : Core(Core) {
    Core->LogFmt(kCategoryInit, kCreateClassMessage, {kClassName, "0.01", "25.VI.2006"});
}

TZentSound::~TZentSound() {
    Shutdown();
    Core->LogFmt(kCategoryCleanup, kDestroyClassMessage, {kClassName});
}

void TZentSound::InitAudio(uint8_t PathType, int32_t Channels) {
    // While either object exists the call returns. After Shutdown clears both, audio can be set up
    // again.
    if (Loader || Performance) {
        return;
    }
    CoInitialize(nullptr);
    CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                     reinterpret_cast<void**>(Loader.ReleaseAndGetAddressOf()));
    CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                     IID_IDirectMusicPerformance8,
                     reinterpret_cast<void**>(Performance.ReleaseAndGetAddressOf()));
    // If either creation failed, both are dropped, so the other methods never see only one of
    // them.
    if (!Loader || !Performance) {
        Loader = nullptr;
        Performance = nullptr;
        return;
    }
    DMUS_AUDIOPARAMS params{};
    params.dwSize = sizeof(DMUS_AUDIOPARAMS);
    params.fInitNow = TRUE_;
    // dwValidData marks which fields the performance reads. With the default SampleRate of 3, the
    // rate is kZentSampleRates[3] = 22100.
    params.dwValidData =
        DMUS_AUDIOPARAMS_FEATURES | DMUS_AUDIOPARAMS_VOICES | DMUS_AUDIOPARAMS_SAMPLERATE;
    params.dwFeatures = DMUS_AUDIOF_ALL;
    params.dwVoices = static_cast<DWORD>(Channels);
    params.dwSampleRate = kZentSampleRates[SampleRate];
    // Without a device the performance stays silent; the game runs on either way.
    Performance->InitAudio(&DirectMusic, &DirectSound, Core->WindowHandle,
                           DefaultAudioPath(PathType), static_cast<DWORD>(Channels), 0, &params);
}

int32_t TZentSound::FindFreeSoundSlot() {
    // With slots 0 and 2 loaded and 1 freed, this returns 1. When no slot is free, it appends one
    // and returns the new last index.
    for (std::size_t i = 0; i < Sounds.size(); ++i) {
        if (!Sounds[i].Segment) {
            return static_cast<int32_t>(i);
        }
    }
    Sounds.emplace_back();
    return static_cast<int32_t>(Sounds.size() - 1);
}

int32_t TZentSound::LoadSFX(std::string_view FileName) {
    const int32_t index = FindFreeSoundSlot();
    TZentSFXFile& slot = Sounds[static_cast<std::size_t>(index)];
    if (Loader) {
        // The loader takes a wide path, so the CP-1250 name is converted to UTF-16 first.
        const std::u16string wide = Cp1250ToUtf16(FileName);
        Loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, wide.c_str(),
                                   reinterpret_cast<void**>(slot.Segment.ReleaseAndGetAddressOf()));
    }
    // Download is needed before the segment can play, and it is skipped when the load left the
    // slot empty.
    if (slot.Segment && Performance) {
        slot.Segment->Download(Performance.Get());
    }
    // The name is kept even after a failed load. The slot still counts as free because it has no
    // segment.
    slot.FileName = FileName;
    return index;
}

void TZentSound::Play(int32_t Index, int32_t Repeats, bool) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Sounds.size() || !Performance) {
        return;
    }
    IDirectMusicSegment8* segment = Sounds[static_cast<std::size_t>(Index)].Segment.Get();
    if (segment == nullptr) {
        return;
    }
    segment->SetRepeats(static_cast<DWORD>(Repeats)); // -1 is the endless repeat count
    // As a secondary segment, it overlaps whatever already plays instead of replacing it.
    Performance->PlaySegmentEx(segment, nullptr, nullptr, DMUS_SEGF_SECONDARY, 0, nullptr, nullptr,
                               nullptr);
}

void TZentSound::Stop(int32_t Index, int32_t Skip) {
    if (Skip != 0 || Index < 0 || static_cast<std::size_t>(Index) >= Sounds.size() ||
        !Performance) {
        return;
    }
    IDirectMusicSegment8* segment = Sounds[static_cast<std::size_t>(Index)].Segment.Get();
    if (segment != nullptr) {
        Performance->Stop(segment, nullptr, 0, DMUS_SEGF_DEFAULT);
    }
}

void TZentSound::FreeSound(int32_t Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Sounds.size()) {
        return;
    }
    TZentSFXFile& slot = Sounds[static_cast<std::size_t>(Index)];
    if (!slot.Segment) {
        return;
    }
    // The segment is stopped before it is unloaded, so no playing instance is still using its
    // data.
    Stop(Index, 0);
    if (Performance) {
        slot.Segment->Unload(Performance.Get());
    }
    slot.Segment = nullptr;
    slot.FileName.clear();
    slot.FileName.shrink_to_fit();
}

void TZentSound::FreeAllSounds() {
    // Slots are freed from last to first, then the table is emptied, so every index handed out
    // before is invalid afterwards.
    for (std::size_t i = Sounds.size(); i-- > 0;) {
        FreeSound(static_cast<int32_t>(i));
    }
    Sounds.clear();
}

void TZentSound::Shutdown() {
    FreeAllSounds();
    AudioPaths.clear();
    Loader = nullptr;
    if (Performance) {
        Performance->CloseDown();
        Performance = nullptr;
    }
    // Both belong to the performance, which frees them itself.
    DirectMusic = nullptr;
    DirectSound = nullptr;
}

// Does nothing, and the frame time is ignored.
void TZentSound::Update(float) {}
