// The recorded key scripts of the replay, in replay/NAME.keys: how each starts, how long it runs
// and the frames at which its whole state is kept.
#pragma once

#include "harness/Harness.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

struct ReplayScript {
    std::string name;
    std::string level; // empty: from program start, through the intro and the menu
    uint64_t frames = 0;
    std::vector<uint64_t> checkpoints; // ascending
};

// Test names show the script's name, not the record's bytes.
inline void PrintTo(const ReplayScript& replay, std::ostream* out) {
    *out << replay.name;
}

inline const std::filesystem::path kReplayDir =
    std::filesystem::path(__FILE__).parent_path() / "replay";

extern const std::vector<ReplayScript> kReplayScripts;

// The harness options of a replay: the staged data set, seed 1 and the script's keys.
harness::Options ReplayOptions(const ReplayScript& replay);

// The replay whose session the reset test plays: it enters a level, takes items, dies, pauses
// and changes the level.
inline constexpr const char* kResetSession = "boss";
