// The device: states, resources, the call log of the test seam, and draws handed to the
// rasterizer after the vertices are fetched and the primitives assembled.
#include "platform/d3d9/DeviceState.h"
#include "platform/window/WindowBackend.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstring>

using namespace platform::d3d9;

namespace {

// Appends the call to the device's log only while the global seam setting recordCalls is on, so
// with recording off no call leaves a trace. Callers differ in whether they record before or after
// validating, which decides whether rejected calls appear in the log.
void Record(DeviceState& s, DeviceCall::Kind kind, DWORD a = 0, DWORD b = 0, DWORD c = 0,
            const void* object = nullptr) {
    if (Seam().recordCalls) {
        s.log.push_back(DeviceCall{kind, a, b, c, object});
    }
}

// Sets the starting values the constructor relies on. Depth testing follows whether the present
// parameters asked for an automatic depth buffer. Stage 0 modulates the texture by the current
// colour and takes alpha from the texture, while every other stage is disabled. Every sampler
// wraps, uses point filtering and has no mip filter.
void SetDefaultStates(DeviceState& s) {
    auto& rs = s.renderStates;
    rs[D3DRS_ZENABLE] = s.params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = 2; // Gouraud
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_BLENDOPALPHA] = 1; // add
    for (int stage = 0; stage < kStages; ++stage) {
        auto& ts = s.stageStates[stage];
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    }
    for (auto& ss : s.samplerStates) {
        ss[D3DSAMP_ADDRESSU] = ss[D3DSAMP_ADDRESSV] = ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
    }
}

// Which of texel and diffuse a stage-0 operation keeps for one channel group, as the "or" masks
// of a modulation: a kept input is modulated, a dropped one is replaced by all ones.
void StageMasks(DWORD op, DWORD arg1, DWORD arg2, uint32_t channels, uint32_t& texelOr,
                uint32_t& diffuseOr) {
    // The low four bits of an argument pick its source: the texture counts as bit 1 and any other
    // source counts as bit 2 (diffuse). For example, MODULATE with TEXTURE and CURRENT gives 3, so
    // neither mask is set and both inputs are multiplied. SELECTARG1 with TEXTURE gives 1, so the
    // diffuse channels become all ones and only the texel shows.
    auto uses = [&](DWORD arg) { return (arg & 0xF) == D3DTA_TEXTURE ? 1 : 2; };
    int used = 0;
    switch (op) {
    case D3DTOP_SELECTARG1:
        used = uses(arg1);
        break;
    case D3DTOP_SELECTARG2:
        used = uses(arg2);
        break;
    case D3DTOP_MODULATE:
        used = uses(arg1) | uses(arg2);
        break;
    default: // disabled: the diffuse colour passes
        used = 2;
        break;
    }
    // An input that is not used is forced to all ones in these channels, so the multiply leaves
    // the other input unchanged.
    if (!(used & 1)) {
        texelOr |= channels;
    }
    if (!(used & 2)) {
        diffuseOr |= channels;
    }
}

// Any filter other than none or point counts as linear, including anisotropic or other values the
// device does not model.
bool Linear(DWORD filter) {
    return filter != D3DTEXF_NONE && filter != D3DTEXF_POINT;
}

