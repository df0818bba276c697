// Enemies: kill boxes, movement, turn-around zones, the death fall, contact damage and sounds.
#pragma once

#include <cstdint>

// Frames until the next pass of the enemies' distance sounds.
extern int32_t EnemySoundCountdown;

// One step of every enabled enemy.
void UpdateEnemies();

// Hurts the player on contact with a living enemy and plays the enemies' sounds.
void CheckEnemyContact();

// Takes Damage from the current player's energy unless a hit cooldown is running.
void HurtPlayer(uint8_t Damage);

// Puts the globals of this unit back to their start values.
void ResetEnemyGlobals();
