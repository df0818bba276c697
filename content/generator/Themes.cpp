/*
 * Generates the theme sprite sets: for each palette, WriteThemes writes a numbered front set of
 * gameplay pieces and a matching back set of scenery, all drawn procedurally onto canvases. Every
 * drawing takes its colours from one Palette, and those using Noise seed it with fixed numbers, so
 * output repeats from run to run. The order of Add calls in each writer fixes the sprite numbers,
 * so inserting or reordering a line renumbers every later sprite.
 */
#include "content/generator/Themes.h"

#include <cmath>
#include <string>

#include "content/generator/Noise.h"
#include "content/generator/Scenery.h"
#include "content/generator/SpriteSet.h"
#include "content/generator/Treasures.h"

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Dark outline colour shared by most shapes, usually filled first and then inset by a few pixels
// with the body colour.
constexpr Rgba kInk{24, 28, 36, 255};

struct Palette {
    Rgba skyTop, skyBottom, grass, soil, stone, wood, hill, accent;
    // Selects stars rather than clouds in the sky picture.
    bool night;
};

// One palette per theme, indexed from 0 while the set names count from 1.
constexpr Palette kPalettes[kThemeCount] = {
    // Meadow by day.
    {{70, 140, 230, 255},
     {190, 226, 255, 255},
     {92, 186, 70, 255},
     {140, 96, 60, 255},
     {150, 150, 160, 255},
     {168, 116, 64, 255},
     {80, 150, 90, 255},
     {255, 220, 90, 255},
     false},
    // Autumn dusk.
    {{70, 50, 120, 255},
     {250, 160, 90, 255},
     {214, 140, 52, 255},
     {120, 74, 50, 255},
     {160, 140, 130, 255},
     {140, 90, 50, 255},
     {120, 70, 80, 255},
     {255, 180, 70, 255},
     false},
    // Castle by night.
    {{8, 12, 40, 255},
     {50, 60, 120, 255},
     {90, 140, 120, 255},
     {70, 64, 80, 255},
     {110, 110, 140, 255},
     {100, 80, 70, 255},
     {40, 50, 90, 255},
     {180, 150, 255, 255},
     true},
};

void Speckle(Canvas& c, std::uint32_t seed, int count, Rgba colour, int top = 0) {
    // A fixed seed gives the same dots on every run; dots fall between row top and the bottom
    // edge.
    Noise n(seed);
    for (int i = 0; i < count; ++i)
        c.FillCircle(n.Range(0, c.Width()), n.Range(top, c.Height()), n.Range(1.5, 4), colour);
}

Canvas GroundTop(const Palette& p) {
    Canvas c(128, 64, p.soil);
    // Speckles start at row 20 so they stay below the grass band.
    Speckle(c, 3, 30, Shade(p.soil, 0.75), 20);
    Speckle(c, 4, 12, Shade(p.soil, 1.2), 20);
    c.FillRect(0, 0, 128, 18, p.grass);
    // Circles every 8 pixels scallop the grass edge, and 8 divides 128, so the pattern repeats
    // evenly across the tile.
    for (int x = 0; x < 128; x += 8)
        c.FillCircle(x + 4, 18, 6, p.grass);
    c.FillRect(0, 0, 128, 4, Shade(p.grass, 1.3));
    c.FillRect(0, 62, 128, 2, Shade(p.soil, 0.6));
    return c;
}

Canvas GroundFill(const Palette& p) {
    Canvas c(128, 64, p.soil);
    Speckle(c, 5, 36, Shade(p.soil, 0.75));
    Speckle(c, 6, 10, Shade(p.stone, 0.9));
    return c;
}

Canvas Platform(const Palette& p, int w, int h) {
    Canvas c(w, h);
    c.FillRoundRect(0, 0, w, h, 8, kInk);
    c.FillRoundRect(2, 2, w - 4, h - 4, 6, p.wood);
    c.FillRect(4, 4, w - 8, 5, Shade(p.wood, 1.3));
    // Seams every 48 pixels from x 40, stopping 10 short of the end: a 256-wide platform gets them
    // at 40, 88, 136, 184 and 232.
    for (int x = 40; x < w - 10; x += 48)
        c.FillRect(x, 6, 3, h - 12, Shade(p.wood, 0.7));
    // A translucent grass strip covers the top of the plank.
    c.FillRect(2, 2, w - 4, 6, WithAlpha(p.grass, 220));
    return c;
}

