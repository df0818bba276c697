/*
 * Procedurally draws the sprite sheets for the hero and its companion, the enemies, the bullets
 * and the particles, and writes each one through a SpriteSet. Every Write function opens a set on
 * a path and adds images, then calls Write. Animated images are built by FrameGrid from a callback
 * that draws one frame index into a cell. Each frame's phase is t = frame / frames, and motion
 * follows sin(2πt), so the last frame leads back into the first. Enemy strips can also be tinted
 * toward a per-theme colour.
 */
#include "content/generator/Actors.h"

#include <cmath>

#include "content/generator/Hero.h"
#include "content/generator/Noise.h"
#include "content/generator/SpriteSet.h"

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgba kOutline{24, 30, 36, 255};
// Draws one frame of the companion into a 48x64 cell, with the body centred at x 24. It bobs by ±2
// px and flaps its wings once per loop.
void DrawCompanion(Canvas& c, int frame, int frames) {
    const double t = frame / double(frames);
    const double flap = std::sin(t * 2 * kPi);
    const double cx = 24, cy = 30 + std::sin(t * 2 * kPi) * 2;
    // Glow, wings, body.
    for (int r = 22; r > 8; r -= 3)
        c.FillCircle(cx, cy + 6, r, {255, 240, 150, 14});
    for (int side : {-1, 1}) {
        const double wx = cx + side * 11, wy = cy - 6 - flap * 3;
        // The wing height is 14 + 4·flap, which ranges from 10 to 18. It also rises by 3·flap, so
        // the wings lift as they open.
        c.FillEllipse(wx, wy, 10, 14 + flap * 4, {190, 230, 255, 150});
        c.FillEllipse(wx, wy, 6, 9 + flap * 3, {240, 250, 255, 120});
    }
    c.ShadedBall(cx, cy + 8, 9, {255, 200, 80, 255});
    c.FillCircle(cx, cy - 6, 7, {255, 236, 200, 255});
    c.FillCircle(cx - 3, cy - 7, 1.6, {40, 30, 30, 255});
    c.FillCircle(cx + 2, cy - 7, 1.6, {40, 30, 30, 255});
    // The trail dot grows with |flap|, from radius 3 to 4.5, and peaks twice per loop.
    c.FillCircle(cx, cy + 26, 3 + 1.5 * std::abs(flap), {255, 255, 210, 220});
}

// Enemies face left as well; the game mirrors them when they move right.
void DrawSnail(Canvas& c, int frame, int frames) {
    // stretch swings ±4 px, moving the foot's left edge and its width together while the right
    // edge stays fixed. The eyestalks shift with it.
    const double t = frame / double(frames);
    const double stretch = std::sin(t * 2 * kPi) * 4;
    const double w = c.Width(), h = c.Height();
    // The outline is drawn first and the body fill goes 2 px inside it, so the dark edge shows
    // around the body.
    c.FillRoundRect(int(8 - stretch), int(h - 26), int(w - 20 + stretch), 22, 11, kOutline);
    c.FillRoundRect(int(10 - stretch), int(h - 24), int(w - 24 + stretch), 18, 9,
                    {210, 170, 110, 255});
    c.Line(20 - stretch, h - 24, 10 - stretch, h - 52, 4, {170, 130, 80, 255});
    c.Line(30 - stretch, h - 24, 28 - stretch, h - 56, 4, {170, 130, 80, 255});
    c.FillCircle(10 - stretch, h - 54, 5, {255, 255, 255, 255});
    c.FillCircle(28 - stretch, h - 58, 5, {255, 255, 255, 255});
    c.FillCircle(9 - stretch, h - 54, 2.5, kOutline);
    c.FillCircle(27 - stretch, h - 58, 2.5, kOutline);
    // The shell is placed from the canvas size. For the 120x90 snail cell this gives a centre of
    // (69.6, 40.5) and a radius of 36.
    const double sx = w * 0.58, sy = h * 0.45, r = h * 0.4;
    c.FillCircle(sx, sy, r + 3, kOutline);
    c.ShadedBall(sx, sy, r, {200, 80, 150, 255});
    // There are three spiral rings, of radii 0.75r, 0.53r and 0.31r. Each is offset a little
    // further down and to the right.
    for (int k = 0; k < 3; ++k)
        c.Ring(sx + k * 3, sy + k * 2, r * (0.75 - k * 0.22), 4, {120, 40, 90, 255});
}

