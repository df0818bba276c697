/*
 * Holds the player's bullets in one vector in firing order: AddBullet appends, UpdateBullets moves
 * each bullet, lays its smoke and bursts and removes the worn ones, and CheckBulletCollisions
 * tests them against the enemies and the kill_bullet trigger boxes. A hit never removes a bullet
 * directly; BulletHitEnemy sets its Life to 1, so the next UpdateBullets bursts and erases it.
 */
#include "game/uBullets.h"

#include "game/uLevel.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"

#include <cmath>

TBullet Bullets;

void AddBullet(int32_t X, int32_t Y, uint8_t Sprite, uint8_t Size, float Speed, int32_t Damage,
               const ShortString<255>& Kind, float Spare, int32_t Direction, int32_t Life,
               uint8_t Alpha, uint8_t ColorR, uint8_t ColorG, uint8_t ColorB) {
    TBulletInfo& b = Bullets.emplace_back();
    b.X = static_cast<float>(X);
    b.Y = static_cast<float>(Y);
    b.Sprite = Sprite;
    b.Size = Size;
    b.Speed = Speed;
    b.Damage = Damage;
    b.Kind = Kind;
    b.Spare = Spare;
    b.Direction = static_cast<float>(Direction);
    b.Life = Life;
    b.Alpha = Alpha;
    b.ColorR = ColorR;
    b.ColorG = ColorG;
    b.ColorB = ColorB;
}

void CheckBulletCollisions() {
    // Read once before the loops; the enemy table is indexed from 1.
    const int32_t enemyCount = EnemyCount;
    // Indexed loops: a hit changes only lives and enemies, never the list's length.
    for (std::size_t i = 0; i < Bullets.size(); ++i) {
        for (int32_t j = 1; j <= enemyCount; ++j) {
            const TBulletInfo& b = Bullets[i];
            const TEnemy& e = Enemies[j];
            // The bullet's centre must lie strictly inside the enemy box; the edge sums are formed
            // in double. The Damage cast keeps the low byte only: 300 gives 44.
            if (b.X > e.X && e.X + static_cast<double>(e.Width) > b.X && b.Y > e.Y &&
                e.Y + static_cast<double>(e.Height) > b.Y && e.Enabled &&
                Text(b.Kind) == "normal") {
                BulletHitEnemy(static_cast<int32_t>(i), j, static_cast<uint8_t>(b.Damage));
            }
        }
    }
    if (Bullets.empty()) {
        return;
    }
    // Clamped so that a larger TriggerCount cannot index past the trigger table.
    const int32_t triggerCount = std::min(TriggerCount, kMaxTriggers);
    for (int32_t t = 1; t <= triggerCount; ++t) {
        const TTrigger& trigger = Triggers[t];
        if (Text(trigger.Action) != "kill_bullet") {
            continue;
        }
        const double right = WrapAdd(trigger.X, trigger.Width);
        const double bottom = WrapAdd(trigger.Y, trigger.Height);
        for (TBulletInfo& b : Bullets) {
            // Strictly inside the box; Life 0 makes the next UpdateBullets burst and remove the
            // bullet.
            if (trigger.X < b.X && right > b.X && trigger.Y < b.Y && bottom > b.Y) {
                b.Life = 0;
            }
        }
    }
}

void BulletHitEnemy(int32_t BulletIndex, int32_t EnemyIndex, uint8_t Damage) {
    if (EnemyIndex < 1 || EnemyIndex > kMaxEnemies || BulletIndex < 0 ||
        static_cast<std::size_t>(BulletIndex) >= Bullets.size()) {
        return;
    }
    TEnemy& e = Enemies[EnemyIndex];
    // While the cooldown lasts, further hits on this enemy are ignored and the bullet flies on.
    if (e.HitCooldown >= 1) {
        return;
    }
    PlayEffect(7 + Random(2));
    e.HitCooldown = e.HitCooldownLength / 2;
    Bullets[BulletIndex].Life = 1;
    e.Health = WrapSub(e.Health, Damage);
    if (e.Health <= 0) {
        PlayEffect(17);
        // A ScoreValue of 4 adds 1000 points.
        AddScore(WrapMul(e.ScoreValue, 250));
        e.HitCooldown = 100;
        e.FallSpeed = -10.0f;
    }
}

void UpdateBullets() {
    for (TBulletInfo& b : Bullets) {
        // Decremented before the burst test below, so a bullet added with Life 2 bursts in its
        // first update.
        b.Life = WrapSub(b.Life, 1);
        const double angle = DegToRad(b.Direction);
        // Sine drives X and cosine drives Y, so 0 degrees moves down the screen; Direction 90 at
        // Speed 5 moves 5 pixels right and none down.
        b.X = static_cast<float>(b.X + static_cast<double>(RoundInt(std::sin(angle) * b.Speed)));
        b.Y = static_cast<float>(b.Y + static_cast<double>(RoundInt(std::cos(angle) * b.Speed)));
        const int32_t life = Random(55);
        const int32_t y = WrapAdd(RoundInt(b.Y - b.Size / 2.0 + Random(b.Size)), 8);
        AddParticle(WrapAdd(RoundInt(b.X), 2), y, 180, 0.0f, 1, 4, life, 123, 58, 58, 58, 1);
    }
    bool anyOver = false;
    for (std::size_t n = Bullets.size(); n-- > 0;) {
        const TBulletInfo& b = Bullets[n];
        if (b.Life > 1) {
            continue;
        }
        anyOver = true;
        // The debris start moves with the bullet's place in the list.
        const int32_t offset = WrapAdd(-10, static_cast<int32_t>(n));
        const int32_t x = WrapAdd(RoundInt(b.X), offset);
        const int32_t y = WrapAdd(RoundInt(b.Y), offset);
        for (int k = 0; k < 11; ++k) {
            const int32_t life = Random(55);
            AddParticle(x, y, Random(360), 1.0f, 1, 3, life, 255, 150, 150, 150, 1);
        }
    }
    // Removing the burst bullets from the last index down keeps the others in order; one stable
    // pass gives the same list.
    if (anyOver) {
        // Same predicate as the burst test, so exactly the burst bullets go.
        std::erase_if(Bullets, [](const TBulletInfo& b) { return b.Life <= 1; });
    }
}

void DeleteBullet(int32_t Index) {
    // Out-of-range indices are ignored.
    if (Index < 0 || static_cast<std::size_t>(Index) >= Bullets.size()) {
        return;
    }
    Bullets.erase(Bullets.begin() + Index);
}

void ClearBullets() {
    Bullets.clear();
}
