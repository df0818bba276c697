// The game's state as one JSON object, keyed by the names the game's own code uses, so a scenario
// can be checked from outside the process.
#pragma once

#include <nlohmann/json.hpp>

namespace harness {

nlohmann::json DumpState();

} // namespace harness
