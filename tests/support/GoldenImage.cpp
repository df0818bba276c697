#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace golden {

bool Updating() {
    const char* update = std::getenv("VORBEL_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

void ExpectMatches(const std::string& name, const harness::FrameImage& frame,
                   const std::filesystem::path& goldenDir, const std::filesystem::path& workDir) {
    const std::string stored = (goldenDir / (name + ".png")).string();
    if (Updating()) {
        std::filesystem::create_directories(goldenDir);
        ASSERT_TRUE(harness::SavePng(stored, frame)) << stored;
        return;
    }
    harness::FrameImage expected;
    const std::string actual = (workDir / (name + ".actual.png")).string();
    if (!harness::LoadPng(stored, expected)) {
        harness::SavePng(actual, frame);
        FAIL() << "no golden picture " << stored << " (VORBEL_UPDATE_GOLDEN=1 writes it); frame in "
               << actual;
    }
    const uint64_t differences = harness::CountDifferences(expected, frame);
    if (differences != 0) {
        const std::string diff = (workDir / (name + ".diff.png")).string();
        harness::SavePng(actual, frame);
        harness::SavePng(diff, harness::DifferencePicture(expected, frame));
        ADD_FAILURE() << name << ": " << frame.width << "x" << frame.height << " against "
                      << expected.width << "x" << expected.height << ", " << differences
                      << " pixels differ from " << stored << "; see " << actual << " and " << diff;
    }
}

} // namespace golden
