// The real frame loop replayed from program start: a recorded key script through the intro, the
// menu, the loading screen and play in the first demo level, with the game's state at a few
// milestones compared with the dumps stored in replay/. VORBEL_UPDATE_GOLDEN=1 stores them anew.
#include "harness/Harness.h"
#include "harness/KeyScript.h"
#include "harness/StateDump.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kReplayDir = fs::path(__FILE__).parent_path() / "replay";

// The path and both values of the first place where the dumps differ; empty when they agree.
std::string FirstDifference(const json& stored, const json& now, const std::string& path = "") {
    // A number read back may come as another number type than the one dumped.
    const bool sameKind = stored.type() == now.type() || (stored.is_number() && now.is_number());
    if (!sameKind || (!stored.is_structured() && stored != now)) {
        return path + ": stored " + stored.dump() + ", now " + now.dump();
    }
    if (stored.is_array()) {
        for (std::size_t i = 0; i < std::min(stored.size(), now.size()); ++i) {
            const std::string inner =
                FirstDifference(stored[i], now[i], path + "/" + std::to_string(i));
            if (!inner.empty()) {
                return inner;
            }
        }
        if (stored.size() != now.size()) {
            return path + ": stored " + std::to_string(stored.size()) + " entries, now " +
                   std::to_string(now.size());
        }
    } else if (stored.is_object()) {
        for (const auto& [key, value] : stored.items()) {
            if (!now.contains(key)) {
                return path + "/" + key + ": stored, now missing";
            }
            const std::string inner = FirstDifference(value, now[key], path + "/" + key);
            if (!inner.empty()) {
                return inner;
            }
        }
        for (const auto& [key, value] : now.items()) {
            if (!stored.contains(key)) {
                return path + "/" + key + ": missing in the stored dump";
            }
        }
    }
    return {};
}

void ExpectStoredDump(const std::string& name, const json& now) {
    const fs::path file = kReplayDir / (name + ".json");
    if (golden::Updating()) {
        std::ofstream(file, std::ios::binary) << now.dump(1) << "\n";
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "no stored dump " << file << " (VORBEL_UPDATE_GOLDEN=1 writes it)";
    const std::string difference = FirstDifference(json::parse(in), now);
    EXPECT_TRUE(difference.empty()) << name << ": " << difference;
}

std::vector<harness::KeyAction> KeyScript() {
    std::ifstream in(kReplayDir / "demo.keys");
    std::vector<harness::KeyAction> keys;
    std::string error;
    EXPECT_TRUE(harness::ParseKeyScript(in, keys, error)) << error;
    return keys;
}

} // namespace

TEST(Replay, TheKeyScriptFromProgramStartReachesTheStoredStates) {
    // After the intro (the menu), on the loading screen waiting for Return, after the coins, once
    // the wasp is down and at the end of the script.
    const std::pair<uint64_t, std::string> milestones[] = {
        {1150, "menu"}, {1255, "loading"}, {1500, "coins"}, {1760, "wasp_down"}, {1950, "end"}};
    harness::Options options;
    options.dir = std::getenv("VORBEL_DIST_DIR");
    options.seed = 1;
    options.keys = KeyScript();
    harness::Harness game(std::move(options));
    game.Start();
    for (const auto& [frame, name] : milestones) {
        while (game.FramesRun() < frame && !game.Ended()) {
            game.Step();
        }
        ASSERT_EQ(game.FramesRun(), frame) << "the program ended early";
        ExpectStoredDump(name, harness::DumpState());
    }
    EXPECT_TRUE(game.Errors().empty());
    game.Stop();
}