// Builds the per-draw pipeline from stage 0, sampler 0 and the blend and cull render states only.
// A bound texture with zero width or height is treated as no texture, so the rasterizer never
// samples an empty image.
RasterPipeline MakePipeline(const DeviceState& s) {
    RasterPipeline p;
    const auto& ts = s.stageStates[0];
    if (const auto* tex = static_cast<const IDirect3DTexture9*>(s.textures[0].Get())) {
        p.texels = tex->Pixels();
        p.texWidth = static_cast<int>(tex->Width());
        p.texHeight = static_cast<int>(tex->Height());
        if (p.texWidth == 0 || p.texHeight == 0) {
            p.texels = nullptr;
        }
    }
    // The colour group covers the low 24 bits and alpha covers the top 8, so each stage operation
    // fills its own part of the same two masks.
    if (p.texels) {
        StageMasks(ts[D3DTSS_COLOROP], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2], 0x00FFFFFF,
                   p.texelOr, p.diffuseOr);
        StageMasks(ts[D3DTSS_ALPHAOP], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2], 0xFF000000,
                   p.texelOr, p.diffuseOr);
        const auto& ss = s.samplerStates[0];
        p.magLinear = Linear(ss[D3DSAMP_MAGFILTER]);
        p.minLinear = Linear(ss[D3DSAMP_MINFILTER]);
    }
    // Without a texture the vertex colour alone shows.
    // The engine blends with source alpha only; the device's own default pair (one, zero)
    // copies the source, as drawing without blending does.
    p.blend = s.renderStates[D3DRS_ALPHABLENDENABLE] != 0 &&
              s.renderStates[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
              s.renderStates[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA;
    // Any cull value other than none or clockwise, including values outside the enumeration, falls
    // back to counter-clockwise.
    const DWORD cull = s.renderStates[D3DRS_CULLMODE];
    p.cull = cull == D3DCULL_NONE || cull == D3DCULL_CW ? static_cast<D3DCULL>(cull) : D3DCULL_CCW;
    return p;
}

// Bytes of one vertex of a format the device draws, 0 for one it does not.
UINT VertexSize(DWORD fvf) {
    // Only pre-transformed positions are drawable, optionally followed by a diffuse colour and one
    // texture coordinate set; any other FVF bit, or a missing XYZRHW, gives 0 and the draw is
    // rejected. For example, XYZRHW|DIFFUSE|TEX1 gives 16+4+8 = 28 bytes.
    if ((fvf & ~(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0 || !(fvf & D3DFVF_XYZRHW)) {
        return 0;
    }
    return 16 + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) + ((fvf & D3DFVF_TEX1) ? 8 : 0);
}

// Counts the vertices a draw reads, where 0 marks an unsupported type such as line lists. A list
// needs 3 vertices per triangle. A strip or fan needs count+2, so 4 strip triangles read 6
// vertices. A point list of 0 gives 0 and is rejected, while a strip of 0 gives 2.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT count) {
    switch (type) {
    case D3DPT_POINTLIST:
        return count;
    case D3DPT_TRIANGLELIST:
        return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return count + 2;
    default:
        return 0;
    }
}

// Converts count vertices, stride bytes apart, into s.vertices in the order VertexSize assumes: 16
// position bytes copied into the floats from x onward, then diffuse, then u and v. A vertex
// without diffuse becomes opaque white, and one without texture coordinates samples at 0,0.
void Decode(DeviceState& s, const unsigned char* base, UINT stride, UINT count) {
    const DWORD fvf = s.fvf;
    s.vertices.resize(count);
    for (UINT i = 0; i < count; ++i) {
        const unsigned char* src = base + static_cast<size_t>(i) * stride;
        RasterVertex& v = s.vertices[i];
        std::memcpy(&v.x, src, 16);
        src += 16;
        v.color = 0xFFFFFFFF;
        if (fvf & D3DFVF_DIFFUSE) {
            std::memcpy(&v.color, src, 4);
            src += 4;
        }
        v.u = v.v = 0.0f;
        if (fvf & D3DFVF_TEX1) {
            std::memcpy(&v.u, src, 8);
        }
    }
}

// Flush draws in horizontal bands of this many rows. Within each band, primitives are drawn in
// queue order, so later primitives still cover earlier ones. kMaxQueued caps the queue, and
// NextSlot flushes when the cap is reached.
constexpr int kBandRows = 64;
constexpr size_t kMaxQueued = 1 << 16;

// For a 200-row buffer the bands start at 0, 64, 128 and 192; the last band's end of 256 reaches
// past the buffer. Each primitive goes to every band its row span touches, drawn with the pipeline
// its queuePipeline index names. Afterwards all four parallel containers are emptied together,
// including the textures kept for pipelines whose texel pointers point into them.
void Flush(DeviceState& s) {
    if (s.queue.empty()) {
        return;
    }
    const int height = static_cast<int>(s.params.BackBufferHeight);
    for (int band = 0; band < height; band += kBandRows) {
        const int end = band + kBandRows;
        for (size_t i = 0; i < s.queue.size(); ++i) {
            const RasterPrimitive& prim = s.queue[i];
            if (prim.rowLast >= band && prim.rowFirst < end) {
                s.rasterizer.Draw(s.pipelines[s.queuePipeline[i]], prim, band, end);
            }
        }
    }
    s.queue.clear();
    s.queuePipeline.clear();
    s.pipelines.clear();
    s.held.clear();
}

// A slot for the next primitive; the caller keeps it with Keep when it draws anything.
RasterPrimitive& NextSlot(DeviceState& s) {
    // BeginDraw must have run for the current draw call, so pipelines.back() and held.back() are
    // that call's pair. They are saved across the flush and pushed again, so Keep's index
    // pipelines.size()-1 still names them afterwards.
    if (s.queue.size() >= kMaxQueued) {
        // Drawn so far, then carry on with the draw call's own pipeline.
        const RasterPipeline p = s.pipelines.back();
        ComPtr<IDirect3DBaseTexture9> texture = s.held.back();
        Flush(s);
        s.pipelines.push_back(p);
        s.held.push_back(texture);
    }
    s.queue.emplace_back();
    return s.queue.back();
}

// Keeps queue and queuePipeline the same length. A primitive the rasterizer prepared is tied to
// the latest pipeline, and one it reported as drawing nothing has its slot removed again.
void Keep(DeviceState& s, bool drawn) {
    if (drawn) {
        s.queuePipeline.push_back(static_cast<uint32_t>(s.pipelines.size() - 1));
    } else {
        s.queue.pop_back();
    }
}

// Adds one pipeline and the stage-0 texture per draw call; every primitive of that call shares
// them.
void BeginDraw(DeviceState& s, const RasterPipeline& p) {
    s.pipelines.push_back(p);
    s.held.push_back(s.textures[0]);
}

// Each primitive takes a slot before it is prepared and is kept or dropped right after. The at
// lambda maps position i through the index array when one is given, or uses i directly.
// DrawPrimitive and DrawIndexedPrimitive have already made sure every vertex reached this way was
// decoded.
template <class Index>
void Assemble(DeviceState& s, D3DPRIMITIVETYPE type, UINT count, const Index* idx) {
    const RasterPipeline p = MakePipeline(s);
    BeginDraw(s, p);
    Rasterizer& r = s.rasterizer;
    auto at = [&](UINT i) -> const RasterVertex& { return s.vertices[idx ? idx[i] : i]; };
    auto triangle = [&](UINT i0, UINT i1, UINT i2) {
        RasterPrimitive& prim = NextSlot(s);
        Keep(s, r.Prepare(p, at(i0), at(i1), at(i2), prim));
    };
    switch (type) {
    case D3DPT_POINTLIST:
        for (UINT i = 0; i < count; ++i) {
            RasterPrimitive& prim = NextSlot(s);
            Keep(s, r.PreparePoint(at(i), prim));
        }
        break;
    case D3DPT_TRIANGLELIST:
        for (UINT i = 0; i < count; ++i) {
            triangle(3 * i, 3 * i + 1, 3 * i + 2);
        }
        break;
    // Strip triangles are taken in pairs, one quad from four consecutive vertices, with a single
    // triangle left over for an odd count. For a count of 3, the quad uses vertices 0 to 3 and the
    // triangle uses 2, 3 and 4, all within the 5 vertices decoded.
    case D3DPT_TRIANGLESTRIP: {
        UINT i = 0;
        for (; i + 1 < count; i += 2) {
            RasterPrimitive& prim = NextSlot(s);
            Keep(s, r.PrepareQuad(p, at(i), at(i + 1), at(i + 2), at(i + 3), prim));
        }
        if (i < count) {
            triangle(i, i + 1, i + 2);
        }
        break;
    }
    // Triangle i of a fan joins vertex 0 with vertices i+1 and i+2.
    case D3DPT_TRIANGLEFAN:
        for (UINT i = 0; i < count; ++i) {
            triangle(0, i + 1, i + 2);
        }
        break;
    default:
        break;
    }
}

} // namespace

