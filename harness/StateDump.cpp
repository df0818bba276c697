/*
 * Builds the JSON snapshot of the game. Per-record converters turn each game structure into an
 * ordered_json object keyed by its field names, and Table, List and Whole turn arrays and
 * containers into JSON. Four Add functions write the groups of globals into one object;
 * DumpGlobals calls them in a fixed order. DumpState then appends the random seed, the Loaded
 * summary and the sound files played since a given event. Because ordered_json keeps insertion
 * order, the order of the assignments here is the key order of the output, and every text field is
 * converted from CP1250 to UTF-8 on the way.
 */
#include "harness/StateDump.h"

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uDataFiles.h"
#include "game/uEnemies.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"
#include "game/uScene.h"
#include "game/uStartup.h"
#include "game/uTriggerActions.h"
#include "game/uTriggerManager.h"
#include "platform/dmusic/dmusic.h"
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/System.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentSound.h"

#include <algorithm>

namespace harness {

using json = nlohmann::ordered_json;

namespace {

// Game text is CP1250 while JSON strings must be UTF-8, so every text field goes through these
// overloads.
std::string Utf8(const std::string& cp1250) {
    return Cp1250ToUtf8(cp1250);
}
// Fixed-capacity ShortStrings are converted through their Str() text.
template <std::size_t N> std::string Utf8(const ShortString<N>& s) {
    return Cp1250ToUtf8(s.Str());
}

// Every entry of a fixed array.
template <class Array> json Whole(const Array& a) {
    // The array is copied element by element in order, so index i of the output is element i of
    // the input.
    json list = json::array();
    for (const auto& v : a) {
        list.push_back(v);
    }
    return list;
}

// A colour becomes an object with its three channels under their field names.
json Rgb(const TRGB& c) {
    return json{{"R", c.R}, {"G", c.G}, {"B", c.B}};
}

// The keys are written field by field in the order shown, which ordered_json keeps. Fixed arrays
// go through Whole, so every one of their elements appears.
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
                {"Items", Whole(p.Items)},
                {"Coins", p.Coins},
                {"HotspotX", Whole(p.HotspotX)},
                {"HotspotY", Whole(p.HotspotY)},
                {"Animation", p.Animation},
                {"AnimLastFrame", Whole(p.AnimLastFrame)},
                {"AnimFrame", Whole(p.AnimFrame)},
                {"AnimTicks", Whole(p.AnimTicks)},
                {"FacingLeft", p.FacingLeft},
                {"HitCooldown", p.HitCooldown},
                {"HitCooldownLength", p.HitCooldownLength},
                {"MaxEnergy", p.MaxEnergy},
                {"Energy", p.Energy},
                {"LeftPointX", Whole(p.LeftPointX)},
                {"LeftPointY", Whole(p.LeftPointY)},
                {"RightPointX", Whole(p.RightPointX)},
                {"RightPointY", Whole(p.RightPointY)},
                {"ShotCooldown", p.ShotCooldown},
                {"ShotReload", p.ShotReload}};
}

// These keys are a subset of Player's under the same names, so a player and its defaults can be
// compared key by key.
json Defaults(const TPlayerDefaults& d) {
    return json{{"Alpha", d.Alpha},
                {"MaxFallSpeed", d.MaxFallSpeed},
                {"FallDelay", d.FallDelay},
                {"FallDelayReset", d.FallDelayReset},
                {"MaxWalkSpeed", d.MaxWalkSpeed},
                {"Friction", d.Friction},
                {"MaxEnergy", d.MaxEnergy},
                {"ShotCooldown", d.ShotCooldown},
                {"ShotReload", d.ShotReload}};
}

