#include "content/generator/Levels.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "content/generator/Actors.h"
#include "content/generator/LevelBuilder.h"
#include "content/generator/Screens.h"
#include "content/generator/Themes.h"

namespace content {

const char* const kLevelNames[4] = {"demo", "boss", "99", "garden"};

namespace {

constexpr int kFloor = 640;           // walkable top of the ground in every level
constexpr int kStandY = kFloor - 180; // the player's Y when standing on it

levelwriter::Enemy MakeEnemy(int sprite, const EnemyLook& look, float x, float y, float direction,
                             int movement, float speed, int health, const std::string& sound,
                             const std::string& name, int score = 2) {
    return {.Enabled = 1,
            .Kind = uint8_t(sprite * 2),
            .Name = name,
            .ScoreValue = score,
            .Health = health,
            .X = x,
            .Y = y,
            .Direction = direction,
            .Width = look.width,
            .Height = look.height,
            .ColorR = 255,
            .ColorG = 255,
            .ColorB = 255,
            .Alpha = 255,
            .SoundName = sound,
            .Movement = uint8_t(movement),
            .Speed = speed,
            .LastFrame = look.frames - 1,
            .TicksPerFrame = 3,
            .HitCooldownLength = 20};
}

levelwriter::Emitter Fireflies(int x, int y, int w, int h) {
    return {.Enabled = 1,
            .X = x,
            .Y = y,
            .RangeX = w,
            .RangeY = h,
            .Interval = 9,
            .Countdown = 1,
            .Kind = 9,
            .SpeedMin = 0,
            .SpeedRange = 2,
            .Direction = 180,
            .Wobble = 1,
            .Life = 120,
            .RandomLife = 0,
            .Alpha = 200,
            .RandomAlpha = 1,
            .ColorR = 255,
            .ColorG = 240,
            .ColorB = 140,
            .Fade = 1};
}

levelwriter::Emitter Leaves(int x, int y, int w) {
    return {.Enabled = 1,
            .X = x,
            .Y = y,
            .RangeX = w,
            .RangeY = 20,
            .Interval = 14,
            .Countdown = 3,
            .Kind = 6,
            .SpeedMin = 1,
            .SpeedRange = 2,
            .Direction = 10,
            .Wobble = 1,
            .Life = 200,
            .RandomLife = 0,
            .Alpha = 230,
            .RandomAlpha = 0,
            .ColorR = 230,
            .ColorG = 160,
            .ColorB = 60,
            .Fade = 1};
}

levelwriter::Emitter Flames(int x, int y, bool enabled = true) {
    return {.Enabled = uint8_t(enabled),
            .X = x,
            .Y = y,
            .RangeX = 12,
            .RangeY = 6,
            .Interval = 3,
            .Countdown = 1,
            .Kind = 7,
            .SpeedMin = 1,
            .SpeedRange = 2,
            .Direction = 180,
            .Wobble = 1,
            .Life = 30,
            .RandomLife = 0,
            .Alpha = 230,
            .RandomAlpha = 0,
            .ColorR = 255,
            .ColorG = 160,
            .ColorB = 50,
            .Fade = 1};
}

levelwriter::Emitter Fountain(int x, int y, bool enabled) {
    return {.Enabled = uint8_t(enabled),
            .X = x,
            .Y = y,
            .RangeX = 30,
            .RangeY = 4,
            .Interval = 2,
            .Countdown = 1,
            .Kind = 2,
            .SpeedMin = 2,
            .SpeedRange = 3,
            .Direction = 180,
            .Wobble = 1,
            .Life = 60,
            .RandomLife = 1,
            .Alpha = 220,
            .RandomAlpha = 0,
            .ColorR = 170,
            .ColorG = 220,
            .ColorB = 255,
            .Fade = 1};
}

void Common(LevelBuilder& b, const std::string& header, int type, int back, int front, int width) {
    auto& l = b.level;
    l.Header = header;
    l.Type = uint8_t(type);
    l.ColorR = l.ColorG = l.ColorB = 255;
    l.ShadowOffset = 6;
    l.ShadowAlpha = 90;
    l.SkyEnabled = 1;
    l.BackThemeNumber = uint8_t(back);
    l.FrontThemeNumber = uint8_t(front);
    // The ground sits low on the screen, under the parallax row.
    l.CameraLimits = {400, 40, -1, -(width - 1024)};
    // Side walls keep the player inside the world.
    b.Box(-64, -1200, 64, 2100);
    b.Box(width, -1200, 64, 2100);
}

void Decorate(LevelBuilder& b, std::initializer_list<int> trees, std::initializer_list<int> bushes,
              std::initializer_list<int> grass) {
    for (int x : trees)
        b.Front(kTree, x, kFloor - 326);
    for (int x : bushes)
        b.Front(kBush, x, kFloor - 84, false, true);
    for (int x : grass)
        b.Front(kGrass, x, kFloor - 36, true, false, 3);
}

void Coins(LevelBuilder& b, int x, int count, int floorY) {
    for (int i = 0; i < count; ++i)
        b.Pickup("coin", kCoin, kCoinFrames, x + i * 80, floorY);
}

// "demo", a last-enemy level. Floor at y 640 from x 0 to 3800 with a pit at 1500..1700.
// Start (100, 460). Sign at 300 (message near it). Coins at 480..640, gem (item1) on the platform
// at 700..956 (top 460). Snail patrols 900..1350 (zones at 840 and 1400). Pit 1500..1700: falling
// in covers the screen, hurts 1 and puts the player back at the last respawn point. Shrine at
// 1800: checkpoint, save ("demo"), heart particle picture, fireflies. Wasp flies up and down at
// x 2000 (zones y 250 and 560). Steps: platforms at 2150 (top 440) and 2420 (top 290) with the key
// (item2). Crates 2800..2896 (bullet trigger: shoot them away). Crown (item3) at 3000. Mushroom
// walks right into the spike kill box at 3150 (the ghost chasing the player across the spikes dies
// there too). Ghost chases around 3250. Doors: "boss" on the ground at 3600 (trigger 3640..3720),
// "garden" on the ledge 3330..3586 (top 320, trigger 3420..3500) reached over the step at
// 3130..3386 (top 460); both let the player through with all three items once at most one enemy
// is left.
void Demo(LevelBuilder& b) {
    Common(b, "demo", 4, 1, 1, 3800);
    b.Back(kCastle, 1100, kFloor - 380);
    b.Back(kTreeShade, 400, kFloor - 280);
    b.Back(kTreeShade, 2500, kFloor - 280);
    b.Back(kRock, 3000, kFloor - 90);
    b.Back(kFall, 1900, kFloor - 320, 3);
    b.Ground(0, 1500, kFloor);
    b.Ground(1700, 3800, kFloor);
    Decorate(b, {20, 1200, 2600}, {500, 1950, 3100}, {180, 760, 1300, 2230, 3450});
    b.Start(100, kFloor);
    b.Trigger(60, kFloor - 130, 200, 140, "player_look_at", "right", "", "", true);
    const int sign = b.Front(kSign, 300, kFloor - 108);
    (void)sign;
    b.Trigger(300, kFloor - 110, 96, 110, "action_picOnScr", std::to_string(kMsgItems), "", "",
              false, 1);
    b.Trigger(560, kFloor - 130, 200, 140, "action_picOnScr", std::to_string(kMsgShoot));
    Coins(b, 480, 3, kFloor);
    b.Platform(700, 460);
    b.Pickup("item1", kItem1, kPickupFrames, 800, 460);
    // Snail between two turn-around zones.
    b.Zone(840, 500, 40, 200);
    b.Zone(1400, 500, 40, 200);
    b.Enemy(MakeEnemy(0, kSnail, 1000, kFloor - kSnail.height, 270, 1, 1.5f, 2, "slimakPodZ.wav",
                      "snail"));
    b.Pit(1500, 1700, kFloor);
    // Shrine: checkpoint, save, a heart of sparkles once.
    b.Checkpoint(1800, kFloor);
    b.Front(kTorch, 1780, kFloor - 96);
    b.Front(kTorch, 1980, kFloor - 96);
    b.Emit(Flames(1786, kFloor - 96));
    b.Emit(Flames(1986, kFloor - 96));
    b.Trigger(1800, kFloor - 130, 200, 140, "save_level", "demo", "", "", true);
    b.Trigger(1800, kFloor - 130, 200, 140, "action_picOnScr", std::to_string(kMsgSaved));
    const int heartOrigin = b.Trigger(1890, 300, 4, 4, "marker", "", "", "", false, 0, false);
    b.Trigger(1800, kFloor - 130, 200, 140, "action_p_Pic", std::to_string(heartOrigin), "heart");
    b.Emit(Fireflies(1750, 380, 300, 200));
    // Wasp patrolling vertically.
    b.Zone(1990, 250, 120, 40);
    b.Zone(1990, 560, 120, 40);
    b.Enemy(MakeEnemy(1, kWasp, 2000, 330, 0, 2, 1.5f, 2, "osa.wav", "wasp"));
    // Steps up to the key; a message about the double jump.
    b.Trigger(2100, kFloor - 130, 200, 140, "action_picOnScr", std::to_string(kMsgJump));
    b.Platform(2150, 440);
    b.Platform(2420, 290);
    b.Pickup("item2", kItem2, kPickupFrames, 2520, 290);
    Coins(b, 2180, 2, 440);
    // Crates to shoot away: the bullet trigger removes their pictures and their box.
    const int crate1 = b.Front(kCrate, 2800, kFloor - 96, false, true);
    b.Front(kCrate, 2800, kFloor - 192, false, true);
    const int crate3 = b.Front(kTarget, 2824, kFloor - 240, false, false, 1);
    const int crateBox = b.Box(2800, kFloor - 240, 96, 240);
    b.Trigger(2700, kFloor - 130, 100, 140, "action_picOnScr", std::to_string(kMsgTarget));
    b.Trigger(2800, kFloor - 240, 96, 240, "kill_fr_pics", std::to_string(crate1),
              std::to_string(crate3), "", true, 2);
    b.Trigger(2800, kFloor - 240, 96, 240, "coli_enabled", std::to_string(crateBox), "0", "", true,
              2);
    b.Trigger(2800, kFloor - 240, 96, 240, "play_wav", "17", "", "", true, 2);
    b.Pickup("item3", kItem3, kPickupFrames, 3000, kFloor);
    // Mushroom walking right into the spikes: the kill box removes it.
    b.Front(kSpikes, 3140, kFloor - 38);
    b.Trigger(3150, kFloor - 200, 100, 200, "kill_this_ai");
    b.Trigger(3150, kFloor - 40, 100, 50, "player_hit", "1");
    b.Enemy(MakeEnemy(3, kMushroom, 2950, kFloor - kMushroom.height, 90, 1, 0.6f, 2, "grzybek.wav",
                      "mushroom"));
    b.Pickup("energy", kHeart, kPickupFrames, 3220, kFloor);
    // Ghost chaser kept away from the doors by a zone.
    b.Zone(3330, 200, 470, 440);
    b.Enemy(MakeEnemy(2, kGhost, 3150, 300, 270, 3, 1.2f, 3, "duch.wav", "ghost"));
    // Two exits: the monster's door on the ground, the garden's on a ledge reached by two steps.
    b.Platform(3130, 460);
    b.Platform(3330, 320);
    b.Front(kDoor, 3380, 320 - 218);
    b.Front(kPlaqueGarden, 3390, 320 - 270, false, true);
    b.Trigger(3420, 320 - 160, 80, 170, "level_change", "garden");
    b.Front(kDoor, 3600, kFloor - 218);
    b.Front(kPlaqueMonster, 3610, kFloor - 270, false, true);
    b.Trigger(3540, kFloor - 130, 60, 140, "action_picOnScr", std::to_string(kMsgEnemies));
    b.Trigger(3640, kFloor - 160, 80, 170, "level_change", "boss");
}

// "boss", a boss level. Floor 0..2048 at y 640; platforms at 250 (top 440), 900 (top 300) and
// 1540 (top 440). Start (100, 460). The boss (enemy 1) waits at (1300, 260) and chases within
// 550 pixels (it starts once the player passes about x 700); a wasp patrols 840..1260 at y 160.
// Hearts on the side platforms, coins on the floor. Walls at both ends swallow bullets. When the
// boss has fallen away and the smoke cleared, the game goes on to level "99".
void Boss(LevelBuilder& b) {
    Common(b, "boss", 2, 3, 3, 2048);
    b.Back(kMoon, 1500, 40);
    b.Back(kCastle, 600, kFloor - 380);
    b.Back(kChain, 1000, -100);
    b.Ground(0, 2048, kFloor);
    b.Start(100, kFloor);
    b.Trigger(60, kFloor - 130, 200, 140, "player_look_at", "r", "", "", true);
    b.Trigger(400, kFloor - 130, 200, 140, "action_picOnScr", std::to_string(kMsgBoss));
    b.Trigger(600, kFloor - 130, 60, 140, "level_rgb", "255", "210", "210", true);
    b.Enemy(MakeEnemy(4, kBoss, 1300, 260, 270, 3, 1.4f, 14, "boss.wav", "boss", 40));
    b.Platform(250, 440);
    b.Platform(900, 300);
    b.Platform(1540, 440);
    b.Pickup("energy", kHeart, kPickupFrames, 350, 440);
    b.Pickup("energy", kHeart, kPickupFrames, 1640, 440);
    Coins(b, 300, 6, kFloor);
    Coins(b, 960, 3, 300);
    b.Zone(840, 120, 20, 200);
    b.Zone(1260, 120, 20, 200);
    b.Enemy(MakeEnemy(1, kWasp, 950, 160, 90, 1, 1.6f, 2, "osa.wav", "wasp"));
    b.Front(kWall, 0, kFloor - 128);
    b.Front(kWall, 0, kFloor - 256);
    b.Front(kWall, 1984, kFloor - 128);
    b.Front(kWall, 1984, kFloor - 256);
    b.Trigger(0, -600, 64, 1240, "kill_bullet", "", "", "", false, 2);
    b.Trigger(1984, -600, 64, 1240, "kill_bullet", "", "", "", false, 2);
    // Torches without flames here: the boss rule waits for the particles to thin out.
    for (int x : {200, 1000, 1800})
        b.Front(kTorch, x, kFloor - 96);
}

// "99", the closing timed level (misc pictures from the closing set). Floor at y 640 from 0 to
// 3600 with a pit at 2800..3000. Start (100, 460). Gem (item1) at 500. Lever at 900 opens the
// gate at 1100 and starts the fountain. Button at 1500 opens the gate at 1700. Key (item2) at 1900.
// The gate at 2500 opens once the player holding the key reaches 2300. Pit 2800..3000. Crown
// (item3) on the platform at 3170 (top 460). Exit door at 3400 (with all three items). A ghost
// chases near the button, a snail patrols 2150..2450.
void Closing(LevelBuilder& b) {
    Common(b, "99", 1, 2, 1, 3600);
    b.Back(kCastle, 2000, kFloor - 380);
    b.Back(kTreeShade, 700, kFloor - 280);
    b.Back(kFall, 1300, kFloor - 320, 3);
    b.Ground(0, 2800, kFloor);
    b.Ground(3000, 3600, kFloor);
    Decorate(b, {1200, 3200}, {300, 2100}, {600, 1400, 2600, 3350});
    b.Start(100, kFloor);
    b.Trigger(0, kFloor - 130, 400, 140, "action_picOnScr", std::to_string(kMsgItems));
    b.Trigger(0, kFloor - 130, 400, 140, "fade_in");
    b.Trigger(60, kFloor - 130, 200, 140, "player_look_at", "right", "", "", true);
    b.Front(kSign, 420, kFloor - 108);
    b.Trigger(420, kFloor - 110, 96, 110, "action_picOnScr", std::to_string(kMsgEnemies), "", "",
              false, 1);
    b.Pickup("item1", kItem1, kPickupFrames, 560, kFloor);
    Coins(b, 650, 3, kFloor);
    // Lever and gate 1, fountain.
    const int lever = b.Front(kLeverOff, 900, kFloor - 64);
    int gate1Pic = 0;
    const int gate1 = b.Gate(1100, kFloor, gate1Pic);
    const int fountain = b.Emit(Fountain(1000, kFloor - 10, false));
    const int lockedMsg =
        b.Trigger(980, kFloor - 130, 120, 140, "action_picOnScr", std::to_string(kMsgDoor));
    b.Trigger(880, kFloor - 130, 100, 140, "wajcha_brama", "", "", "", true);
    b.Trigger(880, kFloor - 130, 100, 140, "pic_bmp_change", std::to_string(lever),
              std::to_string(kLeverOn), "", true);
    b.Trigger(880, kFloor - 130, 100, 140, "coli_enabled", std::to_string(gate1), "0", "", true);
    b.Trigger(880, kFloor - 130, 100, 140, "pic_enabled", "front", std::to_string(gate1Pic), "0",
              true);
    b.Trigger(880, kFloor - 130, 100, 140, "pic_enabled", "front", std::to_string(gate1Pic + 1),
              "0", true);
    b.Trigger(880, kFloor - 130, 100, 140, "particleEnabled", std::to_string(fountain), "1", "",
              true);
    b.Trigger(880, kFloor - 130, 100, 140, "trigger_enabled", std::to_string(lockedMsg), "0", "",
              true);
    // Button and gate 2.
    const int button = b.Front(kButtonUp, 1500, kFloor - 30);
    int gate2Pic = 0;
    const int gate2 = b.Gate(1700, kFloor, gate2Pic);
    b.Trigger(1480, kFloor - 130, 100, 140, "button_brama", "", "", "", true);
    b.Trigger(1480, kFloor - 130, 100, 140, "pic_bmp_change", std::to_string(button),
              std::to_string(kButtonDown), "", true);
    b.Trigger(1480, kFloor - 130, 100, 140, "kill_fr_pics", std::to_string(gate2Pic),
              std::to_string(gate2Pic + 1), "", true);
    b.Trigger(1480, kFloor - 130, 100, 140, "coli_enabled", std::to_string(gate2), "0", "", true);
    b.Enemy(MakeEnemy(2, kGhost, 1350, 300, 270, 3, 1.0f, 2, "ghost.wav", "ghost"));
    b.Pickup("item2", kItem2, kPickupFrames, 1900, kFloor);
    // The key opens gate 3: the first two triggers switch on the next two while item 2 is held.
    int gate3Pic = 0;
    const int gate3 = b.Gate(2500, kFloor, gate3Pic);
    const int base = int(b.level.Triggers.size());
    b.Trigger(2300, kFloor - 130, 100, 140, "trigger_enabl_i", std::to_string(base + 3), "1", "2");
    b.Trigger(2300, kFloor - 130, 100, 140, "trigger_enabl_i", std::to_string(base + 4), "1", "2");
    b.Trigger(2300, kFloor - 130, 100, 140, "coli_enabled", std::to_string(gate3), "0", "", true, 0,
              false);
    b.Trigger(2300, kFloor - 130, 100, 140, "kill_fr_pics", std::to_string(gate3Pic),
              std::to_string(gate3Pic + 1), "", true, 0, false);
    b.Zone(2150, 400, 40, 240);
    b.Zone(2450, 400, 40, 240);
    b.Enemy(MakeEnemy(0, kSnail, 2250, kFloor - kSnail.height, 90, 1, 1.2f, 2, "slimakPodZ.wav",
                      "snail"));
    b.Pit(2800, 3000, kFloor);
    b.Checkpoint(3020, kFloor);
    b.Platform(3170, 460);
    b.Pickup("item3", kItem3, kPickupFrames, 3270, 460);
    b.Front(kDoorOpen, 3400, kFloor - 218);
    b.Front(kPlaqueExit, 3410, kFloor - 270, false, true);
    const int starOrigin = b.Trigger(3440, 250, 4, 4, "marker", "", "", "", false, 0, false);
    b.Trigger(3300, kFloor - 130, 100, 140, "action_p_Pic", std::to_string(starOrigin), "star");
    b.Trigger(3440, kFloor - 160, 80, 170, "level_change", "end");
    for (int x : {800, 2000, 3300}) {
        b.Front(kTorch, x, kFloor - 96);
        b.Emit(Flames(x + 6, kFloor - 96));
    }
}

// "garden", a normal level reached through the demo's left door. Floor at y 640 from 0 to 4200
// with a lowered pool (1700..1956, floor 700) and a lift shaft (2200..2392). Start (100, 460).
// Two mushrooms wake up at 700 (ambush). Mud 1200..1456: no jumping or shooting in it. Pool:
// water slows the player. The lift at 2200 carries the standing player up to the plateau
// 2392..2900 (top 240) with the gem (item1); gliding down from its end at 2900 is slow. Crates at
// 3300 shot away; key (item2) at 3450. Spring at 3480 throws the player onto the platform
// 3650..3906 (top 240) with the crown (item3). The ghost wall at 3950 fades when near. Door 4040:
// with all three items the game ends with the end picture.
void Garden(LevelBuilder& b) {
    Common(b, "garden", 0, 2, 2, 4200);
    b.Back(kCastle, 3000, kFloor - 380);
    b.Back(kTreeShade, 600, kFloor - 280);
    b.Back(kCloud, 1500, 60);
    b.Back(kRock, 2700, kFloor - 90);
    b.Ground(0, 1700, kFloor);
    b.Ground(1956, 2200, kFloor);
    b.Ground(2392, 4200, kFloor);
    b.Box(1700, kFloor + 60, 256, 132);
    Decorate(b, {900, 3100}, {400, 2050, 3750}, {200, 1000, 2500, 3350, 4100});
    b.Start(100, kFloor);
    b.Trigger(60, kFloor - 130, 200, 140, "player_look_at", "right", "", "", true);
    b.Front(kSign, 300, kFloor - 108);
    b.Trigger(300, kFloor - 110, 96, 110, "action_picOnScr", std::to_string(kMsgItems), "", "",
              false, 1);
    const int helloOrigin = b.Trigger(560, 250, 4, 4, "marker", "", "", "", false, 0, false);
    b.Trigger(500, kFloor - 130, 100, 140, "action_p_Pic", std::to_string(helloOrigin), "hello");
    Coins(b, 420, 4, kFloor);
    // Ambush: two mushrooms asleep until the player passes 700.
    b.Zone(760, 500, 40, 200);
    b.Zone(1150, 500, 40, 200);
    auto sleeper = MakeEnemy(3, kMushroom, 900, kFloor - kMushroom.height, 270, 1, 1.0f, 1,
                             "grzybek.wav", "mushroom");
    sleeper.Enabled = 0;
    b.Enemy(sleeper);
    sleeper.X = 1050;
    b.Enemy(sleeper);
    b.Trigger(700, kFloor - 130, 60, 140, "enemy_Enabl", "1", "2", "1", true);
    // Mud: the bat form cannot jump; no shooting either.
    b.Front(kMud, 1200, kFloor - 30, true, false, 3);
    b.Trigger(1200, kFloor - 130, 256, 140, "player_type", "bat");
    b.Trigger(1200, kFloor - 130, 256, 140, "player_enabled_shoot", "0");
    for (int x : {1120, 1470}) {
        b.Trigger(x, kFloor - 130, 60, 140, "player_type", "grell");
        b.Trigger(x, kFloor - 130, 60, 140, "player_enabled_shoot", "1");
    }
    // Pool with water; tinted bluish while inside.
    b.Front(kWater, 1700, kFloor - 30, true, false, 3);
    b.Trigger(1700, kFloor - 100, 256, 200, "player_water");
    b.Trigger(1700, kFloor - 100, 256, 200, "action_picOnScr", std::to_string(kMsgWater));
    b.Trigger(1700, kFloor - 100, 40, 200, "level_rgb", "200", "220", "255");
    for (int x : {1630, 1966}) {
        b.Trigger(x, kFloor - 130, 60, 140, "player_normalize");
        b.Trigger(x, kFloor - 130, 60, 140, "level_rgb", "255", "255", "255");
    }
    b.Emit(Fountain(1820, kFloor - 20, true));
    // The lift: every trigger on it moves itself along ("ut") while the player stands on it.
    const int liftPic = b.Front(kLift, 2200, kFloor - 4, false, true);
    const int liftBox = b.Box(2200, kFloor, 192, 36);
    const int chain = b.Back(kChain, 2288, kFloor - 400);
    const int sparks = b.Emit({.Enabled = 1,
                               .X = 2220,
                               .Y = kFloor + 30,
                               .RangeX = 150,
                               .RangeY = 4,
                               .Interval = 4,
                               .Countdown = 1,
                               .Kind = 8,
                               .SpeedMin = 1,
                               .SpeedRange = 2,
                               .Direction = 0,
                               .Wobble = 1,
                               .Life = 30,
                               .Alpha = 230,
                               .ColorR = 255,
                               .ColorG = 230,
                               .ColorB = 120,
                               .Fade = 1});
    // Walls on both sides of the shaft: the left one lets the player walk in underneath.
    b.Box(2136, 240, 64, 250);
    b.Front(kWall, 2136, 240, false, true);
    b.Front(kWall, 2136, 362, false, true);
    const int first = int(b.level.Triggers.size()) + 1;
    const int y0 = kFloor - 60, h = 70;
    b.Trigger(2200, y0, 192, h, "move_colibox", std::to_string(liftBox), "ut", "2");
    b.Trigger(2200, y0, 192, h, "move_front_pic", std::to_string(liftPic), "ut", "2");
    b.Trigger(2200, y0, 192, h, "move_playerPxy", "ut", "2");
    b.Trigger(2200, y0, 192, h, "move_emitter", std::to_string(sparks), "ut", "2");
    b.Trigger(2200, y0, 192, h, "move_back_pic", std::to_string(chain), "ut", "2");
    b.Trigger(2200, y0, 192, h, "move_trigger", std::to_string(first + 6), "ut", "2");
    b.Trigger(2200, y0, 192, h, "action_picOnScr", std::to_string(kMsgLift));
    const int last = int(b.level.Triggers.size());
    b.Trigger(2200, 200, 192, 44, "kill_trigger", std::to_string(first), std::to_string(last), "",
              true);
    b.Box(2392, 240, 508, 400);
    b.Front(kPlatform, 2392, 236, false, true);
    b.Front(kPlatform, 2644, 236, false, true);
    b.Pickup("item1", kItem1, kPickupFrames, 2700, 240);
    Coins(b, 2450, 2, 240);
    // Gliding down from the plateau; no jumping while gliding.
    b.Trigger(2900, 100, 220, 520, "player_slow_Y");
    b.Trigger(2900, 100, 220, 520, "player_enabled_jump", "0");
    b.Trigger(2900, kFloor - 130, 400, 140, "player_enabled_jump", "1");
    b.Emit(Leaves(2900, 120, 220));
    // Crates to shoot away.
    const int crate1 = b.Front(kCrate, 3300, kFloor - 96, false, true);
    const int crate2 = b.Front(kCrate, 3300, kFloor - 192, false, true);
    const int crateBox = b.Box(3300, kFloor - 192, 96, 192);
    b.Trigger(3200, kFloor - 130, 100, 140, "action_picOnScr", std::to_string(kMsgTarget));
    b.Trigger(3300, kFloor - 192, 96, 192, "kill_fr_pics", std::to_string(crate1),
              std::to_string(crate2), "", true, 2);
    b.Trigger(3300, kFloor - 192, 96, 192, "coli_enabled", std::to_string(crateBox), "0", "", true,
              2);
    b.Pickup("item2", kItem2, kPickupFrames, 3450, kFloor);
    // Spring up to the crown's platform; its top edge catches the player.
    b.Front(kButtonDown, 3470, kFloor - 30);
    b.Trigger(3480, kFloor - 40, 44, 50, "player_move", "up", "17");
    b.Platform(3650, 240);
    b.Trigger(3650, 234, 256, 8, "coli_down");
    b.Pickup("item3", kItem3, kPickupFrames, 3760, 240);
    b.Pickup("energy", kHeart, kPickupFrames, 3700, kFloor);
    // Ghost wall fades as the player comes near.
    const int ghostWall = b.Front(kGhostWall, 3950, kFloor - 256, false, false, 0, 255);
    b.Trigger(3950, kFloor - 256, 64, 256, "pic_alpha", std::to_string(ghostWall), "90", "", false,
              1);
    b.Front(kDoor, 4040, kFloor - 218);
    b.Front(kPlaqueExit, 4050, kFloor - 270, false, true);
    b.Trigger(4080, kFloor - 160, 80, 170, "system_quit");
}

} // namespace

void WriteLevels(const Output& out) {
    void (*const makers[4])(LevelBuilder&) = {Demo, Boss, Closing, Garden};
    for (int i = 0; i < 4; ++i) {
        LevelBuilder b;
        makers[i](b);
        levelwriter::WriteLevel(out.Path(std::string("level/") + kLevelNames[i] + ".lvl"), b.level);
    }
}

namespace {

void WritePar(const Output& out, const std::string& name,
              const std::vector<std::pair<int, int>>& points) {
    std::vector<std::uint8_t> bytes(18, 0);
    auto put = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    };
    // The reader takes one point less than the count: the last point closes the outline.
    put(static_cast<std::int32_t>(points.size()));
    for (auto [x, y] : points) {
        put(x);
        put(y);
    }
    std::ofstream file(out.Path("scr/par/" + name + ".par"), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write particle picture " + name);
}

std::vector<std::pair<int, int>> Outline(double (*radius)(double), double scale, int count) {
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i <= count; ++i) {
        const double t = i * 2 * 3.14159265358979 / count;
        const double r = radius(t) * scale;
        points.emplace_back(int(std::lround(std::sin(t) * r)), int(std::lround(-std::cos(t) * r)));
    }
    return points;
}

} // namespace

void WriteParticlePictures(const Output& out, Fonts& fonts) {
    // Heart: the classic parametric curve.
    std::vector<std::pair<int, int>> heart;
    for (int i = 0; i <= 60; ++i) {
        const double t = i * 2 * 3.14159265358979 / 60;
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        heart.emplace_back(int(std::lround(x * 6)), int(std::lround(-y * 6)));
    }
    WritePar(out, "heart", heart);
    WritePar(out, "star", Outline([](double t) { return 0.55 + 0.45 * std::cos(5 * t); }, 110, 70));
    // A greeting written in points, from the outline of rendered text.
    Canvas text(300, 80);
    fonts.Draw(text, "HELLO", 150, 4,
               {FontFace::SansBold, 60, {255, 255, 255, 255}, {}, 0, {}, Align::Center});
    std::vector<std::pair<int, int>> hello;
    for (int y = 0; y < text.Height(); y += 6)
        for (int x = 0; x < text.Width(); x += 6)
            if (text.At(x, y).a > 128)
                hello.emplace_back(x - 150, y - 40);
    hello.push_back(hello.back());
    WritePar(out, "hello", hello);
}

} // namespace content
