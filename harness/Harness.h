// The headless harness: runs the real game program in-process on the headless window backend and
// the virtual clock, with a fixed random seed, keys from a script, frame by frame.
#pragma once

#include "harness/FrameImage.h"
#include "harness/KeyScript.h"
#include "platform/win/Windows.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class HeadlessBackend;
class VirtualClock;
} // namespace platform

namespace harness {

struct Options {
    std::string dir;             // folder the game runs in (its current directory)
    uint32_t seed = 1;           // the random generator's seed
    std::vector<KeyAction> keys; // from the key script
    uint64_t frames = 0;         // frames to run
    std::map<uint64_t, std::vector<std::string>> shots;  // after N frames, save the frame as PNG
    std::map<uint64_t, std::vector<std::string>> states; // after N frames, dump the state as JSON
    std::string level; // start this level through the loading screen once the start-up loader ran
    bool errorReports = false; // keep the program's own error reports (the crash reporter's window)
};

class Harness {
public:
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Installs the headless backend, the virtual clock and the seed, and starts the program as it
    // starts itself: its main form is created (engine, start-up loader), then the message loop
    // shows it, also when its creation failed.
    void Start();
    // True when an exception escaped the program's start (its main form's creation, or the start
    // of the level of the options). Known when the harness reports errors itself.
    bool StartFailed() const { return startFailed_; }
    // One pass of the application's message loop (events, then one idle call), after delivering
    // the keys scripted for this frame.
    void Step();
    // Runs until the frame count of the options or until the program ends; saves the shots.
    // Returns false when a picture could not be written.
    bool Run();
    // Frees the forms and finalizes the program (starting the exit screen as it does).
    void Stop();

    uint64_t FramesRun() const { return frames_; }
    bool Ended() const;
    // The last frame the game's window presented.
    FrameImage LastFrame() const;
    platform::HeadlessBackend& Backend() { return *backend_; }
    platform::VirtualClock& Clock() { return *clock_; }
    // Programs the game started (the exit screen at shut-down): recorded, not run.
    const std::vector<platform::ProcessStart>& ProcessesStarted() const { return processes_; }
    // Exceptions that escaped an event handler, as "ClassName: message".
    const std::vector<std::string>& Errors() const { return errors_; }
    // Where the sound stand-in's recording of the last frame begins (for SoundsStarted).
    std::size_t FirstSoundEventOfLastFrame() const { return firstSoundEventOfFrame_; }
    // Extra work before each idle call (tests).
    std::function<void(uint64_t frame)> BeforeFrame;

private:
    void DeliverKeys();
    void StartLevel();
    void PressReturnOnLoadingScreen();
    bool TakeSnapshots();

    Options options_;
    // Made with the harness, so that a test can set its hooks before Start.
    std::unique_ptr<platform::HeadlessBackend> backend_;
    std::unique_ptr<platform::VirtualClock> clock_;
    std::size_t nextKey_ = 0;
    uint64_t frames_ = 0;
    bool started_ = false;
    bool startFailed_ = false;
    std::string previousDir_;
    std::vector<std::string> errors_;
    std::vector<platform::ProcessStart> processes_;
    bool recordedSoundEvents_ = false; // the recording's switch before Start
    std::size_t firstSoundEventOfFrame_ = 0;
    enum class LevelStart { None, Loading, ReturnHeld } levelStart_ = LevelStart::None;
};

} // namespace harness
