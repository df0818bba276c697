#include "tests/support/HeadlessFixture.h"

#include "platform/dinput/dinput.h"
#include "platform/dmusic/dmusic.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(id[i]));
    }
}

// The stand-ins' seams as a fresh process has them.
void ResetSeams() {
    platform::d3d9::Seam() = {};
    platform::dinput::ResetTestSeam();
    platform::dmusic::ResetTestSeam();
}

} // namespace

std::vector<uint8_t> BuildWav(const WavSpec& spec) {
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, 0); // patched below
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, spec.formatTag);
    Put16(out, spec.channels);
    Put32(out, spec.sampleRate);
    const uint32_t blockAlign = spec.channels * spec.bitsPerSample / 8u;
    Put32(out, spec.sampleRate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, spec.bitsPerSample);
    PutId(out, "data");
    Put32(out, static_cast<uint32_t>(spec.samples.size()));
    out.insert(out.end(), spec.samples.begin(), spec.samples.end());
    if (spec.samples.size() % 2 != 0) {
        out.push_back(0);
    }
    const auto riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    }
    return out;
}

std::vector<uint8_t> ToneWav(int frames) {
    WavSpec spec;
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(8000 * std::sin(i * 0.2));
        Put16(spec.samples, static_cast<uint16_t>(sample));
    }
    return BuildWav(spec);
}

void HeadlessTest::SetUp() {
    // The sound tests need an audio device that always opens: SDL's silent one.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::InstallClock(&clock_);
    platform::InstallBackend(&backend_);
    ResetSeams();
    platform::d3d9::Seam().recordCalls = true;
    platform::dmusic::TestSeam().recordEvents = true;
    platform::WindowDesc desc;
    desc.clientWidth = 1024;
    desc.clientHeight = 768;
    window_ = backend_.CreateWindow(desc);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_'; // parameterised tests
        }
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("headless_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
}

void HeadlessTest::TearDown() {
    std::filesystem::current_path(oldCwd_);
    std::filesystem::remove_all(dir_);
    ResetSeams();
    platform::InstallBackend(nullptr);
    platform::InstallClock(nullptr);
}

std::unique_ptr<TZentCore> HeadlessTest::NewCore(bool logOn) {
    auto core = std::make_unique<TZentCore>();
    core->LogFileName = LogPath();
    core->SetLogEnabled(logOn);
    return core;
}

std::unique_ptr<TZentCore> HeadlessTest::NewCoreWithDevice(bool logOn) {
    auto core = NewCore(logOn);
    core->SetZBufferType(4);
    core->InitDevice(false, window_, 1024, 768);
    EXPECT_TRUE(core->IsInitialized());
    return core;
}

void HeadlessTest::WriteFile(const std::string& relative, std::string_view bytes) {
    const std::filesystem::path path = dir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void HeadlessTest::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    WriteFile(relative,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string HeadlessTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> HeadlessTest::LogEntries() const {
    const std::string text = ReadFile(LogPath());
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (int line = 0; start < text.size(); ++line) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string entry = text.substr(start, end - start);
        start = end + 2;
        if (line < 3) {
            continue;
        }
        // Entries start navy and bold with their time stamp; other lines (the closing brace)
        // stand as they are.
        const std::size_t tab = entry.find("\\tab");
        const bool stamped = entry.rfind("\\cf1\\b ", 0) == 0 && tab != std::string::npos;
        entries.push_back(stamped ? entry.substr(tab + 4) : entry);
    }
    return entries;
}

std::vector<std::string> HeadlessTest::LogMessages() const {
    std::vector<std::string> messages;
    for (const std::string& entry : LogEntries()) {
        // "\cf0 CATEGORY\tab\b0\cf0 message\par": the message follows the colour word after \b0.
        const std::size_t bold = entry.find("\\b0\\cf");
        const std::size_t start = entry.find(' ', bold);
        const std::size_t end = entry.rfind("\\par");
        messages.push_back(bold == std::string::npos || start == std::string::npos ||
                                   end == std::string::npos || end < start
                               ? entry
                               : entry.substr(start + 1, end - start - 1));
    }
    return messages;
}

std::vector<platform::d3d9::DeviceCall> HeadlessTest::Calls(TZentCore& core) {
    return core.Device ? core.Device->SeamCallLog() : std::vector<platform::d3d9::DeviceCall>{};
}

void HeadlessTest::ClearCalls(TZentCore& core) {
    if (core.Device) {
        core.Device->SeamClearCallLog();
    }
}
