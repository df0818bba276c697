// Renders one typical frame of play, many times, through our device and through SDL2's
// software renderer (SDL_RenderGeometry over an ARGB8888 surface), and prints the medians:
//   ours median_ms=<n>
//   sdl2 median_ms=<n>
//   ratio=<ours / sdl2>
// The pictures are written as files and loaded with D3DXCreateTextureFromFileExA (the engine's
// texture table loads them the same way) with a magenta colour key.
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3dx9.h"
#include "platform/window/WindowBackend.h"

#include <SDL.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <time.h>
#include <vector>

namespace {

// The size of both renderers' targets, and the magenta key that marks texels to drop: Make writes
// it into keyed pictures, and texture loading is given it as the colour key.
constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kKey = 0xFFFF00FF;

// One picture as packed 0xAARRGGBB words in row-major order, width times height of them.
struct Picture {
    int width, height;
    std::vector<uint32_t> argb;
};

// Pictures in the manner of the game's: opaque scenery, keyed sprites, soft particles.
Picture Make(int w, int h, int kind, uint32_t seed) {
    Picture p{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The base colour of every kind is opaque, with red rising with x, green rising with y
            // and blue a random 0..63; at x = 512 of w = 1024, red is 512 * 255 / 1024 = 127.
            uint32_t c = 0xFF000000 | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | (rng() & 0x3F);
            if (kind == 1) { // keyed sprite: an ellipse on magenta
                const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                // Coordinates are normalised so the ellipse touches the picture's edges; pixels
                // whose squared distance exceeds 0.9 lie outside it and become the key.
                if (dx * dx + dy * dy > 0.9) {
                    c = kKey;
                }
            } else if (kind == 2) { // particle: alpha falling off from the centre
                const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
                const double a = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
                // Alpha falls linearly with distance from the centre, from 255 at the centre to 0
                // at the edge and beyond, over a fixed warm colour.
                c = (static_cast<uint32_t>(a * 255) << 24) | 0xFFC080;
            } else if (kind == 3) { // parallax layer: keyed hills on the lower part
                // Rows above a wavy line a third of the way down are keyed; for h = 200 that line
                // swings between about rows 46 and 86.
                if (y < h / 3 + static_cast<int>(20 * std::sin(x / 17.0))) {
                    c = kKey;
                }
            }
            p.argb[static_cast<size_t>(y) * w + x] = c;
        }
    }
    return p;
}

// Unpacks each ARGB word into the R, G, B, A byte order the PNG writer takes; each byte store
// keeps only the low eight bits of the shifted word.
void WritePng(const std::string& path, const Picture& p) {
    std::vector<unsigned char> rgba(p.argb.size() * 4);
    for (size_t i = 0; i < p.argb.size(); ++i) {
        const uint32_t c = p.argb[i];
        rgba[4 * i] = c >> 16;
        rgba[4 * i + 1] = c >> 8;
        rgba[4 * i + 2] = c;
        rgba[4 * i + 3] = c >> 24;
    }
    stbi_write_png(path.c_str(), p.width, p.height, 4, rgba.data(), p.width * 4);
}

// One textured rectangle with inclusive corners (x, y) and (x2, y2). A texture of -1 means
// untextured, and the default u/v span the whole texture.
struct Sprite {
    int texture;
    float x, y, x2, y2;
    uint32_t color;
    float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
};

// Indexes the sizes, kinds and textures tables; Count is their length.
enum Tex { Background, Sky, Parallax, Tile, Particle, Player, Enemy, Hud, Count };

