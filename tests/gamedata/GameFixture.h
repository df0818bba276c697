// A main form set up as its creation handler does, on the headless backend and the virtual
// clock, in a folder of its own that is also the current directory; the data folder is its
// "data" subfolder. The creation handler itself is not run (it would read the program's folder).
#pragma once

#include "game/Unit1.h"

#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/window/WindowBackend.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file under the test folder (a relative path with "/"), making folders.
    void WriteFile(const std::string& relative, const std::string& bytes);
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes);
    // A small mono 16-bit WAV file.
    void WriteWav(const std::string& relative);
    // A 24-bit BMP picture of the given pixels (0xRRGGBB), one row.
    void WriteBmp(const std::string& relative, const std::vector<uint32_t>& row);
    // Opens the music-cue file anew (after the test wrote it).
    void ReopenMusicIni();

    TForm1* form_ = nullptr;
    platform::VirtualClock clock_{10'000'000, 1};
    platform::HeadlessBackend backend_;
    std::filesystem::path dir_;
    std::filesystem::path oldCwd_;
};