Canvas Coin(int frame) {
    Canvas c(48, 48);
    // Width follows |cos|, so the coin turns edge-on halfway through its frames: frame 0 gives rx
    // 20, the middle frame rx 4.
    const double squeeze = std::abs(std::cos(frame / double(kCoinFrames) * kPi));
    const double rx = 4 + 16 * squeeze;
    c.FillEllipse(24, 24, rx + 2, 20, {120, 80, 10, 255});
    c.FillEllipse(24, 24, rx, 18, {250, 200, 50, 255});
    c.FillEllipse(24 - rx * 0.2, 20, rx * 0.5, 9, {255, 240, 150, 255});
    return c;
}

Canvas Heart(int frame) {
    Canvas c(48, 48);
    // Size pulses by up to 8 percent over one cycle of the pickup frames.
    const double s = 1.0 + 0.08 * std::sin(frame / double(kPickupFrames) * 2 * kPi);
    auto heart = [&](double grow, Rgba colour) {
        c.FillCircle(24 - 8 * s, 19, (9 + grow) * s, colour);
        c.FillCircle(24 + 8 * s, 19, (9 + grow) * s, colour);
        c.FillPolygon({{24 - 17 * s - grow, 21}, {24 + 17 * s + grow, 21}, {24, 40 * s + grow}},
                      colour);
    };
    // The shape is drawn twice, a darker, larger copy first, so the bright fill leaves a dark rim.
    heart(2, {90, 10, 20, 255});
    heart(0, {240, 50, 70, 255});
    c.FillCircle(17, 15, 3.5, {255, 200, 200, 255});
    return c;
}

Canvas Gate(const Palette& p) {
    Canvas c(64, 256);
    c.FillRect(0, 0, 64, 16, kInk);
    c.FillRect(2, 2, 60, 12, p.stone);
    for (int x = 6; x < 64; x += 14) {
        // Bars every 14 pixels, each an ink strip with a lighter core and a pointed foot.
        c.FillRect(x, 14, 8, 236, kInk);
        c.FillRect(x + 2, 14, 4, 236, {120, 120, 140, 255});
        c.FillPolygon({{x - 2.0, 250}, {x + 10.0, 250}, {x + 4.0, 256}}, kInk);
    }
    c.FillRect(0, 120, 64, 10, kInk);
    c.FillRect(2, 122, 60, 6, {140, 140, 160, 255});
    return c;
}

Canvas Lever(const Palette& p, bool on) {
    Canvas c(64, 64);
    // The handle tilts 0.6 radians from upright, to the right when on and to the left when off;
    // its tip sits about 19 pixels sideways and 28 above the pivot at (32, 50).
    const double a = on ? 0.6 : -0.6;
    // Drawing the handle at width 7 and then 4 gives it an ink edge.
    c.Line(32, 50, 32 + std::sin(a) * 34, 50 - std::cos(a) * 34, 7, kInk);
    c.Line(32, 50, 32 + std::sin(a) * 34, 50 - std::cos(a) * 34, 4, {180, 180, 190, 255});
    c.FillCircle(32 + std::sin(a) * 34, 50 - std::cos(a) * 34, 7,
                 on ? Rgba{80, 220, 90, 255} : Rgba{230, 60, 50, 255});
    c.FillRoundRect(12, 46, 40, 18, 5, kInk);
    c.FillRoundRect(14, 48, 36, 14, 4, p.stone);
    return c;
}

Canvas Button(bool down) {
    Canvas c(64, 32);
    // Pressing keeps the base plate but shrinks the cap from 14 to 6 pixels, with the cap top at
    // 26 minus that height.
    const int h = down ? 6 : 14;
    c.FillRoundRect(14, 26 - h, 36, h + 4, 5, kInk);
    c.FillRoundRect(16, 28 - h, 32, h, 4, down ? Rgba{80, 200, 90, 255} : Rgba{230, 70, 60, 255});
    c.FillRoundRect(2, 24, 60, 8, 3, kInk);
    c.FillRoundRect(4, 25, 56, 6, 3, {150, 150, 160, 255});
    return c;
}

