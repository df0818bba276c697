/*
 * InitGame runs the start-up once. It shows a loading strip, loads the long-lived sprite sets and
 * the effects, and fills the enemy sound names. It then sets the intro's start values and builds
 * player 1 with StartPlayer before SavePlayerDefaults snapshots it. Later, ResetForNewGame and
 * ResetForRespawn combine the shared reset helpers: a new game also restores the snapshot, clears
 * the items and leaves water, while a respawn keeps those. RestorePlayerDefaults reads
 * PlayerDefaults, so the snapshot must exist first. ResetStartupGlobals zeroes the globals with
 * ClearTable.
 */
#include "game/uStartup.h"

#include "game/Unit1.h"
#include "game/uGameMain.h"
#include "game/uSprites.h"
#include "game/uTables.h"
#include "platform/win/Windows.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentMath.h"

bool CompanionEnabled = false;
TCompanion Companion;
std::array<TScoreRecord, 6> ScoreTable;
uint8_t ScoreProfile = 0;
uint8_t ScoreLevel = 0;
uint8_t PicAnimDelay = 0;
uint8_t TimerFrameLimit = 0;
std::array<ShortString<255>, 256> EnemySoundNames;

namespace {

// Entries 31 to 47 of the enemy sound names; 0 to 30 hold "tmp".
constexpr std::array<std::string_view, 17> kEnemySounds = {
    "bat.wav",        "duch.wav",        "faraon.wav",   "ghost.wav",  "golem.wav", "grzybek.wav",
    "knight.wav",     "mrPilaObrot.wav", "mrPradek.wav", "osa.wav",    "pajak.wav", "ptak.wav",
    "slimakPodZ.wav", "spider.wav",      "sroka.wav",    "zombie.wav", "boss.wav"};

// The 13 pairs go to HotspotX/HotspotY 1 to 13; entry 0 of the player's arrays is left untouched.
constexpr std::array<std::pair<float, float>, 13> kHotspots = {{{20, 45},
                                                                {75, 45},
                                                                {75, 45},
                                                                {75, 90},
                                                                {75, 135},
                                                                {75, 175},
                                                                {70, 175},
                                                                {45, 177},
                                                                {20, 175},
                                                                {20, 45},
                                                                {20, 90},
                                                                {20, 135},
                                                                {20, 175}}};

// A complete frame of its own. The strip is entry 0 of the screen set, stretched across the window
// width from y 355 to 418.
void DrawLoadingStrip() {
    Form1->Input->ReadKeyboard();
    Form1->Core->BeginFrame();
    Form1->Render2D->Clear();
    sprites::Stretched(Form1->ScreenSprites, 0, 0, 355, static_cast<float>(Form1->Core->Width), 418,
                       TZentMath::ARGB(255, 255, 255, 255));
    Form1->Render2D->Render();
    Form1->Core->EndFrame();
}

// What both player resets do: every step but the items, the water flag and the timer.
void ResetPlayerCommon(TPlayer& p) {
    // Zeroes the score of the current profile and level.
    ScoreTable[ScoreProfile].Scores[ScoreLevel] = 0;
    p.Enabled = p.JumpEnabled = p.ShootEnabled = p.ShootReady = true;
    p.Kind = 0;
}

void ResetPlayerPhysics(TPlayer& p) {
    p.ShotReload = 25;
    p.MaxFallSpeed = 10.0f;
    p.MaxWalkSpeed = 4.0f;
    p.Friction = 0.2f;
    p.FallDelayReset = 1.0f;
    // FallDelay is left as it was; only FallDelayReset is set.
    p.SpeedX = 0;
}

// These values differ from StartPlayer's: there, Energy is 3 and HitCooldownLength is 120; after
// either reset they are 5 and 100.
void ResetPlayerEnergy(TPlayer& p) {
    p.Coins = 0;
    p.MaxEnergy = 5;
    p.Energy = 5;
    p.HitCooldown = 0;
    p.HitCooldownLength = 100;
    p.Alpha = 255;
}

void PlaceCompanion(const TPlayer& p) {
    // Goes through double so that Random's result and the 55-pixel offset are added without int
    // rounding. The companion ends up near a point 55 pixels up and left of the player.
    Companion.X = static_cast<float>(static_cast<double>(p.X) - 55 + Random(10));
    Companion.Y = static_cast<float>(static_cast<double>(p.Y) - 55 + Random(10));
}

} // namespace

