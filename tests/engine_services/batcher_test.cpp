/*
 * Tests the TZent2D batcher on a headless device. SetUp writes two solid pictures, creates a core
 * with a 1024x768 device, and loads one texture whole and two split into frame grids, at fixed
 * indices 0, 1 and 2. The tests add sprites or raw primitives and check the records and their
 * vertices, then call Render, which uploads and draws, or Draw, which repeats the last upload. The
 * results are read from the device call log through Draws, or from the back buffer through Pixel.
 */
#include "tests/engine_services/Fixtures.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

using platform::d3d9::DeviceCall;
using CallKind = DeviceCall::Kind;

namespace {

// Opaque white is used as the colour for all four corners, so modulating by it leaves the texels
// unchanged.
constexpr uint32_t kWhite = 0xFFFFFFFF;

class BatcherTest : public ServicesTest {
protected:
    // The pictures must exist before they are loaded. The asserted indices 0, 1 and 2 are what the
    // cases rely on. The last argument pair of LoadTextureParts is rows then columns: twoByOne_ is
    // one row of two 32x32 cells, and threeByTwo_ is two rows of three 30x30 cells. The call log
    // is cleared last, so Draws sees only the test's own calls.
    void SetUp() override {
        ServicesTest::SetUp();
        WriteSolidPicture("p64x32.png", 64, 32, 0xFFC8C8C8);
        WriteSolidPicture("p90x60.png", 90, 60, 0xFF00FF00);
        core_ = NewCoreWithDevice();
        batch_ = core_->Get2D();
        files_ = core_->GetFilesManager();
        picture_ = files_->LoadTexture("p64x32.png", -1, -1, 0, true, false);
        twoByOne_ = files_->LoadTextureParts("p64x32.png", -1, -1, 0, true, false, 1, 2);
        threeByTwo_ = files_->LoadTextureParts("p90x60.png", -1, -1, 0, true, false, 2, 3);
        ASSERT_EQ(picture_, 0);
        ASSERT_EQ(twoByOne_, 1);
        ASSERT_EQ(threeByTwo_, 2);
        core_->Device->SeamClearCallLog();
    }
    void TearDown() override {
        core_.reset();
        ServicesTest::TearDown();
    }

    void Sprite(int32_t texture, float x, float y, float x2 = -1, float y2 = -1) {
        // A sprite with default size and texture coordinates, white corners and no mirroring.
        batch_->AddSprite(texture, kWhite, x, y, x2, y2, -1, -1, -1, -1, kWhite, kWhite, kWhite,
                          false, false);
    }
    // Texture switches and draws that reached the device since the last call.
    std::vector<DeviceCall> Draws() {
        // Keeps texture switches, draw calls and alpha-blend state changes, then clears the log,
        // so each call returns only what came after the previous one.
        std::vector<DeviceCall> draws;
        for (const DeviceCall& call : core_->Device->SeamCallLog()) {
            if (call.kind == CallKind::SetTexture || call.kind == CallKind::DrawPrimitive ||
                call.kind == CallKind::DrawIndexedPrimitive ||
                call.kind == CallKind::DrawPrimitiveUP ||
                (call.kind == CallKind::SetRenderState && call.a == D3DRS_ALPHABLENDENABLE)) {
                draws.push_back(call);
            }
        }
        core_->Device->SeamClearCallLog();
        return draws;
    }
    const void* Texture(int32_t index) const {
        // Returns the pointer as a base texture, the form in which SetTexture calls are recorded,
        // so expected and logged calls compare equal.
        return static_cast<IDirect3DBaseTexture9*>(files_->GetTextureInfo(index).Texture.Get());
    }
    static DeviceCall SetTex(const void* texture) {
        return {CallKind::SetTexture, 0, 0, 0, texture};
    }
    static DeviceCall Quad(DWORD startVertex) {
        // A sprite record drawn as a two-triangle strip. Records are four vertices apart, so the
        // n-th sprite starts at vertex 4n.
        return {CallKind::DrawPrimitive, D3DPT_TRIANGLESTRIP, startVertex, 2};
    }
    static DeviceCall Blend(DWORD on) {
        return {CallKind::SetRenderState, D3DRS_ALPHABLENDENABLE, on};
    }
    uint32_t Pixel(int x, int y) const {
        int width = 0;
        int height = 0;
        int pitch = 0;
        const uint32_t* pixels = core_->Device->SeamBackBuffer(width, height, pitch);
        // pitch counts 32-bit pixels per row, not bytes.
        return pixels[y * pitch + x];
    }