Canvas Door(const Palette& p, bool open) {
    Canvas c(160, 220);
    c.FillRoundRect(0, 0, 160, 220, 70, kInk);
    c.FillRoundRect(6, 6, 148, 214, 64, p.stone);
    if (open) {
        c.FillRoundRect(22, 22, 116, 198, 52, {255, 240, 170, 255});
        // Five translucent layers, each 8 pixels further in, brighten the opening toward its
        // middle.
        for (int k = 0; k < 5; ++k)
            c.FillRoundRect(22 + k * 8, 22 + k * 8, 116 - k * 16, 198 - k * 8, 52 - k * 6,
                            {255, 255, 230, 50});
    } else {
        c.FillRoundRect(22, 22, 116, 198, 52, Shade(p.wood, 0.8));
        for (int x = 44; x < 138; x += 24)
            c.FillRect(x, 30, 3, 190, Shade(p.wood, 0.55));
        c.FillCircle(120, 130, 6, p.accent);
    }
    return c;
}

Canvas Bush(const Palette& p) {
    Canvas c(160, 90);
    // Fixed seed 8 gives every theme the same outline; only the palette colours differ.
    Noise n(8);
    for (int i = 0; i < 9; ++i) {
        const double x = 24 + i * 14 + n.Range(-4, 4), y = 56 + n.Range(-14, 10);
        const double r = n.Range(20, 30);
        // A darker circle 2 pixels wider under each shaded ball forms its rim.
        c.FillCircle(x, y, r + 2, Shade(p.grass, 0.45));
        c.ShadedBall(x, y, r, Shade(p.grass, 0.85));
    }
    for (int i = 0; i < 6; ++i)
        c.FillCircle(n.Range(20, 140), n.Range(30, 70), 3, p.accent);
    return c;
}

Canvas Grass(const Palette& p, int frame) {
    Canvas c(64, 40);
    // One full sway every 4 frames, matching the 4-frame strip written for it, so the loop joins
    // without a jump.
    const double sway = std::sin(frame / 4.0 * 2 * kPi) * 5;
    for (int i = 0; i < 9; ++i) {
        const double x = 6 + i * 6.5, h = 22 + (i * 7) % 14;
        // Tip offset scales with blade height, so taller blades lean further.
        c.Line(x, 40, x + sway * h / 36, 40 - h, 3, Shade(p.grass, 0.7 + (i % 3) * 0.2));
    }
    return c;
}

Canvas Water(int frame) {
    Canvas c(256, 96);
    c.VerticalGradient(0, 8, 256, 88, {80, 160, 230, 150}, {20, 60, 140, 200});
    for (int x = 0; x < 256; ++x) {
        // The crest period of 32 divides the 256 width, and each frame shifts the wave a quarter
        // period.
        const double y = 8 + 3 * std::sin((x / 32.0 + frame / 4.0) * 2 * kPi);
        c.FillRect(x, int(y), 1, 3, {220, 240, 255, 220});
    }
    return c;
}

Canvas Spikes() {
    Canvas c(128, 40);
    for (int x = 0; x < 128; x += 16) {
        c.FillPolygon({{x + 0.0, 40}, {x + 16.0, 40}, {x + 8.0, 2}}, kInk);
        c.FillPolygon({{x + 2.0, 40}, {x + 14.0, 40}, {x + 8.0, 6}}, {200, 200, 215, 255});
        // The right half of each spike is repainted darker over the light fill.
        c.FillPolygon({{x + 8.0, 40}, {x + 14.0, 40}, {x + 8.0, 6}}, {150, 150, 170, 255});
    }
    return c;
}

Canvas Crate(const Palette& p) {
    Canvas c(96, 96);
    c.FillRect(0, 0, 96, 96, kInk);
    c.FillRect(4, 4, 88, 88, p.wood);
    c.FillRect(4, 4, 88, 10, Shade(p.wood, 0.7));
    c.FillRect(4, 82, 88, 10, Shade(p.wood, 0.7));
    c.Line(10, 14, 86, 82, 10, Shade(p.wood, 0.7));
    return c;
}

Canvas Target(int frame) {
    Canvas c(48, 48);
    // Frame 0 uses the deep red; any other frame uses the lighter one.
    const Rgba red = frame ? Rgba{255, 120, 80, 255} : Rgba{220, 40, 40, 255};
    c.FillCircle(24, 24, 22, kInk);
    c.FillCircle(24, 24, 20, red);
    c.FillCircle(24, 24, 14, {250, 250, 250, 255});
    c.FillCircle(24, 24, 8, red);
    return c;
}

