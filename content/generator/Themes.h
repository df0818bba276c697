#pragma once
// The level themes: back sets (sky, parallax, back pictures) and front sets (tiles, pickups,
// switches, decorations). Every theme has the same sprite numbers, so levels mix them freely.
#include "content/generator/Output.h"
#include "content/generator/Text.h"

namespace content {

// Front theme sprite numbers.
enum FrontSprite : int {
    kGroundTop,    // 128x64
    kGroundFill,   // 128x64
    kPlatform,     // 256x40
    kCoin,         // 48x48, 6 frames
    kHeart,        // 48x48, 4 frames
    kItem1,        // 56x56 gem, 4 frames
    kItem2,        // 56x56 key, 4 frames
    kItem3,        // 56x56 crown, 4 frames
    kGate,         // 64x256
    kLeverOff,     // 64x64
    kLeverOn,      // 64x64
    kButtonUp,     // 64x32
    kButtonDown,   // 64x32
    kDoor,         // 160x220
    kBush,         // 160x90
    kGrass,        // 64x40, 4 frames
    kSign,         // 96x110
    kWater,        // 256x96, 4 frames
    kSpikes,       // 128x40
    kCrate,        // 96x96
    kTarget,       // 48x48, 2 frames
    kWall,         // 64x128
    kTree,         // 220x330
    kMud,          // 256x40, 4 frames
    kTorch,        // 32x96
    kLift,         // 192x32
    kGhostWall,    // 64x256
    kDoorOpen,     // 160x220
    kPlaqueGarden, // 140x40, door labels
    kPlaqueMonster,
    kPlaqueExit,
};
constexpr int kCoinFrames = 6, kPickupFrames = 4;

// Back theme sprite numbers (0 to 2 are fixed by the renderer).
enum BackSprite : int {
    kSky,       // 1024x512
    kHill,      // 400x220, the parallax row
    kCloud,     // 300x120, the parallax clouds
    kCastle,    // 600x400
    kTreeShade, // 200x300
    kRock,      // 160x100
    kChain,     // 16x400
    kMoon,      // 128x128
    kFall,      // 128x320, 4 frames
};

constexpr int kThemeCount = 3;

void WriteThemes(const Output& out, Fonts& fonts);

} // namespace content
