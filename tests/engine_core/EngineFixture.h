// A fixture for the engine core's tests: virtual clock, headless windows, the Direct3D and
// DirectInput stand-ins recording and put back, and a log file in a folder of its own.
#pragma once

#include "platform/base/Clock.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput.h"
#include "platform/window/WindowBackend.h"
#include "tools/Zent/ZentEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A code page 1250 literal as a string.
inline std::string Str(std::string_view text) {
    return std::string(text);
}
// Texts of mixed kinds (code page 1250 literals among them) as strings.
std::vector<std::string> Texts(std::initializer_list<std::string_view> texts);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A core whose log goes into this test's folder; the log is switched on when asked.
    std::unique_ptr<TZentCore> NewCore(bool logOn = false);
    // A core with a full-screen 1024x768 device on the test window, no depth buffer.
    std::unique_ptr<TZentCore> NewCoreWithDevice(bool logOn = false);

    std::string LogPath() const { return (dir_ / "ZentDebug.rtf").string(); }
    std::string ReadFile(const std::string& path) const;
    // The log's lines after the three header lines, each without its time stamp: what follows
    // the first "\tab" ("\cf0 INICJOWANIE\tab\tab\b0\cf0 message\par").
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
};
