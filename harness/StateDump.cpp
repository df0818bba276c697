#include "harness/StateDump.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uLevel.h"
#include "game/uParticles.h"
#include "game/uStartup.h"
#include "game/uTriggerManager.h"
#include "platform/rtl/Cp1250.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentSound.h"

#include <algorithm>

namespace harness {

using nlohmann::json;

namespace {

std::string Text(const std::string& cp1250) {
    return Cp1250ToUtf8(cp1250);
}
template <std::size_t N> std::string Text(const ShortString<N>& s) {
    return Cp1250ToUtf8(s.Str());
}

// Entries From..To of an array as a JSON list.
template <class Array> json Slice(const Array& a, std::size_t from, std::size_t to) {
    json list = json::array();
    for (std::size_t i = from; i <= to && i < a.size(); ++i) {
        list.push_back(a[i]);
    }
    return list;
}

// Booleans of the level file are its bytes; any byte but 0 counts as true.
bool Flag(TFileBool b) {
    return b != 0;
}

json Rgb(const TRGB& c) {
    return json{{"R", c.R}, {"G", c.G}, {"B", c.B}};
}

json Player(const TPlayer& p) {
    return json{{"Enabled", p.Enabled},
                {"JumpEnabled", p.JumpEnabled},
                {"ShootEnabled", p.ShootEnabled},
                {"ShootReady", p.ShootReady},
                {"Kind", p.Kind},
                {"X", p.X},
                {"Y", p.Y},
                {"Width", p.Width},
                {"Height", p.Height},
                {"Alpha", p.Alpha},
                {"MaxFallSpeed", p.MaxFallSpeed},
                {"SpeedY", p.SpeedY},
                {"FallDelay", p.FallDelay},
                {"FallDelayReset", p.FallDelayReset},
                {"MaxWalkSpeed", p.MaxWalkSpeed},
                {"SpeedX", p.SpeedX},
                {"Friction", p.Friction},
                {"InWater", p.InWater},
                {"CanJump", p.CanJump},
                {"CanDoubleJump", p.CanDoubleJump},
                {"NearApex", p.NearApex},
                {"Items", Slice(p.Items, 1, 3)},
                {"Coins", p.Coins},
                {"HotspotX", Slice(p.HotspotX, 1, 13)},
                {"HotspotY", Slice(p.HotspotY, 1, 13)},
                {"Animation", p.Animation},
                {"AnimLastFrame", Slice(p.AnimLastFrame, 0, 12)},
                {"AnimFrame", Slice(p.AnimFrame, 0, 12)},
                {"AnimTicks", Slice(p.AnimTicks, 0, 12)},
                {"FacingLeft", p.FacingLeft},
                {"HitCooldown", p.HitCooldown},
                {"HitCooldownLength", p.HitCooldownLength},
                {"MaxEnergy", p.MaxEnergy},
                {"Energy", p.Energy},
                {"LeftPointX", Slice(p.LeftPointX, 1, 14)},
                {"LeftPointY", Slice(p.LeftPointY, 1, 14)},
                {"RightPointX", Slice(p.RightPointX, 1, 14)},
                {"RightPointY", Slice(p.RightPointY, 1, 14)},
                {"ShotCooldown", p.ShotCooldown},
                {"ShotReload", p.ShotReload}};
}

json Enemy(const TEnemy& e) {
    return json{{"Enabled", Flag(e.Enabled)},
                {"Kind", e.Kind},
                {"Name", Text(e.Name)},
                {"ScoreValue", e.ScoreValue},
                {"Health", e.Health},
                {"X", e.X},
                {"Y", e.Y},
                {"Direction", e.Direction},
                {"Width", e.Width},
                {"Height", e.Height},
                {"Color", Rgb(e.Color)},
                {"Alpha", e.Alpha},
                {"SoundName", Text(e.SoundName)},
                {"Movement", e.Movement},
                {"Speed", e.Speed},
                {"FallSpeed", e.FallSpeed},
                {"LastFrame", e.LastFrame},
                {"TicksPerFrame", e.TicksPerFrame},
                {"Frame", e.Frame},
                {"FrameTicks", e.FrameTicks},
                {"HitCooldownLength", e.HitCooldownLength},
                {"HitCooldown", e.HitCooldown}};
}

json AiZone(const TAiZone& z) {
    return json{{"Kind", z.Kind}, {"X", z.X}, {"Y", z.Y}, {"Width", z.Width}, {"Height", z.Height}};
}

json BackPic(const TBackPic& b) {
    return json{{"Enabled", Flag(b.Enabled)}, {"Image", b.Image}, {"LastFrame", b.LastFrame},
                {"Frame", b.Frame},           {"X", b.X},         {"Y", b.Y}};
}

json FrontPic(const TFrontPic& f) {
    return json{{"Enabled", Flag(f.Enabled)},
                {"Foreground", Flag(f.Foreground)},
                {"Shadow", Flag(f.Shadow)},
                {"Image", f.Image},
                {"Alpha", f.Alpha},
                {"LastFrame", f.LastFrame},
                {"Frame", f.Frame},
                {"X", f.X},
                {"Y", f.Y}};
}

json ColliBox(const TColliBox& c) {
    return json{{"Enabled", Flag(c.Enabled)},
                {"X", c.X},
                {"Y", c.Y},
                {"Width", c.Width},
                {"Height", c.Height}};
}

json Trigger(const TTrigger& t) {
    return json{{"Enabled", Flag(t.Enabled)},
                {"X", t.X},
                {"Y", t.Y},
                {"Width", t.Width},
                {"Height", t.Height},
                {"Activation", t.Activation},
                {"Once", Flag(t.Once)},
                {"Action", Text(t.Action)},
                {"Param1", Text(t.Param1)},
                {"Param2", Text(t.Param2)},
                {"Param3", Text(t.Param3)}};
}

json Emitter(const TEmitter& e) {
    return json{{"Enabled", Flag(e.Enabled)},
                {"X", e.X},
                {"Y", e.Y},
                {"RangeX", e.RangeX},
                {"RangeY", e.RangeY},
                {"Interval", e.Interval},
                {"Countdown", e.Countdown},
                {"Kind", e.Kind},
                {"SpeedMin", e.SpeedMin},
                {"SpeedRange", e.SpeedRange},
                {"Direction", e.Direction},
                {"Wobble", Flag(e.Wobble)},
                {"Life", e.Life},
                {"RandomLife", Flag(e.RandomLife)},
                {"Alpha", e.Alpha},
                {"RandomAlpha", Flag(e.RandomAlpha)},
                {"ColorR", e.ColorR},
                {"ColorG", e.ColorG},
                {"ColorB", e.ColorB},
                {"Fade", Flag(e.Fade)}};
}

json Particle(const TParticle& p) {
    return json{{"Kind", p.Kind},
                {"Speed", p.Speed},
                {"Direction", p.Direction},
                {"X", p.X},
                {"Y", p.Y},
                {"Frame", p.Frame},
                {"FrameDelay", p.FrameDelay},
                {"FrameTicks", p.FrameTicks},
                {"Wobble", p.Wobble},
                {"Life", p.Life},
                {"Alpha", p.Alpha},
                {"ColorR", p.ColorR},
                {"ColorG", p.ColorG},
                {"ColorB", p.ColorB},
                {"Fade", p.Fade}};
}

json Bullet(const TBulletInfo& b) {
    return json{{"X", b.X},
                {"Y", b.Y},
                {"Sprite", b.Sprite},
                {"Size", b.Size},
                {"Speed", b.Speed},
                {"Damage", b.Damage},
                {"Kind", Text(b.Kind)},
                {"Direction", b.Direction},
                {"Life", b.Life},
                {"Alpha", b.Alpha},
                {"ColorR", b.ColorR},
                {"ColorG", b.ColorG},
                {"ColorB", b.ColorB}};
}

template <class Array, class Fn> json Table(const Array& table, int64_t count, Fn&& entry) {
    json list = json::array();
    for (int64_t i = 1; i <= count && static_cast<std::size_t>(i) < table.size(); ++i) {
        list.push_back(entry(table[static_cast<std::size_t>(i)]));
    }
    return list;
}

// What the game's files gave: textures in use, sprite-set pictures that failed to load, and the
// sound slots that hold a sound.
json Loaded() {
    if (Form1 == nullptr || Form1->Files == nullptr || Form1->Sound == nullptr) {
        return nullptr;
    }
    int64_t failed = 0;
    for (const TSpriteSet* set :
         {&Form1->BackThemeSprites, &Form1->FrontThemeSprites, &Form1->EnemySprites,
          &Form1->ScreenSprites, &Form1->MiscSprites, &Form1->BulletSprites,
          &Form1->ParticleSprites, &Form1->PlayerSprites}) {
        failed += std::count(set->begin(), set->end(), -1);
    }
    const auto& sounds = Form1->Sound->Sounds;
    return json{{"Textures", Form1->Files->UsedTextureCount()},
                {"FailedPictures", failed},
                {"SoundSlots", sounds.size()},
                {"Sounds", std::count_if(sounds.begin(), sounds.end(),
                                         [](const TZentSFXFile& s) { return bool(s.Segment); })}};
}

} // namespace

json DumpState() {
    json state;
    state["GameState"] = GameState;
    state["LevelType"] = LevelType;
    state["LevelColor"] = Rgb(LevelColor);
    state["ShadowOffset"] = ShadowOffset;
    state["ShadowAlpha"] = ShadowAlpha;
    state["SkyEnabled"] = Flag(SkyEnabled);
    state["BackThemeNumber"] = BackThemeNumber;
    state["FrontThemeNumber"] = FrontThemeNumber;
    state["CameraLimits"] = CameraLimits;
    state["Fade"] = Fade;
    state["FadingIn"] = FadingIn;
    state["ScrollX"] = ScrollX;
    state["ScrollY"] = ScrollY;
    state["ExitOpen"] = ExitOpen;
    state["EnemiesLeft"] = EnemiesLeft;
    state["LevelTimer"] = LevelTimer;
    state["CurrentLevel"] = Text(CurrentLevel);
    state["RespawnX"] = RespawnX;
    state["RespawnY"] = RespawnY;
    state["RespawnFacingLeft"] = RespawnFacingLeft;
    state["MessagePicture"] = MessagePicture;
    state["MessageRequested"] = MessageRequested;
    state["MessageAlpha"] = MessageAlpha;
    state["Paused"] = Paused;
    state["PauseChoice"] = PauseChoice;
    state["PauseConfirm"] = PauseConfirm;
    state["FanfarePlayed"] = FanfarePlayed;
    state["TimerFrameCount"] = TimerFrameCount;
    state["ScreenCounter"] = ScreenCounter;
    state["ScreenPhase"] = ScreenPhase;
    state["MenuSelection"] = MenuSelection;
    state["MenuInfoShown"] = MenuInfoShown;
    state["EnterPressed"] = EnterPressed;
    state["CheatMode"] = CheatMode;
    state["DetailedBackground"] = DetailedBackground;
    state["CurrentPlayer"] = CurrentPlayer;
    state["Players"] = Table(Players, kMaxPlayers, Player);
    state["EnemyCount"] = EnemyCount;
    state["Enemies"] = Table(Enemies, EnemyCount, Enemy);
    state["AiZoneCount"] = AiZoneCount;
    state["AiZones"] = Table(AiZones, AiZoneCount, AiZone);
    state["BackPicCount"] = BackPicCount;
    state["BackPics"] = Table(BackPics, BackPicCount, BackPic);
    state["FrontPicCount"] = FrontPicCount;
    state["FrontPics"] = Table(FrontPics, FrontPicCount, FrontPic);
    state["ColliBoxCount"] = ColliBoxCount;
    state["ColliBoxes"] = Table(ColliBoxes, ColliBoxCount, ColliBox);
    state["TriggerCount"] = TriggerCount;
    state["Triggers"] = Table(Triggers, TriggerCount, Trigger);
    state["EmitterCount"] = EmitterCount;
    state["Emitters"] = Table(Emitters, EmitterCount, Emitter);
    json particles = json::array();
    for (const TParticle& p : Particles) {
        particles.push_back(Particle(p));
    }
    state["Particles"] = particles;
    json bullets = json::array();
    for (const TBulletInfo& b : Bullets) {
        bullets.push_back(Bullet(b));
    }
    state["Bullets"] = bullets;
    state["CompanionEnabled"] = CompanionEnabled;
    state["Companion"] = json{{"X", Companion.X},          {"Y", Companion.Y},
                              {"Speed", Companion.Speed},  {"Angle", Companion.Angle},
                              {"Width", Companion.Width},  {"Height", Companion.Height},
                              {"Frame", Companion.Frame},  {"LastFrame", Companion.LastFrame},
                              {"Target", Companion.Target}};
    state["LastAction"] = Text(LastAction);
    state["ScoreProfile"] = ScoreProfile;
    state["ScoreLevel"] = ScoreLevel;
    state["Score"] = ScoreTable[ScoreProfile < ScoreTable.size() ? ScoreProfile : 0]
                         .Scores[ScoreLevel <= 100 ? ScoreLevel : 0];
    state["Loaded"] = Loaded();
    return state;
}

} // namespace harness
