// The scene renderer: one frame of the level drawn through the sprite batcher.
#pragma once

#include <array>
#include <cstdint>

struct TBackgroundObject {
    int32_t X = 0;       // screen x before the parallax shift
    int32_t Y = 0;       // screen y (no vertical scroll)
    uint8_t Alpha = 0;   // alpha of the object's tint
    uint8_t Divisor = 0; // moves by ScrollX / Divisor
    uint8_t Sprite = 0;  // index into BackThemeSprites
};

extern std::array<TBackgroundObject, 19> BackgroundObjects;

// Fills the nineteen parallax objects; once per level load.
void InitBackgroundObjects();
// Builds and renders the frame; also moves the fade, the particles' frames and, in a last-enemy
// level, the EnemiesLeft counter.
void DrawGameScene();

void ResetSceneGlobals();