    std::unique_ptr<TZentCore> core_;
    TZent2D* batch_ = nullptr;
    TZentFilesManager* files_ = nullptr;
    int32_t picture_ = -1;
    int32_t twoByOne_ = -1;
    int32_t threeByTwo_ = -1;
};

// Corners of a quad as the batch holds them: left, right, top, bottom and the texture
// coordinates at the top-left and bottom-right vertices.
struct Corners {
    float x, x2, y, y2;
    float u1, v1, u2, v2;
};

} // namespace

// For the 64x32 picture, the default corner is position plus size minus one: x 10 gives x2 73 and
// y 20 gives y2 51. A default frame is the cell size plus one: a 32-pixel cell gives 10 + 33 = 43,
// and a 30-pixel cell gives 10 + 31 = 41. Mirroring swaps the two u or the two v values.
TEST_F(BatcherTest, SpritesTakeTheirDefaultsMirrorsAndVisibility) {
    const float third = 1.0f / 3.0f;
    const struct {
        const char* what;
        std::function<void(TZent2D&)> add;
        std::optional<Corners> quad; // none: dropped
        // 0 is picture_, the texture most cases draw with.
        int32_t texture = 0;
    } cases[] = {
        {"picture size minus one",
         [&](TZent2D& b) {
             b.AddSprite(picture_, kWhite, 10, 20, -1, -1, -1, -1, -1, -1, kWhite, kWhite, kWhite,
                         false, false);
         },
         Corners{10, 73, 20, 51, 0, 0, 1, 1}},
        {"explicit size and coordinates",
         [&](TZent2D& b) {
             b.AddSprite(picture_, kWhite, 5, 6, 100, 200, 0.25f, 0.5f, 0.75f, 0.125f, kWhite,
                         kWhite, kWhite, false, false);
         },
         Corners{5, 100, 6, 200, 0.25f, 0.5f, 0.75f, 0.125f}},
        {"only -1.0 exactly is a default",
         [&](TZent2D& b) {
             // u1 of -0.999 is kept, v1 and u2 of exactly -1 become 0 and 1, and v2 of 0.5 is
             // kept.
             b.AddSprite(picture_, kWhite, 0, 0, 8, 8, -0.999f, -1, -1, 0.5f, kWhite, kWhite,
                         kWhite, false, false);
         },
         Corners{0, 8, 0, 8, -0.999f, 0, 1, 0.5f}},
        {"mirror u",
         [&](TZent2D& b) {
             b.AddSprite(picture_, kWhite, 10, 20, -1, -1, -1, -1, -1, -1, kWhite, kWhite, kWhite,
                         true, false);
         },
         Corners{10, 73, 20, 51, 1, 0, 0, 1}},
        {"mirror v",
         [&](TZent2D& b) {
             b.AddSprite(picture_, kWhite, 10, 20, -1, -1, -1, -1, -1, -1, kWhite, kWhite, kWhite,
                         false, true);
         },
         Corners{10, 73, 20, 51, 0, 1, 1, 0}},
        {"frame 0 of two columns: cell size plus one",
         [&](TZent2D& b) {
             b.AddSpriteFrame(twoByOne_, kWhite, 10, 20, -1, -1, kWhite, kWhite, kWhite, false,
                              false, 0);
         },
         Corners{10, 43, 20, 53, 0, 0, 0.5f, 1}, 1},
        {"frame 1",
         [&](TZent2D& b) {
             b.AddSpriteFrame(twoByOne_, kWhite, 10, 20, -1, -1, kWhite, kWhite, kWhite, false,
                              false, 1);
         },
         Corners{10, 43, 20, 53, 0.5f, 0, 1, 1}, 1},
        {"frame out of range shows frame 0",
         [&](TZent2D& b) {
             // twoByOne_ has only frames 0 and 1, so frame 2 falls back to frame 0's coordinates.
             b.AddSpriteFrame(twoByOne_, kWhite, 10, 20, -1, -1, kWhite, kWhite, kWhite, false,
                              false, 2);
         },
         Corners{10, 43, 20, 53, 0, 0, 0.5f, 1}, 1},
        {"mirrored frame flips in place",
         [&](TZent2D& b) {
             // Frame 1 spans u 0.5 to 1. Mirroring both ways gives u from 1 to 0.5 and v from 1 to
             // 0, and the explicit 30 and 40 are used as given.
             b.AddSpriteFrame(twoByOne_, kWhite, 10, 20, 30, 40, kWhite, kWhite, kWhite, true, true,
                              1);
         },
         Corners{10, 30, 20, 40, 1, 1, 0.5f, 0}, 1},
        {"frame 4 of 3x2 is column 1 row 1",
         [&](TZent2D& b) {
             // With three columns, frame 4 is column 4 % 3 = 1 and row 4 / 3 = 1, so u runs from
             // 1/3 to 2/3 and v from 0.5 to 1.
             b.AddSpriteFrame(threeByTwo_, kWhite, 10, 20, -1, -1, kWhite, kWhite, kWhite, false,
                              false, 4);
         },
         Corners{10, 41, 20, 51, third, 0.5f, 2 * third, 1}, 2},
        {"X2 exactly 0", [&](TZent2D&) { Sprite(picture_, -20, 0, 0, 10); }, std::nullopt},
        {"X2 of 0.5", [&](TZent2D&) { Sprite(picture_, -20, 0, 0.5f, 10); },
         Corners{-20, 0.5f, 0, 10, 0, 0, 1, 1}},
        {"Y2 exactly 0", [&](TZent2D&) { Sprite(picture_, 0, -20, 10, 0); }, std::nullopt},
        {"X on the right edge", [&](TZent2D&) { Sprite(picture_, 1024, 0); },
         Corners{1024, 1087, 0, 31, 0, 0, 1, 1}},
        {"X one pixel beyond", [&](TZent2D&) { Sprite(picture_, 1025, 0); }, std::nullopt},
        {"Y on the bottom edge", [&](TZent2D&) { Sprite(picture_, 0, 768); },
         Corners{0, 63, 768, 799, 0, 0, 1, 1}},
        {"Y one pixel beyond", [&](TZent2D&) { Sprite(picture_, 0, 769); }, std::nullopt},
        {"left of the screen by its width", [&](TZent2D&) { Sprite(picture_, -63, 0); },
         std::nullopt},
        {"no texture, default size", [&](TZent2D&) { Sprite(-1, 10, 10, -1, 50); }, std::nullopt},
        {"no texture, explicit size", [&](TZent2D&) { Sprite(-1, 10, 10, 50, 50); },
         Corners{10, 50, 10, 50, 0, 0, 1, 1}, -1},
        {"frame without texture, default size",
         [&](TZent2D& b) {
             // Without a texture there is no picture size, so a default size drops the sprite. An
             // explicit size draws it with texture -1 and full 0 to 1 coordinates.
             b.AddSpriteFrame(-1, kWhite, 10, 20, -1, -1, kWhite, kWhite, kWhite, false, false, 3);
         },
         std::nullopt},
        {"frame without texture, explicit size",
         [&](TZent2D& b) {
             b.AddSpriteFrame(-1, kWhite, 10, 20, 30, 40, kWhite, kWhite, kWhite, false, false, 3);
         },
         Corners{10, 30, 20, 40, 0, 0, 1, 1}, -1},
    };
    // The visibility cases keep a quad only if its right and bottom edges are above 0 and its left
    // and top edges are at most 1024 and 768. So x2 = 0 (as with -63 + 63) is dropped, 0.5 is
    // kept, x 1024 stays and 1025 goes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first means each case sees only its own record at index 0.
        batch_->Clear();
        c.add(*batch_);
        if (!c.quad) {
            EXPECT_TRUE(batch_->Primitives.empty());
            continue;
        }
        ASSERT_EQ(batch_->Primitives.size(), 1u);
        const TZentStaticPrimitive& record = batch_->Primitives[0];
        // Type 7 is the sprite quad: four vertices, no indices, drawn as a two-triangle strip.
        EXPECT_EQ(record.PrimitiveType, 7);
        EXPECT_EQ(record.PrimitiveCount, 1);
        EXPECT_EQ(record.VertexCount, 4);
        EXPECT_EQ(record.IndexCount, 0);
        EXPECT_EQ(record.Texture, c.texture);
        const auto v = batch_->RecordVertices(0);
        const Corners& q = *c.quad;
        // Top-left, top-right, bottom-left, bottom-right.
        const float expected[4][4] = {{q.x, q.y, q.u1, q.v1},
                                      {q.x2, q.y, q.u2, q.v1},
                                      {q.x, q.y2, q.u1, q.v2},
                                      {q.x2, q.y2, q.u2, q.v2}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(v[i].X, expected[i][0]);
            EXPECT_FLOAT_EQ(v[i].Y, expected[i][1]);
            EXPECT_FLOAT_EQ(v[i].U, expected[i][2]);
            EXPECT_FLOAT_EQ(v[i].V, expected[i][3]);
            EXPECT_EQ(v[i].Z, 1.0f);
            EXPECT_EQ(v[i].RHW, 1.0f);
        }
    }
}

