/*
 * Tests TZentSound's slot table, audio setup, playback and shutdown against the platform::dmusic
 * layer. Its TestSeam records calls and live object counts, and records play, stop and unload
 * events when enabled. The fixture writes five short tone files; each test builds its own core,
 * calls InitAudio, then fills Sounds through LoadSFX. Unlike textures, a failed load still takes a
 * slot, keeping the file name with no Segment, and the next load reuses that slot. Playback checks
 * wait on the dummy driver's real-time mixer through MixFrames. The last test checks that
 * TZentFilesManager::LoadSound resolves names by the texture path rule.
 */
#include "platform/dmusic/dmusic.h"
#include "tests/engine_services/Fixtures.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentSound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using platform::dmusic::SoundEvent;
using platform::dmusic::TestSeam;
using Kind = SoundEvent::Kind;

namespace {

// Waits until the audio device has mixed at least the given frames more (the dummy driver
// mixes in real time); false when it does not get there within a generous time.
bool MixFrames(uint64_t frames) {
    // The target is counted from the frames mixed so far, so earlier tests' mixing does not count
    // toward it.
    const uint64_t target = platform::dmusic::MixedFrames() + frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform::dmusic::MixedFrames() < target) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Polls every 2 ms rather than spinning; the deadline turns a stalled driver into a false
        // result instead of a hang.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Keeps only each event's kind, so a whole sequence can be compared with one EXPECT_EQ.
std::vector<Kind> Kinds(const std::vector<SoundEvent>& events) {
    std::vector<Kind> kinds;
    for (const SoundEvent& e : events) {
        kinds.push_back(e.kind);
    }
    return kinds;
}

class SoundTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}) {
            WriteFile(name, ToneWav(2205));
        }
    }
};

} // namespace

TEST_F(SoundTest, SlotsAreReusedLowestFirstAndFailedLoadsKeepTheirSlotFree) {
    auto core = NewCore();
    TZentSound* sound = core->GetSound();
    sound->InitAudio(2, 32);
    EXPECT_EQ(sound->LoadSFX("a.wav"), 0);
    EXPECT_EQ(sound->LoadSFX("b.wav"), 1);
    EXPECT_EQ(sound->LoadSFX("c.wav"), 2);
    // Freeing clears both the segment and the name, and the slot becomes free.
    sound->FreeSound(1);
    EXPECT_FALSE(sound->Sounds[1].Segment);
    EXPECT_EQ(sound->Sounds[1].FileName, "");
    EXPECT_EQ(sound->LoadSFX("d.wav"), 1);
    // Slots 0 to 2 are taken again, so e.wav appends at 3.
    EXPECT_EQ(sound->LoadSFX("e.wav"), 3);

    // A file that does not load still gets a number, and the next load the same one.
    EXPECT_EQ(sound->LoadSFX("missing.wav"), 4);
    EXPECT_FALSE(sound->Sounds[4].Segment);
    EXPECT_EQ(sound->Sounds[4].FileName, "missing.wav");
    // A slot without a segment counts as free, so the next load reuses 4 and does not append.
    EXPECT_EQ(sound->LoadSFX("a.wav"), 4);
    EXPECT_TRUE(sound->Sounds[4].Segment);
    EXPECT_EQ(sound->Sounds.size(), 5u);

    // The menu music's slot 0 goes to the next music once freed.
    sound->FreeSound(0);
    EXPECT_EQ(sound->LoadSFX("b.wav"), 0);
    EXPECT_EQ(sound->Sounds[0].FileName, "b.wav");

    sound->FreeSound(7);  // outside the table
    sound->FreeSound(-1); // likewise
    // FreeAllSounds empties the vector rather than marking slots free, so numbering starts again
    // at 0.
    sound->FreeAllSounds();
    EXPECT_TRUE(sound->Sounds.empty());
    EXPECT_EQ(sound->LoadSFX("c.wav"), 0);
}

TEST_F(SoundTest, MissingOrCorruptFilesGiveASlotWithoutASegment) {
    WavSpec floats;
    // Format tag 3 marks float samples, which the reader refuses.
    floats.formatTag = 3;
    floats.bitsPerSample = 16;
    floats.samples.assign(64, 1);
    WriteFile("float.wav", BuildWav(floats));
    std::vector<uint8_t> cut = ToneWav(500);
    cut.resize(cut.size() / 2);
    WriteFile("cut.wav", cut);
    WriteFile("text.wav", {'h', 'e', 'l', 'l', 'o'});
    std::filesystem::create_directory(dir_ / "folder.wav");

    auto core = NewCore();
    TZentSound* sound = core->GetSound();
    sound->InitAudio(2, 32);
    for (const char* name : {"float.wav", "cut.wav", "text.wav", "folder.wav", "none.wav"}) {
        SCOPED_TRACE(name);
        // Every failure leaves slot 0 without a segment, so each next name lands in slot 0 again.
        EXPECT_EQ(sound->LoadSFX(name), 0);
        EXPECT_FALSE(sound->Sounds[0].Segment);
        sound->Play(0, 0, true); // nothing to play: no effect
    }
    // No segment was ever created and nothing was played.
    EXPECT_EQ(TestSeam().liveSegments, 0);
    EXPECT_TRUE(TestSeam().events.empty());
}

