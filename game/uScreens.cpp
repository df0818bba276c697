/*
 * Runs the screens around play, one step per frame for each game state: the intro's fading
 * pictures, the main menu, the level loading screen, the end screen and the restart after a death.
 * The steps share globals. ScreenCounter drives every fade, because FadingColor uses it as the
 * alpha. ScreenPhase orders the steps within a screen, and GameState is switched when a screen is
 * done. Loading moves through phases 2 to 5: it loads the level's screen picture, fades it in,
 * reloads the theme sprite sets between progress frames, then waits for Return. A failed level
 * load goes through ReturnToMenuAfterFailedLoad before its exception continues upward.
 */
#include "game/uScreens.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uLevel.h"
#include "game/uScene.h"
#include "game/uSprites.h"
#include "game/uStartup.h"
#include "platform/win/Windows.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentMath.h"

#include <string>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint8_t kReturnScanCode = 28;

// White with ScreenCounter as its alpha. For example, a counter of 120 at the end of the loading
// fade gives a picture at alpha 120.
uint32_t FadingColor() {
    return Form1->Math->ARGB(ScreenCounter, 255, 255, 255);
}
// Tint for menu entries that are not selected; the selected entry is drawn again on top in white.
uint32_t Dimmed() {
    return Form1->Math->ARGB(120, 180, 180, 180);
}

// Freeing first lets one TSpriteSet be reused for a new file.
void ReloadSpriteSet(const std::string& FileName, TSpriteSet& Sprites) {
    Form1->FreeSpriteSet(Sprites);
    Form1->LoadSpriteSet(FileName, Sprites);
}

// Loads a level; a failure leaves the game in the main menu and goes on to the error report.
void LoadLevelOrReturnToMenu(const std::string& Name) {
    try {
        LoadLevel(Name);
    } catch (...) {
        ReturnToMenuAfterFailedLoad();
        // The rethrow stops BeginLevelLoading and RestartAfterDeath before they set any state that
        // follows the load.
        throw;
    }
}

// One progress picture as a frame of its own, on screen before the loading that follows it.
template <class DuringFrame> void ProgressFrame(int32_t FrameNo, DuringFrame&& during) {
    // during runs after Render but before EndFrame, so its work happens inside the frame that
    // shows this picture.
    Form1->Core->BeginFrame();
    Form1->Render2D->Clear();
    sprites::Frame(Form1->MiscSprites, 2, 0.0f, 0.0f, kWhite, FrameNo);
    Form1->Render2D->Render();
    during();
    Form1->Core->EndFrame();
}

void ProgressFrame(int32_t FrameNo) {
    ProgressFrame(FrameNo, [] {});
}

void LoadLevelSprites() {
    // The loop's frame is closed first, so the progress frames never nest inside it; the last
    // one is reopened at the end for the loop to close.
    Form1->Core->EndFrame();
    ProgressFrame(0);
    // Progress frame 0 was drawn from the previous misc set; from frame 1 on, the progress
    // pictures come from this one. Level "99" takes the outro set. For example, BackThemeNumber 3
    // gives "gfx\\en3.set" and "gfx\\BackThem3.set".
    ReloadSpriteSet(CurrentLevel == "99" ? "GFX\\MiscOutro.set" : "GFX\\misc.set",
                    Form1->MiscSprites);
    const std::string backTheme = std::to_string(BackThemeNumber);
    ReloadSpriteSet("gfx\\en" + backTheme + ".set", Form1->EnemySprites);
    ReloadSpriteSet("gfx\\BackThem" + backTheme + ".set", Form1->BackThemeSprites);
    ProgressFrame(1);
    ReloadSpriteSet("gfx\\FrontThem" + std::to_string(FrontThemeNumber) + ".set",
                    Form1->FrontThemeSprites);
    ProgressFrame(2);
    InitBackgroundObjects();
    // ResetForNewGame overwrites speeds, friction, MaxEnergy and Alpha with constants, so the
    // RestorePlayerDefaults after it puts the snapshot values back; swapping the two calls would
    // keep the constants.
    ProgressFrame(3, [] {
        Paused = false;
        ExitOpen = false;
        ResetForNewGame();
        RestorePlayerDefaults();
    });
    FanfarePlayed = false;
    if (LevelType == 1) {
        LevelTimer = 360;
    }
    // Phase 5 makes LevelLoadingStep wait for Return.
    ScreenPhase = 5;
    Form1->Core->BeginFrame();
}

} // namespace

void BeginLevelLoading(const std::string& Name) {
    // The sampler and filter settings below are applied only after a successful load.
    GameState = gsLevelLoading;
    LoadLevelOrReturnToMenu(Name);
    ScreenPhase = 2;
    Form1->Core->SetSamplerFilters(0, 1, 1, 1, 0);
    Form1->Files->FilterMode = 1;
}

void ReturnToMenuAfterFailedLoad() {
    ReloadSpriteSet("GFX\\MainMenu.set", Form1->ScreenSprites);
    Form1->Render2D->ShowBackground = false;
    Form1->Render2D->BackgroundTexture = -1;
    // Cleared so the menu does not treat the same press as Start and begin loading again at once.
    EnterPressed = false;
    GameState = gsMainMenu;
}