// The back buffer holds width×height 32-bit pixels, zero-filled, with a pitch equal to the width.
// The rasterizer is bound to the buffer's data pointer, so the buffer must not be resized while
// that binding is in use.
IDirect3DDevice9::IDirect3DDevice9(IDirect3D9* d3d, HWND focusWindow, DWORD behaviorFlags,
                                   const D3DPRESENT_PARAMETERS& params)
    : s_(std::make_unique<DeviceState>()) {
    s_->d3d = d3d;
    s_->focusWindow = focusWindow;
    s_->behaviorFlags = behaviorFlags;
    s_->params = params;
    s_->backBuffer.assign(static_cast<size_t>(params.BackBufferWidth) * params.BackBufferHeight, 0);
    s_->rasterizer.Bind(RasterTarget{
        s_->backBuffer.data(), static_cast<int>(params.BackBufferWidth),
        static_cast<int>(params.BackBufferHeight), static_cast<int>(params.BackBufferWidth)});
    SetDefaultStates(*s_);
}

IDirect3DDevice9::~IDirect3DDevice9() = default;

// A non-zero seam value replaces the real figure. Otherwise it reports the free RAM from sysinfo,
// capped at 0xFFFFFFFF and rounded down to a whole MiB by clearing the low 20 bits. For example,
// 3,500,000,000 bytes gives 3,499,098,112, and the cap gives 0xFFF00000. A sysinfo failure gives
// 0.
UINT IDirect3DDevice9::GetAvailableTextureMem() {
    if (Seam().textureMemory != 0) {
        return Seam().textureMemory;
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return 0;
    }
    const unsigned long long bytes = static_cast<unsigned long long>(info.freeram) * info.mem_unit;
    return static_cast<UINT>(std::min<unsigned long long>(bytes, 0xFFFFFFFFull) & ~0xFFFFFull);
}