// Frame coordinates are rounded once: 3 x (14 / 6) / 14 in exact arithmetic lies just below 0.5,
// where a rounded product 3 x (14 / 6) would give 0.5 itself.
TEST_F(BatcherTest, FrameCoordinatesAreRoundedOnce) {
    WriteSolidPicture("p14x4.png", 14, 4, 0xFF0000FF);
    const int32_t sixColumns = files_->LoadTextureParts("p14x4.png", -1, -1, 0, true, false, 1, 6);
    batch_->AddSpriteFrame(sixColumns, kWhite, 0, 0, -1, -1, kWhite, kWhite, kWhite, false, false,
                           3);
    ASSERT_EQ(batch_->Primitives.size(), 1u);
    const auto v = batch_->RecordVertices(0);
    EXPECT_EQ(v[0].U, 0x1.fffffep-2f);
    EXPECT_EQ(v[1].U, 0x1.555554p-1f);
}

TEST_F(BatcherTest, CornerColoursComeClockwiseButLandOnTheirCorners) {
    // Colours are passed clockwise (top-left, top-right, bottom-right, bottom-left), but vertices
    // are stored in strip order. The third vertex, bottom-left, therefore takes the fourth colour.
    batch_->AddSprite(picture_, 0x11111111, 0, 0, 10, 10, -1, -1, -1, -1, 0x22222222, 0x33333333,
                      0x44444444, false, false);
    const auto v = batch_->RecordVertices(0);
    EXPECT_EQ(v[0].Color, 0x11111111u); // top-left
    EXPECT_EQ(v[1].Color, 0x22222222u); // top-right
    EXPECT_EQ(v[2].Color, 0x44444444u); // bottom-left
    EXPECT_EQ(v[3].Color, 0x33333333u); // bottom-right
}

