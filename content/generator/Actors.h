#pragma once
// The moving things: the hero and its companion, the enemies, bullets and particles.
#include "content/generator/Output.h"

namespace content {

void WritePlayerSet(const Output& out);
void WriteEnemySets(const Output& out);
void WriteBulletSet(const Output& out);
void WriteParticleSet(const Output& out);

// Enemy pictures of every enemy set, by sprite number (the level's enemy kind div 2).
struct EnemyLook {
    int width, height, frames;
};
constexpr EnemyLook kSnail{120, 90, 6}, kWasp{96, 96, 4}, kGhost{110, 120, 6},
    kMushroom{90, 100, 6}, kBoss{240, 260, 6};

} // namespace content
