/*
 * Drives the game program inside the test process. Start installs the headless backend, the
 * virtual clock, the fixed seed, the process log and sound recording, then initializes the program
 * and creates its forms. Each Step presses the scripted keys, marks where the frame's sounds begin
 * and runs one message-loop pass. Run repeats Step and writes the PNG shots and JSON state dumps
 * keyed by frame count. Stop finalizes the program and undoes Start's installs, restoring the
 * former recording switch, seed and directory.
 */
#include "harness/Harness.h"

#include "game/Unit1.h"
#include "game/uLevel.h"
#include "game/uProgram.h"
#include "game/uScreens.h"
#include "harness/StateDump.h"
#include "platform/base/Clock.h"
#include "platform/dmusic/dmusic.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Forms.h"
#include "platform/window/WindowBackend.h"

#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace harness {

Harness::Harness(Options options)
    : options_(std::move(options)), backend_(std::make_unique<platform::HeadlessBackend>()) {}

Harness::~Harness() {
    if (started_) {
        Stop();
    }
}

void Harness::Start() {
    if (!options_.dir.empty()) {
        previousDir_ = std::filesystem::current_path().string();
        // Changed first, so that the program's relative paths name files in the game's folder.
        std::filesystem::current_path(options_.dir);
    }
    clock_ = std::make_unique<platform::VirtualClock>();
    platform::InstallClock(clock_.get());
    platform::InstallBackend(backend_.get());
    FixRandomizeSeed(options_.seed);
    platform::InstallProcessLog(&processes_);
    // The sounds each frame starts, for the dump; those of the start-up count as frame 0's.
    recordedSoundEvents_ = std::exchange(platform::dmusic::TestSeam().recordEvents, true);
    firstSoundEventOfFrame_ = platform::dmusic::TestSeam().events.size();
    started_ = true;
    ResetGameGlobals();
    ProgramInitialize();
    // Unless asked to keep the program's error reports, the harness reports what escapes a frame
    // itself, and the run goes on, as the program goes on after its error report.
    if (!options_.errorReports) {
        // Installed before the forms are created, so errors during their creation are recorded;
        // they print as frame 0 because no step has run yet.
        Application->OnException = [this](TObject*, const std::exception& e) {
            const std::string line = ExceptionClassName(e) + ": " + e.what();
            errors_.push_back(line);
            std::cerr << "frame " << frames_ << ": " << line << "\n";
        };
    }
    ProgramCreateForms();
    Application->ShowMainForm();
    if (!options_.level.empty()) {
        StartLevel();
    }
    // Only errors caught by the handler above land in errors_, so this stays false when
    // errorReports is set.
    startFailed_ = !errors_.empty();
}

// What the main menu's Start does, for the named level; the loading screen then runs for real.
void Harness::StartLevel() {
    // Set before loading begins, so the next Step watches for the loading screen's wait.
    levelStart_ = LevelStart::Loading;
    Application->Guard(nullptr, [this] { BeginLevelLoading(options_.level); });
}

// Return is pressed once the loading screen waits for it, and let go once play has begun.
void Harness::PressReturnOnLoadingScreen() {
    // Return is pressed only in ScreenPhase 5 of the loading state; if the state leaves loading
    // before that, the level start is given up without a key.
    if (levelStart_ == LevelStart::Loading && GameState == gsLevelLoading && ScreenPhase == 5) {
        backend_->PressKey(SDL_SCANCODE_RETURN);
        levelStart_ = LevelStart::ReturnHeld;
    } else if (levelStart_ == LevelStart::ReturnHeld && GameState != gsLevelLoading) {
        backend_->ReleaseKey(SDL_SCANCODE_RETURN);
        levelStart_ = LevelStart::None;
    } else if (levelStart_ == LevelStart::Loading && GameState != gsLevelLoading) {
        levelStart_ = LevelStart::None; // the level did not load
    }
}

void Harness::DeliverKeys() {
    // Stops at the first key that is due later, so the script must be in rising frame order; a key
    // whose frame has already passed is delivered now.
    while (nextKey_ < options_.keys.size() && options_.keys[nextKey_].frame <= frames_) {
        const KeyAction& key = options_.keys[nextKey_++];
        if (key.press) {
            backend_->PressKey(key.scancode);
        } else {
            backend_->ReleaseKey(key.scancode);
        }
    }
}

void Harness::Step() {
    PressReturnOnLoadingScreen();
    DeliverKeys();
    // Marked before the hook and the loop pass, so every sound they start counts for this frame.
    firstSoundEventOfFrame_ = platform::dmusic::TestSeam().events.size();
    if (BeforeFrame) {
        BeforeFrame(frames_);
    }
    Application->HandleMessage();
    ++frames_;
}

bool Harness::Ended() const {
    return Application->Terminated() || Form1 == nullptr;
}

FrameImage Harness::LastFrame() const {
    FrameImage image;
    if (Form1 != nullptr) {
        image.argb = backend_->LastFrame(Form1->Handle(), image.width, image.height);
    }
    return image;
}

bool Harness::TakeSnapshots() {
    bool written = true;
    // Keys are frames run, so entry 0 is taken by Run before the first Step.
    if (const auto it = options_.shots.find(frames_); it != options_.shots.end()) {
        const FrameImage frame = LastFrame();
        for (const std::string& file : it->second) {
            if (!SavePng(file, frame)) {
                std::cerr << "harness: cannot write " << file << "\n";
                written = false;
            }
        }
    }
    if (const auto it = options_.states.find(frames_); it != options_.states.end()) {
        const std::string text = DumpState(firstSoundEventOfFrame_).dump(2) + "\n";
        for (const std::string& file : it->second) {
            std::ofstream out(file, std::ios::binary);
            if (!(out << text)) {
                std::cerr << "harness: cannot write " << file << "\n";
                written = false;
            }
        }
    }
    return written;
}

bool Harness::Run() {
    bool written = TakeSnapshots();
    while (frames_ < options_.frames && !Ended()) {
        Step();
        // TakeSnapshots is called first, so one failed write does not skip the later shots.
        written = TakeSnapshots() && written;
    }
    return written;
}

void Harness::Stop() {
    if (!started_) {
        return;
    }
    // Cleared first, so the destructor does not stop a second time if finalizing raises.
    started_ = false;
    ProgramFinalize();
    Application->Reset();
    platform::InstallBackend(nullptr);
    platform::InstallClock(nullptr);
    platform::InstallProcessLog(nullptr);
    platform::dmusic::TestSeam().recordEvents = recordedSoundEvents_;
    FixRandomizeSeed(std::nullopt);
    if (!previousDir_.empty()) {
        std::filesystem::current_path(previousDir_);
    }
}

} // namespace harness