void StartPlayer(TPlayer& p) {
    p.Enabled = p.JumpEnabled = p.ShootEnabled = p.ShootReady = true;
    p.Kind = 0;
    p.Width = 156;
    p.Height = 190;
    p.ShotReload = 25;
    p.MaxFallSpeed = 10.0f;
    p.MaxWalkSpeed = 4.0f;
    p.Friction = 0.2f;
    p.FallDelayReset = 1.0f;
    p.Items.fill(false);
    p.MaxEnergy = 5;
    p.Energy = 3;
    p.HitCooldown = 0;
    p.HitCooldownLength = 120;
    p.Alpha = 255;
    p.Animation = 1;
    const uint8_t lastFrames[] = {10, 20, 1, 1};
    const int32_t ticks[] = {6, 1, 1, 1};
    // Animation a gets its last frame and tick count. For example, animation 0 ends at frame 10
    // with 6 ticks, and animation 1 at frame 20 with 1.
    for (std::size_t a = 0; a < 4; ++a) {
        p.AnimLastFrame[a] = lastFrames[a];
        p.AnimFrame[a] = 0;
        p.AnimTicks[a] = ticks[a];
    }
    for (std::size_t h = 0; h < kHotspots.size(); ++h) {
        p.HotspotX[h + 1] = kHotspots[h].first;
        p.HotspotY[h + 1] = kHotspots[h].second;
    }
    p.LeftPointX[1] = -10;
    p.LeftPointY[1] = 82;
    p.RightPointX[1] = 125;
    p.RightPointY[1] = 82;
    p.RightPointX[10] = 120;
    p.RightPointY[10] = 0;
    p.RightPointX[11] = -20;
    p.RightPointY[11] = 0;
}

void InitGame() {
    Form1->Show();
    Form1->LoadSpriteSet("GFX\\loading.set", Form1->ScreenSprites);
    DrawLoadingStrip();
    // Keeps the strip on screen for 100 ms. The loading set is then freed, so Licence.set can take
    // the same ScreenSprites.
    Sleep(100);
    Form1->FreeSpriteSet(Form1->ScreenSprites);

    Form1->LoadSpriteSet("GFX\\Licence.set", Form1->ScreenSprites);
    Form1->LoadSpriteSet("GFX\\bullets.set", Form1->BulletSprites);
    Form1->LoadSpriteSet("GFX\\particles.set", Form1->ParticleSprites);
    Form1->LoadSpriteSet("GFX\\grell_l.set", Form1->PlayerSprites);
    Form1->LoadSpriteSet("gfx\\enTMP.set", Form1->EnemySprites);
    Form1->LoadSpriteSet("GFX\\misc.set", Form1->MiscSprites);

    for (const std::string_view file : kEffectFiles) {
        Form1->Files->LoadSound(file);
    }

    // With 0 to 30 holding "tmp", FindEnemySound("tmp") returns 0, the first match.
    for (std::size_t i = 0; i <= 30; ++i) {
        EnemySoundNames[i].Assign("tmp");
    }
    for (std::size_t i = 0; i < kEnemySounds.size(); ++i) {
        EnemySoundNames[31 + i].Assign(kEnemySounds[i]);
    }

    // These values are the starting point IntroStep expects: phase 1, counter 0, fading in.
    GameState = gsIntro;
    ScreenCounter = 0;
    ScreenPhase = 1;
    IntroFadingIn = true;
    ScrollX = 0;
    ScrollY = 0;
    CompanionEnabled = true;
    Companion.X = 0;
    Companion.Y = 0;
    Companion.Speed = 2.0f;
    Companion.Angle = 0;
    Companion.Width = 48;
    Companion.Height = 64;
    Companion.Frame = 0;
    Companion.LastFrame = 10;
    Companion.Target = 10;
    TimerFrameLimit = 1;
    PicAnimDelay = 5;
    CurrentPlayer = 1;

    // SavePlayerDefaults reads Players[1], so it must follow StartPlayer for the snapshot to hold
    // the start values.
    StartPlayer(Players[1]);
    SavePlayerDefaults();
}

