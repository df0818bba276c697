#include "platform/d3d9/d3dx9.h"

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9*, LPCSTR, UINT, UINT, UINT, DWORD, D3DFORMAT,
                                     D3DPOOL, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO*,
                                     PALETTEENTRY*, IDirect3DTexture9** texture) {
    if (texture) {
        *texture = nullptr;
    }
    return D3DERR_NOTAVAILABLE;
}