TEST_F(BatcherTest, DefaultsAfterConstruction) {
    EXPECT_EQ(batch_->ClearColor, 0xFF000000u);
    EXPECT_EQ(batch_->BackgroundTexture, -1);
    EXPECT_TRUE(batch_->BackgroundStretch);
    EXPECT_FALSE(batch_->ShowBackground);
    EXPECT_TRUE(batch_->Primitives.empty());
    EXPECT_EQ(batch_->PrimitiveCount, 0);
    EXPECT_EQ(batch_->Files, files_);
    EXPECT_EQ(core_->GetFilesManager(), files_);
}

TEST_F(BatcherTest, DrawsEverySpriteInOrderWithItsOwnTexture) {
    Sprite(picture_, 0, 0);
    Sprite(twoByOne_, 10, 0);
    Sprite(picture_, 20, 0);
    Sprite(picture_, 30, 0); // same texture as before: no switch
    Sprite(-1, 40, 0, 50, 10);
    batch_->Render();
    // Render counts the records it drew.
    EXPECT_EQ(batch_->PrimitiveCount, 5);
    // The device's own defaults already blend, so the cache sends nothing for it.
    const std::vector<DeviceCall> first = {SetTex(Texture(picture_)),
                                           Quad(0),
                                           SetTex(Texture(twoByOne_)),
                                           Quad(4),
                                           SetTex(Texture(picture_)),
                                           Quad(8),
                                           Quad(12),
                                           SetTex(nullptr),
                                           Quad(16)};
    // A SetTexture is sent only when the texture changes: the fourth sprite reuses picture_
    // without one.
    EXPECT_EQ(Draws(), first);

    // The buffer holds the records' vertices one after another.
    ASSERT_TRUE(batch_->VertexBuffer);
    ASSERT_GE(batch_->VertexBuffer->Length(), 5u * 4u * sizeof(TZentVertex));
    for (int32_t i = 0; i < 5; ++i) {
        // Record i's four vertices start at byte i * 4 * sizeof(TZentVertex) in the uploaded
        // buffer.
        EXPECT_EQ(std::memcmp(batch_->VertexBuffer->Data() + i * 4 * sizeof(TZentVertex),
                              batch_->RecordVertices(i).data(), 4 * sizeof(TZentVertex)),
                  0)
            << i;
    }
    // Sprite quads carry no indices, so no index buffer is created.
    EXPECT_FALSE(batch_->IndexBuffer);

    // Draw repeats the last upload; the cache still holds "none" from the last sprite.
    batch_->Draw();
    const std::vector<DeviceCall> again = {SetTex(Texture(picture_)),
                                           Quad(0),
                                           SetTex(Texture(twoByOne_)),
                                           Quad(4),
                                           SetTex(Texture(picture_)),
                                           Quad(8),
                                           Quad(12),
                                           SetTex(nullptr),
                                           Quad(16)};
    EXPECT_EQ(Draws(), again);

    // A sprite whose texture went since is drawn with none.
    batch_->Clear();
    Sprite(twoByOne_, 0, 0);
    files_->ReleaseTexture(twoByOne_);
    batch_->Render();
    // The record still names index 1, but its texture is gone, so it draws with none. The cache
    // already holds none from the previous Draw, so only the quad reaches the device.
    EXPECT_EQ(Draws(), (std::vector<DeviceCall>{Quad(0)}));
}

