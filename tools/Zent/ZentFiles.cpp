/*
 * Loads textures through D3DX into a vector of slots whose indices serve as handles, and keeps
 * each texture's size, mip count and part grid for drawing. A released slot is marked free and
 * reused before the vector grows, so an index stays valid until that texture is released. A file
 * name is used as given when such a file exists; otherwise DataPath is put in front of it, and
 * sounds are resolved the same way before they go to the core's sound service. Messages go to the
 * core's RTF log.
 */
#include "tools/Zent/ZentFiles.h"

#include "platform/d3d9/d3dx9.h"
#include "platform/rtl/Cp1250.h"
#include "platform/win/PathResolver.h"
#include "tools/Zent/ZentDecl.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentSound.h"

#include <sys/stat.h>

namespace {

constexpr std::string_view kClassName = "TZentFilesManager";

// Paths reach the RTF log as the system shows them, with every backslash doubled.
std::string LogPath(std::string_view resolved) {
    // A backslash starts an RTF control word, so "C:\a" is written as "C:\\a" to show as typed.
    const std::string path = platform::DisplayPath(resolved);
    std::string out;
    out.reserve(path.size() + 8);
    for (const char c : path) {
        out += c;
        if (c == '\\') {
            out += '\\';
        }
    }
    return out;
}

bool FileExists(std::string_view fileName) {
    if (fileName.empty()) {
        return false;
    }
    struct stat st {};
    // The same spelling that the texture and sound loaders open.
    const std::string path = platform::ResolvePath(fileName);
    // Only regular files count, so a directory of the same name sends the lookup to DataPath.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const TZentTextureInfo& NoEntry() {
    // A single shared entry marked free, returned by reference for every out-of-range index.
    static const TZentTextureInfo entry = [] {
        TZentTextureInfo info;
        info.IsFree = true;
        return info;
    }();
    return entry;
}

} // namespace

TZentFilesManager::TZentFilesManager(TZentCore* Core) : Core(Core) {
    Core->LogFmt(kCategoryInit, kCreateClassMessage, {kClassName, "0.02", "25.VI.2006"});
}

TZentFilesManager::~TZentFilesManager() {
    Core->LogFmt(kCategoryCleanup, kDestroyClassMessage, {kClassName});
    ReleaseAllTextures();
}

void TZentFilesManager::SetDataPath(std::string_view Path) {
    DataPath = Path;
    // The trailing backslash lets ResolveFileName append names directly; an empty path stays
    // empty.
    if (!DataPath.empty() && DataPath.back() != '\\') {
        DataPath += '\\';
    }
}

std::string TZentFilesManager::ResolveFileName(std::string_view FileName) const {
    if (FileExists(FileName)) {
        return std::string(FileName);
    }
    // The prefixed path is not checked, so a missing file shows up as the loader's error line with
    // this full path.
    std::string path = DataPath;
    path += FileName;
    return path;
}

uint32_t TZentFilesManager::LoadFilter(bool UseFilter) const {
    if (!UseFilter) {
        return D3DX_FILTER_NONE;
    }
    // FilterMode 1..3 chooses point, linear or triangle filtering, and any other mode chooses
    // none; with UseFilter false even Dither is skipped.
    uint32_t filter = D3DX_FILTER_NONE;
    switch (FilterMode) {
    case 1:
        filter = D3DX_FILTER_POINT;
        break;
    case 2:
        filter = D3DX_FILTER_LINEAR;
        break;
    case 3:
        filter = D3DX_FILTER_TRIANGLE;
        break;
    default:
        break;
    }
    if (Dither) {
        // The dither flag is a separate bit, so adding it equals setting it, even on
        // D3DX_FILTER_NONE.
        filter += D3DX_FILTER_DITHER;
    }
    return filter;
}

int32_t TZentFilesManager::FindFreeTextureSlot() {
    for (std::size_t i = 0; i < Textures.size(); ++i) {
        if (Textures[i].IsFree) {
            return static_cast<int32_t>(i);
        }
    }
    // Appending can move the vector, so callers take a reference to a slot only after this call
    // returns.
    Textures.emplace_back();
    return static_cast<int32_t>(Textures.size() - 1);
}