void DrawWasp(Canvas& c, int frame, int frames) {
    const double t = frame / double(frames);
    // The wings beat twice per loop, because the phase is t·4π rather than t·2π.
    const double flap = std::sin(t * 2 * kPi * 2);
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0 + 6;
    for (int side : {-1, 1})
        c.FillEllipse(cx + 8 + side * 6, cy - 22 - flap * 4, 16, 10 + 6 * std::abs(flap),
                      {200, 230, 255, 150});
    // The abdomen gets a dark ellipse behind a shaded ball. The stripes are drawn after it so they
    // lie on top.
    c.FillEllipse(cx + 18, cy + 4, 24, 17, kOutline);
    c.ShadedBall(cx + 18, cy + 4, 15, {250, 200, 40, 255});
    for (int k = -1; k <= 1; ++k)
        c.Line(cx + 18 + k * 10, cy - 10, cx + 18 + k * 10, cy + 18, 4, kOutline);
    c.Line(cx + 40, cy + 6, cx + 46, cy + 14, 3, kOutline);
    // The head sits left of the centre, which keeps the enemy facing left as the file requires.
    c.FillCircle(cx - 14, cy - 2, 15, kOutline);
    c.ShadedBall(cx - 14, cy - 2, 13, {250, 200, 40, 255});
    c.FillCircle(cx - 20, cy - 6, 6, {255, 255, 255, 255});
    c.FillCircle(cx - 22, cy - 6, 3.5, {180, 20, 20, 255});
    c.Line(cx - 18, cy - 14, cx - 30, cy - 30, 2.5, kOutline);
    c.Line(cx - 10, cy - 14, cx - 14, cy - 32, 2.5, kOutline);
}

void DrawGhost(Canvas& c, int frame, int frames) {
    const double t = frame / double(frames);
    const double w = c.Width(), h = c.Height();
    // The head top bobs ±4 px once per loop, and every later feature is placed relative to top.
    const double cx = w / 2, top = 14 + std::sin(t * 2 * kPi) * 4;
    std::vector<std::pair<double, double>> shape;
    // These are the points of the upper semicircle, radius 42, from 180° to 360° in 10° steps (19
    // points). Because y grows downward, sin is negative here and the arc bulges up.
    for (int a = 180; a <= 360; a += 10)
        shape.emplace_back(cx + std::cos(a * kPi / 180) * 42,
                           top + 42 + std::sin(a * kPi / 180) * 42);
    // The nine hem points run right to left, from cx+42 to cx−42. This continues the outline from
    // the arc's right end, so the polygon closes back at its first point without crossing itself.
    for (int k = 0; k <= 8; ++k) {
        const double x = cx + 42 - k * 84 / 8.0;
        // Each hem point is a quarter wave ahead of its neighbour, and the phase moves with t, so
        // the ripple travels along the hem.
        const double wave = std::sin(k * kPi / 2 + t * 2 * kPi) * 8;
        shape.emplace_back(x, h - 16 + wave);
    }
    c.FillPolygon(shape, {210, 230, 255, 215});
    c.FillEllipse(cx - 14, top + 38, 8, 11, {30, 30, 70, 255});
    c.FillEllipse(cx + 8, top + 38, 8, 11, {30, 30, 70, 255});
    // The mouth's height follows the same sine as the bob, from 3 to 9.
    c.FillEllipse(cx - 6, top + 62, 9, 6 + 3 * std::sin(t * 2 * kPi), {30, 30, 70, 255});
    c.FillCircle(cx - 16, top + 34, 2.5, {255, 255, 255, 255});
    c.FillCircle(cx + 6, top + 34, 2.5, {255, 255, 255, 255});
}