Canvas Wall(const Palette& p) {
    Canvas c(64, 128, kInk);
    // Columns start at -1 so rows shifted by 16 still cover the left edge; alternate bricks differ
    // in shade by 10 percent.
    for (int row = 0; row < 4; ++row)
        for (int col = -1; col < 2; ++col) {
            const int x = col * 32 + (row % 2) * 16 + 2, y = row * 32 + 2;
            c.FillRect(x, y, 28, 28, Shade(p.stone, 0.9 + 0.1 * ((row + col) % 2)));
            c.FillRect(x, y, 28, 4, Shade(p.stone, 1.2));
        }
    return c;
}

Canvas Tree(const Palette& p) {
    Canvas c(220, 330);
    c.FillPolygon({{96, 330}, {124, 330}, {118, 150}, {102, 150}}, Shade(p.wood, 0.6));
    Noise n(12);
    for (int i = 0; i < 14; ++i) {
        // Fixed seed 12 places the 14 leaf balls the same way in every theme.
        const double x = 110 + n.Range(-70, 70), y = 110 + n.Range(-80, 50);
        const double r = n.Range(32, 50);
        c.FillCircle(x, y, r + 2, Shade(p.grass, 0.4));
        c.ShadedBall(x, y, r, Shade(p.grass, 0.8));
    }
    return c;
}

Canvas Mud(int frame) {
    Canvas c(256, 40);
    c.FillRoundRect(0, 4, 256, 36, 10, {90, 60, 30, 235});
    for (int i = 0; i < 6; ++i) {
        // Bubbles drift 5 pixels per frame and wrap at 250, and their radius cycles through 4, 6
        // and 8.
        const double x = 20 + i * 42 + frame * 5, r = 4 + (i + frame) % 3 * 2;
        c.FillCircle(std::fmod(x, 250.0), 14, r, {140, 100, 50, 255});
    }
    return c;
}

Canvas Torch() {
    Canvas c(32, 96);
    c.FillRect(13, 20, 6, 76, kInk);
    c.FillRect(14, 20, 4, 76, {130, 90, 50, 255});
    c.FillRoundRect(6, 12, 20, 14, 4, kInk);
    c.FillRoundRect(8, 14, 16, 10, 3, {160, 160, 170, 255});
    return c;
}

Canvas GhostWall() {
    Canvas c(64, 256);
    c.VerticalGradient(0, 0, 64, 256, {170, 120, 255, 200}, {90, 60, 200, 200});
    // A ring every 40 pixels down the translucent wall.
    for (int y = 10; y < 256; y += 40)
        c.Ring(32, y + 12, 12, 3, {240, 220, 255, 200});
    return c;
}

Canvas Sign(const Palette& p) {
    Canvas c(96, 110);
    c.FillRect(42, 40, 12, 70, kInk);
    c.FillRect(44, 40, 8, 70, p.wood);
    c.FillRoundRect(4, 4, 88, 50, 8, kInk);
    c.FillRoundRect(7, 7, 82, 44, 6, Shade(p.wood, 1.2));
    // Ink arrow pointing right across the board.
    c.FillPolygon({{30, 18}, {62, 18}, {62, 10}, {78, 29}, {62, 48}, {62, 40}, {30, 40}}, kInk);
    return c;
}

Canvas Plaque(Fonts& fonts, const Palette& p, const std::string& text) {
    Canvas c(140, 40);
    c.FillRoundRect(0, 0, 140, 40, 8, kInk);
    c.FillRoundRect(3, 3, 134, 34, 6, Shade(p.wood, 1.2));
    // Text is centred on x 70, the middle of the 140-wide plaque, with a 2-pixel ink outline.
    fonts.Draw(c, text, 70, 6,
               {FontFace::SansBold, 20, {255, 250, 230, 255}, kInk, 2, {}, Align::Center});
    return c;
}