int32_t TZentFilesManager::LoadTexture(std::string_view FileName, int32_t Width, int32_t Height,
                                       uint32_t ColorKey, bool UseFilter, bool GenerateMipmaps) {
    // With mipmaps the full chain is built and regenerated automatically; without them only the
    // top level exists.
    const UINT mipLevels = GenerateMipmaps ? D3DX_DEFAULT : 1;
    const DWORD usage = GenerateMipmaps ? D3DUSAGE_AUTOGENMIPMAP : 0;
    const uint32_t filter = LoadFilter(UseFilter);
    const std::string path = ResolveFileName(FileName);

    D3DXIMAGE_INFO info{};
    IDirect3DTexture9* texture = nullptr;
    const HRESULT result = D3DXCreateTextureFromFileExA(
        Core->Device.Get(), path.c_str(), static_cast<UINT>(Width), static_cast<UINT>(Height),
        mipLevels, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, filter, D3DX_FILTER_BOX, ColorKey,
        &info, nullptr, &texture);
    if (FAILED(result) || texture == nullptr) {
        if (texture != nullptr) {
            texture->Release();
        }
        Core->LogFmt(kCategoryError, "Nie mogę otworzyć pliku tekstury o nazwie \"%s\"."_cp,
                     {LogPath(path)}, true);
        // A failed load takes no slot, and -1 is the only failure value returned.
        return -1;
    }

    const int32_t index = FindFreeTextureSlot();
    TZentTextureInfo& entry = Textures[static_cast<std::size_t>(index)];
    entry.IsFree = false;
    // Attach keeps the reference D3DX returned without adding one, so releasing the slot frees the
    // texture.
    entry.Texture.Attach(texture);
    entry.Width = info.Width;
    entry.Height = info.Height;
    entry.Depth = info.Depth;
    entry.MipLevels = info.MipLevels;
    entry.FileFormat = static_cast<uint8_t>(info.ImageFileFormat);
    // A new texture starts as a single part whose grid cell is the whole image.
    entry.PartsH = 1;
    entry.PartsV = 1;
    entry.GridWidth = info.Width;
    entry.GridHeight = info.Height;
    entry.FileName = path;
    Core->LogFmt(kClassName, "Plik tekstury \"%s\" został otwarty: %dx%dx%d, MIP: %d."_cp,
                 {LogPath(path), info.Width, info.Height, info.Depth, info.MipLevels});
    return index;
}

int32_t TZentFilesManager::LoadTextureParts(std::string_view FileName, int32_t Width,
                                            int32_t Height, uint32_t ColorKey, bool UseFilter,
                                            bool GenerateMipmaps, uint8_t PartsV, uint8_t PartsH) {
    const int32_t index =
        LoadTexture(FileName, Width, Height, ColorKey, UseFilter, GenerateMipmaps);
    // A zero count on either side, or a failed load, keeps the single part set by LoadTexture.
    if (PartsV != 0 && PartsH != 0 && index != -1) {
        TZentTextureInfo& entry = Textures[static_cast<std::size_t>(index)];
        entry.PartsH = PartsH;
        entry.PartsV = PartsV;
        Core->LogFmt(
            kClassName,
            "Załadowany plik tekstury jest podzielony na części: %d poziomych i %d pionowych."_cp,
            {PartsH, PartsV});
    }
    return index;
}

void TZentFilesManager::ReleaseTexture(int32_t Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Textures.size()) {
        return;
    }
    TZentTextureInfo& entry = Textures[static_cast<std::size_t>(Index)];
    // Releasing an already free slot does nothing, so releasing the same index twice is harmless.
    if (entry.IsFree) {
        return;
    }
    entry.Texture = nullptr;
    entry.FileName.clear();
    entry.FileName.shrink_to_fit();
    entry.IsFree = true;
}

void TZentFilesManager::ReleaseAllTextures() {
    // Each slot is released from last to first, and then the vector is emptied so that new indices
    // start at 0 again.
    for (std::size_t i = Textures.size(); i-- > 0;) {
        ReleaseTexture(static_cast<int32_t>(i));
    }
    Textures.clear();
}

const TZentTextureInfo& TZentFilesManager::GetTextureInfo(int32_t Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= Textures.size()) {
        return NoEntry();
    }
    return Textures[static_cast<std::size_t>(Index)];
}

int32_t TZentFilesManager::UsedTextureCount() const {
    int32_t count = 0;
    for (const TZentTextureInfo& entry : Textures) {
        if (!entry.IsFree) {
            ++count;
        }
    }
    return count;
}

int32_t TZentFilesManager::LoadSound(std::string_view FileName) {
    // GetSound creates the sound service on its first request, so sounds can be loaded before
    // anything else has used it.
    return Core->GetSound()->LoadSFX(ResolveFileName(FileName));
}
