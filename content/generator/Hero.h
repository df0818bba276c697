#pragma once
// The hero: the one drawing behind its sprite frames and its appearances on the screens.
#include "content/generator/Canvas.h"

namespace content {

struct Pose {
    double bob = 0;      // body lift in pixels
    double stride = 0;   // -1..1, front foot forward
    double lift = 0;     // both feet raised (jumping)
    double armAngle = 0; // radians, 0 = gun level
    double squash = 1.0; // vertical body scale
    bool blink = false;
    bool waving = false; // free arm raised
};

// Draws the hero into a 156x190 cell facing left: the gun points to the left edge, the feet rest
// on y 177.
void DrawGrell(Canvas& c, const Pose& p);
// The hero standing with its feet at (cx, baseY), scaled, for the full-screen pictures.
void DrawHero(Canvas& c, double cx, double baseY, double scale, bool facingRight, bool waving);

} // namespace content
