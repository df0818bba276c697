/*
 * Batches 2D drawing for one frame and sends it to the Direct3D device. AddSprite and
 * AddSpriteFrame turn screen rectangles into four-vertex quad records through AddPrimitive, which
 * copies each record's vertices and indices into growing block stores. Upload copies those stores
 * into device buffers that are kept between frames, grown to a power of two and dropped when the
 * device changes. DrawPrimitives then splits the records into runs of one type and draws each run.
 * The expected order is adding records, then Upload and DrawPrimitives (together Render), then
 * ClearPrimitives before the next frame.
 */
#include "tools/Zent/Zent2D.h"

#include "tools/Zent/ZentDecl.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentFiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr std::string_view kClassName = "TZent2D";
// 28 bytes per vertex, used both to size the vertex buffer and as the stream stride.
constexpr UINT kStride = sizeof(TZentVertex);
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The smallest device buffer the batcher makes; larger batches grow it to a power of two.
constexpr UINT kMinStoreBytes = 4096;

// Z and RHW of 1 mark a pre-transformed vertex, so x and y are screen pixels.
constexpr TZentVertex Vertex(float x, float y, uint32_t color, float u, float v) {
    return TZentVertex{x, y, 1.0f, 1.0f, color, u, v};
}

// Adds a vertex offset to a run of indices, in 16 bits.
void OffsetIndices(uint16_t* indices, std::size_t count, uint16_t offset) {
    // An offset of 0 leaves the indices as they are, so the first run of each type costs no pass.
    if (offset == 0) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The sum is cut to 16 bits, matching the D3DFMT_INDEX16 buffer it is written into.
        indices[i] = static_cast<uint16_t>(indices[i] + offset);
    }
}

// Rounds up to a power of two, never below 4096: 100 bytes gives 4096, 5000 bytes gives 8192.
UINT StoreSize(std::size_t bytes) {
    return std::max(kMinStoreBytes, static_cast<UINT>(std::bit_ceil(bytes)));
}

} // namespace

// GetFilesManager creates the core's texture manager if it does not exist yet, so making the
// batcher also makes the manager.
TZent2D::TZent2D(TZentCore* Core) : Core(Core), Files(Core->GetFilesManager()) {
    Core->LogFmt(kCategoryInit, kCreateClassMessage, {kClassName, "0.03", "25.VI.2006"});
}

// Layers, records, slot textures and the background picture are all let go before the lifetime
// line is logged.
TZent2D::~TZent2D() {
    FreeStaticLayers();
    ClearPrimitives();
    FreeSlots();
    ReleaseBackground();
    Core->LogFmt(kCategoryCleanup, kDestroyClassMessage, {kClassName});
}

void TZent2D::AddSprite(int32_t Texture, uint32_t ColorTL, float X, float Y, float X2, float Y2,
                        float U1, float V1, float U2, float V2, uint32_t ColorTR, uint32_t ColorBR,
                        uint32_t ColorBL, bool MirrorU, bool MirrorV) {
    // -1 in any texture coordinate selects the whole texture: U and V run from 0 to 1.
    if (U1 == -1.0f) {
        U1 = 0;
    }
    if (V1 == -1.0f) {
        V1 = 0;
    }
    if (U2 == -1.0f) {
        U2 = 1;
    }
    if (V2 == -1.0f) {
        V2 = 1;
    }
    // A default corner comes from the picture size, inclusive of the last pixel: X 10 with a
    // 64-pixel-wide texture gives X2 73.
    if (X2 == -1.0f || Y2 == -1.0f) {
        if (Texture == -1) {
            // No picture to take a size from: the sprite is dropped below.
            X2 = X2 == -1.0f ? 0 : X2;
            Y2 = Y2 == -1.0f ? 0 : Y2;
        } else {
            const TZentTextureInfo& info = Files->GetTextureInfo(Texture);
            if (X2 == -1.0f) {
                X2 = X + static_cast<float>(info.Width) - 1;
            }
            if (Y2 == -1.0f) {
                Y2 = Y + static_cast<float>(info.Height) - 1;
            }
        }
    }
    // A sprite is kept only if its right and bottom edges are above 0 and its top-left corner is
    // no further than Core->Width and Core->Height; a textureless sprite with default size has X2
    // or Y2 of 0 and ends here.
    if (!(X2 > 0 && Y2 > 0 && X <= static_cast<float>(Core->Width) &&
          Y <= static_cast<float>(Core->Height))) {
        return;
    }
    // Mirroring swaps texture coordinates rather than vertex positions, so the screen rectangle
    // stays the same.
    if (MirrorU) {
        std::swap(U1, U2);
    }
    if (MirrorV) {
        std::swap(V1, V2);
    }
    // The order top-left, top-right, bottom-left, bottom-right is the one a two-triangle strip
    // needs when DrawGroup draws the quad.
    const TZentVertex quad[4] = {Vertex(X, Y, ColorTL, U1, V1), Vertex(X2, Y, ColorTR, U2, V1),
                                 Vertex(X, Y2, ColorBL, U1, V2), Vertex(X2, Y2, ColorBR, U2, V2)};
    // A quad record always has one primitive, four vertices and no indices, the only shape
    // AddPrimitive accepts for kZentQuad.
    AddPrimitive(kZentQuad, 1, quad, {}, Texture);
}

