// Random level data and random key states through the world routines for some frames. The input
// is one byte of frame count, one key byte per frame, then the level file's bytes.
#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uEnemies.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"
#include "game/uStartup.h"
#include "game/uTriggerManager.h"
#include "platform/dinput/dinput.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/IniFiles.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentInput.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

namespace {

struct Services {
    Services() {
        // Actions may write or read files relative to the current directory: keep them apart.
        const auto dir =
            std::filesystem::temp_directory_path() / ("fuzz_world_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        Form1 = &form;
        form.Core = &core;
        form.Input = core.GetInput();
        form.Files = core.GetFilesManager();
        form.MusicIni = &musicIni;
    }
    TZentCore core;
    TForm1 form{nullptr};
    TIniFile musicIni{"none.ini"};
};

void StartPlayer(TPlayer& p) {
    p.Enabled = p.JumpEnabled = p.ShootEnabled = p.ShootReady = true;
    p.Width = 156;
    p.Height = 190;
    p.ShotReload = 25;
    p.MaxFallSpeed = 10.0f;
    p.MaxWalkSpeed = 4.0f;
    p.Friction = 0.2f;
    p.FallDelayReset = 1.0f;
    p.MaxEnergy = 5;
    p.Energy = 3;
    p.HitCooldownLength = 120;
    p.Animation = 1;
    const float hotspots[13][2] = {{20, 45},  {75, 45},  {75, 45},  {75, 90},  {75, 135},
                                   {75, 175}, {70, 175}, {45, 177}, {20, 175}, {20, 45},
                                   {20, 90},  {20, 135}, {20, 175}};
    for (int i = 0; i < 13; ++i) {
        p.HotspotX[i + 1] = hotspots[i][0];
        p.HotspotY[i + 1] = hotspots[i][1];
    }
    p.RightPointX[1] = 125;
    p.RightPointY[1] = 82;
    p.RightPointX[10] = 120;
    p.RightPointX[11] = -20;
}

void PlayingFrame(int frame, uint8_t keys) {
    static constexpr uint8_t kKeys[] = {DIK_LEFT,     DIK_RIGHT,  DIK_UP,
                                        DIK_LCONTROL, DIK_ESCAPE, DIK_RETURN};
    Form1->Input->KeyState.fill(0);
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        if (keys & (1u << k)) {
            Form1->Input->KeyState[kKeys[k]] = 0x80;
        }
    }
    if (Paused) {
        PauseConfirm = false;
        PlayerInput();
        if (PauseConfirm && PauseChoice) {
            Paused = false;
        }
        return;
    }
    if (frame % 2 == 0) {
        UpdateTimers();
    }
    PlayerInput();
    UpdatePlayer();
    EmitPlayerSmoke();
    UpdateEnemies();
    CheckEnemyContact();
    UpdateLevelRules();
    CheckBulletCollisions();
    UpdateBullets();
    UpdateEmitters();
    MessageRequested = false;
    const TPlayer& p = Players[CurrentPlayer];
    RunTriggers(RoundInt(p.X + 45.0), RoundInt(p.Y + 177.0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Services services;
    if (size < 1) {
        return 0;
    }
    const int frames = 1 + data[0] % 32;
    if (size < 1u + frames) {
        return 0;
    }
    ResetLevelGlobals();
    ResetStartupGlobals();
    ResetPlayerGlobals();
    ResetEnemyGlobals();
    ResetLevelRulesGlobals();
    ResetParticleGlobals();
    ResetTriggerGlobals();
    ClearBullets();
    GameState = gsPlaying;
    CurrentPlayer = 1;
    StartPlayer(Players[1]);
    RandSeed = 1;
    try {
        ReadLevelData(data + 1 + frames, size - 1 - frames, "fuzz.lvl");
    } catch (const Exception&) {
        // A short file still leaves what it held in the tables.
    }
    for (int f = 0; f < frames; ++f) {
        try {
            PlayingFrame(f, data[1 + f]);
        } catch (const Exception&) {
            // Conversion and file errors of trigger actions leave the frame, as in the game.
        }
    }
    return 0;
}