void DrawMushroom(Canvas& c, int frame, int frames) {
    const double t = frame / double(frames);
    const double w = c.Width(), h = c.Height();
    // hop = |sin|·6 only lifts the mushroom, never lowers it. It peaks twice per loop, so the
    // mushroom hops twice.
    const double hop = std::abs(std::sin(t * 2 * kPi)) * 6;
    const double cx = w / 2;
    // The stem is drawn before the cap so that the cap covers its top.
    c.FillRoundRect(int(cx - 18), int(h * 0.45 - hop), 36, int(h * 0.5), 12, kOutline);
    c.FillRoundRect(int(cx - 16), int(h * 0.45 - hop + 2), 32, int(h * 0.5 - 4), 10,
                    {245, 230, 200, 255});
    c.FillCircle(cx - 8, h * 0.62 - hop, 4, kOutline);
    c.FillCircle(cx + 6, h * 0.62 - hop, 4, kOutline);
    c.Line(cx - 8, h * 0.75 - hop, cx + 4, h * 0.73 - hop, 2.5, kOutline);
    c.FillEllipse(cx, h * 0.36 - hop, w * 0.48, h * 0.3, kOutline);
    c.FillEllipse(cx, h * 0.35 - hop, w * 0.46, h * 0.28, {220, 50, 50, 255});
    c.FillEllipse(cx - 8, h * 0.26 - hop, w * 0.25, h * 0.1, {240, 110, 100, 255});
    // The white spots are given as offsets (dx, dy) and radii from the cap centre.
    for (auto [dx, dy, r] :
         {std::tuple{-22.0, -4.0, 7.0}, {14.0, -12.0, 6.0}, {24.0, 6.0, 5.0}, {-4.0, 4.0, 5.0}})
        c.FillCircle(cx + dx, h * 0.35 - hop + dy, r, {255, 250, 240, 255});
}

void DrawBoss(Canvas& c, int frame, int frames) {
    const double t = frame / double(frames);
    const double w = c.Width(), h = c.Height();
    // The body bobs ±6 px, and the tentacles and the face move with it.
    const double cx = w / 2, cy = h / 2 + std::sin(t * 2 * kPi) * 6;
    for (int k = 0; k < 8; ++k) {
        // The tentacles are π/4 apart, and the pattern turns by t·π/2, which is two spacings per
        // loop. Because the eight arms look the same, the last frame leads into the first.
        const double a = k * kPi / 4 + t * kPi / 2;
        // Each arm is a 14 px dark line under a 9 px coloured line that is 4 px shorter, which
        // gives it an outline.
        c.Line(cx, cy, cx + std::cos(a) * 118, cy + std::sin(a) * 118, 14, kOutline);
        c.Line(cx, cy, cx + std::cos(a) * 114, cy + std::sin(a) * 114, 9, {120, 40, 160, 255});
        c.FillCircle(cx + std::cos(a) * 114, cy + std::sin(a) * 114, 9, {200, 90, 240, 255});
    }
    c.FillCircle(cx, cy, 90, kOutline);
    c.ShadedBall(cx, cy, 86, {130, 50, 170, 255});
    // One big eye looking left, brows and teeth.
    c.FillEllipse(cx - 20, cy - 16, 40, 32, {255, 255, 230, 255});
    // The pupil sways ±6 px sideways, in step with the bob.
    const double look = std::sin(t * 2 * kPi) * 6;
    c.FillCircle(cx - 32 + look, cy - 14, 18, {200, 30, 30, 255});
    c.FillCircle(cx - 34 + look, cy - 14, 9, kOutline);
    c.FillCircle(cx - 38 + look, cy - 20, 4, {255, 255, 255, 255});
    c.Line(cx - 64, cy - 58, cx + 14, cy - 44, 9, kOutline);
    c.FillEllipse(cx - 10, cy + 48, 44, 16, kOutline);
    // Seven teeth, k from −3 to 3, are triangles 11 px apart that hang from y cy+38 down to a
    // point at cy+50.
    for (int k = -3; k <= 3; ++k)
        c.FillPolygon({{cx - 10 + k * 11 - 5, cy + 38},
                       {cx - 10 + k * 11 + 5, cy + 38},
                       {cx - 10 + k * 11, cy + 50}},
                      {255, 255, 240, 255});
}

