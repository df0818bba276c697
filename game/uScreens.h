// The screens around play, each one step of its game state per frame.
#pragma once

void IntroStep();
void MainMenuStep();
void LevelLoadingStep();
void EndScreenStep();
void RestartAfterDeath();

// After a level failed to load: back to the main menu with its sprite set, never into a loading
// or death state that cannot end.
void ReturnToMenuAfterFailedLoad();
