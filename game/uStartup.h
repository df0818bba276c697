// The start-up loader (sprite sets, the 47 sound effects, start values) and the small game resets
// around play. Also holds the globals the loader starts that the play units advance: the
// companion, the score table, the picture animation delay and the timer divider.
#pragma once

#include "game/uLevel.h"
#include "platform/rtl/System.h"

#include <array>
#include <cstdint>
#include <string_view>

// The follower sprite.
struct TCompanion {
    float X = 0, Y = 0; // top-left corner, world pixels
    float Speed = 0;    // pixels per frame
    float Angle = 0;    // radians, 0 down the screen
    int32_t Width = 0, Height = 0;
    uint8_t Frame = 0;
    uint8_t LastFrame = 0;
    uint8_t Target = 0; // index into TPlayer.RightPointX/Y of the place it flies to
};

extern bool CompanionEnabled;
extern TCompanion Companion;

// One score profile: points per level 0..100.
struct TScoreRecord {
    std::array<int32_t, 101> Scores{};
};
extern std::array<TScoreRecord, 6> ScoreTable; // profiles 0..5
extern uint8_t ScoreProfile;
extern uint8_t ScoreLevel;

extern uint8_t PicAnimDelay;    // limit of the back and front picture animation counter
extern uint8_t TimerFrameLimit; // the playing state's divider for UpdateTimers

// The sound effects in loading order: effect k (1..47) is entry k - 1 when every file loads.
inline constexpr std::array<std::string_view, 47> kEffectFiles = {
    "SFX\\Armata1.wav",
    "SFX\\Armata2.wav",
    "SFX\\Armata3.wav",
    "SFX\\Tobik_Hit1.wav",
    "SFX\\Tobik_Przepasc.wav",
    "SFX\\Tobik_Smierc.wav",
    "SFX\\Hit1.wav",
    "SFX\\Hit2.wav",
    "SFX\\Tobik_Skok1.wav",
    "SFX\\Tobik_Skok2.wav",
    "SFX\\item_coin.wav",
    "SFX\\item1.wav",
    "SFX\\item2.wav",
    "SFX\\item_health.wav",
    "SFX\\item_key.wav",
    "SFX\\Fanfary.wav",
    "SFX\\Boom1.wav",
    "SFX\\Guzik.WAV",
    "SFX\\Wajcha.wav",
    "SFX\\Brama.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\Menu_Hover.wav",
    "SFX\\Menu_Click.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\duch.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\ghost.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\grzybek.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\osa.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\slimak.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
    "SFX\\ai\\tmp.wav",
};

static_assert(!kEffectFiles.back().empty(), "47 effect files");

// Enemy sound names; the index of a name is its effect number. Entries 0..47 are filled by
// InitGame, the rest stay empty.
extern std::array<ShortString<255>, 256> EnemySoundNames;

// The effect an enemy sound name that is not in the table plays.
inline constexpr uint8_t kDefaultEnemySound = 29;

// Shows the form, draws the loading strip, loads the long-lived sprite sets and the 47 effects,
// fills EnemySoundNames and sets the start values of the game, player 1 and the companion.
void InitGame();

// Player p as the start-up loader leaves it; the fields not named keep their zero start.
void StartPlayer(TPlayer& p);

// Effect number of an enemy sound name: the first exactly equal entry of EnemySoundNames 0..47,
// or 29.
uint8_t FindEnemySound(std::string_view Name);

// Enters the death state; the overlay starts covering the screen.
void GameOver();

// Player reset before a level starts from the loading screen.
void ResetForNewGame();

// Player reset after a death: the items are kept.
void ResetForRespawn();

// Snapshot of player 1's physics parameters into PlayerDefaults[1].
void SavePlayerDefaults();

// Restores the first seven snapshot fields into the current player, out of water, able to shoot.
void RestorePlayerDefaults();

// Puts the globals above back to their start values.
void ResetStartupGlobals();