// Lays out look.frames frames of one enemy in a single row and draws each through draw with the
// frame count. A tint whose alpha is 0 means no tint.
Canvas EnemyStrip(const EnemyLook& look, void (*draw)(Canvas&, int, int), Rgba tint) {
    return FrameGrid(look.width, look.height, look.frames, 1, look.frames,
                     [&](Canvas& cell, int f) {
                         draw(cell, f, look.frames);
                         if (tint.a == 0)
                             return;
                         // Each visible pixel moves 35% toward the tint but keeps its own alpha,
                         // so the edges stay smooth. For example, red 200 toward 255 becomes 200 +
                         // 55·0.35 + 0.5 = 219.75, which is stored as 219. Pixels with alpha 0 are
                         // skipped so the background stays clear.
                         for (int y = 0; y < cell.Height(); ++y)
                             for (int x = 0; x < cell.Width(); ++x) {
                                 Rgba p = cell.At(x, y);
                                 if (p.a)
                                     cell.Set(x, y, WithAlpha(Mix(p, tint, 0.35), p.a));
                             }
                     });
}

} // namespace

// Writes the hero's animations and the companion's frames into gfx/grell_l.set. The cell size and
// layout passed to FrameGrid match the columns and rows given to Add.
void WritePlayerSet(const Output& out) {
    SpriteSet set(out, "gfx/grell_l.set");
    constexpr int kW = 156, kH = 190;
    set.Add("idle.png",
            FrameGrid(kW, kH, 11, 1, 11,
                      [](Canvas& c, int f) {
                          Pose p;
                          p.bob = 2 * std::sin(f / 11.0 * 2 * kPi);
                          // In the 11-frame idle loop, only frame 7 blinks.
                          p.blink = f == 7;
                          DrawGrell(c, p);
                      }),
            11, 1);
    set.Add("walk.png",
            FrameGrid(kW, kH, 7, 3, 21,
                      [](Canvas& c, int f) {
                          Pose p;
                          // The 21 frames cover one full stride cycle. Using |cos| makes the bob
                          // bounce twice per stride, once on each footfall.
                          const double a = f / 21.0 * 2 * kPi;
                          p.stride = std::sin(a);
                          p.bob = 3 * std::abs(std::cos(a));
                          DrawGrell(c, p);
                      }),
            7, 3);
    set.Add("rise.png",
            FrameGrid(kW, kH, 2, 1, 2,
                      [](Canvas& c, int f) {
                          Pose p;
                          // The two rise frames lift by 10 and then 13. The fall frames lift by 4
                          // and 6 and swing the legs the other way.
                          p.lift = 10 + f * 3;
                          p.squash = 1.06;
                          DrawGrell(c, p);
                      }),
            2, 1);
    set.Add("fall.png",
            FrameGrid(kW, kH, 2, 1, 2,
                      [](Canvas& c, int f) {
                          Pose p;
                          p.lift = 4 + f * 2;
                          p.squash = 0.95;
                          p.stride = f ? 0.5 : -0.5;
                          DrawGrell(c, p);
                      }),
            2, 1);
    set.Add("companion.png",
            FrameGrid(48, 64, 11, 1, 11, [](Canvas& c, int f) { DrawCompanion(c, f, 11); }), 11, 1);
    // fade.png is a single opaque black 64x64 image with no frames.
    set.Add("fade.png", Canvas(64, 64, {0, 0, 0, 255}));
    set.Write();
}