void WriteFrontTheme(const Output& out, Fonts& fonts, int number, const Palette& p) {
    SpriteSet set(out, "gfx/FrontThem" + std::to_string(number) + ".set");
    // Lays frames in a single row, so the frame count also serves as the column count passed to
    // Add; the captured draw function is used only while FrameGrid runs.
    auto strip = [](int w, int h, int frames, auto draw) {
        return FrameGrid(w, h, frames, 1, frames, [&](Canvas& c, int f) { c.Draw(draw(f), 0, 0); });
    };
    set.Add("groundtop.png", GroundTop(p));
    set.Add("groundfill.png", GroundFill(p));
    set.Add("platform.png", Platform(p, 256, 40));
    set.Add("coin.png", strip(48, 48, kCoinFrames, Coin), kCoinFrames);
    set.Add("heart.png", strip(48, 48, kPickupFrames, Heart), kPickupFrames);
    set.Add("gem.png", strip(56, 56, kPickupFrames, Gem), kPickupFrames);
    set.Add("key.png", strip(56, 56, kPickupFrames, KeyPicture), kPickupFrames);
    set.Add("crown.png", strip(56, 56, kPickupFrames, Crown), kPickupFrames);
    set.Add("gate.png", Gate(p));
    set.Add("leveroff.png", Lever(p, false));
    set.Add("leveron.png", Lever(p, true));
    set.Add("buttonup.png", Button(false));
    set.Add("buttondown.png", Button(true));
    set.Add("door.png", Door(p, false));
    // Decorations are keyed bitmaps in the meadow theme, alpha pictures elsewhere.
    if (number == 1)
        set.Add("bush.bmp", Bush(p), 1, 1, ImageFormat::Bmp, Key::Magenta);
    else
        set.Add("bush.png", Bush(p));
    set.Add("grass.png", strip(64, 40, 4, [&](int f) { return Grass(p, f); }), 4);
    set.Add("sign.png", Sign(p));
    set.Add("water.png", strip(256, 96, 4, Water), 4);
    set.Add("spikes.png", Spikes());
    set.Add("crate.png", Crate(p));
    set.Add("target.png", strip(48, 48, 2, Target), 2);
    set.Add("wall.png", Wall(p));
    set.Add("tree.png", Tree(p));
    set.Add("mud.png", strip(256, 40, 4, Mud), 4);
    set.Add("torch.png", Torch());
    set.Add("lift.png", Platform(p, 192, 32));
    set.Add("ghostwall.png", GhostWall());
    set.Add("dooropen.png", Door(p, true));
    set.Add("plaquegarden.png", Plaque(fonts, p, "Garden"));
    set.Add("plaquemonster.png", Plaque(fonts, p, "Monster"));
    set.Add("plaqueexit.png", Plaque(fonts, p, "Exit"));
    // Write comes after the last Add, so the file lists every section above.
    set.Write();
}

Canvas Sky(const Palette& p, int number) {
    Canvas c(1024, 512);
    c.VerticalGradient(0, 0, 1024, 512, p.skyTop, p.skyBottom);
    // Seeding with 100 plus the theme number varies the stars or clouds between themes.
    Noise n(100 + number);
    // Night skies get 260 stars in the top 400 rows with random brightness; day skies get 8 clouds
    // of six translucent ellipses each.
    if (p.night)
        for (int i = 0; i < 260; ++i)
            c.FillCircle(n.Range(0, 1024), n.Range(0, 400), n.Range(0.6, 1.8),
                         {255, 255, 230, std::uint8_t(n.Range(80, 255))});
    else
        for (int i = 0; i < 8; ++i) {
            const double x = n.Range(0, 1024), y = n.Range(40, 300);
            for (int k = 0; k < 6; ++k)
                c.FillEllipse(x + k * 26 - 60, y + n.Range(-10, 10), 44, 18, {255, 255, 255, 60});
        }
    // A translucent halo in the accent colour behind a brighter disc.
    c.FillCircle(800, 120, 48, WithAlpha(p.accent, 90));
    c.FillCircle(800, 120, 36, Shade(p.accent, 1.4));
    // Far hills, seeded per theme and drawn half-transparent.
    DrawHills(c, 200 + number, 470, 30, WithAlpha(p.hill, 160), 0.004);
    return c;
}

Canvas Hill(const Palette& p) {
    Canvas c(400, 220);
    std::vector<std::pair<double, double>> shape{{0, 220}};
    for (int x = 0; x <= 400; x += 8)
        shape.emplace_back(x, 60 + 50 * (1 - std::sin(x / 400.0 * kPi)) + 10 * std::sin(x / 23.0));
    shape.emplace_back(400, 220);
    c.FillPolygon(shape, p.hill);
    Noise n(9);
    // Five darker triangles rise from row 120 at random spots.
    for (int i = 0; i < 5; ++i) {
        const double x = n.Range(60, 340);
        c.FillPolygon({{x - 16, 120}, {x + 16, 120}, {x, 50 + n.Range(0, 20)}}, Shade(p.hill, 0.7));
    }
    return c;
}

Canvas Cloud() {
    Canvas c(300, 120);
    Noise n(21);
    for (int i = 0; i < 9; ++i)
        c.FillEllipse(50 + i * 25, 70 + n.Range(-16, 10), n.Range(40, 60), n.Range(26, 36),
                      {255, 255, 255, 140});
    return c;
}

