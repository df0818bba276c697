// Rendered pixels of small scenes, compared with exact values.
#include "D3D9TestSupport.h"

#include "platform/d3d9/SpanKernels.h"

#include <random>

using namespace d3d9test;

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Uses DeviceFixture as it is; each test makes its own device size.
class Render : public DeviceFixture {};

// Columns of row y that differ from the background colour.
std::vector<int> CoveredColumns(const std::vector<uint32_t>& row, uint32_t background) {
    // Collects the indices in row order, so the result can be compared directly with an expected
    // column list.
    std::vector<int> covered;
    for (size_t x = 0; x < row.size(); ++x) {
        if (row[x] != background) {
            covered.push_back(static_cast<int>(x));
        }
    }
    return covered;
}

TEST_F(Render, SixtyFourPixelPictureOverXToXPlus63ShowsTexelsZeroTo62) {
    // 128x64 leaves room around the quad, so pixels drawn outside it would be caught.
    MakeDevice(128, 64);
    // Every texel of a 64x32 picture distinct: its column in blue, its row in green.
    ComPtr<IDirect3DTexture9> tex = MakeTexture(64, 32, {});
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            // The column (0..63) goes in blue and the row (0..31) in green, so each pixel shows
            // which texel was sampled.
            tex->Pixels()[y * 64 + x] = 0xFF000000 | (y << 8) | x;
        }
    }
    device->SetTexture(0, tex.Get());
    // The batcher's default size: X..X + width - 1, Y..Y + height - 1.
    ASSERT_EQ(DrawQuad(10, 20, 73, 51, kWhite), D3D_OK);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            // 73 and 51 are excluded: right and bottom edges take no pixels, so the quad covers
            // columns 10..72 and rows 20..50, and pixel (x, y) must show texel (x - 10, y - 20).
            const bool inside = x >= 10 && x <= 72 && y >= 20 && y <= 50;
            const uint32_t expected =
                inside ? 0xFF000000 | (static_cast<uint32_t>(y - 20) << 8) | (x - 10) : kBlack;
            ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(Render, FillRuleTakesLeftAndTopEdgesOnly) {
    struct Case {
        float x0, x1;
        std::vector<int> columns;
    };
    // Column c is covered when x0 <= c < x1, with pixel centres at whole numbers: 0.5..2.5 covers
    // 1 and 2, 0.99..2.0 covers only 1, 1.01..1.99 covers none, and -5..3 and 13.5..20 are clipped
    // to the 16-wide target.
    const Case cases[] = {
        {2.0f, 5.0f, {2, 3, 4}},  {0.5f, 2.5f, {1, 2}},     {0.4f, 0.6f, {}},
        {-5.0f, 3.0f, {0, 1, 2}}, {13.5f, 20.0f, {14, 15}}, {3.0f, 3.0f, {}},
        {1.01f, 1.99f, {}},       {0.99f, 2.0f, {1}},
    };
    for (const Case& c : cases) {
        MakeDevice(16, 4);
        device->SetTexture(0, nullptr);
        // Rows 1.0 to 2.0 cover row 1 alone by the same rule, which the checks on rows 0 and 2
        // confirm.
        ASSERT_EQ(DrawQuad(c.x0, 1.0f, c.x1, 2.0f, 0xFFFF0000), D3D_OK);
        EXPECT_EQ(CoveredColumns(Row(1), kBlack), c.columns) << c.x0 << ".." << c.x1;
        EXPECT_EQ(CoveredColumns(Row(0), kBlack), std::vector<int>{});
        EXPECT_EQ(CoveredColumns(Row(2), kBlack), std::vector<int>{});
        // Each case starts again from a fresh fixture and device, so an earlier case's pixels
        // cannot show through.
        TearDown();
        SetUp();
    }
}

