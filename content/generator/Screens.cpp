/*
 * Draws the intro, menu, loading and in-game interface pictures and hands them to SpriteSet
 * objects that write them under the data folder. Most full-screen pictures start from Backdrop,
 * which stacks a sky and three hill rows from one seed, and text boxes share the Panel and Style
 * helpers. Animated pieces come from FrameGrid, whose callback draws one frame from its index; the
 * grid counts later given to SpriteSet::Add repeat that FrameGrid call's third and fourth
 * arguments. Every set here is filled with Add calls and then written once with Write.
 */
#include "content/generator/Screens.h"

#include <cmath>

#include "content/generator/Hero.h"
#include "content/generator/Noise.h"
#include "content/generator/Scenery.h"
#include "content/generator/SpriteSet.h"
#include "content/generator/Treasures.h"

namespace content {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255}, kGold{255, 222, 130, 255}, kInk{16, 20, 34, 255};
constexpr Rgba kPanel{14, 20, 44, 215}, kBorder{255, 210, 120, 240};

// Fixes the trailing TextStyle fields at {0,0,0,200}, 2 and {0,0,0,120}, so callers vary only
// face, size, colour and alignment; titles needing other values spell the whole TextStyle out.
TextStyle Style(FontFace face, int size, Rgba colour, Align align = Align::Left) {
    return {face, size, colour, {0, 0, 0, 200}, 2, {0, 0, 0, 120}, align};
}

// The fill comes first so the 3-pixel gold border is drawn over its edge.
void Panel(Canvas& c, int x, int y, int w, int h, int radius = 14) {
    c.FillRoundRect(x, y, w, h, radius, kPanel);
    c.RoundRectOutline(x, y, w, h, radius, 3, kBorder);
}

// A full-screen picture in the demo's look: dusk sky, hills, an optional hero.
Canvas Backdrop(std::uint32_t seed, const SkyLook& look = kDusk) {
    // Screen-sized, with opaque black under the sky.
    Canvas c(1024, 768, {0, 0, 0, 255});
    DrawSky(c, seed, look);
    // Seeds seed+1 to seed+3 keep the hills apart from the sky's sequence; far to near, the rows
    // sit lower (540, 620, 700), flatter and more wavy, each overlapping the one behind.
    DrawHills(c, seed + 1, 540, 50, look.hills[0], 0.004);
    DrawHills(c, seed + 2, 620, 40, look.hills[1], 0.007);
    DrawHills(c, seed + 3, 700, 26, look.hills[2], 0.011);
    return c;
}

} // namespace

void WriteLoadingBand(const Output& out, Fonts& fonts) {
    SpriteSet set(out, "gfx/loading.set");
    // A 1024 by 64 strip with 2-row gold rules at its top and bottom, stored as one frame in BMP
    // instead of the default format.
    Canvas band(1024, 64, {0, 0, 0, 255});
    band.VerticalGradient(0, 0, 1024, 64, {20, 24, 60, 255}, {8, 10, 24, 255});
    band.FillRect(0, 0, 1024, 2, kBorder);
    band.FillRect(0, 62, 1024, 2, kBorder);
    fonts.Draw(band, "Loading...", 512, 12, Style(FontFace::SansBold, 30, kGold, Align::Center));
    set.Add("loading.bmp", band, 1, 1, ImageFormat::Bmp);
    set.Write();
}