TEST_F(BatcherTest, ClearAndEmptyRendersDrawNothing) {
    Sprite(picture_, 0, 0);
    batch_->Render();
    Draws();
    batch_->Clear();
    // Clear drops the records, the count and the vertex buffer.
    EXPECT_EQ(batch_->PrimitiveCount, 0);
    EXPECT_TRUE(batch_->Primitives.empty());
    EXPECT_FALSE(batch_->VertexBuffer);
    batch_->Draw();
    EXPECT_TRUE(Draws().empty());

    // Sprites added after a Clear are not drawn by Draw: they were never uploaded.
    Sprite(picture_, 0, 0);
    // Draw replays only the last upload, and Clear removed it, so the new sprite is not drawn.
    batch_->Draw();
    EXPECT_TRUE(Draws().empty());
    batch_->Clear();
    batch_->Render();
    // Rendering an empty batch draws nothing and creates neither buffer.
    EXPECT_TRUE(Draws().empty());
    EXPECT_FALSE(batch_->VertexBuffer);
    EXPECT_FALSE(batch_->IndexBuffer);
}

TEST_F(BatcherTest, RunsOfOtherTypesDrawAsTheirPrimitivesWithIndicesPerRun) {
    const TZentVertex v{0, 0, 1, 1, kWhite, 0, 0};
    const TZentVertex three[3] = {v, v, v};
    const uint16_t triangle[3] = {0, 1, 2};
    const TZentVertex quad[4] = {v, v, v, v};
    // AddPrimitive returns the new record's index. A rejected record returns -1 and is not added,
    // so the indices stay 0 to 4.
    EXPECT_EQ(batch_->AddPrimitive(D3DPT_POINTLIST, 3, three, {}, -1), 0);
    EXPECT_EQ(batch_->AddPrimitive(7, 1, quad, {}, picture_), 1);
    EXPECT_EQ(batch_->AddPrimitive(D3DPT_TRIANGLELIST, 1, three, triangle, -1), 2);
    EXPECT_EQ(batch_->AddPrimitive(D3DPT_TRIANGLELIST, 1, three, triangle, -1), 3);
    EXPECT_EQ(batch_->AddPrimitive(D3DPT_TRIANGLESTRIP, 1, three, triangle, -1), 4);
    // A quad record holds exactly four vertices and no indices; types run from 1 to 7.
    EXPECT_EQ(batch_->AddPrimitive(7, 1, three, {}, -1), -1);
    EXPECT_EQ(batch_->AddPrimitive(7, 1, quad, triangle, -1), -1);
    EXPECT_EQ(batch_->AddPrimitive(0, 1, three, {}, -1), -1);
    EXPECT_EQ(batch_->AddPrimitive(8, 1, three, {}, -1), -1);
    batch_->Render();

    // The texture cache starts empty, so the first "none" sends nothing.
    const std::vector<DeviceCall> expected = {
        Blend(FALSE_),
        {CallKind::DrawPrimitive, D3DPT_POINTLIST, 0, 3},
        Blend(TRUE_),
        SetTex(Texture(picture_)),
        Quad(3),
        SetTex(nullptr),
        {CallKind::DrawIndexedPrimitive, D3DPT_TRIANGLELIST, 0, 2},
        {CallKind::DrawIndexedPrimitive, D3DPT_TRIANGLESTRIP, 6, 1},
    };
    // Point lists are drawn with blending off, and blending is switched back on for the next
    // record. Vertices follow each other: 3 points, then the quad at vertex 3. The two consecutive
    // triangle-list records form one indexed draw of 2 primitives, and the strip's indices start
    // at 6.
    EXPECT_EQ(Draws(), expected);

    // Indices count from the first vertex of their run; a new type starts again at 0.
    ASSERT_TRUE(batch_->IndexBuffer);
    std::vector<uint16_t> indices(9);
    std::memcpy(indices.data(), batch_->IndexBuffer->Data(), 9 * sizeof(uint16_t));
    // The second triangle list's 0, 1, 2 are shifted by the 3 vertices of the first, giving 3, 4,
    // 5. The strip is a new run, so its indices start from 0 again.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 0, 1, 2}));
}