TEST_F(Render, TrianglesSharingEdgesCoverEveryPixelOnce) {
    MakeDevice(16, 16);
    device->SetTexture(0, nullptr);
    // A fan around an off-centre point: every pixel of the square blended exactly once.
    const uint32_t c = 0x80FFFFFF;
    // A fan about (5.3, 6.7) through the corners of the square 1..12, closing back at (1, 1): four
    // triangles that share edges at fractional slopes.
    const std::vector<Vertex> fan = {{5.3f, 6.7f, 1, 1, c, 0, 0}, {1, 1, 1, 1, c, 0, 0},
                                     {12, 1, 1, 1, c, 0, 0},      {12, 12, 1, 1, c, 0, 0},
                                     {1, 12, 1, 1, c, 0, 0},      {1, 1, 1, 1, c, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 4, fan.data(), sizeof(Vertex)), D3D_OK);
    // The colour a single blend of c over the black clear gives.
    const uint32_t once = platform::d3d9::BlendSrcAlpha(c, kBlack);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // By the fill rule the square 1..12 covers columns and rows 1 to 11.
            const bool inside = x >= 1 && x < 12 && y >= 1 && y < 12;
            ASSERT_EQ(Pixel(x, y), inside ? once : kBlack) << x << "," << y;
        }
    }
}

TEST_F(Render, UntexturedQuadShowsTheVertexColourAlone) {
    MakeDevice(8, 8);
    // With blending off, the vertex alpha 0x12 is written as it stands.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTexture(0, nullptr);
    ASSERT_EQ(DrawQuad(0, 0, 4, 4, 0x12345678), D3D_OK);
    EXPECT_EQ(Pixel(0, 0), 0x12345678u);
    EXPECT_EQ(Pixel(3, 3), 0x12345678u);
    // (4, 4) is outside because the right and bottom edges at 4 are excluded.
    EXPECT_EQ(Pixel(4, 4), kBlack);
}

TEST_F(Render, AlphaBlendsOverAKnownBackground) {
    MakeDevice(8, 2);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
    // Untextured half-transparent red; then a grey texel modulated by a half-transparent white.
    device->SetTexture(0, nullptr);
    ASSERT_EQ(DrawQuad(0, 0, 4, 2, 0x80FF0000), D3D_OK);
    ComPtr<IDirect3DTexture9> grey = MakeTexture(1, 1, {0xFF808080});
    device->SetTexture(0, grey.Get());
    ASSERT_EQ(DrawQuad(4, 0, 8, 2, 0x80FFFFFF), D3D_OK);
    // (s * a + d * (255 - a)) / 255 per channel, rounded.
    EXPECT_EQ(Pixel(0, 0), 0xBF902030u);
    // The grey 0x80 times white stays 0x80, so red: (128 * 128 + 32 * 127) / 255 = 80.2, which
    // rounds to 0x50.
    EXPECT_EQ(Pixel(4, 0), 0xBF506070u);
}

TEST_F(Render, ColourKeyHolesShowTheBackground) {
    MakeDevice(4, 1);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Keyed texels are ARGB 0 after loading; opaque ones are copied under a white colour.
    ComPtr<IDirect3DTexture9> tex = MakeTexture(4, 1, {0xFFFF0000, 0, 0xFF00FF00, 0});
    device->SetTexture(0, tex.Get());
    ASSERT_EQ(DrawQuad(0, 0, 4, 1, kWhite), D3D_OK);
    // The zero texels have alpha 0, so the blue clear shows through columns 1 and 3 unchanged.
    EXPECT_EQ(Row(0), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF0000FF}));
}

TEST_F(Render, MirroredFrameCellWrapsAtItsRightEdge) {
    MakeDevice(4, 1);
    ComPtr<IDirect3DTexture9> tex =
        MakeTexture(4, 1, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004});
    device->SetTexture(0, tex.Get());
    // Frame 1 of two columns, mirrored: u runs from 1.0 down to 0.5 over a cell + 1 wide quad.
    ASSERT_EQ(DrawQuad(0, 0, 3, 1, kWhite, 1.0f, 0.0f, 0.5f, 1.0f), D3D_OK);
    // u = 1.0 wraps to texel 0; then texels 3 and 2.
    EXPECT_EQ(Row(0), (std::vector<uint32_t>{0xFF000001, 0xFF000004, 0xFF000003, kBlack}));
}

