/*
 * Moves every enabled enemy once per frame and turns contact with the player into damage and
 * sounds. UpdateEnemies splits enemies by Health: living ones are first tested against the kill
 * boxes, then moved by their Movement mode and turned by the zones they stand in; dying ones fly
 * on along their heading while falling. The kill-box and zone tables are rebuilt from the level at
 * most once per UpdateEnemies call, and only when some living enemy needs them. CheckEnemyContact
 * measures centre distances to call HurtPlayer and to play enemy sounds. EnemySoundCountdown
 * carries its rhythm from call to call.
 */
#include "game/uEnemies.h"

#include "game/Unit1.h"
#include "game/uLevel.h"
#include "game/uPlayer.h"
#include "game/uStartup.h"

#include <array>
#include <cmath>

int32_t EnemySoundCountdown = 0;

namespace {

struct CentrePoint {
    int32_t X, Y;
};

// The centre adds integer halves of Width and Height, so a width of 33 adds 16, and the result is
// rounded to whole pixels.
CentrePoint PlayerCentre(const TPlayer& P) {
    return {RoundInt(P.X + static_cast<double>(P.Width / 2)),
            RoundInt(P.Y + static_cast<double>(P.Height / 2))};
}

// Both centres are rounded to whole pixels; Distance gets the two x values before the two y
// values.
int32_t CentreDistance(const CentrePoint& pc, const TEnemy& E) {
    return Distance(pc.X, RoundInt(E.X + static_cast<double>(E.Width / 2)), pc.Y,
                    RoundInt(E.Y + static_cast<double>(E.Height / 2)));
}

// Integer box edges as reals, for strict containment tests of real points.
struct Box {
    double Left, Right, Top, Bottom;
    // Strict on every side: a point exactly on an edge, such as px equal to Left, is outside, and
    // a box of zero width contains nothing.
    bool Contains(double px, double py) const {
        return Left < px && px < Right && Top < py && py < Bottom;
    }
};

// Right is x + w and Bottom is y + h, both summed with WrapAdd before they become reals.
Box EdgesOf(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {static_cast<double>(x), static_cast<double>(WrapAdd(x, w)), static_cast<double>(y),
            static_cast<double>(WrapAdd(y, h))};
}

// The record stays in the table at the origin; every loop skips it by its Enabled byte.
void Remove(TEnemy& E) {
    E.Enabled = 0;
    E.X = 0;
    E.Y = 0;
}

// Steps Speed pixels along Direction degrees, with sine moving x and cosine moving y, so 0 degrees
// moves toward larger Y and 90 toward larger X; sign -1 steps backwards.
void MoveAlongHeading(TEnemy& E, double sign) {
    const double angle = DegToRad(E.Direction);
    E.X = static_cast<float>(E.X + sign * std::sin(angle) * E.Speed);
    E.Y = static_cast<float>(E.Y + sign * std::cos(angle) * E.Speed);
}

// The kill boxes and turn-around zones; neither changes while the enemies move.
std::array<Box, kMaxTriggers> killBoxes;
int32_t killBoxCount = 0;
std::array<Box, kMaxAiZones> zones;
int32_t zoneCount = 0;

// Only triggers whose Action is exactly kill_this_ai become kill boxes, whatever their Enabled
// byte. Both counts are clamped to the table sizes, and a negative zone count gives no zones.
void CollectBoxes() {
    killBoxCount = 0;
    const int32_t triggers = std::min(TriggerCount, kMaxTriggers);
    for (int32_t t = 1; t <= triggers; ++t) {
        const TTrigger& T = Triggers[t];
        if (Text(T.Action) == "kill_this_ai") {
            killBoxes[killBoxCount++] = EdgesOf(T.X, T.Y, T.Width, T.Height);
        }
    }
    zoneCount = std::max(0, std::min(AiZoneCount, kMaxAiZones));
    for (int32_t z = 0; z < zoneCount; ++z) {
        // Level tables are 1-based and this one is 0-based, so zone z comes from AiZones[z + 1].
        const TAiZone& Z = AiZones[z + 1];
        zones[z] = EdgesOf(Z.X, Z.Y, Z.Width, Z.Height);
    }
}

void Chase(TEnemy& E, const CentrePoint& pc) {
    // Boss levels (LevelType 2) chase from 550 pixels instead of 300, plus half the enemy's width.
    const int32_t reach = LevelType == 2 ? 550 : 300;
    const int32_t d = CentreDistance(pc, E);
    // The chase runs only between the two limits: with width 40 on a normal level, at distances 21
    // to 319. Within 20 pixels the enemy stands still.
    if (d < WrapAdd(reach, E.Width / 2) && d > 20) {
        const int32_t ecx = RoundInt(E.X + static_cast<double>(E.Width / 2));
        const int32_t ecy = RoundInt(E.Y + static_cast<double>(E.Height / 2));
        const double a = VectorAngle(static_cast<float>(WrapSub(pc.Y, ecy)),
                                     static_cast<float>(WrapSub(pc.X, ecx)));
        // Moves with the same sine-for-x, cosine-for-y rule as MoveAlongHeading, but takes the
        // angle a in radians as it is.
        E.X = static_cast<float>(E.X + std::sin(a) * E.Speed);
        E.Y = static_cast<float>(E.Y + std::cos(a) * E.Speed);
        E.Direction = static_cast<float>(a * 180.0 / 3.14);
    }
}

// Every zone that holds the enemy's exact centre acts in turn, so two overlapping zones flip a
// patroller twice and leave its heading unchanged.
void TurnInZones(TEnemy& E) {
    for (int32_t z = 0; z < zoneCount; ++z) {
        if (!zones[z].Contains(E.X + E.Width / 2.0, E.Y + E.Height / 2.0)) {
            continue;
        }
        switch (E.Movement) {
        case 1:
            // Horizontal patrol reverses by 180: 90 becomes 270 and 270 becomes 90, while exactly
            // 180 is left alone.
            if (E.Direction < 180) {
                E.Direction += 180;
            } else if (E.Direction > 180) {
                E.Direction -= 180;
            }
            break;
        case 2:
            // Vertical patrol swaps only the exact headings 0 and 180; any other value stays.
            if (E.Direction == 0) {
                E.Direction = 180;
            } else if (E.Direction == 180) {
                E.Direction = 0;
            }
            break;
        case 3:
            // A chaser takes one step back along its heading, which undoes a forward step into the
            // zone.
            MoveAlongHeading(E, -1.0);
            break;
        default:
            break;
        }
    }
}

void UpdateLivingEnemy(TEnemy& E, const CentrePoint& pc) {
    // Kill boxes test the centre with integer half sizes, while TurnInZones uses exact halves.
    for (int32_t k = 0; k < killBoxCount; ++k) {
        if (killBoxes[k].Contains(E.X + static_cast<double>(E.Width / 2),
                                  E.Y + static_cast<double>(E.Height / 2))) {
            Remove(E);
        }
    }
    switch (E.Movement) {
    case 1:
        // Horizontal patrol changes only x, and vertical patrol changes only y.
        E.X = static_cast<float>(E.X + std::sin(DegToRad(E.Direction)) * E.Speed);
        break;
    case 2:
        E.Y = static_cast<float>(E.Y + std::cos(DegToRad(E.Direction)) * E.Speed);
        break;
    case 3:
        Chase(E, pc);
        break;
    default:
        break;
    }
    TurnInZones(E);
}

void UpdateDyingEnemy(TEnemy& E, const CentrePoint& pc) {
    // Gravity adds 0.5 to FallSpeed on every frame, so from 0 the enemy drops 0.5, 1.0, 1.5 pixels
    // and so on. It is removed only beyond 900 pixels from the player's centre.
    MoveAlongHeading(E, 1.0);
    E.FallSpeed += 0.5f;
    E.Y += E.FallSpeed;
    if (CentreDistance(pc, E) > 900) {
        Remove(E);
    }
}

} // namespace

