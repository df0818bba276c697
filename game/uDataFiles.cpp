// Sprite sets, music cues and the configuration file: the main form's data-file methods.
#include "game/uDataFiles.h"
#include "game/Unit1.h"
#include "game/uConfigFile.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/PathResolver.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentMath.h"
#include "tools/Zent/ZentSound.h"

#include <filesystem>
#include <fstream>

// Set by ReadConfig; true only when the configuration value is exactly 1.
bool DetailedBackground = false;

void ResetDataFilesGlobals() {
    DetailedBackground = false;
}

namespace {

constexpr uint32_t kKeyBlack = TZentMath::ARGB(255, 0, 0, 0);
constexpr uint32_t kKeyMagenta = TZentMath::ARGB(255, 255, 0, 255);

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool FileExists(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(platform::ResolvePath(fileName), error);
}

} // namespace

void TForm1::LoadSpriteSet(const std::string& FileName, TSpriteSet& Sprites) {
    // The last four characters are dropped: "enemies.set" gives "enemies\"; a name shorter than
    // four gives just "\".
    const std::string folder =
        FileName.substr(0, FileName.size() - std::min<std::size_t>(FileName.size(), 4)) + "\\";
    const TIniFile ini(Files->DataPath + FileName);
    TStringList sections;
    ini.ReadSections(sections);
    // One slot per section, each -1 until its texture load below returns.
    Sprites.assign(static_cast<std::size_t>(sections.Count()), -1);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string& section = sections[i];
        uint32_t colorKey = 0;
        if (ini.ReadBool(section, "Transp", false)) {
            // Without Transp the key stays 0; with it, TranspBlack picks black, otherwise magenta.
            colorKey = ini.ReadBool(section, "TranspBlack", false) ? kKeyBlack : kKeyMagenta;
        }
        const int32_t rows = ini.ReadInteger(section, "HCount", 1);
        const int32_t columns = ini.ReadInteger(section, "WCount", 1);
        // Counts are cut to a byte: HCount 256 is passed as 0.
        Sprites[static_cast<std::size_t>(i)] =
            Files->LoadTextureParts(folder + section, -1, -1, colorKey, true, false,
                                    static_cast<uint8_t>(rows), static_cast<uint8_t>(columns));
    }
}

void TForm1::FreeSpriteSet(TSpriteSet& Sprites) {
    // With no files manager the indices are only dropped; negative ones are never released.
    if (Files != nullptr) {
        for (const int32_t texture : Sprites) {
            if (texture >= 0) {
                Files->ReleaseTexture(texture);
            }
        }
    }
    Sprites.clear();
}

void TForm1::PlayMusic(const std::string& Cue) {
    // The previous cue is freed before anything else, so a cue without music leaves silence.
    if (MusicHandle != -1) {
        Sound->FreeSound(MusicHandle);
    }
    MusicHandle = -1;
    // A cue with no "wav" key, or whose file is missing, leaves MusicHandle at -1.
    if (!MusicIni->ValueExists(Cue, "wav")) {
        return;
    }
    const std::string fileName = Files->DataPath + "music\\" + MusicIni->ReadString(Cue, "wav", "");
    if (FileExists(fileName)) {
        MusicHandle = Sound->LoadSFX(fileName);
        Sound->Play(MusicHandle, -1, false);
    }
}

void TForm1::ReadConfig() {
    const std::string fileName = "data\\config.cfg";
    const std::string path = platform::ResolvePath(fileName);
    std::error_code error;
    std::ifstream file(path, std::ios::binary);
    // A directory is refused just like a missing file.
    if (!file || std::filesystem::is_directory(path, error)) {
        throw EInOutError(Format("Configuration file \"%s\" cannot be opened", {fileName}));
    }
    // ParseConfigValue may raise EInOutError as well; it propagates to the caller.
    DetailedBackground = ParseConfigValue(file, fileName) == 1;
}
