// The game's state machine values and the globals of the frame loop. The level globals (Paused,
// ExitOpen, MessageRequested, Fade, ...) live with the level tables in uLevel.h.
#pragma once

#include <cstdint>

enum : uint8_t {
    gsIntro = 0,
    gsReserved = 1, // never entered
    gsLevelLoading = 2,
    gsMainMenu = 3,
    gsPlaying = 4,
    gsEndPicture = 5,
    gsDeath = 6,
};

extern uint8_t GameState;
extern uint8_t TimerFrameCount; // the playing state's divider for UpdateTimers
extern bool FanfarePlayed;      // the all-items fanfare has played in this level

// Effect numbers the frame loop and the menu play.
inline constexpr int sfxDeath = 6;
inline constexpr int sfxFanfare = 16;
inline constexpr int sfxMenuMove = 25;
inline constexpr int sfxMenuClick = 26;

// Puts the globals above back to their start values.
void ResetGameMainGlobals();