TEST_F(BatcherTest, BackgroundCoversThePictureOrTheWholeBackBuffer) {
    WriteSolidPicture("back.png", 512, 256, 0xFFFF0000);
    batch_->BackgroundTexture = files_->LoadTexture("back.png", -1, -1, 0, true, false);
    ASSERT_NE(batch_->BackgroundTexture, -1);
    core_->SetSamplerFilters(0, 1, 1, 1, 0);
    batch_->ShowBackground = true;

    const struct {
        bool stretch;
        int lastX, lastY;
    } cases[] = {{false, 510, 254}, {true, 1022, 766}};
    // The background quad spans from 0 to the size minus one (511x255 for the picture, or 1023x767
    // stretched). With pixel centres on whole coordinates, the last covered pixels are 510, 254
    // and 1022, 766, and the next ones show the black clear colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stretch);
        batch_->BackgroundStretch = c.stretch;
        core_->Device->SeamClearCallLog();
        core_->BeginFrame();
        // The texture reaches the device once; later frames find it in the cache.
        std::vector<DeviceCall> expected = {{CallKind::DrawPrimitiveUP, D3DPT_TRIANGLESTRIP, 0, 2}};
        if (!c.stretch) {
            expected.insert(expected.begin(), SetTex(Texture(batch_->BackgroundTexture)));
        }
        EXPECT_EQ(Draws(), expected);
        // Pixels are read after EndFrame has presented the frame.
        core_->EndFrame();
        // Pixel centres on whole coordinates: the quad (0, 0)-(W, H) covers 0..W-1, 0..H-1.
        EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
        EXPECT_EQ(Pixel(c.lastX, c.lastY), 0xFFFF0000u);
        EXPECT_EQ(Pixel(c.lastX + 1, 0), 0xFF000000u);
        EXPECT_EQ(Pixel(0, c.lastY + 1), 0xFF000000u);
    }

    // Released: -1 and nothing drawn.
    const int32_t index = batch_->BackgroundTexture;
    batch_->ReleaseBackground();
    EXPECT_EQ(batch_->BackgroundTexture, -1);
    // Releasing frees the texture's slot in the files manager and resets the index to -1.
    EXPECT_TRUE(files_->GetTextureInfo(index).IsFree);
    // A second release with -1 does nothing.
    batch_->ReleaseBackground();
    core_->BeginFrame();
    EXPECT_TRUE(Draws().empty());
    core_->EndFrame();
}

