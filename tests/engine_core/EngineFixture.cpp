/*
 * Sets up the engine core tests and tears them down. SetUp installs the virtual clock and the
 * headless backend, resets the Direct3D and DirectInput seams with device calls recorded, opens a
 * 1024x768 test window and gives each test an emptied temporary folder. TearDown resets the seams,
 * uninstalls the clock and backend, and deletes the folder. Cores get their log file in that
 * folder. The log helpers read it back, split it into CRLF lines, drop the header and the time
 * stamps, and then strip the formatting around each message.
 */
#include "tests/engine_core/EngineFixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

// Copies each view into an owned string, keeping the order in which they were given.
std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}

void EngineTest::SetUp() {
    platform::InstallClock(&clock_);
    platform::InstallBackend(&backend_);
    // The seam is reset before recording is switched on, so no calls from an earlier test remain
    // in it.
    platform::d3d9::Seam() = {};
    platform::d3d9::Seam().recordCalls = true;
    platform::dinput::ResetTestSeam();
    platform::WindowDesc desc;
    desc.clientWidth = 1024;
    desc.clientHeight = 768;
    window_ = backend_.CreateWindow(desc);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests contain '/', which would otherwise make a nested path under the
    // temporary folder.
    for (char& c : name) {
        if (c == '/') {
            c = '_'; // parameterised tests
        }
    }
    // The process id and the test name together make the folder unique to one test in one run.
    // remove_all clears anything left there by an earlier run that had the same pid.
    dir_ = std::filesystem::temp_directory_path() /
           ("engine_core_" + std::to_string(getpid()) + "_" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void EngineTest::TearDown() {
    platform::d3d9::Seam() = {};
    platform::dinput::ResetTestSeam();
    // Uninstalls in the reverse order of installation in SetUp.
    platform::InstallBackend(nullptr);
    platform::InstallClock(nullptr);
    std::filesystem::remove_all(dir_);
}

std::unique_ptr<TZentCore> EngineTest::NewCore(bool logOn) {
    auto core = std::make_unique<TZentCore>();
    core->LogFileName = LogPath();
    core->SetLogEnabled(logOn);
    return core;
}

std::unique_ptr<TZentCore> EngineTest::NewCoreWithDevice(bool logOn) {
    auto core = NewCore(logOn);
    core->SetZBufferType(4);
    core->InitDevice(false, window_, 1024, 768);
    // A failed initialisation only records a test failure; the core is still returned.
    EXPECT_TRUE(core->IsInitialized());
    return core;
}

std::string EngineTest::ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> EngineTest::LogEntries() const {
    const std::string text = ReadFile(LogPath());
    std::vector<std::string> lines;
    // Splits on "\r\n". A last piece with no terminator is kept, and a trailing "\r\n" adds no
    // empty line because the loop stops when start reaches the size.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    std::vector<std::string> entries;
    // The first three lines are skipped as the header. A line that starts with "\cf1\b " and
    // contains "\tab" loses everything up to and including its first "\tab". Any other line is
    // kept whole.
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::size_t tab = line.find("\\tab");
        entries.push_back(line.rfind("\\cf1\\b ", 0) == 0 && tab != std::string::npos
                              ? line.substr(tab + 4)
                              : line);
    }
    return entries;
}

std::vector<std::string> EngineTest::LogMessages() const {
    std::vector<std::string> messages;
    for (const std::string& entry : LogEntries()) {
        // The message starts after the first space that follows "\b0" and loses its last four
        // characters. For "\b0\cf0 hello\par", the space after "\cf0" gives "hello\par", and
        // trimming four characters leaves "hello". An entry with no "\b0", no such space, or too
        // short for the trim is kept whole, and the size check keeps the length from underflowing.
        const std::size_t bold = entry.find("\\b0");
        const std::size_t start = entry.find(' ', bold);
        if (bold == std::string::npos || start == std::string::npos ||
            entry.size() < start + 1 + 4) {
            messages.push_back(entry);
            continue;
        }
        messages.push_back(entry.substr(start + 1, entry.size() - start - 1 - 4)); // no "\par"
    }
    return messages;
}

std::vector<platform::d3d9::DeviceCall> EngineTest::Calls(TZentCore& core) {
    // A core without a device gives an empty list.
    return core.Device ? core.Device->SeamCallLog() : std::vector<platform::d3d9::DeviceCall>{};
}

// Does nothing when the core has no device.
void EngineTest::ClearCalls(TZentCore& core) {
    if (core.Device) {
        core.Device->SeamClearCallLog();
    }
}