// In phase 1, ScreenCounter climbs by 1 to 253, then falls by 2 (253, 251 … 3, 1) and ScreenPhase
// goes to 2. Phase 3 never fades out: when it reaches 253 the game goes to the menu, and that
// frame draws nothing.
void IntroStep() {
    if (IntroFadingIn) {
        if (ScreenCounter < 253) {
            ++ScreenCounter;
        } else if (ScreenPhase < 3) {
            IntroFadingIn = false;
        } else {
            ReloadSpriteSet("GFX\\MainMenu.set", Form1->ScreenSprites);
            GameState = gsMainMenu;
            return;
        }
    } else if (ScreenCounter > 2) {
        ScreenCounter -= 2;
    } else {
        IntroFadingIn = true;
        ++ScreenPhase;
    }
    Form1->Render2D->Clear();
    if (ScreenPhase <= 3) {
        // The sprite index is ScreenPhase, so Licence.set entries 1 to 3 are shown in turn.
        sprites::Stretched(Form1->ScreenSprites, ScreenPhase, 0.0f, 0.0f, 1024.0f, 768.0f,
                           FadingColor());
    }
    Form1->Render2D->Render();
}

void MainMenuStep() {
    TSpriteSet& menu = Form1->ScreenSprites;
    Form1->Render2D->Clear();
    sprites::Stretched(menu, 2, 0.0f, 0.0f, 1024.0f, 768.0f, kWhite);
    if (CheatMode) {
        sprites::Frame(menu, 0, 3.0f, 50.0f, kWhite);
        sprites::Frame(menu, 1, 520.0f, 75.0f, kWhite);
    }
    sprites::Frame(menu, 3, 700.0f, 300.0f, Dimmed());
    // Each entry is drawn dimmed and then redrawn white when selected. Starting returns before
    // Render, so that frame's batch is not rendered.
    if (MenuSelection == 1) {
        sprites::Frame(menu, 3, 700.0f, 300.0f, kWhite);
        MenuInfoShown = false;
        if (EnterPressed) {
            BeginLevelLoading("demo");
            return;
        }
    }
    sprites::Frame(menu, 6, 700.0f, 570.0f, Dimmed());
    if (MenuSelection == 3) {
        MenuInfoShown = false;
        sprites::Frame(menu, 6, 700.0f, 570.0f, kWhite);
        if (EnterPressed) {
            Form1->Close();
        }
    }
    sprites::Frame(menu, 5, 700.0f, 480.0f, Dimmed());
    if (MenuSelection == 2) {
        sprites::Frame(menu, 5, 700.0f, 480.0f, kWhite);
        if (EnterPressed) {
            MenuInfoShown = true;
        }
        // The info picture stays only while entry 2 is selected; choosing entry 1 or 3 clears
        // MenuInfoShown.
        if (MenuInfoShown) {
            sprites::Stretched(menu, 7, 0.0f, 0.0f, 1024.0f, 768.0f, kWhite);
        }
    }
    Form1->Render2D->Render();
}

void LevelLoadingStep() {
    // The phases are tested in sequence within one call. The call that loads the set also draws
    // the first fade frame. The call whose counter reaches 120 then also runs LoadLevelSprites and
    // the first phase-5 draw; 60 steps of 2 come first.
    if (ScreenPhase == 0) {
        ScreenPhase = 2;
    }
    if (ScreenPhase == 2) {
        ReloadSpriteSet("Scr\\" + CurrentLevel.Str() + ".set", Form1->ScreenSprites);
        ScreenPhase = 3;
        ScreenCounter = 0;
    }
    if (ScreenPhase == 3) {
        if (ScreenCounter < 120) {
            ScreenCounter += 2;
        } else {
            ScreenPhase = 4;
        }
        Form1->Render2D->Clear();
        sprites::Frame(Form1->ScreenSprites, 0, 0.0f, 0.0f, FadingColor());
        Form1->Render2D->Render();
    }
    // Set on every call; an empty screen set gives -1 through At.
    Form1->Render2D->BackgroundTexture = sprites::At(Form1->ScreenSprites, 0);
    Form1->Render2D->ShowBackground = true;
    if (ScreenPhase == 4) {
        LoadLevelSprites();
    }
    if (ScreenPhase == 5) {
        Form1->Render2D->Draw();
        // Polls scan code 28 directly rather than EnterPressed. Freeing the screen set after
        // clearing the background leaves no texture id pointing into it.
        if (Form1->Input->IsKeyDown(kReturnScanCode)) {
            Form1->Render2D->BackgroundTexture = -1;
            Form1->FreeSpriteSet(Form1->ScreenSprites);
            GameState = gsPlaying;
        }
    }
}

void EndScreenStep() {
    // The counter is not reset here, so the caller must start it. From 0, the picture fades in
    // over 251 frames, and then the game returns to the menu.
    ++ScreenCounter;
    Form1->Render2D->Clear();
    sprites::Stretched(Form1->MiscSprites, 10, 0.0f, 0.0f, static_cast<float>(Form1->Core->Width),
                       static_cast<float>(Form1->Core->Height), FadingColor());
    Form1->Render2D->Render();
    if (ScreenCounter > 250) {
        ReloadSpriteSet("GFX\\MainMenu.set", Form1->ScreenSprites);
        GameState = gsMainMenu;
    }
}

void RestartAfterDeath() {
    // Waits until the death overlay's Fade passes 254. It then resets the player, reloads the
    // current level and clears bullets. A failed reload skips ClearBullets and the return to play.
    if (Fade <= 254.0f) {
        return;
    }
    Sleep(25);
    ResetForRespawn();
    LoadLevelOrReturnToMenu(CurrentLevel.Str());
    ClearBullets();
    GameState = gsPlaying;
}