void WriteEnemySets(const Output& out) {
    // The start-up set and every back theme's set hold the same five kinds, tinted per theme.
    const struct {
        const char* path;
        Rgba tint;
    } sets[] = {{"gfx/enTMP.set", {0, 0, 0, 0}},
                {"gfx/en1.set", {0, 0, 0, 0}},
                {"gfx/en2.set", {255, 140, 40, 255}},
                {"gfx/en3.set", {80, 100, 255, 255}}};
    // Each set gets all five enemy kinds with its own tint. The boss always gets an alpha-0 tint,
    // so it looks the same in every set.
    for (const auto& s : sets) {
        SpriteSet set(out, s.path);
        set.Add("snail.png", EnemyStrip(kSnail, DrawSnail, s.tint), kSnail.frames, 1);
        set.Add("wasp.png", EnemyStrip(kWasp, DrawWasp, s.tint), kWasp.frames, 1);
        set.Add("ghost.png", EnemyStrip(kGhost, DrawGhost, s.tint), kGhost.frames, 1);
        set.Add("mushroom.png", EnemyStrip(kMushroom, DrawMushroom, s.tint), kMushroom.frames, 1);
        set.Add("boss.png", EnemyStrip(kBoss, DrawBoss, {0, 0, 0, 0}), kBoss.frames, 1);
        set.Write();
    }
}

void WriteBulletSet(const Output& out) {
    // Bullets are small keyed bitmaps, one on each of the two key colours.
    SpriteSet set(out, "gfx/bullets.set");
    Canvas weak(12, 12);
    weak.FillCircle(6, 6, 5.5, {255, 200, 60, 255});
    weak.FillCircle(5, 5, 2.5, {255, 255, 220, 255});
    // The two bullets use different key colours: magenta for the weak one and black for the strong
    // one.
    set.Add("weak.bmp", weak, 1, 1, ImageFormat::Bmp, Key::Magenta);
    Canvas strong(12, 12);
    strong.FillCircle(6, 6, 6, {120, 220, 255, 255});
    strong.FillCircle(6, 6, 3.5, {230, 250, 255, 255});
    set.Add("strong.bmp", strong, 1, 1, ImageFormat::Bmp, Key::Black);
    set.Write();
}

