// The game's state as one JSON object, keyed by the names the game's own code uses, so a scenario
// can be checked from outside the process. Every global of the game is in it, in a fixed order:
// the form unit's, the frame loop's, the level's (with every entry of every table, not only those
// up to the counts), the start-up loader's, the play units' and the run time's random seed,
// followed by what the game's files gave and the sounds and music started in the last frame.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

namespace harness {

// The game's globals alone, in the order of the full dump: what the game's resets put back.
nlohmann::ordered_json DumpGlobals();

// The files of the sounds and music started, in order, from event firstEvent of the sound
// stand-in's recording on (the harness gives the first event of its last frame).
nlohmann::ordered_json SoundsStarted(std::size_t firstEvent);

// DumpGlobals, then the random seed, the loaded files and the sounds started from firstSoundEvent.
nlohmann::ordered_json DumpState(std::size_t firstSoundEvent);

} // namespace harness
