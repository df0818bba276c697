// ResetGameGlobals puts every global of the game and every entry of every table back to what it
// held at program start, after a session that entered a level, took items, died, paused and
// changed the level.
#include "game/uProgram.h"
#include "harness/Harness.h"
#include "harness/StateDump.h"
#include "tests/world/DumpDifference.h"
#include "tests/world/ReplayScripts.h"

#include <gtest/gtest.h>

#include <algorithm>

using nlohmann::ordered_json;

namespace {

ordered_json& ProgramStartGlobals() {
    static ordered_json globals;
    return globals;
}

// Runs before the first test, once every static initialiser has run: the program's start values.
class ProgramStart : public testing::Environment {
public:
    void SetUp() override { ProgramStartGlobals() = harness::DumpGlobals(); }
};
[[maybe_unused]] testing::Environment* const kProgramStart =
    testing::AddGlobalTestEnvironment(new ProgramStart);

TEST(GameReset, PutsBackEveryGlobalAndWholeTableOfProgramStartAfterASession) {
    const auto session =
        std::find_if(kReplayScripts.begin(), kReplayScripts.end(),
                     [](const ReplayScript& replay) { return replay.name == kResetSession; });
    ASSERT_NE(session, kReplayScripts.end());
    harness::Harness game(ReplayOptions(*session));
    game.Start();
    while (game.FramesRun() < session->frames && !game.Ended()) {
        game.Step();
    }
    game.Stop();
    ASSERT_NE(FirstDifference(ProgramStartGlobals(), harness::DumpGlobals()), "")
        << "the session left the start values as they were";
    ResetGameGlobals();
    EXPECT_EQ(FirstDifference(ProgramStartGlobals(), harness::DumpGlobals()), "")
        << "the first global that differs from program start after ResetGameGlobals";
}

} // namespace
