#include "tests/world/ReplayScripts.h"

#include "harness/KeyScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

// What each checkpoint shows is told beside it; the scripts say how they get there.
const std::vector<ReplayScript> kReplayScripts = {
    {"demo",
     "",
     2900,
     {0,      // start-up: the menu music
      1150,   // the menu after the intro, two letters typed
      1255,   // the loading screen waiting for Return
      1500,   // the coins taken, shots at the snail
      1760,   // the wasp shot down
      2190,   // the crown taken
      2280,   // the ghost shot: the exit open, the snail fading
      2500,   // the pause box, leaving chosen
      2600,   // the end picture
      2810}}, // the menu again, one move down
    {"boss",
     "boss",
     4320,
     {0,    // the boss level loaded, its music
      300,  // the boss coming through the shots
      540,  // the boss dying: the explosion
      675,  // the boss rule: the fanfare and level "99" loaded
      780,  // the pause box open in the timed level
      1300, // gem and key taken, the gates open, the timer running
      3230, // the death state
      3245, // the restart with gem and key kept
      3995, // the crown: all three items and the fanfare
      4060, // the exit door: the end picture
      4320}},
    {"garden",
     "garden",
     900,
     {0,     // the normal level loaded
      250,   // the ambush: the mushrooms woken and shot
      450,   // through the mud, into the pool
      560,   // in the water
      900}}, // at the lift
};

harness::Options ReplayOptions(const ReplayScript& replay) {
    harness::Options options;
    options.dir = std::getenv("VORBEL_DIST_DIR");
    options.seed = 1;
    options.level = replay.level;
    std::ifstream in(kReplayDir / (replay.name + ".keys"));
    std::string error;
    EXPECT_TRUE(in) << "no key script for " << replay.name;
    EXPECT_TRUE(harness::ParseKeyScript(in, options.keys, error)) << error;
    return options;
}
