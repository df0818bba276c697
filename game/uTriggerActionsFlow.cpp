/*
 * Carries out the trigger actions for fading, level flow, respawning, saving, sounds, message
 * pictures, particle pictures and bullets. Each action reads its trigger's text parameters through
 * the trigger_params helpers and writes game globals that other units read, and a parameter that
 * does not convert raises EConvertError out of the action. ActionLevelChange replaces the level
 * and then raises LevelLoadsByTriggers, so the trigger pass stops touching tables that now belong
 * to another level.
 */
#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uGameMain.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uTriggerActions.h"
#include "game/uTriggerActionsParams.h"
#include "platform/win/PathResolver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace trigger_params;

// Only ActionLevelChange raises it, once after each LoadLevel it calls; RunTriggers compares it
// before and after every action.
uint32_t LevelLoadsByTriggers = 0;

void ResetTriggerActionsGlobals() {
    LevelLoadsByTriggers = 0;
}

void ActionFadeIn(TTrigger&) {
    FadingIn = true;
}
void ActionFadeOut(TTrigger&) {
    FadingIn = false;
}

namespace {

void ShowEndPicture() {
    GameState = gsEndPicture;
    ScreenCounter = 0;
}

} // namespace

// Needs every item. LevelType 0 or 1 then shows the end picture, and 4 loads the level named by
// Param1 only while ExitOpen; any other type does nothing.
void ActionLevelChange(TTrigger& T) {
    if (!HoldsAllItems(Players[CurrentPlayer])) {
        return;
    }
    if (LevelType == 0 || LevelType == 1) {
        ShowEndPicture();
    } else if (LevelType == 4 && ExitOpen) {
        GameState = gsLevelLoading;
        LoadLevel(std::string(Text(T.Param1)));
        ScreenPhase = 0;
        // Counted only after LoadLevel has returned, so a load that raises leaves the count as it
        // was.
        ++LevelLoadsByTriggers;
    }
}

void ActionSystemQuit(TTrigger&) {
    if (HoldsAllItems(Players[CurrentPlayer])) {
        ShowEndPicture();
    }
}

void ActionLevelReset(TTrigger&) {
    // Only position and facing go back to the respawn values; the speeds are not touched.
    TPlayer& P = Players[CurrentPlayer];
    P.X = RespawnX;
    P.Y = RespawnY;
    P.FacingLeft = RespawnFacingLeft;
    ClearBullets();
}

void ActionRespawnPoint(TTrigger& T) {
    // With no Param1 the respawn point is 50 above the trigger's own corner, so a trigger at (200,
    // 300) gives (200, 250). Otherwise it is the corner of the trigger numbered Param1, and an
    // index outside the table changes nothing, not even the fade.
    if (T.Param1.Length == 0) {
        RespawnX = static_cast<float>(T.X);
        RespawnY = static_cast<float>(WrapSub(T.Y, 50));
    } else {
        const TTrigger* corner = Slot(Triggers, Number(T.Param1));
        if (corner == nullptr) {
            return;
        }
        RespawnX = static_cast<float>(corner->X);
        RespawnY = static_cast<float>(corner->Y);
    }
    RespawnFacingLeft = Players[CurrentPlayer].FacingLeft;
    FadingIn = true;
}

void ActionLevelRgb(TTrigger& T) {
    // Each channel keeps the low byte of its number, so "256" gives 0; a channel that fails to
    // convert raises after the earlier channels were already set.
    LevelColor.R = static_cast<uint8_t>(Number(T.Param1));
    LevelColor.G = static_cast<uint8_t>(Number(T.Param2));
    LevelColor.B = static_cast<uint8_t>(Number(T.Param3));
}

namespace {

[[noreturn]] void SaveFailed(const std::string& temp, int error) {
    if (!temp.empty()) {
        ::unlink(temp.c_str());
    }
    throw EInOutError(std::string("Cannot write data\\save.cmb: ") + std::strerror(error));
}

} // namespace

// The 256 bytes go to a file beside the save file, which then replaces it, so a failure never
// leaves a short or half-written save file behind.
void ActionSaveLevel(TTrigger& T) {
    // A length byte followed by the whole Chars array, characters past Length included.
    uint8_t bytes[256];
    bytes[0] = T.Param1.Length;
    std::memcpy(bytes + 1, T.Param1.Chars.data(), T.Param1.Chars.size());
    const std::string path = platform::ResolvePath("data\\save.cmb");
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SaveFailed({}, errno);
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
    // interrupted call is retried, and a return of 0 is treated as EIO.
    while (written < sizeof bytes) {
        const ssize_t n = ::write(fd, bytes + written, sizeof bytes - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            SaveFailed(temp, error);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        SaveFailed(temp, errno);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        SaveFailed(temp, errno);
    }
}

// Slot 0 holds the menu music, not an effect; a slot that holds nothing plays nothing.
void ActionPlayWav(TTrigger& T) {
    const int32_t effect = Number(T.Param1);
    if (effect >= 1) {
        PlayEffect(effect);
    }
}

void ActionLeverGate(TTrigger&) {
    PlayEffect(19);
    PlayEffect(20);
    AddScore(10);
}

void ActionButtonGate(TTrigger&) {
    PlayEffect(18);
    PlayEffect(20);
    AddScore(10);
}

void ActionPicOnScreen(TTrigger& T) {
    MessagePicture = static_cast<uint8_t>(Number(T.Param1));
    MessageRequested = true;
}

void ActionParticlePicture(TTrigger& T) {
    const TTrigger* corner = Slot(Triggers, Number(T.Param1));
    if (corner == nullptr) {
        return;
    }
    ParticlePictureOrigin.X = corner->X;
    ParticlePictureOrigin.Y = Slot(Triggers, Number(T.Param1))->Y;
    LoadParticlePicture(std::string(Text(T.Param2)));
    // Switched off here, the trigger loads its picture only once even when it is not marked Once.
    T.Enabled = 0;
}

// The trigger test hands over no bullet: the oldest live one ends.
void ActionKillBullet(TTrigger&) {
    if (!Bullets.empty()) {
        Bullets.front().Life = 0;
    }
}
