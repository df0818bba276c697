// A texture from a picture file, at the picture's own size.
#include "platform/d3d9/PictureDecoder.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/win/PathResolver.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace platform::d3d9;

namespace {

// Files larger than 256 << 20 bytes (256 MiB) are refused before their bytes are read.
constexpr std::streamoff kMaxFileBytes = 256 << 20;

bool ValidFilter(DWORD filter) {
    if (filter == D3DX_DEFAULT) {
        return true;
    }
    // The low byte picks the filter kind; of the other bits only the mirror, dither and sRGB flags
    // are accepted.
    const DWORD kind = filter & 0xFF;
    const DWORD flags = filter & ~0xFFu;
    constexpr DWORD srgb = 0x00600000; // sRGB in and out: nothing to convert at 32 bits
    return kind >= D3DX_FILTER_NONE && kind <= D3DX_FILTER_BOX &&
           (flags & ~(D3DX_FILTER_MIRROR | D3DX_FILTER_DITHER | srgb)) == 0;
}

// A side passes when it asks for the file's size in one of the accepted ways or names that size
// exactly; the picture is never scaled.
bool OwnSize(UINT asked, UINT actual) {
    return asked == D3DX_DEFAULT || asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE ||
           asked == 0 || asked == actual;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
    // Opening at the end lets tellg report the file size before the single read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxFileBytes) {
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    // A short read leaves the stream failed, so a partly filled buffer is reported as false.
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// The picture at its own size is unchanged by any filter but the mirror flags.
void Mirror(Picture& pic, DWORD filter) {
    if (filter == D3DX_DEFAULT) {
        return;
    }
    const size_t w = pic.width, h = pic.height;
    // Reversing each row in place mirrors the picture left to right.
    if (filter & D3DX_FILTER_MIRROR_U) {
        for (size_t y = 0; y < h; ++y) {
            std::reverse(pic.argb.begin() + y * w, pic.argb.begin() + (y + 1) * w);
        }
    }
    // Swapping row y with row h - 1 - y over the top half mirrors top to bottom; for h = 5 rows 0
    // and 4, then 1 and 3, swap and row 2 stays.
    if (filter & D3DX_FILTER_MIRROR_V) {
        for (size_t y = 0; y < h / 2; ++y) {
            std::swap_ranges(pic.argb.begin() + y * w, pic.argb.begin() + (y + 1) * w,
                             pic.argb.begin() + (h - 1 - y) * w);
        }
    }
}

} // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, LPCSTR srcFile, UINT width,
                                     UINT height, UINT, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                     DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                     D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*,
                                     IDirect3DTexture9** texture) {
    // Cleared first so that every failing return leaves the caller's pointer null.
    if (texture) {
        *texture = nullptr;
    }
    // Decoded pixels are always 32-bit ARGB, so only that format or a request for a default or the
    // file's format is accepted.
    if (!device || !srcFile || !texture || pool > D3DPOOL_SCRATCH || !ValidFilter(filter) ||
        !ValidFilter(mipFilter) ||
        (format != D3DFMT_A8R8G8B8 && format != D3DFMT_UNKNOWN && format != D3DFMT_FROM_FILE)) {
        return D3DERR_INVALIDCALL;
    }
    std::vector<unsigned char> bytes;
    if (!ReadFile(platform::ResolvePath(srcFile), bytes)) {
        return D3DERR_NOTFOUND;
    }
    Picture pic;
    if (!DecodePicture(bytes.data(), bytes.size(), pic)) {
        return D3DXERR_INVALIDDATA;
    }
    // The requested size can only be compared once decoding has given the picture's own size.
    if (!OwnSize(width, pic.width) || !OwnSize(height, pic.height)) {
        return D3DERR_NOTAVAILABLE;
    }
    Mirror(pic, filter);
    // Pixels exactly equal to the key become 0, transparent black; a key of 0 turns keying off.
    if (colorKey != 0) {
        std::replace(pic.argb.begin(), pic.argb.end(), static_cast<uint32_t>(colorKey), 0u);
    }
    auto* created = new IDirect3DTexture9(pic.width, pic.height, usage, pool);
    std::copy(pic.argb.begin(), pic.argb.end(), created->Pixels());
    // The reported format is the file's own, with depth 1 and one mip level.
    if (srcInfo) {
        *srcInfo = D3DXIMAGE_INFO{pic.width,        pic.height,    1, 1, pic.format,
                                  D3DRTYPE_TEXTURE, pic.fileFormat};
    }
    *texture = created;
    return D3D_OK;
}
