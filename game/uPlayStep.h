// The world half of the playing state's frame, in the pieces that surround the scene drawing:
// the frame loop draws the scene between them.
#pragma once

// The open pause box after its drawing: reads the pause keys and resumes or leaves the game.
void PauseBoxStep();

// Play before the scene is drawn: the timer divider, the death test, the fanfare, then input,
// player, enemies, level rules, bullets and particles.
void PlayingUpdate();

// Play after the scene is drawn: the message flag is cleared and the triggers at the player's
// feet run.
void PlayingTriggers();
