// The D3DX 9 call the engine makes: a texture from a picture file (Windows bitmap, PNG, TGA,
// JPEG). The texture keeps the picture's own size; it is always D3DFMT_A8R8G8B8 with one level.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstddef>
#include <cstdint>

inline constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
inline constexpr UINT D3DX_DEFAULT_NONPOW2 = static_cast<UINT>(-2);
inline constexpr UINT D3DX_FROM_FILE = static_cast<UINT>(-3);
inline constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(static_cast<DWORD>(-3));

inline constexpr HRESULT D3DXERR_INVALIDDATA = MAKE_D3DHRESULT(2905);

// Image filters (the low byte is the filter, the high bits are flags).
inline constexpr DWORD D3DX_FILTER_NONE = 1;
inline constexpr DWORD D3DX_FILTER_POINT = 2;
inline constexpr DWORD D3DX_FILTER_LINEAR = 3;
inline constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
inline constexpr DWORD D3DX_FILTER_BOX = 5;
inline constexpr DWORD D3DX_FILTER_MIRROR_U = 0x00010000;
inline constexpr DWORD D3DX_FILTER_MIRROR_V = 0x00020000;
inline constexpr DWORD D3DX_FILTER_MIRROR_W = 0x00040000;
inline constexpr DWORD D3DX_FILTER_MIRROR = 0x00070000;
inline constexpr DWORD D3DX_FILTER_DITHER = 0x00080000;

enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format; // the file's own pixel format
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

// Width and Height: D3DX_DEFAULT, D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, 0 or the picture's own
// size (anything else is D3DERR_NOTAVAILABLE). ColorKey 0 keys nothing; otherwise every pixel of
// exactly that ARGB value (opaque for pictures without alpha) becomes ARGB 0. The path goes
// through platform::ResolvePath. A missing, truncated or undecodable file fails with a result.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR srcFile, UINT width,
                                     UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                     IDirect3DTexture9** texture);
