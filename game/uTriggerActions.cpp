/*
 * TriggerCatalogue maps each trigger keyword to its action function, and the actions below move,
 * switch or disable level objects and player flags. Each action reads its trigger's Param1 to
 * Param3 text through the trigger_params helpers. Direction words come from ParseDirection, on/off
 * text from SwitchValue, slot numbers from Number and Slot, and index ranges from ForRange. If a
 * direction or switch word cannot be read, or Slot yields null, the action changes nothing.
 */
#include "game/uTriggerActions.h"

#include "game/uTriggerActionsParams.h"

using namespace trigger_params;

// The size 46 equals the number of entries listed, so adding a keyword needs the size raised too.
const std::array<TTriggerKeyword, 46> TriggerCatalogue = {{
    {"action_p_Pic", ActionParticlePicture},
    {"action_picOnScr", ActionPicOnScreen},
    {"coli_down", ActionColiDown},
    {"enemy_Enabl", ActionEnemyEnabled},
    {"fade_in", ActionFadeIn},
    {"fade_out", ActionFadeOut},
    {"move_front_pic", ActionMoveFrontPic},
    {"move_back_pic", ActionMoveBackPic},
    {"move_colibox", ActionMoveColiBox},
    {"move_trigger", ActionMoveTrigger},
    {"move_emitter", ActionMoveEmitter},
    {"move_playerPxy", ActionMovePlayer},
    {"level_change", ActionLevelChange},
    {"level_reset", ActionLevelReset},
    {"level_rgb", ActionLevelRgb},
    {"kill_bullet", ActionKillBullet},
    {"kill_trigger", ActionKillTrigger},
    {"kill_fr_pics", ActionKillFrontPics},
    {"particleEnabled", ActionParticleEnabled},
    {"player_enabled", ActionPlayerEnabled},
    {"player_enabled_jump", ActionPlayerEnabledJump},
    {"player_enabled_shoot", ActionPlayerEnabledShoot},
    {"player_hit", ActionPlayerHit},
    {"player_look_at", ActionPlayerLookAt},
    {"player_move", ActionPlayerMove},
    {"pl_respawn_pt", ActionRespawnPoint},
    {"player_slow_Y", ActionPlayerSlowY},
    {"player_type", ActionPlayerType},
    {"player_normalize", ActionPlayerNormalize},
    {"player_water", ActionPlayerWater},
    {"pic_enabled", ActionPicEnabled},
    {"pic_bmp_change", ActionPicBmpChange},
    {"pic_alpha", ActionPicAlpha},
    {"trigger_enabled", ActionTriggerEnabled},
    {"trigger_enabl_i", ActionTriggerEnabledByItem},
    {"coli_enabled", ActionColiEnabled},
    {"play_wav", ActionPlayWav},
    {"system_quit", ActionSystemQuit},
    {"save_level", ActionSaveLevel},
    {"coin", ActionCoin},
    {"energy", ActionEnergy},
    {"item1", ActionItem1},
    {"item2", ActionItem2},
    {"item3", ActionItem3},
    {"wajcha_brama", ActionLeverGate},
    {"button_brama", ActionButtonGate},
}};

namespace {

// P1 the object, P2 the direction word, P3 the amount.
template <typename Table> void MoveObject(Table& table, TTrigger& T) {
    // The direction is parsed before the slot lookup. When the word's MovesTrigger is set, the
    // trigger shifts the same way and amount, so it stays with the object.
    const std::optional<DirectionWord> word = ParseDirection(T.Param2);
    if (!word) {
        return;
    }
    auto* object = Slot(table, Number(T.Param1));
    if (object == nullptr) {
        return;
    }
    Shift(object->X, object->Y, word->Dir, Number(T.Param3));
    if (word->MovesTrigger) {
        Shift(T.X, T.Y, word->Dir, Number(T.Param3));
    }
}

void Switch(TFileBool& target, const std::optional<bool>& value) {
    // With no value, the target keeps its state.
    if (value) {
        target = *value ? 1 : 0;
    }
}

// P1 the object, value the switch text.
template <typename Table>
void SwitchObject(Table& table, const ShortString<255>& index, const ShortString<255>& value) {
    // Unreadable switch text leaves the object as it was, even when the slot exists.
    const std::optional<bool> on = SwitchValue(value);
    if (!on) {
        return;
    }
    if (auto* object = Slot(table, Number(index))) {
        object->Enabled = *on ? 1 : 0;
    }
}

void SwitchPlayerFlag(bool& flag, const ShortString<255>& value) {
    if (const std::optional<bool> on = SwitchValue(value)) {
        flag = *on;
    }
}

} // namespace

