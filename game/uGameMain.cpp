/*
 * Defines the frame loop's state globals and puts them back to their start values.
 */
#include "game/uGameMain.h"

uint8_t GameState = gsIntro;
uint8_t TimerFrameCount = 0;
bool FanfarePlayed = false;

void ResetGameMainGlobals() {
    GameState = gsIntro;
    TimerFrameCount = 0;
    FanfarePlayed = false;
}
