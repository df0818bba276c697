// A fixture that runs the real game program through the harness, on the generated demo data.
#pragma once

#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class GameFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the program in the dist folder (or dir), with the given seed.
    void StartGame(uint32_t seed = 1, const std::string& dir = {}, const std::string& level = {});
    // Runs frames until done() holds, at most maxFrames; false when it never held.
    bool RunUntil(const std::function<bool()>& done, uint64_t maxFrames);
    void RunFrames(uint64_t count);
    // Skips the intro: what its last frame does, then the menu.
    void EnterMainMenu();
    void Press(int scancode);
    void Release(int scancode);
    void Tap(int scancode); // press, one frame, release, one frame

    static std::string DistDir();

    std::unique_ptr<harness::Harness> game;
};