void TZent2D::AddSpriteFrame(int32_t Texture, uint32_t ColorTL, float X, float Y, float X2,
                             float Y2, uint32_t ColorTR, uint32_t ColorBR, uint32_t ColorBL,
                             bool MirrorU, bool MirrorV, int32_t Frame) {
    const TZentTextureInfo& info = Files->GetTextureInfo(Texture);
    const int32_t columns = info.PartsH;
    const int32_t rows = info.PartsV;
    // A zero count of columns or rows would make the frame arithmetic below divide by zero, so
    // such textures never reach it.
    if (columns == 0 || rows == 0 || info.Width == 0 || info.Height == 0) {
        // No loaded picture, so no grid: as a plain sprite without a picture, an explicit size
        // is drawn untextured and a default one dropped.
        if (X2 != -1.0f && Y2 != -1.0f) {
            AddSprite(Texture, ColorTL, X, Y, X2, Y2, -1, -1, -1, -1, ColorTR, ColorBR, ColorBL,
                      MirrorU, MirrorV);
        }
        return;
    }
    // Only frames above the last cell are reset; with 4 columns and 2 rows, frame 8 becomes frame
    // 0.
    if (Frame > columns * rows - 1) {
        Frame = 0;
    }
    // The cell size comes from the grid area, not the full texture: a GridWidth of 256 over 4
    // columns gives cells 64 pixels wide.
    const float cellW = static_cast<float>(info.GridWidth) / static_cast<float>(columns);
    const float cellH = static_cast<float>(info.GridHeight) / static_cast<float>(rows);
    // A default size puts X2 one pixel past the cell width: X 10 with 64-pixel cells gives X2 75.
    if (X2 == -1.0f) {
        X2 = X + cellW + 1;
    }
    if (Y2 == -1.0f) {
        Y2 = Y + cellH + 1;
    }
    if (!(X2 > 0 && Y2 > 0 && X <= static_cast<float>(Core->Width) &&
          Y <= static_cast<float>(Core->Height))) {
        return;
    }
    // Each coordinate is rounded to single precision once, after its whole expression.
    const auto width = static_cast<double>(info.Width);
    const auto height = static_cast<double>(info.Height);
    // Frame 5 with 4 columns, 64-pixel cells and a 256-pixel texture is column 1, row 1: u1 = 1 *
    // 64 / 256 = 0.25, v1 = 0.25, and the far corner is 0.5, 0.5.
    const auto u1 = static_cast<float>((Frame % columns) * static_cast<double>(cellW) / width);
    const auto v1 = static_cast<float>((Frame / columns) * static_cast<double>(cellH) / height);
    AddSprite(Texture, ColorTL, X, Y, X2, Y2, u1, v1, static_cast<float>(u1 + cellW / width),
              static_cast<float>(v1 + cellH / height), ColorTR, ColorBR, ColorBL, MirrorU, MirrorV);
}

int32_t TZent2D::AddPrimitive(uint8_t PrimitiveType, uint16_t PrimitiveCount,
                              std::span<const TZentVertex> Vertices,
                              std::span<const uint16_t> Indices, int32_t Texture) {
    const bool quad = PrimitiveType == kZentQuad;
    // A rejected record returns -1 and touches none of the stores; types must be 1 to 7, and both
    // block sizes must fit the 16-bit counts.
    if (PrimitiveType < D3DPT_POINTLIST || PrimitiveType > kZentQuad ||
        Vertices.size() > UINT16_MAX || Indices.size() > UINT16_MAX ||
        (quad && (Vertices.size() != 4 || PrimitiveCount != 1 || !Indices.empty()))) {
        return -1;
    }
    TZentStaticPrimitive record;
    record.PrimitiveType = PrimitiveType;
    record.PrimitiveCount = PrimitiveCount;
    record.VertexCount = static_cast<uint16_t>(Vertices.size());
    // The record's blocks start where the stores currently end, so positions are taken before the
    // insert below.
    record.FirstVertex = static_cast<uint32_t>(VertexBlocks.size());
    record.IndexCount = static_cast<uint16_t>(Indices.size());
    record.FirstIndex = static_cast<uint32_t>(IndexBlocks.size());
    record.Texture = Texture;
    VertexBlocks.insert(VertexBlocks.end(), Vertices.begin(), Vertices.end());
    IndexBlocks.insert(IndexBlocks.end(), Indices.begin(), Indices.end());
    Primitives.push_back(record);
    // The position stays valid until ClearPrimitives empties the list.
    return static_cast<int32_t>(Primitives.size() - 1);
}