// The frame: sky, parallax, tiles with shadows, particles, player, enemies, HUD, two fades.
std::vector<Sprite> Frame(const int (&size)[Count][2]) {
    std::vector<Sprite> s;
    std::mt19937 rng(42);
    auto at = [&](int t, float x, float y, uint32_t color) {
        // Corners are inclusive, so a 128-wide tile at x = 0 ends at x2 = 127.
        s.push_back({t, x, y, x + size[t][0] - 1, y + size[t][1] - 1, color});
    };
    s.push_back({Sky, 0, 0, kWidth - 1, kHeight - 1, 0xFFFFFFFF});
    // Places 19 layers on a five-column grid, with x at -40, 220, 480, 740 and 1000 and y at 40,
    // 210, 380 and 550; the last row holds four.
    for (int i = 0; i < 19; ++i) {
        at(Parallax, static_cast<float>(i % 5 * 260 - 40), static_cast<float>(i / 5 * 170 + 40),
           0xFFFFFFFF);
    }
    // Lays out 150 tiles in ten rows of fifteen, 70 apart across from x = -30 and 75 apart down.
    // Each tenth tile also gets a black shadow copy, offset by 8, with alpha 0x64.
    for (int i = 0; i < 150; ++i) {
        const float x = static_cast<float>(i % 15 * 70 - 30), y = static_cast<float>(i / 15 * 75);
        at(Tile, x, y, 0xFFFFFFFF);
        if (i % 10 == 0) {
            at(Tile, x + 8, y + 8, 0x64000000);
        }
    }
    std::uniform_real_distribution<float> px(-40, kWidth), py(-40, kHeight);
    for (int i = 0; i < 300; ++i) {
        // The alpha byte cycles by i % 4 through 255, 191, 127 and 63, so particles blend at four
        // strengths.
        at(Particle, std::round(px(rng)), std::round(py(rng)), 0xFFFFFFFF - ((i % 4) << 30));
    }
    at(Player, 430, 500, 0xFFFFFFFF);
    for (int i = 0; i < 30; ++i) {
        at(Enemy, std::round(px(rng)), std::round(py(rng)), 0xFFFFFFFF);
        if (i % 2) {
            // Swapping u1 and u2 samples the texture right to left, which mirrors each odd enemy.
            std::swap(s.back().u1, s.back().u2); // facing left
        }
    }
    for (int i = 0; i < 20; ++i) {
        at(Hud, static_cast<float>(10 + i * 50), 10, 0xFFFFFFFF);
    }
    // Two untextured full-screen fades: the first with alpha 0, the second half-opaque black.
    s.push_back({-1, 0, 0, kWidth - 1, kHeight - 1, 0x00000000});
    s.push_back({-1, 0, 0, kWidth - 1, kHeight - 1, 0x80000000});
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // For an even count this takes the upper of the two middle values, for example index 100 of
    // 200.
    return v[v.size() / 2];
}

// Calls frame the given number of times and returns each call's wall time in milliseconds, in call
// order.
template <class F> std::vector<double> Time(int frames, F&& frame) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    return ms;
}

// The layout matches the FVF set on the device: a pre-transformed position, a diffuse colour and
// one texture coordinate. sizeof(Vertex) is the stride for both draw paths.
struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

} // namespace