void ActionMoveFrontPic(TTrigger& T) {
    MoveObject(FrontPics, T);
}
void ActionMoveBackPic(TTrigger& T) {
    MoveObject(BackPics, T);
}
void ActionMoveColiBox(TTrigger& T) {
    MoveObject(ColliBoxes, T);
}
void ActionMoveTrigger(TTrigger& T) {
    MoveObject(Triggers, T);
}
void ActionMoveEmitter(TTrigger& T) {
    MoveObject(Emitters, T);
}

void ActionMovePlayer(TTrigger& T) {
    // Here P1 holds the direction and P2 the amount, one place earlier than for the object moves.
    const std::optional<DirectionWord> word = ParseDirection(T.Param1);
    if (!word) {
        return;
    }
    TPlayer& P = Players[CurrentPlayer];
    Shift(P.X, P.Y, word->Dir, Number(T.Param2));
    if (word->MovesTrigger) {
        Shift(T.X, T.Y, word->Dir, Number(T.Param2));
    }
}

void ActionEnemyEnabled(TTrigger& T) {
    const int32_t first = Number(T.Param1);
    const int32_t last = Number(T.Param2);
    // SwitchValue is evaluated for each enemy in the range; unreadable text leaves every one
    // unchanged.
    ForRange(Enemies, first, last, [&T](TEnemy& E) { Switch(E.Enabled, SwitchValue(T.Param3)); });
}

void ActionKillTrigger(TTrigger& T) {
    const int32_t first = Number(T.Param1);
    const int32_t last = Number(T.Param2);
    // Disabling needs no switch text: every trigger in the range gets 0.
    ForRange(Triggers, first, last, [](TTrigger& target) { target.Enabled = 0; });
}

void ActionKillFrontPics(TTrigger& T) {
    const int32_t first = Number(T.Param1);
    const int32_t last = Number(T.Param2);
    ForRange(FrontPics, first, last, [](TFrontPic& pic) { pic.Enabled = 0; });
}

void ActionParticleEnabled(TTrigger& T) {
    SwitchObject(Emitters, T.Param1, T.Param2);
}

void ActionPlayerEnabled(TTrigger& T) {
    SwitchPlayerFlag(Players[CurrentPlayer].Enabled, T.Param1);
}

void ActionPlayerEnabledJump(TTrigger& T) {
    SwitchPlayerFlag(Players[CurrentPlayer].JumpEnabled, T.Param1);
}

void ActionPlayerEnabledShoot(TTrigger& T) {
    SwitchPlayerFlag(Players[CurrentPlayer].ShootEnabled, T.Param1);
}

void ActionPicEnabled(TTrigger& T) {
    // Any text other than "front", including empty text, selects the back pictures.
    if (Text(T.Param1) == "front") {
        SwitchObject(FrontPics, T.Param2, T.Param3);
    } else {
        SwitchObject(BackPics, T.Param2, T.Param3);
    }
}

void ActionPicBmpChange(TTrigger& T) {
    TFrontPic* pic = Slot(FrontPics, Number(T.Param1));
    const int32_t image = Number(T.Param2);
    if (pic != nullptr) {
        // Truncated to eight bits; for example, 300 becomes 44.
        pic->Image = static_cast<uint8_t>(image);
    }
}

void ActionPicAlpha(TTrigger& T) {
    TFrontPic* pic = Slot(FrontPics, Number(T.Param1));
    const int32_t alpha = Number(T.Param2);
    if (pic != nullptr) {
        // Truncated to eight bits; for example, 256 becomes 0.
        pic->Alpha = static_cast<uint8_t>(alpha);
    }
}

void ActionTriggerEnabled(TTrigger& T) {
    SwitchObject(Triggers, T.Param1, T.Param2);
}

void ActionTriggerEnabledByItem(TTrigger& T) {
    const int32_t item = Number(T.Param3);
    // The item number must be 1 to 3, and the current player must hold it. For example, P3 "2"
    // with Items[2] false does nothing.
    if (item < 1 || item > 3 || !Players[CurrentPlayer].Items[static_cast<std::size_t>(item)]) {
        return;
    }
    SwitchObject(Triggers, T.Param1, T.Param2);
}

void ActionColiEnabled(TTrigger& T) {
    SwitchObject(ColliBoxes, T.Param1, T.Param2);
}
