/*
 * Builds a levelwriter::Level by appending pictures, collision boxes, triggers, zones, enemies and
 * emitters to its vectors. Each adder returns the vector's new size, the 1-based index that
 * trigger parameters refer to. The composite helpers call the basic adders in a fixed order, so
 * the indices they hand back depend on everything added before. A trigger that names an entry must
 * therefore be built with the index returned when that entry was added.
 */
#include "content/generator/LevelBuilder.h"

#include "content/generator/Themes.h"

namespace content {

int LevelBuilder::Front(int image, int x, int y, bool foreground, bool shadow, int lastFrame,
                        int alpha) {
    level.FrontPics.push_back({.Enabled = 1,
                               .Foreground = uint8_t(foreground),
                               .Shadow = uint8_t(shadow),
                               .Image = uint8_t(image),
                               .Alpha = uint8_t(alpha),
                               .LastFrame = uint8_t(lastFrame),
                               .Frame = 0,
                               .X = x,
                               .Y = y});
    // Size after push_back is the new entry's 1-based index: the third picture added returns 3.
    return int(level.FrontPics.size());
}

int LevelBuilder::Back(int image, int x, int y, int lastFrame) {
    level.BackPics.push_back(
        {.Enabled = 1, .Image = uint8_t(image), .LastFrame = uint8_t(lastFrame), .X = x, .Y = y});
    return int(level.BackPics.size());
}

int LevelBuilder::Box(int x, int y, int w, int h, bool enabled) {
    level.ColliBoxes.push_back(
        {.Enabled = uint8_t(enabled), .X = x, .Y = y, .Width = w, .Height = h});
    return int(level.ColliBoxes.size());
}

int LevelBuilder::Trigger(int x, int y, int w, int h, const std::string& action,
                          const std::string& p1, const std::string& p2, const std::string& p3,
                          bool once, int activation, bool enabled) {
    level.Triggers.push_back({.Enabled = uint8_t(enabled),
                              .X = x,
                              .Y = y,
                              .Width = w,
                              .Height = h,
                              .Activation = uint8_t(activation),
                              .Once = uint8_t(once),
                              .Action = action,
                              .Param1 = p1,
                              .Param2 = p2,
                              .Param3 = p3});
    return int(level.Triggers.size());
}

int LevelBuilder::Zone(int x, int y, int w, int h) {
    level.AiZones.push_back({.Kind = 0, .X = x, .Y = y, .Width = w, .Height = h});
    return int(level.AiZones.size());
}

int LevelBuilder::Enemy(const levelwriter::Enemy& e) {
    level.Enemies.push_back(e);
    return int(level.Enemies.size());
}

int LevelBuilder::Emit(const levelwriter::Emitter& e) {
    level.Emitters.push_back(e);
    return int(level.Emitters.size());
}

void LevelBuilder::Ground(int x0, int x1, int y) {
    // The box reaches 192 pixels down from the walkable top, across the whole span.
    Box(x0, y, x1 - x0, 192);
    // Tiles start every 128 pixels from x0, so a span whose width is not a multiple of 128 gets a
    // last tile that starts before x1 and extends past it.
    for (int x = x0; x < x1; x += 128) {
        Front(kGroundTop, x, y - 8);
        Front(kGroundFill, x, y + 60);
        Front(kGroundFill, x, y + 124);
    }
}

int LevelBuilder::Platform(int x, int y) {
    Front(kPlatform, x, y - 8, false, true);
    // Returns the box's index, not the picture's.
    return Box(x, y, 256, 30);
}

void LevelBuilder::Pickup(const std::string& action, int image, int frames, int x, int floorY) {
    // Coins and hearts are 48 pixels, every other image 56; the picture's bottom sits 8 pixels
    // above floorY.
    const int size = image == kCoin || image == kHeart ? 48 : 56;
    // The picture's index becomes the trigger's first parameter.
    const int pic = Front(image, x, floorY - size - 8, false, true, frames - 1);
    // The player's feet probe must enter the box: it spans the pickup and the floor below it.
    Trigger(x - 40, floorY - 150, size + 80, 160, action, std::to_string(pic), "", "", true);
}

void LevelBuilder::Start(int x, int floorY) {
    level.StartX = float(x);
    // The player's top-left stands 180 pixels above the floor.
    level.StartY = float(floorY - 180);
    Checkpoint(x, floorY);
}

void LevelBuilder::Checkpoint(int x, int floorY) {
    // Respawn point = (trigger x, trigger y - 50): the player's top-left on this floor.
    Trigger(x, floorY - 130, 200, 140, "pl_respawn_pt");
    // Same box as the respawn trigger, so both fire together.
    Trigger(x, floorY - 130, 200, 140, "player_enabled", "1");
}

int LevelBuilder::Gate(int x, int floorY, int& firstPic) {
    // Two 256-tall pictures stacked; the lower one is always firstPic + 1 because it is added
    // right after.
    firstPic = Front(kGate, x, floorY - 512, false, true);
    Front(kGate, x, floorY - 256, false, true);
    // One 64x512 box covers both pictures.
    return Box(x, floorY - 512, 64, 512);
}

void LevelBuilder::Pit(int x0, int x1, int floorY) {
    const int w = x1 - x0;
    // Boxes lie at increasing depth, so a falling player meets them in order: fade and loss of
    // control, the sound once, the hit, then the reset.
    Trigger(x0, floorY + 40, w, 80, "fade_out");
    Trigger(x0, floorY + 40, w, 80, "player_enabled", "0");
    Trigger(x0, floorY + 130, w, 40, "play_wav", "5", "", "", true);
    Trigger(x0, floorY + 240, w, 80, "player_hit", "1");
    Trigger(x0, floorY + 260, w, 200, "level_reset");
}

} // namespace content
