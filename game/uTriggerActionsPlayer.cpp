/*
 * Carries out the trigger actions that change the current player: placing it on a collision edge,
 * hurting, turning, pushing, slowing, changing its form, water movement and the pickups. The five
 * pickup actions share PickUp, which takes a constant Pickup record for sound, score, coin, item,
 * energy and particle colour. PickUp switches off the front picture numbered by Param1 and draws a
 * ring of particles at the trigger's centre.
 */
#include "game/uEnemies.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uStartup.h"
#include "game/uTriggerActions.h"
#include "game/uTriggerActionsParams.h"

using namespace trigger_params;

void ActionColiDown(TTrigger& T) {
    TPlayer& P = Players[CurrentPlayer];
    // Places the player so that its Y plus HotspotY[8] lands on the trigger's top: T.Y 400 with
    // HotspotY[8] 60 gives Y 340.
    P.Y = static_cast<float>(T.Y - static_cast<double>(P.HotspotY[8]));
    P.SpeedY = 0;
}

void ActionPlayerHit(TTrigger& T) {
    // Only the low byte of the number reaches HurtPlayer, so "300" hurts by 44.
    HurtPlayer(static_cast<uint8_t>(Number(T.Param1)));
}

void ActionPlayerLookAt(TTrigger& T) {
    const std::string_view side = Text(T.Param1);
    if (side == "l" || side == "left") {
        Players[CurrentPlayer].FacingLeft = true;
    } else if (side == "r" || side == "right") {
        Players[CurrentPlayer].FacingLeft = false;
    }
}

// Param2 is the speed. "up" makes SpeedY negative, so "8" gives -8, and it lifts the player by one
// unit; any other word leaves the player as it is.
void ActionPlayerMove(TTrigger& T) {
    TPlayer& P = Players[CurrentPlayer];
    const std::string_view way = Text(T.Param1);
    if (way == "up") {
        P.SpeedY = static_cast<float>(WrapSub(0, Number(T.Param2)));
        P.CanJump = false;
        P.Y -= 1.0f;
    } else if (way == "left") {
        P.SpeedX = static_cast<float>(WrapSub(0, Number(T.Param2)));
    } else if (way == "right") {
        P.SpeedX = static_cast<float>(Number(T.Param2));
    }
}

void ActionPlayerSlowY(TTrigger&) {
    TPlayer& P = Players[CurrentPlayer];
    // Caps only downward speed; an upward, negative SpeedY stays as it is.
    if (P.SpeedY > 3.0f) {
        P.SpeedY = 3.0f;
    }
}

void ActionPlayerType(TTrigger& T) {
    const std::string_view form = Text(T.Param1);
    if (form == "grell") {
        Players[CurrentPlayer].Kind = 0;
    } else if (form == "bat") {
        Players[CurrentPlayer].Kind = 1;
    }
}

void ActionPlayerNormalize(TTrigger&) {
    RestorePlayerDefaults();
}

void ActionPlayerWater(TTrigger&) {
    TPlayer& P = Players[CurrentPlayer];
    if (P.SpeedY > 0.5f) {
        P.SpeedY = 0.5f;
    }
    P.MaxWalkSpeed = 0.8f;
    P.Friction = 0.2f;
    P.InWater = true;
    P.ShootEnabled = false;
}

namespace {

struct Pickup {
    int32_t Sound;
    int32_t Score;
    bool Coin;
    int32_t Item; // 0: none
    bool FullEnergy;
    int32_t Particles;
    uint8_t Red, Green, Blue;
};

// A ring of particles at the centre of T's box, 10 degrees apart from straight down.
void ParticleRing(const TTrigger& T, const Pickup& kind) {
    // A trigger at X 100 with Width 32 gives a centre X of 116; each particle's speed is 1 plus
    // Random(2).
    const int32_t x = WrapAdd(T.X, RoundInt(T.Width / 2.0));
    const int32_t y = WrapAdd(T.Y, RoundInt(T.Height / 2.0));
    for (int32_t i = 0; i < kind.Particles; ++i) {
        const float speed = static_cast<float>(1 + Random(2));
        AddParticle(x, y, 10 * i, speed, 1, 5, 50, 200, kind.Red, kind.Green, kind.Blue, 1);
    }
}

void PickUp(TTrigger& T, const Pickup& kind) {
    // An index that converts but names no front picture makes the whole pickup do nothing.
    int32_t index = 0;
    // A Param1 that converts but lies outside the front-picture table returns before any sound,
    // score or change.
    if (TryStrToInt(Text(T.Param1), index) && Slot(FrontPics, index) == nullptr) {
        return;
    }
    TPlayer& P = Players[CurrentPlayer];
    PlayEffect(kind.Sound);
    AddScore(kind.Score);
    if (kind.Coin) {
        P.Coins = WrapAdd(P.Coins, 1);
    }
    Slot(FrontPics, Number(T.Param1))->Enabled = 0;
    if (kind.Item != 0) {
        // Items 1 to 3 each set their own flag and add 2 energy, capped at MaxEnergy, so 9 of 10
        // becomes 10.
        P.Items[static_cast<std::size_t>(kind.Item)] = true;
        P.Energy = std::min(WrapAdd(P.Energy, 2), P.MaxEnergy);
    }
    if (kind.FullEnergy) {
        P.Energy = P.MaxEnergy;
    }
    ParticleRing(T, kind);
}

constexpr Pickup kCoin{11, 100, true, 0, false, 37, 255, 255, 190};
constexpr Pickup kEnergy{14, 50, false, 0, true, 19, 255, 200, 190};
constexpr Pickup kItem1{12, 50, false, 1, false, 23, 255, 255, 190};
constexpr Pickup kItem2{15, 50, false, 2, false, 23, 255, 255, 190};
constexpr Pickup kItem3{13, 50, false, 3, false, 23, 255, 255, 190};

} // namespace

void ActionCoin(TTrigger& T) {
    PickUp(T, kCoin);
}
void ActionEnergy(TTrigger& T) {
    PickUp(T, kEnergy);
}
void ActionItem1(TTrigger& T) {
    PickUp(T, kItem1);
}
void ActionItem2(TTrigger& T) {
    PickUp(T, kItem2);
}
void ActionItem3(TTrigger& T) {
    PickUp(T, kItem3);
}