void WriteIntro(const Output& out, Fonts& fonts) {
    SpriteSet set(out, "gfx/Licence.set");
    // An 8 by 8 black picture is added ahead of the three intro screens.
    set.Add("blank.png", Canvas(8, 8, {0, 0, 0, 255}));

    Canvas first(1024, 768, {0, 0, 0, 255});
    first.VerticalGradient(0, 0, 1024, 768, {6, 8, 20, 255}, {20, 24, 50, 255});
    // Ten circles from radius 120 down to 12, each with alpha 10, pile up into a halo brightest
    // around the ball.
    for (int r = 120; r > 0; r -= 12)
        first.FillCircle(512, 330, r, {255, 210, 120, 10});
    first.ShadedBall(512, 330, 46, {255, 190, 80, 255});
    fonts.Draw(first, "a small procedural production", 512, 430,
               Style(FontFace::Serif, 34, kWhite, Align::Center));
    fonts.Draw(first, "every picture and every sound made by code", 512, 480,
               Style(FontFace::Sans, 22, {170, 180, 210, 255}, Align::Center));
    set.Add("intro1.png", first);

    Canvas second(1024, 768, {0, 0, 0, 255});
    second.VerticalGradient(0, 0, 1024, 768, {10, 20, 16, 255}, {24, 50, 40, 255});
    DrawHero(second, 512, 420, 1.65, true, true);
    fonts.Draw(second, "Meet Grell", 512, 470,
               Style(FontFace::SerifBold, 48, kGold, Align::Center));
    fonts.Draw(second, "a brave little creature with a big blaster", 512, 540,
               Style(FontFace::Sans, 24, kWhite, Align::Center));
    set.Add("intro2.png", second);

    // The third screen uses Backdrop's default dusk look.
    Canvas third = Backdrop(31);
    // The full TextStyle replaces Style's fixed trailing values with {60,24,0,255}, 4 and
    // {0,0,0,160} for the large title.
    fonts.Draw(
        third, "The Valley", 512, 220,
        {FontFace::SerifBold, 96, kGold, {60, 24, 0, 255}, 4, {0, 0, 0, 160}, Align::Center});
    fonts.Draw(third, "a platform adventure", 512, 345,
               Style(FontFace::Serif, 32, kWhite, Align::Center));
    DrawHero(third, 512, 640, 1.21, true, false);
    set.Add("intro3.png", third);
    set.Write();
}

namespace {

Canvas MenuItem(Fonts& fonts, const std::string& text) {
    Canvas c(300, 80);
    // The panel is inset 2 pixels on every side of the 300 by 80 canvas, leaving room for its
    // border; the label is centred at x 150.
    Panel(c, 2, 2, 296, 76, 20);
    fonts.Draw(c, text, 150, 14, Style(FontFace::SansBold, 40, kWhite, Align::Center));
    return c;
}

Canvas InfoPage(Fonts& fonts) {
    Canvas c = Backdrop(41);
    Panel(c, 92, 60, 840, 640, 24);
    fonts.Draw(c, "How to play", 512, 86, Style(FontFace::SerifBold, 52, kGold, Align::Center));
    const char* lines[] = {
        "Left and Right arrows: walk",
        "Up arrow: jump; hold it for a double jump at the top",
        "Left Ctrl: shoot; with two coins or more the shot is strong",
        "Escape: pause; Left resumes, Right leaves, Return confirms",
        "",
        "Collect the gem, the key and the crown in every level:",
        "only with all three does an exit let you through.",
        "Coins are your strong ammunition, hearts your energy.",
        "In some levels the exit opens once the enemies are gone;",
        "in the last one the clock is running.",
    };
    int y = 180;
    for (const char* line : lines) {
        fonts.Draw(c, line, 140, y, Style(FontFace::Sans, 26, kWhite));
        y += 42;
    }
    fonts.Draw(c, "Escape or Up/Down: back to the menu", 512, 640,
               Style(FontFace::Sans, 22, {190, 200, 230, 255}, Align::Center));
    return c;
}

} // namespace

