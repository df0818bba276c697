// The trigger pass: tests every enabled trigger against the player's feet or the bullets and runs
// the action of each one that fires.
#pragma once

#include "game/uLevel.h"

#include <cstdint>
#include <string>

// Keyword of the last trigger that fired in the last pass; empty when none fired.
extern std::string LastAction;

// The activation test of one trigger against the probe point (X, Y). A bullet trigger's test
// gives every bullet inside the box a remaining life of 1.
bool TriggerFires(const TTrigger& T, int32_t X, int32_t Y);

// Runs the action that T's keyword names; a keyword outside the catalogue runs nothing.
void DispatchTriggerAction(TTrigger& T);

// The pass, with the probe point at the player's feet. An action's error leaves the pass with
// its trigger switched off. After a trigger has loaded another level the pass ends.
void RunTriggers(int32_t X, int32_t Y);

// Puts the globals of this unit back to their start values.
void ResetTriggerGlobals();
