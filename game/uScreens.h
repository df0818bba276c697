// The screens around play, each one step of its game state per frame.
#pragma once

#include <string>

void IntroStep();
void MainMenuStep();
void LevelLoadingStep();
void EndScreenStep();
void RestartAfterDeath();

// What Start in the main menu does: loads the level and enters its loading screen; a level that
// fails to load leaves the game in the main menu and raises on.
void BeginLevelLoading(const std::string& Name);

// After a level failed to load: back to the main menu with its sprite set, never into a loading
// or death state that cannot end.
void ReturnToMenuAfterFailedLoad();