// The level file's booleans are dumped as their bytes: "the Enabled byte is 1" is a rule of play.
json Enemy(const TEnemy& e) {
    // Name and SoundName are text and so are converted. Every other field is written as stored.
    return json{{"Enabled", e.Enabled},
                {"Kind", e.Kind},
                {"Name", Utf8(e.Name)},
                {"ScoreValue", e.ScoreValue},
                {"Health", e.Health},
                {"X", e.X},
                {"Y", e.Y},
                {"Direction", e.Direction},
                {"Width", e.Width},
                {"Height", e.Height},
                {"Color", Rgb(e.Color)},
                {"Alpha", e.Alpha},
                {"SoundName", Utf8(e.SoundName)},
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
    return json{{"Enabled", b.Enabled}, {"Image", b.Image}, {"LastFrame", b.LastFrame},
                {"Frame", b.Frame},     {"X", b.X},         {"Y", b.Y}};
}

json FrontPic(const TFrontPic& f) {
    return json{{"Enabled", f.Enabled},
                {"Foreground", f.Foreground},
                {"Shadow", f.Shadow},
                {"Image", f.Image},
                {"Alpha", f.Alpha},
                {"LastFrame", f.LastFrame},
                {"Frame", f.Frame},
                {"X", f.X},
                {"Y", f.Y}};
}

json ColliBox(const TColliBox& c) {
    return json{
        {"Enabled", c.Enabled}, {"X", c.X}, {"Y", c.Y}, {"Width", c.Width}, {"Height", c.Height}};
}

// Action and its three parameters are text and are converted; the position, size and flags are
// written as stored.
json Trigger(const TTrigger& t) {
    return json{{"Enabled", t.Enabled},
                {"X", t.X},
                {"Y", t.Y},
                {"Width", t.Width},
                {"Height", t.Height},
                {"Activation", t.Activation},
                {"Once", t.Once},
                {"Action", Utf8(t.Action)},
                {"Param1", Utf8(t.Param1)},
                {"Param2", Utf8(t.Param2)},
                {"Param3", Utf8(t.Param3)}};
}

json Emitter(const TEmitter& e) {
    return json{{"Enabled", e.Enabled},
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
                {"Wobble", e.Wobble},
                {"Life", e.Life},
                {"RandomLife", e.RandomLife},
                {"Alpha", e.Alpha},
                {"RandomAlpha", e.RandomAlpha},
                {"ColorR", e.ColorR},
                {"ColorG", e.ColorG},
                {"ColorB", e.ColorB},
                {"Fade", e.Fade}};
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

// Only Kind is text here; the numbers are written as stored.
json Bullet(const TBulletInfo& b) {
    return json{{"X", b.X},
                {"Y", b.Y},
                {"Sprite", b.Sprite},
                {"Size", b.Size},
                {"Speed", b.Speed},
                {"Damage", b.Damage},
                {"Kind", Utf8(b.Kind)},
                {"Direction", b.Direction},
                {"Life", b.Life},
                {"Alpha", b.Alpha},
                {"ColorR", b.ColorR},
                {"ColorG", b.ColorG},
                {"ColorB", b.ColorB}};
}

// This converter serves the single Companion global, not a table.
json CompanionRecord(const TCompanion& c) {
    return json{
        {"X", c.X},          {"Y", c.Y},           {"Speed", c.Speed}, {"Angle", c.Angle},
        {"Width", c.Width},  {"Height", c.Height}, {"Frame", c.Frame}, {"LastFrame", c.LastFrame},
        {"Target", c.Target}};
}

json BackgroundObject(const TBackgroundObject& o) {
    return json{
        {"X", o.X}, {"Y", o.Y}, {"Alpha", o.Alpha}, {"Divisor", o.Divisor}, {"Sprite", o.Sprite}};
}

// Every entry of a table, whatever its count says, keyed by its index; an entry that still holds
// the record's start value is left out, which keeps a mostly empty 999-entry table small.
template <class Array, class Fn> json Table(const Array& table, Fn&& entry) {
    // The start value is a value-initialised record run through the same converter, so the
    // comparison is JSON to JSON. For example, a 999-entry enemy table in which only entries 0 and
    // 3 were loaded gives {"0": …, "3": …}. A loaded entry identical to the start value is dropped
    // as well.
    const json blank = entry(typename Array::value_type{});
    json entries = json::object();
    for (std::size_t i = 0; i < table.size(); ++i) {
        json value = entry(table[i]);
        if (value != blank) {
            // The index is the key as text, because JSON object keys are strings.
            entries[std::to_string(i)] = std::move(value);
        }
    }
    return entries;
}

// Unlike Table, this keeps every item in container order and drops none.
template <class Items, class Fn> json List(const Items& list, Fn&& entry) {
    json entries = json::array();
    for (const auto& item : list) {
        entries.push_back(entry(item));
    }
    return entries;
}

// The points of every score entry that holds any, keyed "profile/level".
json Scores() {
    json scores = json::object();
    for (std::size_t profile = 0; profile < ScoreTable.size(); ++profile) {
        const auto& levels = ScoreTable[profile].Scores;
        for (std::size_t level = 0; level < levels.size(); ++level) {
            // Zero scores are skipped. Profile 2 with 1500 points on level 7 gives the key "2/7"
            // with the value 1500.
            if (levels[level] != 0) {
                scores[std::to_string(profile) + "/" + std::to_string(level)] = levels[level];
            }
        }
    }
    return scores;
}

template <std::size_t N, std::size_t Count>
json Texts(const std::array<ShortString<N>, Count>& texts) {
    // A text equal to a default ShortString is left out, just as Table leaves out any start value.
    return Table(texts, [](const ShortString<N>& s) { return json(Utf8(s)); });
}

// What the game's files gave: textures in use, sprite-set pictures that failed to load, and the
// sound slots that hold a sound.
json Loaded() {
    // The result is null when the form or its file or sound object does not exist, so a dump taken
    // before they are made still succeeds.
    if (Form1 == nullptr || Form1->Files == nullptr || Form1->Sound == nullptr) {
        return nullptr;
    }
    int64_t failed = 0;
    for (const TSpriteSet* set :
         {&Form1->BackThemeSprites, &Form1->FrontThemeSprites, &Form1->EnemySprites,
          &Form1->ScreenSprites, &Form1->MiscSprites, &Form1->BulletSprites,
          &Form1->ParticleSprites, &Form1->PlayerSprites}) {
        // Sums, over the eight sprite sets, their entries equal to -1.
        failed += std::count(set->begin(), set->end(), -1);
    }
    const auto& sounds = Form1->Sound->Sounds;
    // SoundSlots is the size of the sound table. Sounds counts only the slots whose Segment
    // converts to true.
    return json{{"Textures", Form1->Files->UsedTextureCount()},
                {"FailedPictures", failed},
                {"SoundSlots", sounds.size()},
                {"Sounds", std::count_if(sounds.begin(), sounds.end(),
                                         [](const TZentSFXFile& s) { return bool(s.Segment); })}};
}

void AddUnit1Globals(json& state) {
    state["EnterPressed"] = EnterPressed;
    state["MenuInfoShown"] = MenuInfoShown;
    state["MenuSelection"] = MenuSelection;
    // TypedKeys is text and is converted; the other globals here are written as stored.
    state["TypedKeys"] = Utf8(TypedKeys);
    state["CheatMode"] = CheatMode;
    state["ScreenCounter"] = ScreenCounter;
    state["ScreenPhase"] = ScreenPhase;
    state["IntroFadingIn"] = IntroFadingIn;
    state["DetailedBackground"] = DetailedBackground;
    state["GameState"] = GameState;
    state["TimerFrameCount"] = TimerFrameCount;
    state["FanfarePlayed"] = FanfarePlayed;
}

// Every table goes through Table, so an entry beyond its count is dumped whenever it differs from
// the start value. Each count is written just before its table.
void AddLevelGlobals(json& state) {
    state["CurrentPlayer"] = CurrentPlayer;
    state["Players"] = Table(Players, Player);
    state["PlayerDefaults"] = Table(PlayerDefaults, Defaults);
    state["EnemyCount"] = EnemyCount;
    state["Enemies"] = Table(Enemies, Enemy);
    state["AiZoneCount"] = AiZoneCount;
    state["AiZones"] = Table(AiZones, AiZone);
    state["BackPicCount"] = BackPicCount;
    state["BackPics"] = Table(BackPics, BackPic);
    state["FrontPicCount"] = FrontPicCount;
    state["FrontPics"] = Table(FrontPics, FrontPic);
    state["ColliBoxCount"] = ColliBoxCount;
    state["ColliBoxes"] = Table(ColliBoxes, ColliBox);
    state["TriggerCount"] = TriggerCount;
    state["Triggers"] = Table(Triggers, Trigger);
    state["EmitterCount"] = EmitterCount;
    state["Emitters"] = Table(Emitters, Emitter);
    state["CurrentLevel"] = Utf8(CurrentLevel);
    state["LevelHeader"] = Utf8(LevelHeader);
    state["LevelType"] = LevelType;
    state["LevelColor"] = Rgb(LevelColor);
    state["ShadowOffset"] = ShadowOffset;
    state["ShadowAlpha"] = ShadowAlpha;
    state["SkyEnabled"] = SkyEnabled;
    state["BackThemeNumber"] = BackThemeNumber;
    state["FrontThemeNumber"] = FrontThemeNumber;
    state["LevelNotes"] = Texts(LevelNotes);
    state["CameraLimits"] = CameraLimits;
    state["RespawnX"] = RespawnX;
    state["RespawnY"] = RespawnY;
    state["RespawnFacingLeft"] = RespawnFacingLeft;
    state["Fade"] = Fade;
    state["FadingIn"] = FadingIn;
    state["ScrollX"] = ScrollX;
    state["ScrollY"] = ScrollY;
    state["ExitOpen"] = ExitOpen;
    state["EnemiesLeft"] = EnemiesLeft;
    state["LevelTimer"] = LevelTimer;
    state["MessagePicture"] = MessagePicture;
    state["MessageRequested"] = MessageRequested;
    state["MessageAlpha"] = MessageAlpha;
    state["Paused"] = Paused;
    state["PauseChoice"] = PauseChoice;
    state["PauseConfirm"] = PauseConfirm;
}

// ScoreTable goes through Scores rather than Table, so only non-zero points appear, keyed by
// profile and level.
void AddStartupGlobals(json& state) {
    state["CompanionEnabled"] = CompanionEnabled;
    state["Companion"] = CompanionRecord(Companion);
    state["ScoreTable"] = Scores();
    state["ScoreProfile"] = ScoreProfile;
    state["ScoreLevel"] = ScoreLevel;
    state["PicAnimDelay"] = PicAnimDelay;
    state["TimerFrameLimit"] = TimerFrameLimit;
    state["EnemySoundNames"] = Texts(EnemySoundNames);
}

void AddPlayGlobals(json& state) {
    state["JumpSoundDelay"] = JumpSoundDelay;
    state["EnemySoundCountdown"] = EnemySoundCountdown;
    state["LevelTimerTicks"] = LevelTimerTicks;
    state["PicAnimCounter"] = PicAnimCounter;
    state["PlayerAnimCounter"] = PlayerAnimCounter;
    // Bullets, particles and background objects go through List, which keeps every element in
    // order.
    state["Bullets"] = List(Bullets, Bullet);
    state["Particles"] = List(Particles, Particle);
    // The origin point is flattened to an object with X and Y.
    state["ParticlePictureOrigin"] =
        json{{"X", ParticlePictureOrigin.X}, {"Y", ParticlePictureOrigin.Y}};
    state["LastAction"] = Utf8(LastAction);
    state["LevelLoadsByTriggers"] = LevelLoadsByTriggers;
    state["BackgroundObjects"] = List(BackgroundObjects, BackgroundObject);
}

} // namespace

// Each group writes into the same object, and the call order fixes the key order of the output.
json DumpGlobals() {
    json state = json::object();
    AddUnit1Globals(state);
    AddLevelGlobals(state);
    AddStartupGlobals(state);
    AddPlayGlobals(state);
    return state;
}

json SoundsStarted(std::size_t firstEvent) {
    // Reads the event list kept by the sound layer's test seam.
    const auto& events = platform::dmusic::TestSeam().events;
    json files = json::array();
    // A firstEvent at or past the end of the list yields an empty array.
    for (std::size_t i = firstEvent; i < events.size(); ++i) {
        const platform::dmusic::SoundEvent& e = events[i];
        if (e.kind == platform::dmusic::SoundEvent::Kind::Play) {
            // Only the system's own part of the name: the folder the data lies in is this
            // machine's.
            files.push_back(Utf8(e.file.substr(e.file.rfind('/') + 1)));
        }
    }
    return files;
}

// The seed, Loaded and the sound list are added after the globals, so they follow them in the
// output; DumpGlobals alone leaves them out.
json DumpState(std::size_t firstSoundEvent) {
    json state = DumpGlobals();
    state["RandSeed"] = RandSeed;
    state["Loaded"] = Loaded();
    state["SoundsStarted"] = SoundsStarted(firstSoundEvent);
    return state;
}

} // namespace harness
