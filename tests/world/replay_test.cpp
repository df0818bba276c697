// The real frame loop replayed: recorded key scripts, one from program start and others from a
// level started as the menu starts one, that walk every level of the demo data set. The sounds and
// music started in every frame and the whole state dump at a few checkpoints are compared with
// those stored in replay/NAME.json; a mismatch names the frame and the first differing field.
// VORBEL_UPDATE_GOLDEN=1 stores them anew.
#include "harness/Harness.h"
#include "harness/KeyScript.h"
#include "harness/StateDump.h"
#include "tests/support/GoldenImage.h"
#include "tests/world/DumpDifference.h"
#include "tests/world/ReplayScripts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

ordered_json StoredRecord(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "no stored replay " << file << " (VORBEL_UPDATE_GOLDEN=1 writes it)";
        return {};
    }
    return ordered_json::parse(in);
}

// Whether the stored record holds a value at frame in one of its parts.
bool StoredAt(const ordered_json& record, const char* part, const std::string& frame) {
    return record.is_object() && record.contains(part) && record[part].contains(frame);
}

bool HasStructuredChild(const ordered_json& value) {
    return std::any_of(value.begin(), value.end(),
                       [](const ordered_json& child) { return child.is_structured(); });
}

// The stored record with one line per table entry, particle or bullet of a checkpoint and one per
// frame of sounds, so that a change to the game shows in a few changed lines.
void WriteRecord(std::ostream& out, const ordered_json& value, int depth = 0) {
    if (!value.is_structured() || depth > 3 || !HasStructuredChild(value)) {
        out << value.dump();
        return;
    }
    const bool object = value.is_object();
    out << (object ? "{" : "[");
    const char* separator = "\n";
    for (auto it = value.begin(); it != value.end(); ++it) {
        out << separator << std::string(static_cast<std::size_t>(depth) + 1, ' ');
        if (object) {
            out << ordered_json(it.key()).dump() << ": ";
        }
        WriteRecord(out, *it, depth + 1);
        separator = ",\n";
    }
    out << "\n" << std::string(static_cast<std::size_t>(depth), ' ') << (object ? "}" : "]");
}

class Replay : public testing::TestWithParam<ReplayScript> {};

TEST_P(Replay, EveryFrameStartsTheStoredSoundsAndEveryCheckpointHoldsTheStoredState) {
    const ReplayScript& replay = GetParam();
    const fs::path file = kReplayDir / (replay.name + ".json");
    const bool updating = golden::Updating();
    const ordered_json stored = updating ? ordered_json() : StoredRecord(file);
    ordered_json record{{"Checkpoints", ordered_json::object()},
                        {"SoundsStarted", ordered_json::object()}};
    std::string mismatch;
    // Each frame's sounds (a frame that starts none is not stored), then at a checkpoint the
    // whole dump; the first mismatch is kept.
    const auto check = [&](const std::string& frame, const char* part, const ordered_json& now,
                           bool absentMeansEmpty) {
        if (!absentMeansEmpty || !now.empty()) {
            record[part][frame] = now;
        }
        if (updating || !mismatch.empty()) {
            return;
        }
        const bool found = StoredAt(stored, part, frame);
        if (!found && !absentMeansEmpty) {
            mismatch = "frame " + frame + ": " + part + ": none stored";
            return;
        }
        const std::string difference =
            FirstDifference(found ? stored[part][frame] : ordered_json::array(), now);
        if (!difference.empty()) {
            mismatch = "frame " + frame + ": " + part + difference;
        }
    };
    harness::Harness game(ReplayOptions(replay));
    game.Start();
    std::size_t checkpoint = 0;
    while (true) {
        const std::string frame = std::to_string(game.FramesRun());
        check(frame, "SoundsStarted", harness::SoundsStarted(game.FirstSoundEventOfLastFrame()),
              true);
        if (checkpoint < replay.checkpoints.size() &&
            replay.checkpoints[checkpoint] == game.FramesRun()) {
            check(frame, "Checkpoints", harness::DumpState(game.FirstSoundEventOfLastFrame()),
                  false);
            ++checkpoint;
        }
        if (game.FramesRun() == replay.frames || game.Ended()) {
            break;
        }
        game.Step();
    }
    EXPECT_EQ(game.FramesRun(), replay.frames) << "the program ended early";
    EXPECT_TRUE(game.Errors().empty());
    game.Stop();
    if (updating) {
        std::ofstream out(file, std::ios::binary);
        WriteRecord(out, record);
        out << "\n";
    }
    EXPECT_EQ(mismatch, "") << replay.name;
}

INSTANTIATE_TEST_SUITE_P(DemoDataSet, Replay, testing::ValuesIn(kReplayScripts),
                         [](const auto& info) { return info.param.name; });

} // namespace
