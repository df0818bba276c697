/*
 * Draws one frame of play in layers from back to front. The sky and background objects come first.
 * The world follows: back pictures, front-picture shadows, back-layer front pictures, particles,
 * player, companion, bullets, enemies and foreground front pictures. Then come the HUD, a
 * full-screen fade, the pause box and a fixed top picture. World layers are offset by both scroll
 * values; background objects follow only ScrollX, and the HUD follows neither. Drawing also
 * changes state: particles advance their animation frames here, and Fade moves 15 per frame.
 */
#include "game/uScene.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uDataFiles.h"
#include "game/uLevel.h"
#include "game/uParticles.h"
#include "game/uSprites.h"
#include "game/uStartup.h"
#include "platform/rtl/System.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentMath.h"

#include <algorithm>
#include <cmath>
#include <string>

// Objects 0 to 9 are a fixed far row and 10 to 18 are placed at random by InitBackgroundObjects.
std::array<TBackgroundObject, 19> BackgroundObjects{};

void ResetSceneGlobals() {
    BackgroundObjects = {};
}

void InitBackgroundObjects() {
    for (int i = 0; i <= 9; ++i) {
        // Ten copies of sprite 1, 350 pixels apart from -1200 to 1950, at y 550, fully opaque,
        // moving by a fifteenth of the scroll.
        BackgroundObjects[static_cast<std::size_t>(i)] = {350 * i - 1200, 550, 255, 15, 1};
    }
    for (int i = 1; i <= 9; ++i) {
        TBackgroundObject& o = BackgroundObjects[static_cast<std::size_t>(9 + i)];
        o.X = i * (Random(100) + 400) - 700;
        o.Y = Random(100);
        o.Alpha = 100;
        // Divisors 6 to 9 make these objects move faster than the far row. For example, Sx -900
        // with divisor 6 shifts one by -150.
        o.Divisor = static_cast<uint8_t>(Random(4) + 6);
        o.Sprite = 2;
    }
}

namespace {

uint32_t ARGB(int A, int R, int G, int B) {
    // Each channel is cut to its low 8 bits, so for example 300 becomes 44.
    return Form1->Math->ARGB(static_cast<uint8_t>(A), static_cast<uint8_t>(R),
                             static_cast<uint8_t>(G), static_cast<uint8_t>(B));
}

const uint32_t kWhite = 0xFFFFFFFFu;

// Stored hit cooldowns blink the sprite: it shows on even values only.
bool Shows(int32_t hitCooldown) {
    // For negative values % gives -1 on odd numbers, so odd negative cooldowns hide the sprite as
    // well.
    return hitCooldown % 2 == 0;
}

// Each decimal digit of Value as a digit picture, the first at X0 + Step.
void DrawDigits(int32_t Value, float X0, float Y) {
    // The minus sign is skipped, and only digits advance the position. For example, 305 draws
    // frames 3, 0 and 5 at X0 + 30, + 60 and + 90.
    const std::string digits = std::to_string(Value);
    int j = 0;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            ++j;
            sprites::Frame(Form1->MiscSprites, 4, X0 + 30.0f * j, Y, kWhite, c - '0');
        }
    }
}

void DrawBackground(float Sx, float Width, float Height) {
    // The sky moves a sixty-fourth of the horizontal scroll.
    const float skyShift = Sx / 64.0f;
    if (DetailedBackground) {
        if (SkyEnabled) {
            sprites::Stretched(Form1->BackThemeSprites, 0, skyShift - 120.0f, 0.0f,
                               skyShift + Width + 239.0f, Height - 101.0f, kWhite);
        }
        for (const TBackgroundObject& o : BackgroundObjects) {
            sprites::Frame(Form1->BackThemeSprites, o.Sprite, Sx / o.Divisor + o.X,
                           static_cast<float>(o.Y),
                           ARGB(o.Alpha, LevelColor.R, LevelColor.G, LevelColor.B));
        }
    } else if (SkyEnabled) {
        sprites::Stretched(Form1->BackThemeSprites, 0, skyShift - 81.0f, 0.0f,
                           skyShift + Width + 160.0f, Height - 1.0f, kWhite);
    }
}

void DrawFrontPictures(float Sx, float Sy, bool foreground) {
    for (int32_t i = 1; i <= FrontPicCount; ++i) {
        const TFrontPic& f = FrontPics[static_cast<std::size_t>(i)];
        // The same routine draws the back layer and, after everything else in the world, the
        // foreground layer.
        if (f.Enabled && (f.Foreground != 0) == foreground) {
            sprites::Frame(
                Form1->FrontThemeSprites, f.Image, Sx + f.X, Sy + f.Y,
                ARGB(static_cast<uint8_t>(f.Alpha - 1), LevelColor.R, LevelColor.G, LevelColor.B),
                f.Frame);
        }
    }
}