// Out-of-range states are rejected before recording, so the log only holds accepted settings.
HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= s_->renderStates.size()) {
        return D3DERR_INVALIDCALL;
    }
    Record(*s_, DeviceCall::Kind::SetRenderState, state, value);
    s_->renderStates[state] = value;
    return D3D_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (state >= s_->renderStates.size() || !value) {
        return D3DERR_INVALIDCALL;
    }
    *value = s_->renderStates[state];
    return D3D_OK;
}

// Any value is accepted here; whether the device can draw the format is decided at draw time by
// VertexSize.
HRESULT IDirect3DDevice9::SetFVF(DWORD fvf) {
    Record(*s_, DeviceCall::Kind::SetFVF, fvf);
    s_->fvf = fvf;
    return D3D_OK;
}

// Every stage stores its texture, but only stage 0 reaches MakePipeline.
HRESULT IDirect3DDevice9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    if (stage >= kStages) {
        return D3DERR_INVALIDCALL;
    }
    Record(*s_, DeviceCall::Kind::SetTexture, stage, 0, 0, texture);
    s_->textures[stage] = texture;
    return D3D_OK;
}

// Values for stages other than 0 are stored and logged but never affect drawing.
HRESULT IDirect3DDevice9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                               DWORD value) {
    if (stage >= kStages || type >= s_->stageStates[0].size()) {
        return D3DERR_INVALIDCALL;
    }
    Record(*s_, DeviceCall::Kind::SetTextureStageState, stage, type, value);
    s_->stageStates[stage][type] = value;
    return D3D_OK;
}

