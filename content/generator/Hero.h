#pragma once
// The hero: the one drawing behind its sprite frames and its appearances on the screens.
#include "content/canvas/Canvas.h"

namespace content {

struct Pose {
    double bob = 0;      // body lift in pixels
    double stride = 0;   // -1..1, front foot forward
    double lift = 0;     // both feet raised (jumping)
    double squash = 1.0; // vertical body scale
    bool blink = false;
    bool waving = false; // free arm raised
};

// The blaster's muzzle in the left-facing cell: the game draws the hero's picture 25 pixels left
// of his X, mirrored when he faces right, and lets his shots out 82 pixels below his Y and 10 to
// the left of X facing left (cell x 15) or 125 to the right facing right (cell x 5 once
// mirrored); his exhaust's puffs start up to 10 pixels above and behind that point.
constexpr double kMuzzleX = 4, kMuzzleY = 82;

// Draws the hero into a 156x190 cell facing left: the gun points to the left edge, the feet rest
// on y 177.
void DrawGrell(Canvas& c, const Pose& p);
// The hero standing with its feet at (cx, baseY), scaled, for the full-screen pictures.
void DrawHero(Canvas& c, double cx, double baseY, double scale, bool facingRight, bool waving);

} // namespace content