void UpdateEnemies() {
    // Only the living enemies read the boxes: a level without one leaves its tables unread.
    bool collected = false;
    // The player centre is taken once, before any enemy moves this frame.
    const CentrePoint pc = PlayerCentre(Players[CurrentPlayer]);
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        TEnemy& E = Enemies[i];
        if (!E.Enabled) {
            continue;
        }
        // Health at or below zero counts as dying, even for a freshly loaded enemy whose Health is
        // 0.
        if (E.Health > 0) {
            if (!collected) {
                CollectBoxes();
                collected = true;
            }
            UpdateLivingEnemy(E, pc);
        } else {
            UpdateDyingEnemy(E, pc);
        }
    }
}

void CheckEnemyContact() {
    // The countdown runs down on every call and restarts at 100 once it reaches 0 or less.
    // Distance sounds therefore play on the first call and then on every 100th.
    EnemySoundCountdown = WrapSub(EnemySoundCountdown, 1);
    const bool soundPass = EnemySoundCountdown <= 0;
    if (soundPass) {
        EnemySoundCountdown = 100;
    }
    const CentrePoint pc = PlayerCentre(Players[CurrentPlayer]);
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        const TEnemy& E = Enemies[i];
        if (!E.Enabled || E.Health <= 0) {
            continue;
        }
        const int32_t d = CentreDistance(pc, E);
        // Contact means the centres are closer than half the enemy's width, under 20 pixels for
        // width 40. HurtPlayer ignores repeated hits while its cooldown runs.
        if (d < E.Width / 2) {
            HurtPlayer(1);
            // On contact the enemy's sound also plays when Random(300) falls below 10, apart from
            // the distance pass.
            if (Random(300) < 10) {
                PlayEffect(FindEnemySound(Text(E.SoundName)));
            }
        }
        // On a sound pass, every living enemy within 250 pixels plays its sound, so several may
        // sound in one frame.
        if (soundPass && d < 250) {
            PlayEffect(FindEnemySound(Text(E.SoundName)));
        }
    }
}

// A HitCooldown of 1 or more ignores the hit entirely. CheatMode keeps the energy, but still plays
// effect 4 and starts the cooldown. Energy is clamped at 0, and a hit that leaves 0 energy starts
// no cooldown.
void HurtPlayer(uint8_t Damage) {
    TPlayer& P = Players[CurrentPlayer];
    if (P.HitCooldown >= 1) {
        return;
    }
    if (!CheatMode) {
        P.Energy = WrapSub(P.Energy, Damage);
    }
    PlayEffect(4);
    if (P.Energy < 0) {
        P.Energy = 0;
    }
    if (P.Energy != 0) {
        P.HitCooldown = P.HitCooldownLength;
    }
}

void ResetEnemyGlobals() {
    EnemySoundCountdown = 0;
}