void DrawWorld(float Sx, float Sy) {
    for (int32_t i = 1; i <= BackPicCount; ++i) {
        const TBackPic& b = BackPics[static_cast<std::size_t>(i)];
        if (b.Enabled) {
            sprites::Frame(Form1->BackThemeSprites, b.Image, Sx + b.X, Sy + b.Y,
                           ARGB(255, LevelColor.R, LevelColor.G, LevelColor.B), b.Frame);
        }
    }
    for (int32_t i = 1; i <= FrontPicCount; ++i) {
        const TFrontPic& f = FrontPics[static_cast<std::size_t>(i)];
        if (f.Enabled && f.Shadow) {
            sprites::Frame(Form1->FrontThemeSprites, f.Image, Sx + f.X + ShadowOffset,
                           Sy + f.Y + ShadowOffset, ARGB(ShadowAlpha, 0, 0, 0), f.Frame);
        }
    }
    DrawFrontPictures(Sx, Sy, false);
    for (TParticle& p : Particles) {
        if (p.Life > 1) {
            // Frames advance per drawn frame, not per update, and particles at life 1 or less are
            // neither advanced nor drawn.
            if (++p.FrameTicks >= p.FrameDelay) {
                p.FrameTicks = 0;
                ++p.Frame;
            }
            sprites::Frame(Form1->ParticleSprites, p.Kind, Sx + p.X - 25.0f, Sy + p.Y - 25.0f,
                           ARGB(p.Alpha, p.ColorR, p.ColorG, p.ColorB), p.Frame);
        }
    }
    const TPlayer& player = Players[CurrentPlayer];
    // Hidden during the death state, and blinking while the hit cooldown is odd. The last argument
    // flips the sprite when the player faces right.
    if (GameState != gsDeath && Shows(player.HitCooldown)) {
        sprites::Frame(
            Form1->PlayerSprites, player.Animation, Sx + player.X - 25.0f, Sy + player.Y,
            ARGB(static_cast<uint8_t>(player.Alpha - 1), 255, 255, 255),
            player.Animation < player.AnimFrame.size() ? player.AnimFrame[player.Animation] : 0,
            !player.FacingLeft);
    }
    if (CompanionEnabled) {
        sprites::Frame(Form1->PlayerSprites, 4, Sx + Companion.X, Sy + Companion.Y, kWhite,
                       Companion.Frame, Companion.Angle * 180.0f / 3.14f < 180.0f);
    }
    for (const TBulletInfo& b : Bullets) {
        // Bullets are drawn centred on their position.
        const float half = b.Size / 2.0f;
        sprites::Frame(Form1->BulletSprites, b.Sprite, Sx + b.X - half, Sy + b.Y - half,
                       ARGB(b.Alpha, b.ColorR, b.ColorG, b.ColorB));
    }
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        const TEnemy& e = Enemies[static_cast<std::size_t>(i)];
        if (e.Enabled && Shows(e.HitCooldown)) {
            // Each pair of enemy kinds shares one picture. The sprite flips when the direction is
            // below 180.
            sprites::Frame(Form1->EnemySprites, e.Kind / 2, Sx + e.X, Sy + e.Y,
                           ARGB(e.Alpha, e.Color.R, e.Color.G, e.Color.B), e.Frame,
                           e.Direction < 180.0f);
        }
    }
    DrawFrontPictures(Sx, Sy, true);
}

void DrawBossBar(float Width) {
    // The boss's health is read from enemy 1.
    const int32_t health = Enemies[1].Health;
    if (health <= 0) {
        return;
    }
    const uint32_t red = ARGB(255, 255, 10, 10);
    sprites::Frame(Form1->MiscSprites, 14, 405.0f, 685.0f, red, 0);
    // Segments past the right edge would be dropped anyway; stop there so a huge health is no hang.
    const int64_t visible = std::min<int64_t>(health, static_cast<int64_t>(Width) / 32 + 1);
    for (int64_t i = 1; i <= visible; ++i) {
        // For example, health 5 puts segments at 438 to 566 and the end cap at 406 + 32 × 6 = 598.
        sprites::Frame(Form1->MiscSprites, 14, 406.0f + 32.0f * static_cast<float>(i), 685.0f, red,
                       1);
    }
    sprites::Frame(Form1->MiscSprites, 14, 406.0f + 32.0f * (static_cast<float>(health) + 1.0f),
                   685.0f, red, 2);
}

