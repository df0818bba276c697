// The texture table and the data folder: image files become textures addressed by their position
// in the table (-1 for none), and sound effects are found through the same path rule.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TZentCore;

// One entry of the texture table.
struct TZentTextureInfo {
    ComPtr<IDirect3DTexture9> Texture; // empty while the entry is free
    std::string FileName;              // the resolved path it was loaded from
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t Depth = 0;
    uint32_t MipLevels = 0;
    uint8_t FileFormat = 0; // a D3DXIMAGE_FILEFORMAT value
    bool IsFree = false;
    uint8_t PartsH = 0; // frame grid: columns
    uint8_t PartsV = 0; // and rows
    uint32_t GridWidth = 0;
    uint32_t GridHeight = 0;
    ComPtr<IDirect3DSurface9> Surface;
};

class TZentFilesManager {
public:
    explicit TZentFilesManager(TZentCore* Core);
    // Logs, then releases every texture.
    ~TZentFilesManager();
    TZentFilesManager(const TZentFilesManager&) = delete;
    TZentFilesManager& operator=(const TZentFilesManager&) = delete;

    TZentCore* Core;
    // Never shrinks while the manager lives: released entries are only marked free.
    std::vector<TZentTextureInfo> Textures;
    std::string DataPath;   // ends with a backslash once set
    uint8_t FilterMode = 2; // 0 none, 1 point, 2 linear, 3 triangle
    bool Dither = true;

    // Stores Path, adding a backslash unless it is empty or ends in one.
    void SetDataPath(std::string_view Path);
    // Loads an image file into the first free entry; -1 (and an error line) when it fails.
    int32_t LoadTexture(std::string_view FileName, int32_t Width, int32_t Height, uint32_t ColorKey,
                        bool UseFilter, bool GenerateMipmaps);
    // The same load, then a frame grid of PartsH columns and PartsV rows when both are non-zero.
    int32_t LoadTextureParts(std::string_view FileName, int32_t Width, int32_t Height,
                             uint32_t ColorKey, bool UseFilter, bool GenerateMipmaps,
                             uint8_t PartsV, uint8_t PartsH);
    // A free entry and an index outside the table are left alone.
    void ReleaseTexture(int32_t Index);
    void ReleaseAllTextures();
    // The entry; outside the table an empty entry marked free. The batcher reads it for every
    // sprite, so it is handed out in place: a caller that keeps it across a load takes a copy.
    const TZentTextureInfo& GetTextureInfo(int32_t Index) const;
    int32_t UsedTextureCount() const;
    // Resolves FileName by the path rule and loads it into the sound player; the sound slot.
    int32_t LoadSound(std::string_view FileName);

    // The image filter a load uses, from UseFilter, FilterMode and Dither.
    uint32_t LoadFilter(bool UseFilter) const;
    // The given name when a file of that name exists, otherwise DataPath followed by it.
    std::string ResolveFileName(std::string_view FileName) const;
    int32_t FindFreeTextureSlot();
};