// Only sampler 0's mag and min filters reach the pipeline.
HRESULT IDirect3DDevice9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    if (sampler >= kSamplers || type >= kSamplerStates) {
        return D3DERR_INVALIDCALL;
    }
    Record(*s_, DeviceCall::Kind::SetSamplerState, sampler, type, value);
    s_->samplerStates[sampler][type] = value;
    return D3D_OK;
}

// Clear is recorded before validation, so rejected clears are logged too. Depth and stencil flags
// are only validated, and only the colour target is written. A whole-target clear is queued like a
// primitive so it stays in order with pending draws. Rectangle clears flush first, then write
// directly, clamped to the buffer: on a 40-pixel-wide buffer, x1=-10 and x2=50 become 0 and 40.
HRESULT IDirect3DDevice9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color,
                                float z, DWORD) {
    Record(*s_, DeviceCall::Kind::Clear, flags, color);
    const bool depth = (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0;
    if ((count != 0 && !rects) || (depth && !s_->params.EnableAutoDepthStencil) || z < 0.0f ||
        z > 1.0f) {
        return D3DERR_INVALIDCALL;
    }
    if (flags & D3DCLEAR_TARGET) {
        if (count == 0) {
            BeginDraw(*s_, RasterPipeline{});
            RasterPrimitive& prim = NextSlot(*s_);
            s_->rasterizer.PrepareClear(color, prim);
            Keep(*s_, true);
        } else {
            Flush(*s_);
            const int w = static_cast<int>(s_->params.BackBufferWidth);
            const int h = static_cast<int>(s_->params.BackBufferHeight);
            for (DWORD i = 0; i < count; ++i) {
                const int x1 = std::clamp<int>(rects[i].x1, 0, w);
                const int x2 = std::clamp<int>(rects[i].x2, 0, w);
                const int y1 = std::clamp<int>(rects[i].y1, 0, h);
                const int y2 = std::clamp<int>(rects[i].y2, 0, h);
                for (int y = y1; y < y2; ++y) {
                    std::fill_n(s_->backBuffer.data() + static_cast<size_t>(y) * w + x1,
                                std::max(x2 - x1, 0), color);
                }
            }
        }
    }
    return D3D_OK;
}

// A nested BeginScene is logged and then rejected, leaving the open scene in place.
HRESULT IDirect3DDevice9::BeginScene() {
    Record(*s_, DeviceCall::Kind::BeginScene);
    if (s_->inScene) {
        return D3DERR_INVALIDCALL;
    }
    s_->inScene = true;
    return D3D_OK;
}

// Leaving the scene flushes the queue, so the back buffer holds every draw of the scene.
HRESULT IDirect3DDevice9::EndScene() {
    Record(*s_, DeviceCall::Kind::EndScene);
    if (!s_->inScene) {
        return D3DERR_INVALIDCALL;
    }
    s_->inScene = false;
    Flush(*s_);
    return D3D_OK;
}

// Calls inside a scene and partial presents are rejected. The window is the override if given,
// then the device window, then the focus window. Pending primitives are flushed before the pixels
// are handed to the backend, and every interval except immediate, including default, waits for
// vertical sync.
HRESULT IDirect3DDevice9::Present(const RECT* sourceRect, const RECT* destRect,
                                  HWND destWindowOverride, const RGNDATA* dirtyRegion) {
    Record(*s_, DeviceCall::Kind::Present, 0, 0, 0, destWindowOverride);
    if (s_->inScene || sourceRect || destRect || dirtyRegion) {
        return D3DERR_INVALIDCALL;
    }
    HWND window = destWindowOverride ? destWindowOverride : s_->params.hDeviceWindow;
    if (!window) {
        window = s_->focusWindow;
    }
    Flush(*s_);
    const bool vsync = s_->params.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    const int w = static_cast<int>(s_->params.BackBufferWidth);
    const int h = static_cast<int>(s_->params.BackBufferHeight);
    platform::CurrentBackend().Present(window, s_->backBuffer.data(), w, h, w, vsync);
    return D3D_OK;
}

// The output pointer is cleared before the other checks, so every failure leaves it null. Pools
// above D3DPOOL_SYSTEMMEM are refused.
HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                             IDirect3DVertexBuffer9** vertexBuffer, HANDLE*) {
    if (!vertexBuffer) {
        return D3DERR_INVALIDCALL;
    }
    *vertexBuffer = nullptr;
    if (length == 0 || pool > D3DPOOL_SYSTEMMEM) {
        return D3DERR_INVALIDCALL;
    }
    *vertexBuffer = new IDirect3DVertexBuffer9(length, usage, fvf, pool);
    return D3D_OK;
}