TEST_F(SoundTest, InitAudioAsksForTheGamesDeviceOnce) {
    auto core = NewCoreWithDevice();
    TZentSound* sound = core->GetSound();
    sound->InitAudio(2, 32);
    ASSERT_TRUE(sound->Loader);
    ASSERT_TRUE(sound->Performance);
    EXPECT_NE(sound->DirectMusic, nullptr);
    EXPECT_NE(sound->DirectSound, nullptr);

    const platform::dmusic::Seam& seam = TestSeam();
    EXPECT_EQ(seam.coInitializeCalls, 1);
    EXPECT_EQ(seam.initAudioCalls, 1);
    // The core's window handle is passed through, and path type 2 becomes
    // DMUS_APATH_DYNAMIC_STEREO.
    EXPECT_EQ(seam.initWindow, core->WindowHandle);
    EXPECT_EQ(seam.initPathType, DMUS_APATH_DYNAMIC_STEREO);
    EXPECT_EQ(seam.initPerformanceChannels, 32u);
    EXPECT_EQ(seam.initFlags, 0u);
    EXPECT_EQ(seam.initParams.dwSize, 40u);
    EXPECT_EQ(seam.initParams.fInitNow, TRUE_);
    EXPECT_EQ(seam.initParams.dwValidData, 7u);
    EXPECT_EQ(seam.initParams.dwFeatures, 0x3Fu);
    // The voice count comes from InitAudio's second argument.
    EXPECT_EQ(seam.initParams.dwVoices, 32u);
    EXPECT_EQ(seam.initParams.dwSampleRate, 22100u);

    // The device itself: 22100 Hz (not 22050), stereo, 32 voices.
    const platform::dmusic::DeviceSpec device = platform::dmusic::OpenDevice();
    EXPECT_EQ(device.rate, 22100);
    EXPECT_EQ(device.channels, 2);
    EXPECT_EQ(device.voices, 32);

    IDirectMusicPerformance8* performance = sound->Performance.Get();
    // A second call with other arguments leaves everything as it was: no new CoInitialize or
    // InitAudio call, the same performance object, and the device still at 32 voices.
    sound->InitAudio(0, 8);
    EXPECT_EQ(seam.initAudioCalls, 1);
    EXPECT_EQ(seam.coInitializeCalls, 1);
    EXPECT_EQ(sound->Performance.Get(), performance);
    EXPECT_EQ(platform::dmusic::OpenDevice().voices, 32);
}

TEST_F(SoundTest, PathTypesMapToDefaultAudioPaths) {
    const struct {
        uint8_t pathType;
        DWORD audioPath;
    } cases[] = {{0, DMUS_APATH_DYNAMIC_3D},
                 {1, DMUS_APATH_SHARED_STEREOPLUSREVERB},
                 {2, DMUS_APATH_DYNAMIC_STEREO},
                 {3, DMUS_APATH_DYNAMIC_MONO},
                 {4, 0},
                 {255, 0}};
    auto core = NewCore();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pathType));
        // A fresh sound object in each iteration, so InitAudio really runs each time instead of
        // being skipped as a repeat.
        TZentSound sound(core.get());
        sound.InitAudio(c.pathType, 16);
        EXPECT_EQ(TestSeam().initPathType, c.audioPath);
        EXPECT_EQ(TestSeam().initParams.dwVoices, 16u);
    }
}

