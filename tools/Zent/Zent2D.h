// The 2D sprite batcher: the game hands it textured quads in screen pixels in painter's order,
// and it draws them in one vertex buffer, one draw call per sprite. It also draws the optional
// background picture at the start of each frame and holds the colour the core clears with.
#pragma once

#include "platform/d3d9/d3d9.h"

#include <cstdint>
#include <span>
#include <vector>

class TZentCore;
class TZentFilesManager;

// A pre-transformed vertex (FVF XYZRHW | DIFFUSE | TEX1).
struct TZentVertex {
    float X;
    float Y;
    float Z;
    float RHW;
    uint32_t Color; // ARGB
    float U;
    float V;
};
static_assert(sizeof(TZentVertex) == 28);

inline constexpr uint32_t kZentVertexFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(kZentVertexFVF == 0x144);

// Record types 1..6 are Direct3D primitive types; 7 is one textured quad.
inline constexpr uint8_t kZentQuad = 7;

// One record of the batch. Its vertex and index blocks live in the batcher's block stores,
// which keep their memory from frame to frame: FirstVertex and FirstIndex are positions there.
struct TZentStaticPrimitive {
    uint8_t PrimitiveType = 0;
    uint16_t PrimitiveCount = 0;
    uint16_t VertexCount = 0;
    uint32_t FirstVertex = 0;
    uint16_t IndexCount = 0;
    uint32_t FirstIndex = 0; // indices are relative to the record's first vertex
    int32_t Texture = -1;
};
using TZentStaticPrimitivesAr = std::vector<TZentStaticPrimitive>;

// A saved layer; nothing in this system fills one.
struct TZent2DRecord {
    int32_t Count = 0;
    TZentStaticPrimitivesAr Primitives;
};

// A slot record; nothing in this system fills one.
struct TZent2DSlot {
    int32_t Texture = -1;
};

class TZent2D {
public:
    // Takes the core's texture manager, creating it when needed.
    explicit TZent2D(TZentCore* Core);
    ~TZent2D();
    TZent2D(const TZent2D&) = delete;
    TZent2D& operator=(const TZent2D&) = delete;

    TZentCore* Core;
    TZentFilesManager* Files;
    uint32_t ClearColor = 0xFF000000;
    TZentStaticPrimitivesAr Primitives;
    ComPtr<IDirect3DVertexBuffer9> VertexBuffer; // of the last upload; none after Clear
    ComPtr<IDirect3DIndexBuffer9> IndexBuffer;   // none when the last batch had no indices
    int32_t PrimitiveCount = 0;                  // records of the last upload
    std::vector<TZent2DRecord> Layers;
    bool ShowBackground = false;
    std::vector<TZent2DSlot> Slots;
    int32_t BackgroundTexture = -1;
    bool BackgroundStretch = true;

    void Clear() { ClearPrimitives(); }
    // (X, Y) top-left, (X2, Y2) bottom-right; -1.0 in X2, Y2, U1, V1, U2, V2 asks for the
    // default. Colours come clockwise from the top-left corner. Off-screen sprites are dropped.
    void AddSprite(int32_t Texture, uint32_t ColorTL, float X, float Y, float X2, float Y2,
                   float U1, float V1, float U2, float V2, uint32_t ColorTR, uint32_t ColorBR,
                   uint32_t ColorBL, bool MirrorU, bool MirrorV);
    // One cell of the texture's frame grid; frames run left to right, then top to bottom.
    void AddSpriteFrame(int32_t Texture, uint32_t ColorTL, float X, float Y, float X2, float Y2,
                        uint32_t ColorTR, uint32_t ColorBR, uint32_t ColorBL, bool MirrorU,
                        bool MirrorV, int32_t Frame);
    void Render() {
        Upload();
        DrawPrimitives();
    }
    // Draws the last upload again.
    void Draw() { DrawPrimitives(); }
    void DrawBackground();
    void ReleaseBackground();

    // Appends a record of the given type with copies of its vertices and indices; its position.
    int32_t AddPrimitive(uint8_t PrimitiveType, uint16_t PrimitiveCount,
                         std::span<const TZentVertex> Vertices, std::span<const uint16_t> Indices,
                         int32_t Texture);
    // The vertices of the record at Position.
    std::span<const TZentVertex> RecordVertices(int32_t Position) const;
    void ClearPrimitives();
    void Upload();
    void DrawPrimitives();
    void FreeStaticLayers();
    void FreeSlots();
    void FreeSlot(int32_t Index);

private:
    void DrawGroup(uint8_t Type, uint32_t FirstRecord, uint32_t RecordCount, uint32_t FirstVertex,
                   uint32_t VertexCount, uint32_t FirstIndex, uint32_t PrimitiveCount);

    // The batch's vertex and index blocks, in list order.
    std::vector<TZentVertex> VertexBlocks;
    std::vector<uint16_t> IndexBlocks;
    // Device buffers kept between uploads and grown when a batch needs more.
    ComPtr<IDirect3DVertexBuffer9> VertexStore;
    ComPtr<IDirect3DIndexBuffer9> IndexStore;
    IDirect3DDevice9* StoreDevice = nullptr;
};