TEST_F(BatcherTest, RendersASmallSceneWithTexturesColoursAndBlending) {
    // A 4x2 picture of eight colours drawn at twice its size, a modulated copy, and a
    // half-transparent untextured quad over the clear colour.
    const std::vector<uint32_t> texels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                          0xFF808080, 0xFFFFFF00, 0xFF00FFFF, 0xFFC8C8C8};
    WritePicture("eight.png", 4, 2, texels);
    const int32_t eight = files_->LoadTexture("eight.png", -1, -1, 0, true, false);
    ASSERT_NE(eight, -1);
    core_->SetSamplerFilters(0, 1, 1, 1, 0);
    batch_->ClearColor = 0xFF0000FF;

    core_->BeginFrame();
    batch_->Clear();
    // A 4x2 texture stretched over 8x4 pixels (100 to 108, 100 to 104) gives each texel 2x2
    // pixels.
    batch_->AddSprite(eight, kWhite, 100, 100, 108, 104, -1, -1, -1, -1, kWhite, kWhite, kWhite,
                      false, false);
    const uint32_t half = 0xFF808080;
    // The copy is mirrored in u, and every corner is modulated by half grey.
    batch_->AddSprite(eight, half, 200, 100, 208, 104, -1, -1, -1, -1, half, half, half, true,
                      false);
    const uint32_t glass = 0x80FF0000;
    // Untextured, with alpha 0x80, so it blends half red over the blue clear colour.
    batch_->AddSprite(-1, glass, 300, 100, 310, 110, -1, -1, -1, -1, glass, glass, glass, false,
                      false);
    batch_->Render();
    core_->EndFrame();

    // Each texel covers 2x2 pixels; probe one pixel well inside each.
    const int xs[4] = {100, 103, 105, 107};
    const int ys[2] = {100, 103};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << column << "," << row);
            EXPECT_EQ(Pixel(xs[column], ys[row]),
                      texels[static_cast<std::size_t>(row * 4 + column)]);
        }
    }
    // x 108 is the quad's right edge and keeps the clear colour.
    EXPECT_EQ(Pixel(108, 100), 0xFF0000FFu) << "right edge left out";
    EXPECT_EQ(Pixel(100, 104), 0xFF0000FFu) << "bottom edge left out";

    // Mirrored and modulated by half grey: the last texel of a row comes first, halved. (At the
    // very left edge u is 1.0, which wraps round to the first texel.)
    const auto channel = [](uint32_t c, int shift) {
        return static_cast<int>((c >> shift) & 0xFF);
    };
    // Mirrored, pixel 201 at row 103 samples texel (3, 1), grey 0xC8. Halved, each channel is 200
    // * 128 / 255, about 100.
    const uint32_t modulated = Pixel(201, 103); // texel (3, 1): 0xC8 grey
    for (const int shift : {0, 8, 16}) {
        EXPECT_NEAR(channel(modulated, shift), 0xC8 * 0x80 / 255, 1);
    }
    const uint32_t blended = Pixel(305, 105);
    // Source red 255 * 128 / 255 is about 128, and the blue keeps 255 * 127 / 255 = 127.
    EXPECT_NEAR(channel(blended, 16), 128, 1); // red, half of it
    EXPECT_EQ(channel(blended, 8), 0);
    EXPECT_NEAR(channel(blended, 0), 127, 1); // what is left of the blue
    // Just left of the glass quad, the clear colour shows unchanged.
    EXPECT_EQ(Pixel(299, 105), 0xFF0000FFu);
}

