// Fixtures for the engine services' tests: WAV and picture files built in code, and a test case
// with a headless window, the stand-ins put back, and a folder of its own as current directory.
#pragma once

#include "platform/base/Clock.h"
#include "platform/d3d9/d3d9.h"
#include "platform/window/WindowBackend.h"
#include "tools/Zent/ZentEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A RIFF/WAVE file: a "fmt " chunk of the given description and a "data" chunk of samples.
struct WavSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
    std::vector<uint8_t> samples;
};
std::vector<uint8_t> BuildWav(const WavSpec& spec);
// A 16-bit mono tone of the given length at 22050 Hz.
std::vector<uint8_t> ToneWav(int frames);

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TZentCore> NewCore(bool logOn = false);
    // A core with a full-screen 1024x768 device on the test window, no depth buffer.
    std::unique_ptr<TZentCore> NewCoreWithDevice(bool logOn = false);

    // Files in the test's folder (the current directory); folders are created as needed.
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // A PNG picture of width x height ARGB pixels, rows top first.
    void WritePicture(const std::string& name, int width, int height,
                      const std::vector<uint32_t>& argb);
    void WriteSolidPicture(const std::string& name, int width, int height, uint32_t argb);

    // The log's messages after the header and the version line, in order.
    std::vector<std::string> LogMessages() const;
    // Every log entry line (category and message), without time stamps.
    std::vector<std::string> LogEntries() const;

    platform::VirtualClock clock_{10'000'000, 1};
    platform::HeadlessBackend backend_;
    HWND window_ = nullptr;
    std::filesystem::path dir_;
    std::filesystem::path oldCwd_;
};
