/*
 * Runs the trigger pass over the level's trigger table. Each enabled trigger's activation test is
 * checked against a probe point or the bullets, and for a trigger that fires, its keyword is
 * looked up in TriggerCatalogue and the action run. The pass stops early when an action has loaded
 * another level, and a trigger marked Once is switched off after its action succeeds.
 */
#include "game/uTriggerManager.h"

#include "game/uBullets.h"
#include "game/uPlayer.h"
#include "game/uTriggerActions.h"

std::string LastAction;

namespace {

bool ProbeInside(const TTrigger& T, int32_t X, int32_t Y) {
    // Edges count as outside: a box at X 100 with Width 50 takes X from 101 to 149.
    return T.X < X && X < WrapAdd(T.X, T.Width) && T.Y < Y && Y < WrapAdd(T.Y, T.Height);
}

bool PlayerNear(const TTrigger& T, int32_t X, int32_t Y) {
    const int32_t cx = RoundInt(T.X + T.Width / 2.0);
    const int32_t cy = RoundInt(T.Y + T.Height / 2.0);
    // Measured from a point 70 above the probe to the box centre; a box 40 wide fires at a
    // distance below 80.
    const int32_t d = Distance(X, cx, WrapSub(Y, 70), cy);
    return d < 2 * static_cast<int64_t>(T.Width);
}

bool BulletsInside(const TTrigger& T) {
    const double left = T.X;
    const double right = WrapAdd(T.X, T.Width);
    const double top = T.Y;
    const double bottom = WrapAdd(T.Y, T.Height);
    bool any = false;
    for (TBulletInfo& b : Bullets) {
        if (left < b.X && b.X < right && top < b.Y && b.Y < bottom) {
            b.Life = 1;
            any = true;
        }
    }
    return any;
}

} // namespace

bool TriggerFires(const TTrigger& T, int32_t X, int32_t Y) {
    switch (T.Activation) {
    case 0:
        return ProbeInside(T, X, Y);
    case 1:
        return PlayerNear(T, X, Y);
    case 2:
        return BulletsInside(T);
    default:
        return false;
    }
}

void DispatchTriggerAction(TTrigger& T) {
    const std::string_view keyword = Text(T.Action);
    for (const TTriggerKeyword& entry : TriggerCatalogue) {
        if (keyword == entry.Keyword) {
            entry.Action(T);
            return;
        }
    }
}

void RunTriggers(int32_t X, int32_t Y) {
    LastAction.clear();
    const int32_t n = std::min(TriggerCount, kMaxTriggers);
    for (int32_t i = 1; i <= n; ++i) {
        TTrigger& T = Triggers[i];
        // Enabled is read afresh for each trigger, so an action that switches a later trigger off
        // keeps it from firing in this pass.
        if (!T.Enabled || !TriggerFires(T, X, Y)) {
            continue;
        }
        // Set before the action runs, so it still names the keyword when the action raises.
        LastAction.assign(Text(T.Action));
        const uint32_t levelLoads = LevelLoadsByTriggers;
        try {
            DispatchTriggerAction(T);
        } catch (...) {
            // Switched off, the trigger does not raise the same error again in every frame.
            T.Enabled = 0;
            throw;
        }
        if (LevelLoadsByTriggers != levelLoads) {
            return; // the tables now hold another level
        }
        if (T.Once) {
            T.Enabled = 0;
        }
    }
}

void ResetTriggerGlobals() {
    LastAction.clear();
}