void DrawHud(float Width) {
    const TPlayer& player = Players[CurrentPlayer];
    TSpriteSet& misc = Form1->MiscSprites;
    // The energy picture's frame is the energy lost, MaxEnergy minus Energy.
    sprites::Frame(misc, 0, 25.0f, 10.0f, kWhite, player.MaxEnergy - player.Energy);
    sprites::Frame(misc, 5, 0.0f, 5.0f, kWhite);
    if (MessageAlpha > 6) {
        sprites::Frame(misc, MessagePicture, 25.0f, 500.0f, ARGB(MessageAlpha, 255, 255, 255));
    }
    // One coin mark per two coins, at most 25, set on a small cosine wave.
    const int32_t marks = std::min(player.Coins / 2, 25);
    for (int32_t i = 1; i <= marks; ++i) {
        sprites::Frame(misc, 8, 16.0f + 9.0f * i,
                       70.0f + 2.0f * std::cos(i * 50.0f / 180.0f * 3.14f), kWhite);
    }
    sprites::Frame(misc, 11, 920.0f, 15.0f, kWhite);
    // Item slots 2, 1 and 3 are drawn from top to bottom.
    if (player.Items[2]) {
        sprites::Frame(misc, 12, 955.0f, 15.0f, kWhite);
    }
    if (player.Items[1]) {
        sprites::Frame(misc, 12, 955.0f, 50.0f, kWhite);
    }
    if (player.Items[3]) {
        sprites::Frame(misc, 12, 955.0f, 90.0f, kWhite);
    }
    if (LevelType == 1) {
        sprites::Frame(misc, 6, 335.0f, 25.0f, kWhite);
        // For example, a timer of 200 gives bar frame 4, and frames below 0 are held at 0.
        const int64_t bar = Round(LevelTimer / 40.0) - 1;
        sprites::Frame(misc, 7, 420.0f, 25.0f, kWhite, bar < 0 ? 0 : static_cast<int32_t>(bar));
        DrawDigits(LevelTimer, 390.0f, 110.0f);
    } else if (LevelType == 2) {
        sprites::Frame(misc, 13, 270.0f, 655.0f, kWhite);
        DrawBossBar(Width);
    } else if (LevelType == 4) {
        if (ExitOpen) {
            sprites::Frame(misc, 9, 380.0f, 5.0f, kWhite, 1);
        } else {
            sprites::Frame(misc, 9, 380.0f, 5.0f, kWhite, 0);
            EnemiesLeft = std::max(EnemiesLeft - 1, 1);
            DrawDigits(EnemiesLeft, 450.0f, 65.0f);
        }
    }
}

} // namespace

void DrawGameScene() {
    TZent2D* render = Form1->Render2D;
    const float Sx = static_cast<float>(ScrollX);
    const float Sy = static_cast<float>(ScrollY);
    const float Width = static_cast<float>(Form1->Core->Width);
    const float Height = static_cast<float>(Form1->Core->Height);
    render->Clear();
    DrawBackground(Sx, Width, Height);
    DrawWorld(Sx, Sy);
    DrawHud(Width);
    // Fade moves 15 per frame toward 0 while fading in, or toward 255 otherwise. From 255 it
    // reaches 0 in 17 frames, and PlayerInput blocks walking while it is 120 or more.
    Fade = std::clamp(FadingIn ? Fade - 15.0f : Fade + 15.0f, 0.0f, 255.0f);
    sprites::FrameStretched(Form1->PlayerSprites, 5, 0.0f, 0.0f, Width, Height,
                            ARGB(static_cast<int>(Round(Fade)), 255, 255, 255), 0);
    // In level "99" the message picture is drawn again at half its alpha, over the fade.
    if (CurrentLevel == "99") {
        sprites::Frame(Form1->MiscSprites, MessagePicture, 25.0f, 500.0f,
                       ARGB(MessageAlpha / 2, 255, 255, 255));
    }
    if (Paused) {
        sprites::Frame(Form1->MiscSprites, 1, 362.0f, 300.0f, kWhite, PauseChoice ? 0 : 1);
    }
    sprites::Frame(Form1->MiscSprites, 19, 350.0f, 0.0f, kWhite);
    // Nothing drawn in this frame shows until this call.
    render->Render();
}