TEST_F(SoundTest, WithoutLoaderOrPerformanceThePlayerIsSilentButKeepsItsSlots) {
    for (const bool failLoader : {true, false}) {
        SCOPED_TRACE(failLoader ? "loader" : "performance");
        // The seam is reset on each pass so the second pass sees neither the first pass's forced
        // failure nor its events.
        platform::dmusic::ResetTestSeam();
        TestSeam().recordEvents = true;
        (failLoader ? TestSeam().createLoaderResult : TestSeam().createPerformanceResult) = E_FAIL;
        auto core = NewCore();
        TZentSound* sound = core->GetSound();
        sound->InitAudio(2, 32);
        // Whichever creation fails, both objects end up missing and neither stays alive. InitAudio
        // is then never called on a performance.
        EXPECT_FALSE(sound->Loader);
        EXPECT_FALSE(sound->Performance);
        EXPECT_EQ(TestSeam().liveLoaders, 0);
        EXPECT_EQ(TestSeam().livePerformances, 0);
        EXPECT_EQ(TestSeam().initAudioCalls, 0);

        EXPECT_EQ(sound->LoadSFX("a.wav"), 0);
        EXPECT_FALSE(sound->Sounds[0].Segment);
        // The failed slot 0 is reused, just as with a missing file.
        EXPECT_EQ(sound->LoadSFX("b.wav"), 0);
        sound->Play(0, -1, false);
        sound->Stop(0, 0);
        sound->FreeSound(0);
        EXPECT_TRUE(TestSeam().events.empty());
    }
}

TEST_F(SoundTest, WithoutAnAudioDeviceEverythingRunsSilently) {
    TestSeam().noAudioDevice = true;
    auto core = NewCore();
    TZentSound* sound = core->GetSound();
    sound->InitAudio(2, 32);
    // The performance still exists without a device, and segments still load.
    EXPECT_TRUE(sound->Performance);
    EXPECT_EQ(platform::dmusic::OpenDevice().rate, 0);
    const int32_t slot = sound->LoadSFX("a.wav");
    EXPECT_TRUE(sound->Sounds[slot].Segment);
    sound->Play(slot, -1, false);
    // Play is recorded as an event, yet nothing sounds.
    EXPECT_EQ(platform::dmusic::SoundingInstances(sound->Sounds[slot].Segment.Get()), 0);
    sound->FreeSound(slot);
    // Download happens at load time; FreeSound adds Stop and then Unload.
    EXPECT_EQ(Kinds(TestSeam().events),
              (std::vector<Kind>{Kind::Download, Kind::Play, Kind::Stop, Kind::Unload}));
}

TEST_F(SoundTest, PlaysOnceLoopsUntilFreedAndOverlaps) {
    // Half a second: long enough that the mixer cannot finish it between a play and a look.
    WriteFile("once.wav", ToneWav(11025));
    auto core = NewCore();
    TZentSound* sound = core->GetSound();
    sound->InitAudio(2, 32);
    ASSERT_EQ(platform::dmusic::OpenDevice().rate, 22100) << "the dummy audio driver opens";
    const int32_t once = sound->LoadSFX("once.wav");
    const int32_t loop = sound->LoadSFX("a.wav");
    // Copies of their own, so the segments outlive their slots.
    const ComPtr<IDirectMusicSegment8> onceSegment = sound->Sounds[once].Segment;
    const ComPtr<IDirectMusicSegment8> loopSegment = sound->Sounds[loop].Segment;

    TestSeam().events.clear();
    sound->Play(once, 0, true);
    // Playing the same segment twice while it is still sounding gives two overlapping instances.
    sound->Play(once, 0, true);
    sound->Play(loop, -1, false);
    EXPECT_EQ(platform::dmusic::SoundingInstances(onceSegment.Get()), 2);
    EXPECT_EQ(platform::dmusic::SoundingInstances(loopSegment.Get()), 1);
    ASSERT_EQ(TestSeam().events.size(), 3u);
    for (const SoundEvent& e : TestSeam().events) {
        EXPECT_EQ(e.kind, Kind::Play);
        // Every play is a secondary segment. The once-played sound repeats 0 times and the loop
        // repeats infinitely.
        EXPECT_EQ(e.flags, DMUS_SEGF_SECONDARY);
    }
    EXPECT_EQ(TestSeam().events[0].repeats, 0u);
    EXPECT_EQ(TestSeam().events[2].repeats, DMUS_SEG_REPEAT_INFINITE);

    // Past the once-played sound's end (11050 frames at the device rate, plus two mixing
    // blocks), which is many lengths of the looped one.
    ASSERT_TRUE(MixFrames(11050 + 2 * 4096));
    EXPECT_EQ(platform::dmusic::SoundingInstances(onceSegment.Get()), 0);
    EXPECT_EQ(platform::dmusic::SoundingInstances(loopSegment.Get()), 1);

    // Stop with Skip set leaves it; Stop stops it; FreeSound stops, unloads and frees.
    TestSeam().events.clear();
    sound->Stop(loop, 1);
    // A Skip value of 1 makes Stop leave the loop running.
    EXPECT_EQ(platform::dmusic::SoundingInstances(loopSegment.Get()), 1);
    sound->Play(loop, -1, false);
    EXPECT_EQ(platform::dmusic::SoundingInstances(loopSegment.Get()), 2);
    sound->FreeSound(loop);
    // FreeSound stops every instance of the segment, not just one.
    EXPECT_EQ(platform::dmusic::SoundingInstances(loopSegment.Get()), 0);
    EXPECT_EQ(Kinds(TestSeam().events), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Unload}));
    // Stop is recorded with default flags and the slot's file name.
    EXPECT_EQ(TestSeam().events[1].flags, DMUS_SEGF_DEFAULT);
    EXPECT_EQ(TestSeam().events[1].file, "a.wav");
    EXPECT_FALSE(sound->Sounds[loop].Segment);
    // Both segments stay alive through the test's copies.
    EXPECT_EQ(TestSeam().liveSegments, 2); // the slot's reference went, the test's stays
}

