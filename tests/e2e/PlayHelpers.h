// Small helpers the road, play-through and golden tests share: reading pixels of a frame and
// putting the player's feet on a spot of the level.
#pragma once

#include "harness/FrameImage.h"

#include <cstdint>
#include <string>

// Channels of the pixel at (x, y).
struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb PixelAt(const harness::FrameImage& frame, int x, int y);

// Quarters of the loading screen's progress bar filled in a frame (0: no bar drawn).
int ProgressQuarters(const harness::FrameImage& frame);

// Puts the player's trigger probe (its feet) at world (x, y), at rest.
void PutFeetAt(float x, float y);

// Slot of the first trigger of the loaded level with this action (and first parameter, when
// given); 0 when there is none.
int FindTrigger(const std::string& action, const std::string& param1 = {});
// Puts the player's feet in the middle of trigger Slot's box.
void PutFeetInto(int slot);
