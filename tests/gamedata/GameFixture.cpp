/*
 * Surrounds each game test: SetUp logs started processes, resets the game's globals, records every
 * exception reaching the application as "class: message", and writes a screen config; TearDown
 * undoes these in reverse order. CreateMainForm builds the main form and expects no recorded
 * errors. WriteBmp assembles a one-row 24-bit BMP in memory with Put.
 */
#include "tests/gamedata/GameFixture.h"

#include "game/uProgram.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"

void GameTest::SetUp() {
    HeadlessTest::SetUp();
    platform::InstallProcessLog(&processesRun_);
    ResetGameGlobals();
    Application->OnException = [this](TObject*, const std::exception& e) {
        errors_.push_back(ExceptionClassName(e) + ": " + e.what());
    };
    WriteFile("data/config.cfg", "1024\r\n768\r\n32\r\n0\r\n");
}

void GameTest::TearDown() {
    Application->Reset(); // frees the form, whose destruction starts the exit screen (recorded)
    Form1 = nullptr;
    form_ = nullptr;
    ResetGameGlobals();
    platform::InstallProcessLog(nullptr);
    HeadlessTest::TearDown();
}

void GameTest::CreateMainForm() {
    Application->CreateForm(Form1);
    form_ = Form1;
    EXPECT_EQ(errors_, std::vector<std::string>{});
}

namespace {

// Appends value little-endian, low byte first: Put(out, 0x1234, 2) adds 0x34, then 0x12.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

} // namespace

void GameTest::WriteWav(const std::string& relative) {
    WriteFile(relative, ToneWav(64));
}

void GameTest::WriteBmp(const std::string& relative, const std::vector<uint32_t>& row) {
    const auto width = static_cast<uint32_t>(row.size());
    // BMP rows pad to a multiple of 4 bytes: width 5 needs 15 bytes, rounded to 16.
    const uint32_t stride = (width * 3 + 3) & ~3u;
    std::string bmp = "BM";
    // File size is the 54 header bytes plus the single padded row.
    Put(bmp, 54 + stride, 4);
    Put(bmp, 0, 4);
    Put(bmp, 54, 4);
    Put(bmp, 40, 4);
    Put(bmp, width, 4);
    Put(bmp, 1, 4); // height
    Put(bmp, 1, 2);
    Put(bmp, 24, 2);
    Put(bmp, 0, 4);
    Put(bmp, stride, 4);
    Put(bmp, 2835, 4);
    Put(bmp, 2835, 4);
    Put(bmp, 0, 4);
    Put(bmp, 0, 4);
    for (const uint32_t rgb : row) {
        Put(bmp, rgb & 0xFF, 1); // blue, green, red
        Put(bmp, (rgb >> 8) & 0xFF, 1);
        Put(bmp, (rgb >> 16) & 0xFF, 1);
    }
    // Fills the row out to stride: width 5 adds one zero byte.
    bmp.append(stride - width * 3, '\0');
    WriteFile(relative, bmp);
}