TEST_F(SoundTest, ShutdownStopsAndUnloadsEverySoundBeforeClosingThePerformance) {
    auto core = NewCore();
    TZentSound* sound = core->GetSound();
    sound->InitAudio(2, 32);
    sound->LoadSFX("a.wav");
    sound->LoadSFX("missing.wav");
    sound->LoadSFX("b.wav");
    sound->LoadSFX("c.wav");
    // This leaves slot 0 freed, slot 1 without a segment, and slots 2 and 3 holding b.wav and
    // c.wav. The Play below has nothing to sound.
    sound->FreeSound(0);
    sound->Play(1, -1, false);
    TestSeam().events.clear();

    core.reset();
    const std::vector<SoundEvent>& events = TestSeam().events;
    ASSERT_EQ(events.size(), 5u);
    // Shutdown walks the slots from last to first. Only the two with segments record a Stop and an
    // Unload, and CloseDown comes after all of them.
    EXPECT_EQ(events[0].file, "c.wav"); // last to first
    EXPECT_EQ(Kinds(events), (std::vector<Kind>{Kind::Stop, Kind::Unload, Kind::Stop, Kind::Unload,
                                                Kind::CloseDown}));
    EXPECT_EQ(events[2].file, "b.wav");
    EXPECT_EQ(TestSeam().closeDownCalls, 1);
    EXPECT_EQ(TestSeam().liveSegments, 0);
    EXPECT_EQ(TestSeam().liveLoaders, 0);
    EXPECT_EQ(TestSeam().livePerformances, 0);
    // A rate of 0 shows the device is closed once the performance has closed down.
    EXPECT_EQ(platform::dmusic::OpenDevice().rate, 0);
}

TEST_F(SoundTest, LogsOnlyItsCreationAndDestruction) {
    {
        auto core = NewCore(true);
        TZentSound* sound = core->GetSound();
        sound->InitAudio(2, 32);
        sound->LoadSFX("missing.wav");
        sound->LoadSFX("a.wav");
        sound->Play(1, 0, true);
        core->FreeSound();
        core->SetLogEnabled(false);
    }
    const std::vector<std::string> messages = LogMessages();
    // The failed load and the play write nothing. The list also holds the core's own first line
    // and a closing brace line around the sound's two lines.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Wersja silnika: 1.0",
                            "Tworzenie klasy TZentSound. Wersja 0.01 z dnia 25.VI.2006.",
                            "Niszczenie klasy TZentSound.", "}"}));
}

TEST_F(SoundTest, TheTextureTablesFrontLoadsSoundsByThePathRule) {
    WriteFile("data/sfx/hit.wav", ToneWav(100));
    WriteFile("sfx/local.wav", ToneWav(100));
    WriteFile("data/sfx/local.wav", ToneWav(100));
    auto core = NewCore();
    TZentFilesManager* files = core->GetFilesManager();
    files->SetDataPath("data");
    core->GetSound()->InitAudio(2, 32);
    EXPECT_EQ(files->LoadSound("sfx\\hit.wav"), 0);
    EXPECT_EQ(files->LoadSound("sfx\\local.wav"), 1);
    // With a missing name the slot is still taken and numbered 2, but under its data-folder name
    // and without a segment.
    EXPECT_EQ(files->LoadSound("sfx\\none.wav"), 2);
    const std::vector<TZentSFXFile>& slots = core->GetSound()->Sounds;
    EXPECT_EQ(slots[0].FileName, "data\\sfx\\hit.wav");
    EXPECT_TRUE(slots[0].Segment);
    // A file found beside the test wins over the data folder, and its name is kept as given.
    EXPECT_EQ(slots[1].FileName, "sfx\\local.wav");
    EXPECT_EQ(slots[2].FileName, "data\\sfx\\none.wav");
    EXPECT_FALSE(slots[2].Segment);
}
