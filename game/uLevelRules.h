// The rules of the level types (timed, boss, last enemy), the half-rate timers and the score.
#pragma once

#include <cstdint>

extern int32_t LevelTimerTicks;   // frames counted toward the next time unit of a timed level
extern uint8_t PicAnimCounter;    // timer calls since the back and front pictures advanced
extern int32_t PlayerAnimCounter; // timer calls left until the player's animation advances

// The rule of the level's type, once per playing frame.
void UpdateLevelRules();

// Everything that moves at half the frame rate: companion, message picture, hit cooldowns,
// picture, player and enemy animations.
void UpdateTimers();

// Adds Points to the current score entry.
void AddScore(int32_t Points);

// Puts the globals of this unit back to their start values.
void ResetLevelRulesGlobals();
