/*
 * Splits the playing frame into the world update run before the scene is drawn and the trigger
 * pass run after it, and also holds the pause box step. PlayingUpdate runs the timer divider, the
 * death test and the fanfare check, then input, the player, enemies, contact, level rules, bullets
 * and particles.
 */
#include "game/uPlayStep.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uEnemies.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"
#include "game/uStartup.h"
#include "game/uTriggerManager.h"

void PauseBoxStep() {
    // The flag is cleared before input is read, so only a Return seen in this frame confirms. A
    // true PauseChoice resumes play; a false one goes to the end picture.
    PauseConfirm = false;
    PlayerInput();
    if (PauseConfirm) {
        if (PauseChoice) {
            Paused = false;
        } else {
            GameState = gsEndPicture;
            ScreenCounter = 0;
        }
    }
}

namespace {

void CountTimerFrame() {
    // UpdateTimers runs once every TimerFrameLimit + 1 frames. For example, a limit of 1 runs it
    // every second frame.
    ++TimerFrameCount;
    if (TimerFrameCount > TimerFrameLimit) {
        UpdateTimers();
        TimerFrameCount = 0;
    }
}

void CheckDeath() {
    if (Players[CurrentPlayer].Energy < 1) {
        PlayEffect(sfxDeath);
        GameOver();
    }
}

void CheckFanfare() {
    // FanfarePlayed makes the sound play once, in level types 0 and 1, and in type 4 only after
    // the exit has opened.
    if (HoldsAllItems(Players[CurrentPlayer]) && !FanfarePlayed &&
        (LevelType == 0 || LevelType == 1 || (LevelType == 4 && ExitOpen))) {
        PlayEffect(sfxFanfare);
        FanfarePlayed = true;
    }
}

} // namespace

void PlayingUpdate() {
    CountTimerFrame();
    CheckDeath();
    CheckFanfare();
    PlayerInput();
    UpdatePlayer();
    EmitPlayerSmoke();
    UpdateEnemies();
    CheckEnemyContact();
    UpdateLevelRules();
    CheckBulletCollisions();
    UpdateBullets();
    UpdateEmitters();
}

void PlayingTriggers() {
    MessageRequested = false;
    const TPlayer& feet = Players[CurrentPlayer];
    // Triggers are tested at the player's feet, 45 pixels right of and 177 below its position.
    RunTriggers(RoundInt(feet.X + 45.0), RoundInt(feet.Y + 177.0));
}