int main(int argc, char** argv) {
    // Takes the frame count from the first argument, at least 1; a non-number reads as 0 and so
    // runs one frame.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // Width and height for each Tex entry; kinds picks Make's style: 0 opaque, 1 keyed ellipse, 2
    // particle, 3 keyed hills.
    const int sizes[Count][2] = {{1024, 768}, {256, 192}, {300, 200}, {128, 128},
                                 {50, 50},    {156, 190}, {100, 100}, {48, 48}};
    const int kinds[Count] = {0, 0, 3, 1, 2, 1, 1, 1};
    // A scratch directory for the PNGs, removed again before exit.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorbel_scene_bench";
    std::filesystem::create_directories(dir);
    std::vector<Picture> pictures;
    std::vector<std::string> files;
    for (int t = 0; t < Count; ++t) {
        // Seed 100 + t keeps every run's pictures the same while giving each texture its own
        // noise.
        pictures.push_back(Make(sizes[t][0], sizes[t][1], kinds[t], 100 + t));
        files.push_back((dir / ("tex" + std::to_string(t) + ".png")).string());
        WritePng(files.back(), pictures.back());
    }
    const std::vector<Sprite> sprites = Frame(sizes);

    // --- Our device ---------------------------------------------------------------------------
    platform::HeadlessBackend backend;
    // The backend is installed before the window is made, and uninstalled again before exit.
    platform::InstallBackend(&backend);
    HWND window = backend.CreateWindow(platform::WindowDesc{"bench", 0, 0, kWidth, kHeight});
    ComPtr<IDirect3D9> d3d;
    d3d.Attach(Direct3DCreate9(D3D_SDK_VERSION));
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ComPtr<IDirect3DDevice9> device;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 &pp, device.ReleaseAndGetAddressOf()))) {
        std::fprintf(stderr, "no device\n");
        return 1;
    }
    // Source-over blending: result = src * srcAlpha + dst * (1 - srcAlpha).
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The drawn alpha is texture alpha times vertex alpha, so a sprite's colour alpha scales its
    // opacity.
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // Point sampling for both magnification and minification, so neighbouring texels are never
    // filtered together.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    std::vector<ComPtr<IDirect3DTexture9>> textures(Count);
    for (int t = 0; t < Count; ++t) {
        // The size comes from the file, with one mip level and 32-bit ARGB; texels equal to kKey
        // are treated as the colour key.
        if (FAILED(D3DXCreateTextureFromFileExA(
                device.Get(), files[t].c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                D3DPOOL_DEFAULT, D3DX_FILTER_POINT, D3DX_FILTER_BOX, kKey, nullptr, nullptr,
                textures[t].ReleaseAndGetAddressOf()))) {
            std::fprintf(stderr, "cannot load %s\n", files[t].c_str());
            return 1;
        }
    }
    std::vector<Vertex> batch;
    // Draws one frame through our device: clear, background, then every sprite from a single
    // vertex buffer. The buffer is rebuilt every frame, so its creation and fill count in the
    // timing.
    auto ours = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        // The unstretched background, drawn from user memory as the batcher does.
        const float bw = static_cast<float>(sizes[Background][0] - 1);
        const float bh = static_cast<float>(sizes[Background][1] - 1);
        // Strip order is top-left, top-right, bottom-left, bottom-right; z = 1 and rhw = 1 because
        // positions are already in screen pixels.
        const Vertex bg[4] = {{0, 0, 1, 1, 0xFFFFFFFF, 0, 0},
                              {bw, 0, 1, 1, 0xFFFFFFFF, 1, 0},
                              {0, bh, 1, 1, 0xFFFFFFFF, 0, 1},
                              {bw, bh, 1, 1, 0xFFFFFFFF, 1, 1}};
        device->SetTexture(0, textures[Background].Get());
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, bg, sizeof(Vertex));
        // The batch: one vertex buffer a frame, one strip a sprite.
        batch.clear();
        for (const Sprite& s : sprites) {
            // Uses the same corner order as the background, four vertices per sprite, so sprite
            // i's strip starts at vertex 4 * i.
            batch.push_back({s.x, s.y, 1, 1, s.color, s.u1, s.v1});
            batch.push_back({s.x2, s.y, 1, 1, s.color, s.u2, s.v1});
            batch.push_back({s.x, s.y2, 1, 1, s.color, s.u1, s.v2});
            batch.push_back({s.x2, s.y2, 1, 1, s.color, s.u2, s.v2});
        }
        // Released when the lambda returns, so each frame allocates a fresh buffer.
        ComPtr<IDirect3DVertexBuffer9> vb;
        const UINT bytes = static_cast<UINT>(batch.size() * sizeof(Vertex));
        device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, 0x144, D3DPOOL_DEFAULT,
                                   vb.ReleaseAndGetAddressOf(), nullptr);
        void* data = nullptr;
        // An offset and size of 0 lock the whole buffer; DISCARD gives up its old contents.
        vb->Lock(0, 0, &data, D3DLOCK_DISCARD);
        std::memcpy(data, batch.data(), bytes);
        vb->Unlock();
        device->SetStreamSource(0, vb.Get(), 0, sizeof(Vertex));
        for (size_t i = 0; i < sprites.size(); ++i) {
            const int t = sprites[i].texture;
            // A negative index draws the fade with no texture, from the vertex colour alone.
            device->SetTexture(0, t < 0 ? nullptr : textures[t].Get());
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, static_cast<UINT>(4 * i), 2);
        }
        device->EndScene();
    };
    // Times everything from the clear through EndScene; nothing is presented.
    const double oursMs = Median(Time(frames, ours));

    // --- SDL2's software renderer -------------------------------------------------------------
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into target, an ARGB8888 surface the size of the screen.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    // Both results are checked together, after both calls.
    if (!target || !renderer) {
        std::fprintf(stderr, "no SDL software renderer: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<SDL_Texture*> sdlTextures(Count);
    for (int t = 0; t < Count; ++t) {
        // The same texels as our textures, colour key applied.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sizes[t][0], sizes[t][1], 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        // The copy length comes from the picture's texel count, so the texture's pixels must hold
        // at least that many words in the same row order.
        std::memcpy(s->pixels, textures[t]->Pixels(), pictures[t].argb.size() * 4);
        sdlTextures[t] = SDL_CreateTextureFromSurface(renderer, s);
        // Setting the blend mode per texture makes alpha in the texels composite source-over, as
        // on our device.
        SDL_SetTextureBlendMode(sdlTextures[t], SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    // Two triangles, 0-1-3 and 0-3-2, over the corner order the quad lambda uses: top-left,
    // top-right, bottom-left, bottom-right.
    const int indices[6] = {0, 1, 3, 0, 3, 2};
    auto quad = [&](SDL_Texture* tex, float x, float y, float x2, float y2, uint32_t c, float u1,
                    float v1, float u2, float v2) {
        // Splits the ARGB word into SDL_Color's r, g, b, a bytes; 0x80000000 gives black at alpha
        // 128.
        const SDL_Color color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8),
                              static_cast<Uint8>(c), static_cast<Uint8>(c >> 24)};
        const SDL_Vertex v[4] = {{{x, y}, color, {u1, v1}},
                                 {{x2, y}, color, {u2, v1}},
                                 {{x, y2}, color, {u1, v2}},
                                 {{x2, y2}, color, {u2, v2}}};
        SDL_RenderGeometry(renderer, tex, v, 4, indices, 6);
    };
    // The renderer's draw blend mode, which draws without a texture, such as the two fades, use.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto sdl = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // Null rectangles copy the whole texture over the whole target; both are 1024 by 768.
        SDL_RenderCopy(renderer, sdlTextures[Background], nullptr, nullptr);
        for (const Sprite& s : sprites) {
            SDL_Texture* tex = s.texture < 0 ? nullptr : sdlTextures[s.texture];
            if (s.texture == Sky) { // its triangle path fails on a full-width textured quad
                // The quad is cut at the middle of both x and u, so for x 0..1023 the halves meet
                // at x 511.5 and u 0.5.
                const float mx = (s.x + s.x2) / 2, mu = (s.u1 + s.u2) / 2;
                quad(tex, s.x, s.y, mx, s.y2, s.color, s.u1, s.v1, mu, s.v2);
                quad(tex, mx, s.y, s.x2, s.y2, s.color, mu, s.v1, s.u2, s.v2);
            } else {
                quad(tex, s.x, s.y, s.x2, s.y2, s.color, s.u1, s.v1, s.u2, s.v2);
            }
        }
        // Flushing makes the queued commands draw now, inside the timed call.
        SDL_RenderFlush(renderer);
    };
    const double sdlMs = Median(Time(frames, sdl));

    std::printf("ours median_ms=%.3f\n", oursMs);
    std::printf("sdl2 median_ms=%.3f\n", sdlMs);
    // A value above 1 means our device took longer per frame than SDL2's renderer.
    std::printf("ratio=%.3f\n", oursMs / sdlMs);
    for (SDL_Texture* t : sdlTextures) {
        SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    platform::InstallBackend(nullptr);
    // Removes the PNGs written at the start.
    std::filesystem::remove_all(dir);
    return 0;
}
