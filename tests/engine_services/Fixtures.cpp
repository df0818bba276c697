#include "tests/engine_services/Fixtures.h"

#include "platform/dmusic/dmusic.h"

#include <stb_image_write.h>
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

void ServicesTest::SetUp() {
    // The sound tests need an audio device that always opens: SDL's silent one.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::InstallClock(&clock_);
    platform::InstallBackend(&backend_);
    platform::d3d9::Seam() = {};
    platform::d3d9::Seam().recordCalls = true;
    platform::dmusic::ResetTestSeam();
    platform::dmusic::TestSeam().recordEvents = true;
    platform::WindowDesc desc;
    desc.clientWidth = 1024;
    desc.clientHeight = 768;
    window_ = backend_.CreateWindow(desc);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("engine_services_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
}

void ServicesTest::TearDown() {
    std::filesystem::current_path(oldCwd_);
    std::filesystem::remove_all(dir_);
    platform::dmusic::ResetTestSeam();
    platform::d3d9::Seam() = {};
    platform::InstallBackend(nullptr);
    platform::InstallClock(nullptr);
}

std::unique_ptr<TZentCore> ServicesTest::NewCore(bool logOn) {
    auto core = std::make_unique<TZentCore>();
    core->LogFileName = (dir_ / "ZentDebug.rtf").string();
    core->SetLogEnabled(logOn);
    return core;
}

std::unique_ptr<TZentCore> ServicesTest::NewCoreWithDevice(bool logOn) {
    auto core = NewCore(logOn);
    core->SetZBufferType(4);
    core->InitDevice(false, window_, 1024, 768);
    EXPECT_TRUE(core->IsInitialized());
    return core;
}

void ServicesTest::WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void ServicesTest::WritePicture(const std::string& name, int width, int height,
                                const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgba;
    rgba.reserve(argb.size() * 4);
    for (const uint32_t pixel : argb) {
        rgba.push_back(static_cast<uint8_t>(pixel >> 16));
        rgba.push_back(static_cast<uint8_t>(pixel >> 8));
        rgba.push_back(static_cast<uint8_t>(pixel));
        rgba.push_back(static_cast<uint8_t>(pixel >> 24));
    }
    const std::filesystem::path path = dir_ / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_NE(stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4), 0);
}

void ServicesTest::WriteSolidPicture(const std::string& name, int width, int height,
                                     uint32_t argb) {
    WritePicture(name, width, height,
                 std::vector<uint32_t>(static_cast<std::size_t>(width * height), argb));
}

std::vector<std::string> ServicesTest::LogEntries() const {
    std::ifstream in(dir_ / "ZentDebug.rtf", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (int line = 0; start < all.size(); ++line) {
        std::size_t end = all.find("\r\n", start);
        if (end == std::string::npos) {
            end = all.size();
        }
        const std::string entry = all.substr(start, end - start);
        start = end + 2;
        const std::size_t tab = entry.find("\\tab");
        // Past the three header lines and the version line; entries start navy and bold.
        if (line >= 4 && entry.rfind("\\cf1\\b ", 0) == 0 && tab != std::string::npos) {
            entries.push_back(entry.substr(tab + 4));
        }
    }
    return entries;
}

std::vector<std::string> ServicesTest::LogMessages() const {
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
