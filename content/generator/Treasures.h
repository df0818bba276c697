#pragma once
// The three treasures of every level, as the level shows them and the head-up display lists them.
#include "content/canvas/Canvas.h"

namespace content {

// 56x56 pictures; frame 0 to kPickupFrames - 1 of their glow.
Canvas Gem(int frame);        // item 1
Canvas KeyPicture(int frame); // item 2
Canvas Crown(int frame);      // item 3

} // namespace content
