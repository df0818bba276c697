#pragma once
// Full-screen pictures and the head-up display: loading band, intro, menu, level pictures, the
// misc sets with every HUD picture.
#include <string>
#include <vector>

#include "content/generator/Output.h"
#include "content/generator/Scenery.h"
#include "content/generator/Text.h"

namespace content {

// Message pictures of the misc sets, by sprite number.
enum MessageSprite : int {
    kMsgItems = 15,   // collect gem, key and crown
    kMsgTarget = 16,  // shoot the target
    kMsgEnemies = 17, // defeat the enemies to open the exit
    kMsgLift = 18,    // stand on the lift
    kMsgShoot = 20,   // Ctrl shoots
    kMsgJump = 21,    // double jump
    kMsgWater = 22,   // water
    kMsgSaved = 23,   // progress saved
    kMsgDoor = 24,    // door needs a key / lever
    kMsgBoss = 25,    // the boss
};

struct LevelCard {
    std::string name;  // the level's name, as the game loads it
    std::string title; // shown on its loading picture
    std::string subtitle;
    const SkyLook* look; // sky and hills of its picture
};

void WriteLoadingBand(const Output& out, Fonts& fonts);
void WriteIntro(const Output& out, Fonts& fonts);
void WriteMainMenu(const Output& out, Fonts& fonts);
void WriteLevelPictures(const Output& out, Fonts& fonts, const std::vector<LevelCard>& levels);
void WriteMiscSets(const Output& out, Fonts& fonts);

} // namespace content
