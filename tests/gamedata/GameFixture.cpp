#include "tests/gamedata/GameFixture.h"

#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uStartup.h"
#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput.h"
#include "platform/dmusic/dmusic.h"
#include "platform/vcl/IniFiles.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentSound.h"

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

void GameTest::SetUp() {
    platform::InstallClock(&clock_);
    platform::InstallBackend(&backend_);
    platform::d3d9::Seam() = {};
    platform::dinput::ResetTestSeam();
    platform::dmusic::ResetTestSeam();
    platform::dmusic::TestSeam().recordEvents = true;
    ResetLevelGlobals();
    ResetStartupGlobals();
    ResetUnit1Globals();
    ResetGameMainGlobals();

    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("gamedata_" + std::to_string(::getpid()) + "_" +
                                        info->test_suite_name() + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    oldCwd_ = fs::current_path();
    fs::current_path(dir_);

    form_ = new TForm1(nullptr);
    Form1 = form_;
    form_->SetClientWidth(1024);
    form_->SetClientHeight(768);
    form_->Core = new TZentCore();
    form_->Core->SetLogEnabled(false);
    form_->Core->SetZBufferType(4);
    form_->Input = form_->Core->GetInput();
    form_->Render2D = form_->Core->Get2D();
    form_->Files = form_->Core->GetFilesManager();
    form_->Math = form_->Core->GetMath();
    form_->Sound = form_->Core->GetSound();
    form_->Files->SetDataPath(dir_.string() + "/data\\");
    form_->Core->InitDeviceForControl(1024, 768, form_, false);
    form_->Input->CreateKeyboard(true, false, false);
    form_->Sound->InitAudio(2, 32);
    form_->MusicIni = new TIniFile(form_->Files->DataPath + "music\\music.ini");
    form_->MusicHandle = -1;
}

void GameTest::TearDown() {
    form_->OnDestroy = nullptr; // its handler would start the exit screen
    delete form_->Core;
    form_->Files = nullptr;
    delete form_->MusicIni;
    form_->Free();
    Form1 = nullptr;
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
    ResetLevelGlobals();
    ResetStartupGlobals();
    ResetUnit1Globals();
    ResetGameMainGlobals();
    platform::dmusic::ResetTestSeam();
    platform::dinput::ResetTestSeam();
    platform::d3d9::Seam() = {};
    platform::InstallBackend(nullptr);
    platform::InstallClock(nullptr);
}

void GameTest::WriteFile(const std::string& relative, const std::string& bytes) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void GameTest::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    WriteFile(relative, std::string(bytes.begin(), bytes.end()));
}

namespace {

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

} // namespace

void GameTest::WriteWav(const std::string& relative) {
    const uint32_t samples = 64;
    std::string wav = "RIFF";
    Put(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);         // PCM
    Put(wav, 1, 2);         // mono
    Put(wav, 22050, 4);     // samples per second
    Put(wav, 22050 * 2, 4); // bytes per second
    Put(wav, 2, 2);         // block
    Put(wav, 16, 2);        // bits
    wav += "data";
    Put(wav, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        Put(wav, (i % 8) * 1000, 2);
    }
    WriteFile(relative, wav);
}

void GameTest::WriteBmp(const std::string& relative, const std::vector<uint32_t>& row) {
    const auto width = static_cast<uint32_t>(row.size());
    const uint32_t stride = (width * 3 + 3) & ~3u;
    std::string bmp = "BM";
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
    bmp.append(stride - width * 3, '\0');
    WriteFile(relative, bmp);
}

void GameTest::ReopenMusicIni() {
    delete form_->MusicIni;
    form_->MusicIni = new TIniFile(form_->Files->DataPath + "music\\music.ini");
}