std::span<const TZentVertex> TZent2D::RecordVertices(int32_t Position) const {
    // at throws std::out_of_range for a position past the end, negative ones included, since they
    // convert to huge values.
    const TZentStaticPrimitive& record = Primitives.at(static_cast<std::size_t>(Position));
    return std::span<const TZentVertex>(VertexBlocks)
        .subspan(record.FirstVertex, record.VertexCount);
}

void TZent2D::ClearPrimitives() {
    // Only the reference to the uploaded buffer is dropped; VertexStore itself is kept for reuse.
    VertexBuffer = nullptr;
    // The stores keep their memory, so a warmed-up frame loop allocates nothing here.
    VertexBlocks.clear();
    IndexBlocks.clear();
    Primitives.clear();
    PrimitiveCount = 0;
}

void TZent2D::Upload() {
    // Both references are emptied first, so a failed create or lock leaves them empty and
    // DrawPrimitives draws nothing.
    IndexBuffer = nullptr;
    VertexBuffer = nullptr;
    PrimitiveCount = static_cast<int32_t>(Primitives.size());
    IDirect3DDevice9* device = Core->Device.Get();
    if (PrimitiveCount == 0 || device == nullptr) {
        return;
    }
    // Buffers belong to the device that made them, so a new device drops both stores and they are
    // created again below.
    if (StoreDevice != device) {
        VertexStore = nullptr;
        IndexStore = nullptr;
        StoreDevice = device;
    }

    const std::size_t vertexBytes = VertexBlocks.size() * kStride;
    if (vertexBytes > 0) {
        // A store that is big enough is reused as it is; only a shortfall makes a new, larger one.
        if (!VertexStore || VertexStore->Length() < vertexBytes) {
            VertexStore = nullptr;
            device->CreateVertexBuffer(StoreSize(vertexBytes), D3DUSAGE_WRITEONLY, kZentVertexFVF,
                                       D3DPOOL_DEFAULT, VertexStore.ReleaseAndGetAddressOf(),
                                       nullptr);
        }
        void* data = nullptr;
        // D3DLOCK_DISCARD over the whole buffer lets the driver hand out fresh memory;
        // VertexBuffer is published only after a successful copy.
        if (VertexStore && SUCCEEDED(VertexStore->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
            std::memcpy(data, VertexBlocks.data(), vertexBytes);
            VertexStore->Unlock();
            VertexBuffer = VertexStore;
        }
    }

    const std::size_t indexBytes = IndexBlocks.size() * sizeof(uint16_t);
    if (indexBytes > 0) {
        if (!IndexStore || IndexStore->Length() < indexBytes) {
            IndexStore = nullptr;
            device->CreateIndexBuffer(StoreSize(indexBytes), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_DEFAULT, IndexStore.ReleaseAndGetAddressOf(),
                                      nullptr);
        }
        void* data = nullptr;
        if (IndexStore && SUCCEEDED(IndexStore->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
            auto* out = static_cast<uint16_t*>(data);
            // Indices of a run count from the run's first vertex.
            uint8_t runType = 0;
            uint16_t runVertices = 0;
            for (const TZentStaticPrimitive& record : Primitives) {
                // With two line-list records of 3 and 2 vertices, indices 0,1,2 and 0,1, the
                // second record is written as 3,4; the run's own first vertex is added later as
                // the base vertex at draw time.
                if (record.PrimitiveType != runType) {
                    runType = record.PrimitiveType;
                    runVertices = 0;
                }
                std::memcpy(out, IndexBlocks.data() + record.FirstIndex,
                            record.IndexCount * sizeof(uint16_t));
                OffsetIndices(out, record.IndexCount, runVertices);
                out += record.IndexCount;
                runVertices = static_cast<uint16_t>(runVertices + record.VertexCount);
            }
            IndexStore->Unlock();
            IndexBuffer = IndexStore;
        }
    }
}

void TZent2D::DrawPrimitives() {
    if (PrimitiveCount == 0) {
        return;
    }
    Core->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    Core->SetFVF(kZentVertexFVF, false);
    IDirect3DDevice9* device = Core->Device.Get();
    if (device == nullptr || !VertexBuffer) {
        return;
    }
    device->SetStreamSource(0, VertexBuffer.Get(), 0, kStride);
    device->SetIndices(IndexBuffer.Get());

    const auto count = static_cast<uint32_t>(PrimitiveCount);
    // These counters track the run being built; vertex and index starts advance by whole runs,
    // matching how Upload rebased the indices.
    uint32_t runStart = 0;
    uint32_t runFirstVertex = 0;
    uint32_t runFirstIndex = 0;
    uint32_t runVertices = 0;
    uint32_t runIndices = 0;
    uint32_t runPrimitives = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const TZentStaticPrimitive& record = Primitives[i];
        runVertices += record.VertexCount;
        runIndices += record.IndexCount;
        runPrimitives += record.PrimitiveCount;
        // A run ends at the last record or where the next type differs: quad, quad, line list,
        // quad gives three groups, the first of 2 records starting at vertex 0, the next at vertex
        // 8.
        if (i + 1 == count || Primitives[i + 1].PrimitiveType != record.PrimitiveType) {
            DrawGroup(record.PrimitiveType, runStart, i + 1 - runStart, runFirstVertex, runVertices,
                      runFirstIndex, runPrimitives);
            runStart = i + 1;
            runFirstVertex += runVertices;
            runFirstIndex += runIndices;
            runVertices = 0;
            runIndices = 0;
            runPrimitives = 0;
        }
    }
}

void TZent2D::DrawGroup(uint8_t Type, uint32_t FirstRecord, uint32_t RecordCount,
                        uint32_t FirstVertex, uint32_t VertexCount, uint32_t FirstIndex,
                        uint32_t PrimitiveCount) {
    IDirect3DDevice9* device = Core->Device.Get();
    // Each quad may have its own texture, so quads are drawn one record at a time with alpha
    // blending, each as a strip of 2 triangles from its four vertices.
    if (Type == kZentQuad) {
        Core->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE_);
        for (uint32_t i = 0; i < RecordCount; ++i) {
            const TZentStaticPrimitive& record = Primitives[FirstRecord + i];
            Core->SetTexture(0, Files->GetTextureInfo(record.Texture).Texture.Get());
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, FirstVertex + 4 * i, 2);
        }
    } else if (Type == D3DPT_POINTLIST) {
        Core->SetTexture(0, nullptr);
        Core->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE_);
        device->DrawPrimitive(D3DPT_POINTLIST, FirstVertex, VertexCount);
    } else {
        Core->SetTexture(0, nullptr);
        Core->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE_);
        if (IndexBuffer) {
            device->DrawIndexedPrimitive(static_cast<D3DPRIMITIVETYPE>(Type),
                                         static_cast<int>(FirstVertex), 0, VertexCount, FirstIndex,
                                         PrimitiveCount);
        }
    }
}

