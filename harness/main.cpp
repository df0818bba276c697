// harness: runs the game headless, frame by frame, from a key script; saves frames as PNG.
#include "harness/Harness.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

namespace {

// Printed for --help and after every command-line error. The exit codes it lists are the ones main
// returns.
const char* const kUsage =
    "usage: harness [--dir DIR] [--seed N] [--script FILE] [--frames N] [--level NAME]\n"
    "               [--shot FRAME=FILE.png]... [--state FRAME=FILE.json]...\n"
    "\n"
    "Runs the game program in-process with no display and a virtual clock.\n"
    "  --dir DIR              run with DIR as the current directory (levels, config, save file)\n"
    "  --seed N               seed of the random generator (default 1)\n"
    "  --script FILE          key script: lines 'FRAME press KEY' / 'FRAME release KEY', # "
    "comments;\n"
    "                         FRAME counts the frames run before the key; keys: Left Right Up "
    "Down\n"
    "                         Return Escape LCtrl Backspace Space A-Z 0-9\n"
    "  --frames N             number of frames to run (default 0)\n"
    "  --level NAME           once the start-up loader has run, load level NAME and go through "
    "its\n"
    "                         loading screen (Return is pressed for it) into play\n"
    "  --shot FRAME=FILE.png  after FRAME frames, save the back buffer as a PNG (repeatable)\n"
    "  --state FRAME=FILE.json after FRAME frames, dump the game's state as JSON (repeatable)\n"
    "Prints the number of frames run, and the programs the game started (not run here).\n"
    "Exits with 1 when a picture or dump could not be written, 2 on a bad command line, and 3\n"
    "when the program failed to start (its error is printed; no frame is run).\n";

// Accepts only a whole unsigned decimal, so "", "-1", "+5", "7s" and values past 64 bits all fail.
bool ParseNumber(const std::string& text, uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Every command-line error ends here: first the message, then the usage, and exit code 2.
int Fail(const std::string& message) {
    std::cerr << "harness: " << message << "\n" << kUsage;
    return 2;
}

} // namespace

// SDL_AUDIODRIVER is set only when absent, because setenv's last argument is 0, so a driver
// already chosen in the environment is kept.
int main(int argc, char** argv) {
    // Headless runs make no sound: the player stays silent on the dummy audio device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    harness::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // This is checked before the value test below, so --help needs no value and stops parsing
        // at once.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // Every other option takes the next argument as its value, so an option given last fails
        // here.
        if (i + 1 >= argc) {
            return Fail("missing value after " + arg);
        }
        const std::string value = argv[++i];
        uint64_t number = 0;
        if (arg == "--dir") {
            options.dir = value;
        } else if (arg == "--seed") {
            // The seed must fit 32 bits: 4294967295 passes and 4294967296 fails.
            if (!ParseNumber(value, number) || number > UINT32_MAX) {
                return Fail("bad seed '" + value + "'");
            }
            options.seed = static_cast<uint32_t>(number);
        } else if (arg == "--frames") {
            if (!ParseNumber(value, number)) {
                return Fail("bad frame count '" + value + "'");
            }
            options.frames = number;
        } else if (arg == "--script") {
            // Each --script appends to options.keys, and ParseKeyScript re-sorts the whole list by
            // frame, so several scripts merge into one timeline.
            std::ifstream in(value);
            if (!in) {
                return Fail("cannot read script " + value);
            }
            std::string error;
            if (!harness::ParseKeyScript(in, options.keys, error)) {
                return Fail(value + ": " + error);
            }
        } else if (arg == "--level") {
            options.level = value;
        } else if (arg == "--shot" || arg == "--state") {
            const auto eq = value.find('=');
            // FRAME must be a whole number and FILE must not be empty, so "10=" and "=a.png" both
            // fail. In "10=a=b.png" only the first '=' splits, which keeps "a=b.png" as the file.
            if (eq == std::string::npos || !ParseNumber(value.substr(0, eq), number) ||
                eq + 1 == value.size()) {
                return Fail("bad " + arg + " '" + value + "' (want FRAME=FILE)");
            }
            (arg == "--shot" ? options.shots : options.states)[number].push_back(
                value.substr(eq + 1));
        } else {
            return Fail("unknown option " + arg);
        }
    }
    harness::Harness run(std::move(options));
    run.Start();
    // Even after a failed start, Stop is called before exiting with 3, and no frame is run.
    if (run.StartFailed()) {
        run.Stop();
        std::cerr << "harness: the program failed to start\n";
        return 3;
    }
    const bool written = run.Run();
    // The frame count is read before Stop, while the started programs are listed after it.
    const uint64_t frames = run.FramesRun();
    run.Stop();
    for (const platform::ProcessStart& started : run.ProcessesStarted()) {
        std::cout << "started=" << started.program << "\n";
    }
    std::cout << "frames=" << frames << "\n";
    // Exit code 1 means Run reported a picture or dump that was not written.
    return written ? 0 : 1;
}
