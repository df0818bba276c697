// The main form made by the program's own creation, on the shared headless fixture. The test's
// folder is the current directory. The game takes the "data" folder beside its program, and the
// build puts there a link to the current directory's "data", so the data folder is the test
// folder's "data" subfolder.
#pragma once

#include "game/Unit1.h"
#include "tests/support/HeadlessFixture.h"

#include "platform/win/Windows.h"

#include <cstdint>
#include <string>
#include <vector>

class GameTest : public HeadlessTest {
protected:
    // The game's globals as at program start, and a configuration file that reads.
    void SetUp() override;
    void TearDown() override;

    // Creates the main form as the program does: its creation handler wires the engine, plays the
    // menu cue, reads the configuration and runs the start-up loader, on the files written so far.
    void CreateMainForm();

    // A small mono 16-bit WAV file.
    void WriteWav(const std::string& relative);
    // A 24-bit BMP picture of the given pixels (0xRRGGBB), one row.
    void WriteBmp(const std::string& relative, const std::vector<uint32_t>& row);

    TForm1* form_ = nullptr;

private:
    std::vector<std::string> errors_;                  // what escaped the form's handlers
    std::vector<platform::ProcessStart> processesRun_; // recorded, not started
};