void TZent2D::DrawBackground() {
    if (BackgroundTexture == -1) {
        return;
    }
    const TZentTextureInfo& info = Files->GetTextureInfo(BackgroundTexture);
    Core->SetFVF(kZentVertexFVF, false);
    Core->SetTexture(0, info.Texture.Get());
    // Stretching sizes the quad to the screen, otherwise to the picture, each less one pixel, with
    // the whole texture mapped on.
    const float w = BackgroundStretch ? static_cast<float>(Core->Width) - 1
                                      : static_cast<float>(info.Width) - 1;
    const float h = BackgroundStretch ? static_cast<float>(Core->Height) - 1
                                      : static_cast<float>(info.Height) - 1;
    const TZentVertex quad[4] = {Vertex(0, 0, kWhite, 0, 0), Vertex(w, 0, kWhite, 1, 0),
                                 Vertex(0, h, kWhite, 0, 1), Vertex(w, h, kWhite, 1, 1)};
    if (Core->Device) {
        // DrawPrimitiveUP reads the vertices straight from the stack array, so the background
        // needs no device buffer.
        Core->Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, kStride);
    }
}

void TZent2D::ReleaseBackground() {
    // -1 marks no background, so the texture is released only once however often this is called.
    if (BackgroundTexture != -1) {
        Files->ReleaseTexture(BackgroundTexture);
        BackgroundTexture = -1;
    }
}

void TZent2D::FreeStaticLayers() {
    for (TZent2DRecord& layer : Layers) {
        layer.Primitives.clear();
        layer.Count = 0;
    }
    Layers.clear();
}

void TZent2D::FreeSlot(int32_t Index) {
    // at throws for an index outside Slots; the slot's Texture field is left as it was.
    Files->ReleaseTexture(Slots.at(static_cast<std::size_t>(Index)).Texture);
}

void TZent2D::FreeSlots() {
    // Walks from the last slot to the first, releasing each slot's texture before the list is
    // emptied.
    for (std::size_t i = Slots.size(); i-- > 0;) {
        FreeSlot(static_cast<int32_t>(i));
    }
    Slots.clear();
}