// Only 16-bit and 32-bit index formats are accepted, with the same output and pool rules as vertex
// buffers.
HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, IDirect3DIndexBuffer9** indexBuffer,
                                            HANDLE*) {
    if (!indexBuffer) {
        return D3DERR_INVALIDCALL;
    }
    *indexBuffer = nullptr;
    if (length == 0 || pool > D3DPOOL_SYSTEMMEM ||
        (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
        return D3DERR_INVALIDCALL;
    }
    *indexBuffer = new IDirect3DIndexBuffer9(length, usage, format, pool);
    return D3D_OK;
}

// Only stream 0 exists. A null buffer unbinds it, and the stride is checked only when a draw uses
// it.
HRESULT IDirect3DDevice9::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData,
                                          UINT offsetInBytes, UINT stride) {
    if (streamNumber != 0) {
        return D3DERR_INVALIDCALL;
    }
    s_->stream = streamData;
    s_->streamOffset = offsetInBytes;
    s_->streamStride = stride;
    return D3D_OK;
}

// A null index buffer is accepted here and rejected by DrawIndexedPrimitive.
HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* indexData) {
    s_->indices = indexData;
    return D3D_OK;
}

// The range check is done in 64 bits, and the last vertex needs only its own size rather than a
// full stride. With offset 0, start 2, stride 28 and one listed triangle (3 vertices), the range
// runs from byte 56 to 56+2×28+28 = 140, so the buffer must hold at least 140 bytes.
HRESULT IDirect3DDevice9::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex,
                                        UINT primitiveCount) {
    Record(*s_, DeviceCall::Kind::DrawPrimitive, type, startVertex, primitiveCount);
    DeviceState& s = *s_;
    const UINT size = VertexSize(s.fvf);
    const UINT needed = VerticesFor(type, primitiveCount);
    if (!s.inScene || !s.stream || size == 0 || s.streamStride < size || needed == 0) {
        return D3DERR_INVALIDCALL;
    }
    const unsigned long long first =
        s.streamOffset + static_cast<unsigned long long>(startVertex) * s.streamStride;
    const unsigned long long end =
        first + static_cast<unsigned long long>(needed - 1) * s.streamStride + size;
    if (end > s.stream->Length()) {
        return D3DERR_INVALIDCALL;
    }
    Decode(s, s.stream->Data() + first, s.streamStride, needed);
    Assemble<uint16_t>(s, type, primitiveCount, nullptr);
    return D3D_OK;
}