Canvas Castle(const Palette& p) {
    Canvas c(600, 400);
    const Rgba body = Shade(p.hill, 0.8);
    c.FillRect(80, 180, 440, 220, body);
    // Three towers at x 60, 260 and 460, each with a pointed roof.
    for (int t : {60, 260, 460}) {
        c.FillRect(t, 80, 80, 320, body);
        c.FillPolygon({{t - 10.0, 84}, {t + 90.0, 84}, {t + 40.0, 10}}, Shade(body, 0.8));
    }
    // Battlement blocks every 30 pixels along the top of the wall.
    for (int x = 80; x < 520; x += 30)
        c.FillRect(x, 166, 18, 16, body);
    for (int w : {90, 290, 490})
        c.FillRoundRect(w, 140, 20, 34, 10, WithAlpha(p.accent, 230));
    c.FillRoundRect(270, 300, 60, 100, 30, Shade(body, 0.6));
    return c;
}

Canvas TreeShade(const Palette& p) {
    Canvas c(200, 300);
    const Rgba dark = Shade(p.hill, 0.7);
    c.FillRect(90, 150, 20, 150, dark);
    Noise n(31);
    for (int i = 0; i < 10; ++i)
        c.FillCircle(100 + n.Range(-55, 55), 100 + n.Range(-70, 50), n.Range(30, 45), dark);
    return c;
}

Canvas Rock(const Palette& p) {
    Canvas c(160, 100);
    c.FillPolygon({{0, 100}, {20, 40}, {60, 10}, {110, 20}, {150, 60}, {160, 100}},
                  Shade(p.stone, 0.6));
    c.FillPolygon({{24, 44}, {60, 16}, {100, 26}, {70, 40}}, Shade(p.stone, 0.8));
    return c;
}

Canvas Chain() {
    Canvas c(16, 400);
    for (int y = 0; y < 400; y += 16) {
        c.Ring(8, y + 8, 5, 3, {60, 60, 70, 255});
        c.Ring(8, y + 8, 5, 1.5, {170, 170, 185, 255});
    }
    return c;
}

Canvas Moon() {
    Canvas c(128, 128);
    // Six faint circles, largest first; at alpha 14 each, their overlaps build a glow that
    // thickens toward the disc.
    for (int k = 6; k >= 1; --k)
        c.FillCircle(64, 64, 40 + k * 4, {255, 250, 220, 14});
    c.FillCircle(64, 64, 40, {255, 248, 220, 255});
    c.FillCircle(50, 54, 8, {230, 220, 190, 255});
    c.FillCircle(76, 78, 6, {230, 220, 190, 255});
    return c;
}

Canvas Fall(int frame) {
    Canvas c(128, 320);
    c.VerticalGradient(24, 0, 80, 320, {170, 220, 255, 190}, {120, 180, 240, 200});
    for (int k = 0; k < 10; ++k) {
        // Streaks move 10 pixels per frame and wrap at the picture's 320-pixel height.
        const double y = std::fmod(k * 40 + frame * 10, 320.0);
        c.FillRect(30 + (k * 17) % 64, int(y), 4, 28, {255, 255, 255, 160});
    }
    c.FillEllipse(64, 310, 60, 12, {255, 255, 255, 170});
    return c;
}

void WriteBackTheme(const Output& out, int number, const Palette& p) {
    SpriteSet set(out, "gfx/BackThem" + std::to_string(number) + ".set");
    // Skies are photos in spirit: JPEG keeps them small.
    set.Add("sky.jpg", Sky(p, number), 1, 1, ImageFormat::Jpg);
    set.Add("hill.png", Hill(p));
    set.Add("cloud.png", Cloud());
    set.Add("castle.png", Castle(p));
    set.Add("treeshade.png", TreeShade(p));
    set.Add("rock.png", Rock(p));
    set.Add("chain.png", Chain());
    set.Add("moon.png", Moon());
    set.Add("fall.png",
            FrameGrid(128, 320, 4, 1, 4, [](Canvas& c, int f) { c.Draw(Fall(f), 0, 0); }), 4);
    set.Write();
}

} // namespace

void WriteThemes(const Output& out, Fonts& fonts) {
    // Each theme gets its front set and then its back set, numbered from 1 in the file names.
    for (int t = 0; t < kThemeCount; ++t) {
        WriteFrontTheme(out, fonts, t + 1, kPalettes[t]);
        WriteBackTheme(out, t + 1, kPalettes[t]);
    }
}

} // namespace content