TEST_F(Render, PointSamplingScalesA2x2TextureIntoBlocks) {
    MakeDevice(4, 4);
    ComPtr<IDirect3DTexture9> tex =
        MakeTexture(2, 2, {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444});
    device->SetTexture(0, tex.Get());
    ASSERT_EQ(DrawQuad(0, 0, 4, 4, kWhite), D3D_OK);
    const std::vector<uint32_t> expected = {0xFF111111, 0xFF111111, 0xFF222222, 0xFF222222,
                                            0xFF111111, 0xFF111111, 0xFF222222, 0xFF222222,
                                            0xFF333333, 0xFF333333, 0xFF444444, 0xFF444444,
                                            0xFF333333, 0xFF333333, 0xFF444444, 0xFF444444};
    // Point sampling a 2x2 texture over 4x4 pixels gives a 2x2 block per texel.
    EXPECT_EQ(Frame(), expected);
}

TEST_F(Render, LinearSamplingBlendsNeighboursAndWraps) {
    MakeDevice(4, 1);
    ComPtr<IDirect3DTexture9> tex = MakeTexture(2, 1, {kBlack, kWhite});
    device->SetTexture(0, tex.Get());
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    ASSERT_EQ(DrawQuad(0, 0, 4, 1, kWhite), D3D_OK);
    // Texel centres at u 0.25 and 0.75; pixel 0 lies half-way between texel 0 and, wrapped, 1.
    EXPECT_EQ(Row(0), (std::vector<uint32_t>{0xFF808080, kBlack, 0xFF808080, kWhite}));
}

TEST_F(Render, ModulatesTheTextureByTheVertexColour) {
    MakeDevice(2, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    ComPtr<IDirect3DTexture9> tex = MakeTexture(1, 1, {0xFF80FF40});
    device->SetTexture(0, tex.Get());
    ASSERT_EQ(DrawQuad(0, 0, 2, 1, 0x80FF8000), D3D_OK);
    // Each channel is texel * vertex / 255: red 0x80 * 0xFF, green 0xFF * 0x80 and blue 0x40 * 0
    // give 0x80, 0x80, 0x00; alpha 0xFF * 0x80 gives 0x80.
    EXPECT_EQ(Pixel(0, 0), 0x80808000u);
    // With the colour stage selecting the texture alone, the vertex colour only sets alpha.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(DrawQuad(0, 0, 2, 1, 0x80FF8000), D3D_OK);
    // The colour comes from the texel alone (0x80FF40), while alpha is still modulated to 0x80.
    EXPECT_EQ(Pixel(0, 0), 0x8080FF40u);
}

TEST_F(Render, CullsCounterClockwiseQuadsByDefault) {
    MakeDevice(4, 4);
    device->SetTexture(0, nullptr);
    // Right to left: counter-clockwise on screen.
    ASSERT_EQ(DrawQuad(4, 0, 0, 4, 0xFFFF0000), D3D_OK);
    // Nothing is drawn under the default cull mode.
    EXPECT_EQ(Pixel(1, 1), kBlack);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(DrawQuad(4, 0, 0, 4, 0xFFFF0000), D3D_OK);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
}

TEST_F(Render, PointListDrawsOnePixelPerPoint) {
    MakeDevice(4, 4);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    const std::vector<Vertex> points = {{1, 2, 1, 1, 0xFF00FF00, 0, 0},
                                        {2.5f, 0.5f, 1, 1, 0xFF0000FF, 0, 0},
                                        {9, 9, 1, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 3, points.data(), sizeof(Vertex)), D3D_OK);
    std::vector<uint32_t> expected(16, kBlack);
    // The point at (1, 2) lights pixel index 2 * 4 + 1, and the point at (2.5, 0.5) lights column
    // 2 of row 0; (9, 9) is off the 4x4 target and is dropped.
    expected[2 * 4 + 1] = 0xFF00FF00;
    expected[0 * 4 + 2] = 0xFF0000FF;
    EXPECT_EQ(Frame(), expected);
}

TEST_F(Render, LongDrawCallsKeepTheirOrder) {
    MakeDevice(2, 1);
    device->SetTexture(0, nullptr);
    // More points than the device holds back at once: the last one drawn stays on top.
    std::vector<Vertex> points(70001, Vertex{0, 0, 1, 1, 0xFF00FF00, 0, 0});
    points.back().color = 0xFFFF0000;
    points[1000].x = 1;
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, static_cast<UINT>(points.size()),
                                      points.data(), sizeof(Vertex)),
              D3D_OK);
    // Pixel 0 must hold the last point's red and pixel 1 the green of point 1000, so every point
    // is drawn in order.
    EXPECT_EQ(Row(0), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00}));
}