void WriteMainMenu(const Output& out, Fonts& fonts) {
    SpriteSet set(out, "gfx/MainMenu.set");
    Canvas hidden1(500, 80);
    Panel(hidden1, 0, 0, 500, 80);
    fonts.Draw(hidden1, "HIDDEN MODE ON", 250, 14,
               Style(FontFace::SansBold, 40, {255, 90, 90, 255}, Align::Center));
    set.Add("hidden1.png", hidden1);
    Canvas hidden2(480, 56);
    Panel(hidden2, 0, 0, 480, 56);
    fonts.Draw(hidden2, "energy never runs out", 240, 12,
               Style(FontFace::Sans, 26, kWhite, Align::Center));
    set.Add("hidden2.png", hidden2);

    Canvas back = Backdrop(51);
    fonts.Draw(back, "The Valley", 60, 90,
               {FontFace::SerifBold, 88, kGold, {60, 24, 0, 255}, 4, {0, 0, 0, 160}, Align::Left});
    fonts.Draw(back, "a platform adventure", 70, 200, Style(FontFace::Serif, 30, kWhite));
    DrawHero(back, 330, 650, 1.76, true, true);
    fonts.Draw(back, "Up/Down choose, Return confirms", 850, 700,
               Style(FontFace::Sans, 20, {200, 210, 240, 255}, Align::Center));
    set.Add("background.png", back);
    set.Add("start.png", MenuItem(fonts, "Start"));
    // An 8 by 8 placeholder sits between the Start and Info items.
    set.Add("spare.png", Canvas(8, 8));
    set.Add("info.png", MenuItem(fonts, "Info"));
    set.Add("quit.png", MenuItem(fonts, "Quit"));
    set.Add("infopage.png", InfoPage(fonts));
    set.Write();
}

// Each card gets its own set scr/<name>.set with one JPEG loading picture; the seed steps by 7 per
// card, so the four cards in main get 61, 68, 75 and 82.
void WriteLevelPictures(const Output& out, Fonts& fonts, const std::vector<LevelCard>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelCard& level = levels[i];
        SpriteSet set(out, "scr/" + level.name + ".set");
        // look must point to a SkyLook; main passes the constants from Scenery.h.
        Canvas c = Backdrop(61 + static_cast<std::uint32_t>(i) * 7, *level.look);
        Panel(c, 162, 180, 700, 260, 26);
        fonts.Draw(c, level.title, 512, 210, Style(FontFace::SerifBold, 64, kGold, Align::Center));
        fonts.Draw(c, level.subtitle, 512, 320, Style(FontFace::Sans, 28, kWhite, Align::Center));
        DrawHero(c, 880, 690, 0.99, true, true);
        // JPEG here: the loader reads it like any other picture.
        set.Add("loading.jpg", c, 1, 1, ImageFormat::Jpg);
        set.Write();
    }
}