TEST_F(BatcherTest, AWarmedUpFrameReusesItsBuffers) {
    // Three warm-up frames let the vertex buffer and the record storage grow to 100 sprites. The
    // fourth frame must then reuse both: the same buffer object and the same record array.
    for (int frame = 0; frame < 3; ++frame) {
        batch_->Clear();
        for (int i = 0; i < 100; ++i) {
            Sprite(picture_, static_cast<float>(i), 0);
        }
        batch_->Render();
    }
    const IDirect3DVertexBuffer9* buffer = batch_->VertexBuffer.Get();
    const TZentStaticPrimitive* records = batch_->Primitives.data();
    batch_->Clear();
    for (int i = 0; i < 100; ++i) {
        Sprite(picture_, static_cast<float>(i), 0);
    }
    batch_->Render();
    EXPECT_EQ(batch_->VertexBuffer.Get(), buffer);
    EXPECT_EQ(batch_->Primitives.data(), records);
}

TEST_F(BatcherTest, LogsItsCreationAndDestructionAndFreesItsBackgroundOnDestruction) {
    // The fixture is restarted so that a new core can log from its creation onward.
    core_.reset();
    ServicesTest::TearDown();
    ServicesTest::SetUp();
    WriteSolidPicture("back.png", 8, 8, 0xFFFF0000);
    {
        auto core = NewCoreWithDevice(true);
        TZent2D* batch = core->Get2D();
        TZentFilesManager* files = core->GetFilesManager();
        batch->BackgroundTexture = files->LoadTexture("back.png", -1, -1, 0, true, false);
        // Freeing the batcher also releases its background texture, so no texture stays in use.
        core->Free2D();
        EXPECT_EQ(files->UsedTextureCount(), 0);
        // The log is switched off before the core is destroyed, so the files manager's own
        // destruction is not logged.
        core->SetLogEnabled(false);
    }
    std::vector<std::string> lifetime;
    for (const std::string& message : LogMessages()) {
        if (message.find("klasy TZent2D") != std::string::npos ||
            message.find("klasy TZentFilesManager") != std::string::npos) {
            lifetime.push_back(message);
        }
    }
    EXPECT_EQ(lifetime, (std::vector<std::string>{
                            "Tworzenie klasy TZentFilesManager. Wersja 0.02 z dnia 25.VI.2006.",
                            "Tworzenie klasy TZent2D. Wersja 0.03 z dnia 25.VI.2006.",
                            "Niszczenie klasy TZent2D."}));
}

// Without a device, no texture loads and no slot is taken. The back buffer is 0x0, so only a
// sprite whose left edge is at 0 passes the visibility check. Render still counts that record, but
// neither Render, Draw nor DrawBackground creates a buffer or draws anything.
TEST_F(ServicesTest, WithoutADeviceTheBatcherAndTheTableDrawAndLoadNothing) {
    WriteSolidPicture("a.png", 8, 8, 0xFFFF0000);
    auto core = NewCore();
    TZent2D* batch = core->Get2D();
    TZentFilesManager* files = core->GetFilesManager();
    EXPECT_EQ(files->LoadTexture("a.png", -1, -1, 0, true, false), -1);
    EXPECT_EQ(files->Textures.size(), 0u);
    // The back buffer has no size yet: only sprites at the origin are on screen.
    batch->AddSprite(-1, kWhite, 0, 0, 4, 4, -1, -1, -1, -1, kWhite, kWhite, kWhite, false, false);
    batch->AddSprite(-1, kWhite, 1, 0, 4, 4, -1, -1, -1, -1, kWhite, kWhite, kWhite, false, false);
    EXPECT_EQ(batch->Primitives.size(), 1u);
    batch->Render();
    batch->Draw();
    batch->BackgroundTexture = 0;
    batch->DrawBackground();
    EXPECT_EQ(batch->PrimitiveCount, 1);
    EXPECT_FALSE(batch->VertexBuffer);
}