// Random sprites drawn through the rectangle path (strips) and the triangle path (lists), with
// vector and plain kernels, held back and drawn in bands or each drawn at once: every way gives
// the same frame.
TEST_F(Render, EveryPathGivesTheSamePixels) {
    // A fixed seed makes every run draw the same sprites.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20.0f, 160.0f), size(1.0f, 70.0f), uv(-0.5f, 1.5f);
    std::vector<std::vector<Vertex>> quads;
    std::vector<uint32_t> colours = {kWhite, 0x80FFFFFF, 0x64000000, 0xFF80C0FF, 0x00FFFFFF};
    for (int i = 0; i < 60; ++i) {
        float x = pos(rng), y = pos(rng);
        // Every third sprite gets whole-number corners; odd sprites span u 0..1 and even ones
        // random u; every fifth has u reversed, so it is mirrored.
        if (i % 3 == 0) {
            x = std::round(x);
            y = std::round(y);
        }
        float u1 = i % 2 ? 0.0f : uv(rng), u2 = i % 2 ? 1.0f : uv(rng);
        if (i % 5 == 0) {
            std::swap(u1, u2);
        }
        quads.push_back(QuadVertices(x, y, x + size(rng), y + size(rng),
                                     colours[i % colours.size()], u1, 0.0f, u2, 1.0f));
    }
    ComPtr<IDirect3DTexture9> tex = MakeTexture(8, 4, {});
    for (int i = 0; i < 32; ++i) {
        // The alpha cycles through 0, 255 and a partial 40 * i mod 256, so every blend case
        // appears; the colour 0x010305 * (i + 1) is distinct for each texel and fits in 24 bits up
        // to i = 31.
        const uint32_t alpha = i % 4 == 0 ? 0 : i % 4 == 1 ? 255 : 40 * i % 256;
        tex->Pixels()[i] = (alpha << 24) | (0x010305u * (i + 1));
    }
    using platform::d3d9::KernelSet;
    // Each call builds a fresh 80x150 device, forces the chosen kernel set, reads the frame, puts
    // the limit back to Avx512 and resets the fixture, so that no call's state carries into the
    // next.
    auto render = [&](bool lists, bool linear, KernelSet kernels, bool eachAtOnce = false) {
        MakeDevice(80, 150);
        platform::d3d9::KernelLimit() = kernels;
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF406080, 1.0f, 0);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, linear ? D3DTEXF_LINEAR : D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, linear ? D3DTEXF_LINEAR : D3DTEXF_POINT);
        for (size_t i = 0; i < quads.size(); ++i) {
            // Every seventh sprite is untextured.
            device->SetTexture(0, i % 7 == 6 ? nullptr : tex.Get());
            const std::vector<Vertex>& q = quads[i];
            if (lists) {
                // The strip's vertices q0..q3 split into the triangles q0 q1 q2 and q1 q3 q2,
                // which keep the strip's winding.
                const std::vector<Vertex> tris = {q[0], q[1], q[2], q[1], q[3], q[2]};
                device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, tris.data(), sizeof(Vertex));
            } else {
                device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q.data(), sizeof(Vertex));
            }
            if (eachAtOnce) {
                int w = 0, h = 0, pitch = 0;
                device->SeamBackBuffer(w, h, pitch); // reading the frame draws what waits
            }
        }
        std::vector<uint32_t> frame = Frame();
        platform::d3d9::KernelLimit() = KernelSet::Avx512;
        TearDown();
        SetUp();
        return frame;
    };
    for (bool linear : {false, true}) {
        // The reference is the plain kernels drawing strips that are held back; every other path
        // must match it pixel for pixel.
        const std::vector<uint32_t> reference = render(false, linear, KernelSet::Plain);
        EXPECT_EQ(render(true, linear, KernelSet::Plain), reference) << "linear " << linear;
        EXPECT_EQ(render(false, linear, KernelSet::Plain, true), reference) << "linear " << linear;
        for (KernelSet kernels : {KernelSet::Avx2, KernelSet::Avx512}) {
            const int set = static_cast<int>(kernels);
            EXPECT_EQ(render(false, linear, kernels), reference) << linear << " " << set;
            EXPECT_EQ(render(true, linear, kernels), reference) << linear << " " << set;
        }
    }
}

} // namespace
