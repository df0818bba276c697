// The player's bullets: flight, smoke trail, hits on enemies, kill boxes and the final burst.
#pragma once

#include "platform/rtl/System.h"

#include <cstdint>
#include <vector>

struct TBulletInfo {
    float X = 0, Y = 0;    // centre, world pixels
    uint8_t Sprite = 0;    // index into BulletSprites
    uint8_t Size = 0;      // pixels
    float Speed = 0;       // pixels per update
    int32_t Damage = 0;    // its low byte is taken from an enemy's health per hit
    ShortString<255> Kind; // only "normal" hurts enemies
    float Spare = 0;       // stored, read by nothing
    float Direction = 0;   // degrees, 0 down the screen
    int32_t Life = 0;      // updates left; at 1 or less the bullet bursts
    uint8_t Alpha = 0;
    uint8_t ColorR = 0, ColorG = 0, ColorB = 0;
};
using TBullet = std::vector<TBulletInfo>;

// Live bullets in firing order.
extern TBullet Bullets;

void AddBullet(int32_t X, int32_t Y, uint8_t Sprite, uint8_t Size, float Speed, int32_t Damage,
               const ShortString<255>& Kind, float Spare, int32_t Direction, int32_t Life,
               uint8_t Alpha, uint8_t ColorR, uint8_t ColorG, uint8_t ColorB);

// Bullets against the enemies, then against the "kill_bullet" trigger boxes.
void CheckBulletCollisions();

// One hit of bullet BulletIndex (0-based) on enemy EnemyIndex (1-based).
void BulletHitEnemy(int32_t BulletIndex, int32_t EnemyIndex, uint8_t Damage);

// Moves every bullet and lays its smoke, then bursts and removes those whose life is over.
void UpdateBullets();

// Removes the bullet at Index (0-based), keeping the order of the others.
void DeleteBullet(int32_t Index);

void ClearBullets();
