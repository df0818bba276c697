// Random level tables and random key states through the world routines for some frames. The
// input gives the frame count, one key byte per frame, then the tables: counts, records as raw
// bytes (coordinates mostly kept near each other so that things meet), trigger keywords from the
// catalogue or raw, parameters from a few telling texts. Run it where no "data" folder is: the
// actions' file names are relative to the current directory.
#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uPlayStep.h"
#include "game/uProgram.h"
#include "game/uStartup.h"
#include "game/uTriggerActions.h"
#include "platform/dinput/dinput.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/IniFiles.h"
#include "tools/Zent/ZentEngine.h"
#include "tools/Zent/ZentInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The program's main form with the engine services the world reads: keys, sounds, the frame
// count, the music cues. No device and no audio path: nothing is drawn, the effects are silent.
struct Services {
    Services() {
        Form1 = &form;
        form.Core = &core;
        form.Input = core.GetInput();
        form.Sound = core.GetSound();
        form.Files = core.GetFilesManager();
        form.MusicIni = &musicIni;
    }
    TZentCore core;
    TForm1 form{nullptr};
    TIniFile musicIni{"none.ini"};
};

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Past the end the bytes are zero, as from Byte. One copy: a checked byte each is a traced
    // comparison each under the fuzzer, and the records are hundreds of raw bytes.
    void Raw(void* out, std::size_t n) {
        auto* bytes = static_cast<uint8_t*>(out);
        const std::size_t take = std::min(n, size_ - pos_);
        if (take > 0) {
            std::memcpy(bytes, data_ + pos_, take);
        }
        std::memset(bytes + take, 0, n - take);
        pos_ += take;
    }
    template <typename T> T Value() {
        T v{};
        Raw(&v, sizeof v);
        return v;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Counts mostly small; now and then any 32-bit value.
int32_t Count(Input& in, int32_t small) {
    const uint8_t b = in.Byte();
    return b >= 0xF0 ? in.Value<int32_t>() : b % small;
}

void Near(int32_t& v) {
    v %= 2048;
}

constexpr std::string_view kTexts[] = {
    "",    "0",     "1",    "2",    "3",     "-1", "999", "1000", "2147483647", "$10",
    "x",   "up",    "down", "left", "right", "ut", "dt",  "lt",   "rt",         "front",
    "bat", "grell", "l",    "r",    "00",    " 1", "256", "-20",  "abc",        "../x"};

void Param(Input& in, ShortString<255>& p) {
    const uint8_t b = in.Byte();
    if (b < std::size(kTexts) * 8) {
        p.Assign(kTexts[b % std::size(kTexts)]);
    }
}

template <typename Record, std::size_t N, typename Fix>
void Fill(Input& in, std::array<Record, N>& table, int32_t count, Fix fix) {
    const int32_t fill = std::min<int32_t>(count, static_cast<int32_t>(N) - 1);
    for (int32_t i = 1; i <= fill; ++i) {
        Record& r = table[static_cast<std::size_t>(i)];
        in.Raw(&r, sizeof r);
        if (in.Byte() < 224) {
            fix(r);
        }
    }
}

void BuildLevel(Input& in) {
    LevelType = in.Byte();
    in.Raw(&CameraLimits, sizeof CameraLimits);
    ExitOpen = in.Byte() & 1;
    TPlayer& p = Players[1];
    p.X = static_cast<float>(in.Byte() * 8);
    p.Y = static_cast<float>(in.Byte() * 8);
    if (in.Byte() >= 0xF0) {
        p.X = in.Value<float>();
        p.Y = in.Value<float>();
    }
    const uint8_t items = in.Byte();
    p.Items = {false, (items & 1) != 0, (items & 2) != 0, (items & 4) != 0};
    p.Coins = in.Byte() % 8;

    ColliBoxCount = Count(in, 24);
    Fill(in, ColliBoxes, ColliBoxCount,
         [](TColliBox& b) { Near(b.X), Near(b.Y), Near(b.Width), Near(b.Height); });
    AiZoneCount = Count(in, 8);
    Fill(in, AiZones, AiZoneCount,
         [](TAiZone& z) { Near(z.X), Near(z.Y), Near(z.Width), Near(z.Height); });
    FrontPicCount = Count(in, 8);
    Fill(in, FrontPics, FrontPicCount, [](TFrontPic&) {});
    BackPicCount = Count(in, 8);
    Fill(in, BackPics, BackPicCount, [](TBackPic&) {});
    EmitterCount = Count(in, 8);
    Fill(in, Emitters, EmitterCount, [](TEmitter& e) {
        Near(e.X), Near(e.Y), Near(e.RangeX), Near(e.RangeY), Near(e.Life);
        e.SpeedRange %= 16;
    });
    EnemyCount = static_cast<uint8_t>(Count(in, 16));
    for (int32_t i = 1; i <= EnemyCount; ++i) {
        TEnemy& e = Enemies[static_cast<std::size_t>(i)];
        in.Raw(&e, sizeof e);
        if (in.Byte() < 224) {
            e.X = static_cast<float>(in.Byte() * 8);
            e.Y = static_cast<float>(in.Byte() * 8);
            Near(e.Width), Near(e.Height);
            e.Speed = static_cast<float>(in.Byte() % 16);
        }
    }
    const int32_t triggers = Count(in, 24);
    TriggerCount = triggers;
    const int32_t fill = std::min(triggers, kMaxTriggers);
    for (int32_t i = 1; i <= fill; ++i) {
        TTrigger& t = Triggers[static_cast<std::size_t>(i)];
        t = TTrigger{};
        t.Enabled = in.Byte();
        t.X = in.Byte() * 8;
        t.Y = in.Byte() * 8;
        t.Width = in.Byte() * 4;
        t.Height = in.Byte() * 4;
        if (in.Byte() >= 0xF0) {
            in.Raw(&t.X, sizeof t.X);
            in.Raw(&t.Width, sizeof t.Width);
        }
        t.Activation = in.Byte() % 4;
        t.Once = in.Byte();
        const uint8_t k = in.Byte();
        if (k < 230) {
            t.Action.Assign(k < TriggerCatalogue.size() * 4 ? TriggerCatalogue[k % 46].Keyword
                            : k % 2 == 0                    ? "kill_this_ai"
                                                            : "kill_bullet");
        } else {
            in.Raw(&t.Action, sizeof t.Action);
        }
        Param(in, t.Param1);
        Param(in, t.Param2);
        Param(in, t.Param3);
    }
    const int bullets = in.Byte() % 8;
    for (int i = 0; i < bullets; ++i) {
        AddBullet(in.Byte() * 8, in.Byte() * 8, in.Byte(), in.Byte(), in.Value<float>(),
                  in.Value<int32_t>(), ShortString<255>(in.Byte() & 1 ? "normal" : "other"), 0.0f,
                  in.Value<int16_t>(), in.Byte(), 255, 255, 255, 255);
    }
}

void PlayingFrame(uint8_t keys) {
    static constexpr uint8_t kKeys[] = {DIK_LEFT,     DIK_RIGHT,  DIK_UP,
                                        DIK_LCONTROL, DIK_ESCAPE, DIK_RETURN};
    Form1->Input->KeyState.fill(0);
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        if (keys & (1u << k)) {
            Form1->Input->KeyState[kKeys[k]] = 0x80;
        }
    }
    // The scene is not drawn: no device here.
    if (Paused) {
        PauseBoxStep();
    } else {
        PlayingUpdate();
        PlayingTriggers();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Services services;
    Input in(data, size);
    const int frames = 1 + in.Byte() % 48;
    uint8_t keys[48];
    in.Raw(keys, static_cast<std::size_t>(frames));
    ResetGameGlobals();
    GameState = gsPlaying;
    TimerFrameLimit = 1;
    CurrentPlayer = 1;
    StartPlayer(Players[1]);
    RandSeed = 1;
    BuildLevel(in);
    for (int f = 0; f < frames; ++f) {
        try {
            PlayingFrame(keys[f]);
        } catch (const Exception&) {
            // Conversion and file errors of trigger actions leave the frame, as in the game.
        }
    }
    return 0;
}
