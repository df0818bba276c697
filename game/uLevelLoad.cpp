// LoadLevel: the level file from disk into the tables, then the level's music cue. Kept apart from
// the tables so that the format reader links without the main form.
#include "game/Unit1.h"
#include "game/uLevel.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/PathResolver.h"

#include <fstream>
#include <vector>

namespace {

// The largest file whose every byte the reader can take: the header, then each section full.
constexpr std::size_t kMaxLevelFileBytes = 1057 + (4 + kMaxAiZones * 17) + (1 + 255 * 577) +
                                           (4 + kMaxBackPics * 12) + (4 + kMaxFrontPics * 15) +
                                           (4 + kMaxColliBoxes * 18) + (4 + kMaxTriggers * 1045) +
                                           (4 + kMaxEmitters * 52);

// The file's bytes up to the most the reader can use; raises when the file cannot be opened.
std::vector<uint8_t> ReadLevelBytes(const std::string& fileName) {
    std::ifstream file(platform::ResolvePath(fileName), std::ios::binary);
    if (!file) {
        throw EInOutError(Format("Level file \"%s\" cannot be opened", {fileName}));
    }
    std::vector<uint8_t> bytes(kMaxLevelFileBytes);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file.bad()) {
        throw EInOutError(Format("Level file \"%s\" cannot be read", {fileName}));
    }
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

} // namespace

void LoadLevel(const std::string& Name) {
    CurrentLevel.Assign(Name);
    CheckPlainFileName(Name, "level");
    const std::string fileName = "data\\level\\" + Name + ".lvl";
    const std::vector<uint8_t> bytes = ReadLevelBytes(fileName);
    ReadLevelData(bytes.data(), bytes.size(), fileName);
    Fade = 255.0f;
    Form1->PlayMusic(Name);
}
