// One headless engine for the tests of the engine and of the game's data: the virtual clock, the
// headless window backend with a 1024x768 window, the Direct3D, DirectInput and DirectMusic
// stand-ins recording and put back afterwards, and a folder of the test's own as the current
// directory.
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
#include <string_view>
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

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A core whose log goes into the test's folder; the log is switched on when asked.
    std::unique_ptr<TZentCore> NewCore(bool logOn = false);
    // A core with a full-screen 1024x768 device on the test window, no depth buffer.
    std::unique_ptr<TZentCore> NewCoreWithDevice(bool logOn = false);

    // Files under the test's folder (a relative path with "/"); folders are made as needed.
    void WriteFile(const std::string& relative, std::string_view bytes);
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes);
    static std::string ReadFile(const std::string& path);

    std::string LogPath() const { return (dir_ / "ZentDebug.rtf").string(); }
    // The log's lines after the three header lines (the version line first), entries without
    // their time stamp: what follows the first "\tab" ("\cf0 CATEGORY\tab\b0\cf0 message\par");
    // the closing brace as it stands.
    std::vector<std::string> LogEntries() const;
    // The messages of the entries, in order.
    std::vector<std::string> LogMessages() const;
    // The calls that reached the core's device since it was created or since ClearCalls.
    static std::vector<platform::d3d9::DeviceCall> Calls(TZentCore& core);
    static void ClearCalls(TZentCore& core);

    platform::VirtualClock clock_{10'000'000, 1};
    platform::HeadlessBackend backend_;
    HWND window_ = nullptr;
    std::filesystem::path dir_;

private:
    std::filesystem::path oldCwd_;
};
