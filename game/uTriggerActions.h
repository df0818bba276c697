// The actions a firing trigger runs, by keyword, in the order the dispatch compares them.
#pragma once

#include "game/uLevel.h"

#include <array>
#include <cstdint>
#include <string_view>

using TTriggerAction = void (*)(TTrigger& T);

struct TTriggerKeyword {
    std::string_view Keyword;
    TTriggerAction Action;
};

// The 46 keywords in comparison order.
extern const std::array<TTriggerKeyword, 46> TriggerCatalogue;

// Counts the levels that "level_change" has loaded, so the trigger pass can tell that the tables
// it was working on have been replaced.
extern uint32_t LevelLoadsByTriggers;

// Puts the globals of the trigger actions back to their start values.
void ResetTriggerActionsGlobals();

// Moves.
void ActionMoveFrontPic(TTrigger& T);
void ActionMoveBackPic(TTrigger& T);
void ActionMoveColiBox(TTrigger& T);
void ActionMoveTrigger(TTrigger& T);
void ActionMoveEmitter(TTrigger& T);
void ActionMovePlayer(TTrigger& T);

// Switches.
void ActionEnemyEnabled(TTrigger& T);
void ActionKillTrigger(TTrigger& T);
void ActionKillFrontPics(TTrigger& T);
void ActionParticleEnabled(TTrigger& T);
void ActionPlayerEnabled(TTrigger& T);
void ActionPlayerEnabledJump(TTrigger& T);
void ActionPlayerEnabledShoot(TTrigger& T);
void ActionPicEnabled(TTrigger& T);
void ActionPicBmpChange(TTrigger& T);
void ActionPicAlpha(TTrigger& T);
void ActionTriggerEnabled(TTrigger& T);
void ActionTriggerEnabledByItem(TTrigger& T);
void ActionColiEnabled(TTrigger& T);

// Player changes.
void ActionColiDown(TTrigger& T);
void ActionPlayerHit(TTrigger& T);
void ActionPlayerLookAt(TTrigger& T);
void ActionPlayerMove(TTrigger& T);
void ActionPlayerSlowY(TTrigger& T);
void ActionPlayerType(TTrigger& T);
void ActionPlayerNormalize(TTrigger& T);
void ActionPlayerWater(TTrigger& T);

// Pickups.
void ActionCoin(TTrigger& T);
void ActionEnergy(TTrigger& T);
void ActionItem1(TTrigger& T);
void ActionItem2(TTrigger& T);
void ActionItem3(TTrigger& T);

// Level flow.
void ActionFadeIn(TTrigger& T);
void ActionFadeOut(TTrigger& T);
void ActionLevelChange(TTrigger& T);
void ActionSystemQuit(TTrigger& T);
void ActionLevelReset(TTrigger& T);
void ActionRespawnPoint(TTrigger& T);
void ActionLevelRgb(TTrigger& T);
void ActionSaveLevel(TTrigger& T);

// Sounds, pictures and bullets.
void ActionPlayWav(TTrigger& T);
void ActionLeverGate(TTrigger& T);
void ActionButtonGate(TTrigger& T);
void ActionPicOnScreen(TTrigger& T);
void ActionParticlePicture(TTrigger& T);
void ActionKillBullet(TTrigger& T);
