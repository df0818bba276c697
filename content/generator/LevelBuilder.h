#pragma once
// Level geometry in a few words: ground, platforms, pickups and triggers with their pictures.
#include <string>

#include "content/levelwriter/LevelWriter.h"

namespace content {

class LevelBuilder {
public:
    levelwriter::Level level;

    // Every adder returns the 1-based index of the new entry, as triggers address it.
    int Front(int image, int x, int y, bool foreground = false, bool shadow = false,
              int lastFrame = 0, int alpha = 0);
    int Back(int image, int x, int y, int lastFrame = 0);
    int Box(int x, int y, int w, int h, bool enabled = true);
    int Trigger(int x, int y, int w, int h, const std::string& action, const std::string& p1 = "",
                const std::string& p2 = "", const std::string& p3 = "", bool once = false,
                int activation = 0, bool enabled = true);
    int Zone(int x, int y, int w, int h);
    int Enemy(const levelwriter::Enemy& e);
    int Emit(const levelwriter::Emitter& e);

    // Solid ground from x0 to x1 whose walkable top is y, tiled down to y + 192.
    void Ground(int x0, int x1, int y);
    // A floating platform 256 wide with its top at y.
    int Platform(int x, int y);
    // A pickup standing on a floor at floorY: its picture and its once trigger.
    void Pickup(const std::string& action, int image, int frames, int x, int floorY);
    // The level start: player start on the floor, respawn point with fade-in.
    void Start(int x, int floorY);
    // A respawn point on a floor; it also gives the player control back after a fall.
    void Checkpoint(int x, int floorY);
    // A tall gate (two gate pictures and one box); returns the box, pictures in firstPic.
    int Gate(int x, int floorY, int& firstPic);
    // A pit from x0 to x1 below floorY: cover, fall sound, damage and back to the respawn point.
    void Pit(int x0, int x1, int floorY);
};

} // namespace content