namespace {

// Particles are white or grey so the particle's own colour tints them; 50x50 cells, five frames.
using ParticleFn = void (*)(Canvas&, int);

// Stacks six circles from radius r down to r/6, each with alpha/6 (integer division, so 220 gives
// 36). The overlap makes the dot densest in the centre and fade toward its edge.
void SoftDot(Canvas& c, double cx, double cy, double r, std::uint8_t alpha) {
    for (int k = 6; k >= 1; --k)
        c.FillCircle(cx, cy, r * k / 6.0, {255, 255, 255, std::uint8_t(alpha / 6)});
}

void Dust(Canvas& c, int f) {
    SoftDot(c, 25, 25, 6 + f, 220);
}
void Puff(Canvas& c, int f) {
    // The noise is seeded by the frame index, so each puff frame has the same scattered dots on
    // every run.
    Noise n(40 + f);
    for (int k = 0; k < 5; ++k)
        SoftDot(c, 25 + n.Range(-6, 6), 25 + n.Range(-6, 6), 8 + f * 2.5, 140);
}
void Bubble(Canvas& c, int f) {
    c.Ring(25, 25, 6 + f, 2, {255, 255, 255, 230});
    c.FillCircle(22 - f * 0.3, 22 - f * 0.3, 2, {255, 255, 255, 255});
}
void Flash(Canvas& c, int f) {
    SoftDot(c, 25, 25, 18 - f * 2.5, 255);
    c.FillCircle(25, 25, 6 - f, {255, 255, 255, 255});
}
void Smoke(Canvas& c, int f) {
    SoftDot(c, 25, 25, 7 + f * 3, 160);
}
void Star(Canvas& c, int f) {
    // The radius runs 5, 7.5, 10, 7.5, 5 for frames 0 to 4, so the star swells and then shrinks.
    const double r = 10 - std::abs(f - 2) * 2.5;
    c.Line(25 - r, 25, 25 + r, 25, 2.5, {255, 255, 255, 255});
    c.Line(25, 25 - r, 25, 25 + r, 2.5, {255, 255, 255, 255});
    c.Line(25 - r * 0.5, 25 - r * 0.5, 25 + r * 0.5, 25 + r * 0.5, 1.5, {255, 255, 255, 200});
    c.Line(25 - r * 0.5, 25 + r * 0.5, 25 + r * 0.5, 25 - r * 0.5, 1.5, {255, 255, 255, 200});
    SoftDot(c, 25, 25, 5, 255);
}
void Leaf(Canvas& c, int f) {
    // Turns by π/5 per frame. The diamond's long tips are at ±(dx, dy) and its short tips sit
    // across them at 0.4 of the length.
    const double a = f * kPi / 5;
    const double dx = std::cos(a) * 7, dy = std::sin(a) * 7;
    c.FillPolygon({{25 - dx, 25 - dy},
                   {25 - dy * 0.4, 25 + dx * 0.4},
                   {25 + dx, 25 + dy},
                   {25 + dy * 0.4, 25 - dx * 0.4}},
                  {255, 255, 255, 235});
}
void Flame(Canvas& c, int f) {
    // The radius falls from 11 to 4.6 over the five frames while the flame rises 1 px per frame.
    const double r = 11 - f * 1.6;
    c.FillEllipse(25, 27 - f, r * 0.8, r * 1.3, {255, 255, 255, 120});
    c.FillEllipse(25, 28 - f, r * 0.5, r * 0.9, {255, 255, 255, 230});
}
void Spark(Canvas& c, int f) {
    // The arm length shrinks from 10 to 4, and the vertical arm is 0.6 of the horizontal one.
    const double len = 10 - f * 1.5;
    c.Line(25 - len, 25, 25 + len, 25, 2, {255, 255, 255, 255});
    c.Line(25, 25 - len * 0.6, 25, 25 + len * 0.6, 1.5, {255, 255, 255, 200});
}
void Mote(Canvas& c, int f) {
    // The alpha cycles 120, 150, 180, 120, 150 across the frames, so the mote flickers.
    SoftDot(c, 25, 25, 9, std::uint8_t(120 + 30 * (f % 3)));
    c.FillCircle(25, 25, 2.5, {255, 255, 255, 255});
}

} // namespace

void WriteParticleSet(const Output& out) {
    // Kinds: 0 dust, 1 smoke puff, 2 bubble, 3 flash/debris, 4 thin smoke, 5 sparkle star,
    // 6 leaf/drop, 7 flame, 8 spark, 9 glowing mote.
    const struct {
        const char* name;
        ParticleFn draw;
    } kinds[] = {{"dust.png", Dust},   {"puff.png", Puff},   {"bubble.png", Bubble},
                 {"flash.png", Flash}, {"smoke.png", Smoke}, {"star.png", Star},
                 {"leaf.png", Leaf},   {"flame.png", Flame}, {"spark.png", Spark},
                 {"mote.png", Mote}};
    SpriteSet set(out, "gfx/particles.set");
    for (const auto& k : kinds)
        set.Add(k.name, FrameGrid(50, 50, 5, 1, 5, [&](Canvas& c, int f) { k.draw(c, f); }), 5, 1);
    set.Write();
}

} // namespace content