namespace {

Canvas Digits(Fonts& fonts) {
    // Ten 28 by 40 frames in one row; frame f shows the digit f centred at x 14.
    return FrameGrid(28, 40, 10, 1, 10, [&](Canvas& c, int f) {
        fonts.Draw(c, std::to_string(f), 14, 0,
                   Style(FontFace::SansBold, 30, kWhite, Align::Center));
    });
}

Canvas EnergyBar() {
    // Six frames down one column, indexed by missing hearts: frame 0 shows five full hearts, frame
    // 5 none. Each heart is two circles and a triangle, 48 pixels apart from x 30.
    return FrameGrid(250, 40, 1, 6, 6, [](Canvas& c, int missing) {
        c.FillRoundRect(0, 0, 250, 40, 10, {20, 10, 20, 180});
        for (int k = 0; k < 5; ++k) {
            // With missing = 2, hearts 0 to 2 are full and hearts 3 and 4 are dim.
            const bool full = k < 5 - missing;
            const double x = 30 + k * 48;
            const Rgba colour = full ? Rgba{240, 50, 70, 255} : Rgba{80, 60, 70, 200};
            c.FillCircle(x - 7, 16, 9, colour);
            c.FillCircle(x + 7, 16, 9, colour);
            c.FillPolygon({{x - 16, 18}, {x + 16, 18}, {x, 34}}, colour);
            if (full)
                c.FillCircle(x - 8, 12, 3, {255, 200, 200, 255});
        }
    });
}

Canvas EnergyFrame() {
    // The outline starts at x 21, leaving the left strip for the green face at x 12.
    Canvas c(300, 56);
    c.RoundRectOutline(21, 1, 258, 48, 12, 4, kBorder);
    c.ShadedBall(12, 25, 11, {104, 200, 84, 255});
    c.FillCircle(8, 22, 3, kWhite);
    c.FillCircle(15, 22, 3, kWhite);
    return c;
}

Canvas PauseBox(Fonts& fonts) {
    // Two frames side by side: frame 0 highlights Resume on the left, frame 1 Quit on the right;
    // the box moves between x 20 and 160 and the chosen label turns white.
    return FrameGrid(300, 170, 2, 1, 2, [&](Canvas& c, int f) {
        Panel(c, 0, 0, 300, 170, 18);
        fonts.Draw(c, "Paused", 150, 14, Style(FontFace::SerifBold, 36, kGold, Align::Center));
        const bool resume = f == 0;
        c.FillRoundRect(resume ? 20 : 160, 92, 120, 52, 12, {255, 210, 120, 90});
        fonts.Draw(c, "Resume", 80, 102,
                   Style(FontFace::SansBold, 24, resume ? kWhite : Rgba{150, 150, 170, 255},
                         Align::Center));
        fonts.Draw(c, "Quit", 220, 102,
                   Style(FontFace::SansBold, 24, resume ? Rgba{150, 150, 170, 255} : kWhite,
                         Align::Center));
    });
}

Canvas Progress(Fonts& fonts) {
    // Four full-screen frames in a 2 by 2 grid holding only a bar: frame f fills 584*(f+1)/4
    // pixels, that is 146, 292, 438 and 584, and the last frame also swaps the label.
    return FrameGrid(1024, 768, 2, 2, 4, [&](Canvas& c, int f) {
        c.FillRoundRect(212, 640, 600, 44, 14, {10, 14, 30, 220});
        c.RoundRectOutline(212, 640, 600, 44, 14, 3, kBorder);
        c.FillRoundRect(220, 648, 584 * (f + 1) / 4, 28, 10, {120, 220, 110, 255});
        const char* label = f == 3 ? "Press Return to start" : "Loading...";
        fonts.Draw(c, label, 512, 694, Style(FontFace::SansBold, 28, kWhite, Align::Center));
    });
}

Canvas TimeBar() {
    // Nine frames down a column; frame f fills 288*(f+1)/9 pixels, from 32 at frame 0 to 288 at
    // frame 8, green from frame 5 up, yellow for 2 to 4, red for 0 and 1.
    return FrameGrid(300, 32, 1, 9, 9, [](Canvas& c, int f) {
        c.FillRoundRect(0, 0, 300, 32, 10, {10, 14, 30, 200});
        c.RoundRectOutline(0, 0, 300, 32, 10, 3, kBorder);
        const Rgba fill = f >= 5   ? Rgba{120, 220, 110, 255}
                          : f >= 2 ? Rgba{250, 200, 60, 255}
                                   : Rgba{240, 70, 60, 255};
        c.FillRoundRect(6, 6, 288 * (f + 1) / 9, 20, 7, fill);
    });
}

Canvas Clock() {
    Canvas c(80, 80);
    c.FillCircle(40, 40, 36, kInk);
    c.FillCircle(40, 40, 32, {250, 246, 230, 255});
    for (int k = 0; k < 12; ++k) {
        // Twelve ticks, one per 30 degrees, from radius 25 to 29; the two hands are fixed, one
        // straight up and one to the lower right.
        const double a = k * 3.14159265 / 6;
        c.Line(40 + std::sin(a) * 25, 40 - std::cos(a) * 25, 40 + std::sin(a) * 29,
               40 - std::cos(a) * 29, 3, kInk);
    }
    c.Line(40, 40, 40, 18, 4, kInk);
    c.Line(40, 40, 56, 46, 4, {200, 40, 40, 255});
    return c;
}

Canvas ExitSign(Fonts& fonts) {
    return FrameGrid(264, 60, 1, 2, 2, [&](Canvas& c, int f) {
        // Frame 0 is the red locked sign, frame 1 the green open one; the 56-high sign leaves the
        // last 4 rows of each 60-high frame empty.
        const bool open = f == 1;
        c.FillRoundRect(0, 0, 264, 56, 14, open ? Rgba{20, 90, 40, 230} : Rgba{110, 20, 20, 230});
        c.RoundRectOutline(0, 0, 264, 56, 14, 3, kBorder);
        fonts.Draw(c, open ? "EXIT OPEN" : "EXIT LOCKED", 132, 10,
                   Style(FontFace::SansBold, 28, kWhite, Align::Center));
    });
}

// The panel lists the three treasures, faded, in the slots where the game puts a mark over each
// one held: item 2 (the key) at the top, item 1 (the gem) below it, item 3 (the crown) last.
Canvas ItemPanel() {
    Canvas c(100, 120);
    c.FillRoundRect(0, 0, 100, 120, 14, {10, 14, 30, 170});
    const struct {
        Canvas picture;
        int y;
    } slots[] = {{KeyPicture(0), 0}, {Gem(0), 35}, {Crown(0), 75}};
    for (const auto& slot : slots) {
        // Each treasure is scaled to 55%, then every pixel is blended with its own grey level by
        // Mix at 0.6 and its alpha halved, so the pictures stay faded under the marks.
        Canvas faded = slot.picture.Scaled(0.55);
        for (int y = 0; y < faded.Height(); ++y)
            for (int x = 0; x < faded.Width(); ++x) {
                const Rgba p = faded.At(x, y);
                const std::uint8_t grey = std::uint8_t((p.r + p.g + p.b) / 3);
                faded.Set(x, y, WithAlpha(Mix(p, {grey, grey, grey, p.a}, 0.6), p.a / 2));
            }
        // Centred near x 51 and on slot.y + 16, so the three slots centre at y 16, 51 and 91.
        c.Draw(faded, 51 - faded.Width() / 2, slot.y + 16 - faded.Height() / 2);
    }
    return c;
}

// Drawn over a slot of the panel: it lights the treasure under it and ticks it off.
Canvas ItemMark() {
    // A pale disc in a gold ring, with a small green badge and white tick at the lower right.
    Canvas c(32, 32);
    c.FillCircle(16, 16, 15, {255, 240, 190, 70});
    c.Ring(16, 16, 14.5, 3, {255, 210, 90, 255});
    c.FillCircle(25, 25, 6.5, kInk);
    c.FillCircle(25, 25, 5, {70, 200, 90, 255});
    c.Line(22, 25, 24.5, 27.5, 1.8, kWhite);
    c.Line(24.5, 27.5, 28.5, 22, 1.8, kWhite);
    return c;
}

Canvas BossPanel(Fonts& fonts) {
    // The dark 340 by 40 trough right of the label is left empty.
    Canvas c(484, 100);
    Panel(c, 0, 0, 484, 100, 18);
    fonts.Draw(c, "BOSS", 66, 30,
               Style(FontFace::SerifBold, 32, {255, 110, 110, 255}, Align::Center));
    c.FillRoundRect(130, 26, 340, 40, 10, {0, 0, 0, 140});
    return c;
}

Canvas BossBar() {
    // Three 32 by 28 frames in a row: frame 0 a rounded piece at the right edge (x 20), frame 2
    // one at the left edge, frame 1 a full-width block with a grey right edge.
    return FrameGrid(32, 28, 3, 1, 3, [](Canvas& c, int f) {
        if (f == 1) {
            c.FillRect(0, 2, 32, 24, {255, 255, 255, 255});
            c.FillRect(0, 2, 32, 6, {255, 255, 255, 255});
            c.FillRect(30, 2, 2, 24, {120, 120, 120, 255});
        } else {
            c.FillRoundRect(f == 0 ? 20 : 0, 0, 12, 28, 5, {255, 255, 255, 255});
        }
    });
}

// The game draws a message picture with its top-left corner at (25, 500), across the hero where
// he stands on the ground: the picture keeps its panel right of screen x 620, clear of him
// wherever the camera puts him while it follows him (his picture ends at x 591) or while it
// waits at a level's left end, and clear of the boss's health bar below.
Canvas Message(Fonts& fonts, const std::string& title, const std::string& text) {
    // The canvas is 990 wide but only the 395-wide panel from x 595 is drawn; text starts at 661
    // and wraps at 315 pixels, leaving the face in the panel's first 66.
    constexpr int kPanelX = 595, kPanelW = 395, kTextX = kPanelX + 66, kTextW = kPanelW - 80;
    const TextStyle titleStyle = Style(FontFace::SansBold, 21, kGold);
    const TextStyle textStyle = Style(FontFace::Sans, 17, kWhite);
    const auto titleLines = fonts.Wrap(title, titleStyle, kTextW);
    const auto textLines = fonts.Wrap(text, textStyle, kTextW);
    // Height follows the wrapped line counts: 12 margin, 27 per title line, 4 gap, 22 per text
    // line, 12 margin; one title line and two text lines give 12 + 27 + 4 + 44 + 12 = 99.
    const int height = 12 + int(titleLines.size()) * 27 + 4 + int(textLines.size()) * 22 + 12;
    Canvas c(kPanelX + kPanelW, height);
    Panel(c, kPanelX, 0, kPanelW, height, 18);
    const double faceX = kPanelX + 34, faceY = 38;
    c.ShadedBall(faceX, faceY, 22, {104, 200, 84, 255});
    c.FillCircle(faceX - 6, faceY - 4, 5, kWhite);
    c.FillCircle(faceX + 6, faceY - 4, 5, kWhite);
    c.FillCircle(faceX - 7, faceY - 3, 2.5, kInk);
    c.FillCircle(faceX + 5, faceY - 3, 2.5, kInk);
    // These steps must match the height sum above, or the last lines fall outside the canvas.
    int y = 12;
    for (const std::string& line : titleLines) {
        fonts.Draw(c, line, kTextX, y, titleStyle);
        y += 27;
    }
    y += 4;
    for (const std::string& line : textLines) {
        fonts.Draw(c, line, kTextX, y, textStyle);
        y += 22;
    }
    return c;
}

// The end picture follows both a finished level and one left through the pause box, so its words
// greet either player.
Canvas EndPicture(Fonts& fonts, bool outro) {
    // The outro and normal end pictures use seeds 81 and 71, so their backdrops differ.
    Canvas c = Backdrop(outro ? 81 : 71);
    Panel(c, 172, 120, 680, 300, 28);
    const char* title = outro ? "Until next time!" : "Thanks for playing!";
    const char* line = outro ? "The way home will be there when you come back."
                             : "Grell's valley is waiting for your next visit.";
    fonts.Draw(c, title, 512, 164, Style(FontFace::SerifBold, 58, kGold, Align::Center));
    fonts.Draw(c, line, 512, 290, Style(FontFace::Sans, 24, kWhite, Align::Center));
    fonts.Draw(c, "Back to the menu in a moment...", 512, 336,
               Style(FontFace::Sans, 22, {190, 200, 230, 255}, Align::Center));
    DrawHero(c, 512, 660, 1.43, true, true);
    return c;
}

Canvas TopOrnament() {
    Canvas c(324, 20);
    // The panel starts at y -10 so only its rounded bottom corners show in the 20-high canvas.
    c.FillRoundRect(0, -10, 324, 28, 12, {10, 14, 30, 200});
    c.FillRect(20, 14, 284, 2, kBorder);
    c.FillCircle(162, 8, 6, kBorder);
    return c;
}

// The two calls differ only in the set path, the end picture and the message texts; every other
// picture is drawn the same way for both.
void WriteMisc(const Output& out, Fonts& fonts, const std::string& path, bool outro) {
    SpriteSet set(out, path);
    set.Add("energy.png", EnergyBar(), 1, 6);
    set.Add("pause.png", PauseBox(fonts), 2, 1);
    set.Add("progress.png", Progress(fonts), 2, 2);
    // spare.png holds the same mark as itemmark.png.
    set.Add("spare.png", ItemMark());
    set.Add("digits.png", Digits(fonts), 10, 1);
    set.Add("energyframe.png", EnergyFrame());
    set.Add("clock.png", Clock());
    set.Add("timebar.png", TimeBar(), 1, 9);
    Canvas ammo(8, 14);
    ammo.FillRoundRect(1, 0, 6, 14, 3, {250, 200, 60, 255});
    ammo.FillRect(2, 2, 2, 8, {255, 250, 200, 255});
    set.Add("ammo.png", ammo);
    set.Add("exit.png", ExitSign(fonts), 1, 2);
    set.Add("end.png", EndPicture(fonts, outro));
    set.Add("items.png", ItemPanel());
    set.Add("itemmark.png", ItemMark());
    set.Add("boss.png", BossPanel(fonts));
    set.Add("bossbar.png", BossBar(), 3, 1);
    struct Text {
        const char *a, *b;
    };
    // Both tables need at least 11 entries for the loop below; entry i becomes picture
    // msg<kMsgItems + i>.
    const Text normal[] = {
        {"Find the gem, the key and the crown!", "Only with all three will an exit let you pass."},
        {"Shoot the target!", "Press Left Ctrl to fire at it."},
        {"Defeat the enemies!", "The exit opens when the last one is gone."},
        {"Stand on the lift", "It carries you up while you stay on it."},
        {"", ""},
        {"Press Left Ctrl to shoot", "Two coins or more make a strong shot."},
        {"Hold Up for a double jump", "The second jump comes at the top."},
        {"Water!", "Slow and wet: no shooting in here."},
        {"Progress saved", "The shrine remembers you."},
        {"This door is locked", "Pull the lever to open the gate."},
        {"The monster of the valley!", "Shoot it until its health bar is empty."},
    };
    const Text closing[] = {
        {"The monster is gone!", "But the valley is collapsing..."},
        {"Shoot the target!", "It opens the way home."},
        {"Hurry up!", "Reach the door before the clock runs out."},
        {"Stand on the lift", "It carries you up while you stay on it."},
        {"", ""},
        {"Press Left Ctrl to shoot", "Two coins or more make a strong shot."},
        {"Hold Up for a double jump", "The second jump comes at the top."},
        {"Water!", "Slow and wet: no shooting in here."},
        {"Progress saved", "The shrine remembers you."},
        {"Almost home", "Collect the three treasures and go through the door."},
        {"The monster of the valley!", "Shoot it until its health bar is empty."},
    };
    const Text* texts = outro ? closing : normal;
    for (int i = 0; i < 11; ++i) {
        const int sprite = kMsgItems + i;
        // Picture number 19 gets the top ornament instead, so the texts at that index are not
        // drawn.
        if (sprite == 19)
            set.Add("top.png", TopOrnament());
        else
            set.Add("msg" + std::to_string(sprite) + ".png",
                    Message(fonts, texts[i].a, texts[i].b));
    }
    set.Write();
}

} // namespace

// Writes gfx/misc.set with the normal texts and end picture, then gfx/MiscOutro.set with the
// closing ones.
void WriteMiscSets(const Output& out, Fonts& fonts) {
    WriteMisc(out, fonts, "gfx/misc.set", false);
    WriteMisc(out, fonts, "gfx/MiscOutro.set", true);
}

} // namespace content