// minVertexIndex and numVertices are not used; each index is checked against the vertices the
// buffer actually holds. The index range must fit (startIndex+needed)×indexSize bytes. A negative
// base vertex is refused.
HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int baseVertexIndex,
                                               UINT minVertexIndex, UINT numVertices,
                                               UINT startIndex, UINT primCount) {
    Record(*s_, DeviceCall::Kind::DrawIndexedPrimitive, type, startIndex, primCount);
    DeviceState& s = *s_;
    const UINT size = VertexSize(s.fvf);
    const UINT needed = VerticesFor(type, primCount);
    if (!s.inScene || !s.stream || !s.indices || size == 0 || s.streamStride < size ||
        needed == 0 || baseVertexIndex < 0) {
        return D3DERR_INVALIDCALL;
    }
    const bool wide = s.indices->Format() == D3DFMT_INDEX32;
    const UINT indexSize = wide ? 4 : 2;
    if ((static_cast<unsigned long long>(startIndex) + needed) * indexSize > s.indices->Length()) {
        return D3DERR_INVALIDCALL;
    }
    // The vertices the indices may address: from the base vertex to the end of the buffer,
    // decoded once; every index is checked against them.
    const unsigned long long first =
        s.streamOffset + static_cast<unsigned long long>(baseVertexIndex) * s.streamStride;
    if (first + size > s.stream->Length()) {
        return D3DERR_INVALIDCALL;
    }
    // Counts the whole vertices from first to the buffer's end. For example, 100 bytes with stride
    // and size 28 give 72/28+1 = 3, so index 3 is rejected.
    const UINT available =
        static_cast<UINT>((s.stream->Length() - first - size) / s.streamStride + 1);
    const unsigned char* indexBytes =
        s.indices->Data() + static_cast<size_t>(startIndex) * indexSize;
    uint32_t highest = 0;
    for (UINT i = 0; i < needed; ++i) {
        uint32_t index = 0;
        if (wide) {
            std::memcpy(&index, indexBytes + 4 * i, 4);
        } else {
            uint16_t narrow = 0;
            std::memcpy(&narrow, indexBytes + 2 * i, 2);
            index = narrow;
        }
        if (index >= available) {
            return D3DERR_INVALIDCALL;
        }
        highest = std::max(highest, index);
    }
    (void)minVertexIndex;
    (void)numVertices;
    // Only vertices up to the highest index used are decoded, which is enough for every index
    // Assemble will look up.
    Decode(s, s.stream->Data() + first, s.streamStride, highest + 1);
    if (wide) {
        Assemble(s, type, primCount, reinterpret_cast<const uint32_t*>(indexBytes));
    } else {
        Assemble(s, type, primCount, reinterpret_cast<const uint16_t*>(indexBytes));
    }
    return D3D_OK;
}

// The caller's memory has no known length, so exactly the needed vertices are read at the caller's
// stride. They are decoded before the stream is cleared and before the primitives are assembled.
HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                          const void* vertexStreamZeroData,
                                          UINT vertexStreamZeroStride) {
    Record(*s_, DeviceCall::Kind::DrawPrimitiveUP, type, 0, primitiveCount);
    DeviceState& s = *s_;
    const UINT size = VertexSize(s.fvf);
    const UINT needed = VerticesFor(type, primitiveCount);
    if (!s.inScene || !vertexStreamZeroData || size == 0 || vertexStreamZeroStride < size ||
        needed == 0) {
        return D3DERR_INVALIDCALL;
    }
    Decode(s, static_cast<const unsigned char*>(vertexStreamZeroData), vertexStreamZeroStride,
           needed);
    // Direct3D drops the stream source after a draw from user memory.
    s.stream = nullptr;
    s.streamOffset = s.streamStride = 0;
    Assemble<uint16_t>(s, type, primitiveCount, nullptr);
    return D3D_OK;
}

// Flushes first so that primitives still queued are in the returned pixels; the pitch is in
// pixels, not bytes.
const uint32_t* IDirect3DDevice9::SeamBackBuffer(int& width, int& height, int& pitch) const {
    Flush(*s_);
    width = static_cast<int>(s_->params.BackBufferWidth);
    height = static_cast<int>(s_->params.BackBufferHeight);
    pitch = width;
    return s_->backBuffer.data();
}

const D3DPRESENT_PARAMETERS& IDirect3DDevice9::SeamPresentParameters() const {
    return s_->params;
}
DWORD IDirect3DDevice9::SeamBehaviorFlags() const {
    return s_->behaviorFlags;
}
const std::vector<DeviceCall>& IDirect3DDevice9::SeamCallLog() const {
    return s_->log;
}
// Empties the log without turning recording off.
void IDirect3DDevice9::SeamClearCallLog() {
    s_->log.clear();
}