uint8_t FindEnemySound(std::string_view Name) {
    // Only entries 0 to 47 are searched. For example, "boss.wav" gives 47, while "foo.wav" gives
    // kDefaultEnemySound.
    for (std::size_t i = 0; i <= 47; ++i) {
        if (EnemySoundNames[i] == Name) {
            return static_cast<uint8_t>(i);
        }
    }
    return kDefaultEnemySound;
}

void GameOver() {
    GameState = gsDeath;
    FadingIn = false;
}

void ResetForNewGame() {
    TPlayer& p = Players[CurrentPlayer];
    // The restore comes first, so the constants written by the helpers below replace its speed,
    // friction, MaxEnergy and Alpha.
    RestorePlayerDefaults();
    ResetPlayerCommon(p);
    p.InWater = false;
    ResetPlayerPhysics(p);
    p.Items.fill(false);
    ResetPlayerEnergy(p);
    PlaceCompanion(p);
}

void ResetForRespawn() {
    TPlayer& p = Players[CurrentPlayer];
    // Unlike a new game, this does not restore the snapshot, leaves InWater as it was and keeps
    // the items. In a level of type 1, the timer goes back to 360.
    ResetPlayerCommon(p);
    ResetPlayerPhysics(p);
    ResetPlayerEnergy(p);
    PlaceCompanion(p);
    if (LevelType == 1) {
        LevelTimer = 360;
    }
}

void SavePlayerDefaults() {
    // Always player 1 into slot 1, whichever player is current.
    const TPlayer& p = Players[1];
    TPlayerDefaults& d = PlayerDefaults[1];
    d.Alpha = p.Alpha;
    d.MaxFallSpeed = p.MaxFallSpeed;
    d.FallDelay = p.FallDelay;
    d.FallDelayReset = p.FallDelayReset;
    d.MaxWalkSpeed = p.MaxWalkSpeed;
    d.Friction = p.Friction;
    d.MaxEnergy = p.MaxEnergy;
    d.ShotCooldown = p.ShotCooldown;
    d.ShotReload = p.ShotReload;
}

void RestorePlayerDefaults() {
    TPlayer& p = Players[CurrentPlayer];
    // SavePlayerDefaults writes only slot 1, which matches the CurrentPlayer of 1 set by InitGame.
    const TPlayerDefaults& d = PlayerDefaults[CurrentPlayer];
    p.Alpha = d.Alpha;
    p.MaxFallSpeed = d.MaxFallSpeed;
    p.FallDelay = d.FallDelay;
    p.FallDelayReset = d.FallDelayReset;
    p.MaxWalkSpeed = d.MaxWalkSpeed;
    p.Friction = d.Friction;
    p.MaxEnergy = d.MaxEnergy;
    p.InWater = false;
    p.ShootEnabled = true;
}

void ResetStartupGlobals() {
    CompanionEnabled = false;
    // The companion is reset by assignment, so its default member values apply; the two arrays are
    // zeroed in one fill each.
    Companion = TCompanion{};
    ClearTable(ScoreTable);
    ScoreProfile = 0;
    ScoreLevel = 0;
    PicAnimDelay = 0;
    TimerFrameLimit = 0;
    ClearTable(EnemySoundNames);
}
