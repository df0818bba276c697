/*
 * Synthesises the game's sound effects and looping music and writes them as WAV files.
 * WriteEffects walks the game's kEffectFiles table and looks up each name in a map of maker
 * functions. Each maker builds its effect from Synth::Add layers plus optional filters, and each
 * sound gets a fresh Synth seeded in sequence, so the output is the same on every run. WriteMusic
 * turns cue names into Song note lists, doubles them into one loop, renders them with Render and
 * writes a music.ini that lists one section per cue.
 */
#include "content/generator/Audio.h"

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "content/generator/Synth.h"
#include "game/uStartup.h"

namespace content {

namespace {

// This is the standard MIDI-to-frequency rule, where note 69 is 440 Hz and each semitone is a
// factor of 2^(1/12). So note 81 gives 880 Hz and note 60 about 261.6 Hz.
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

using Maker = Samples (*)(Synth&);

// pitch scales every frequency in the shot, so Shot2 at 0.85 is the same shot pitched lower.
Samples Shot(Synth& s, double pitch) {
    Samples b;
    s.Add(b, 0, {Wave::Square, 900 * pitch, 160 * pitch, 0.16, 0.001, 0.12, 0.45});
    s.Add(b, 0, {Wave::Noise, 6000, 1500, 0.12, 0.001, 0.1, 0.35});
    Synth::LowPass(b, 5000);
    return b;
}
Samples Shot1(Synth& s) {
    return Shot(s, 1.0);
}
Samples Shot2(Synth& s) {
    return Shot(s, 0.85);
}
Samples Cannon(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Noise, 900, 120, 0.5, 0.002, 0.45, 0.8});
    s.Add(b, 0, {Wave::Sine, 120, 40, 0.4, 0.002, 0.35, 0.7});
    Synth::LowPass(b, 1800);
    return b;
}
Samples PlayerHit(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Square, 520, 260, 0.09, 0.002, 0.03, 0.35, 0, 0, 0.3});
    s.Add(b, 0.09, {Wave::Square, 390, 180, 0.14, 0.002, 0.08, 0.35, 0, 0, 0.3});
    s.Add(b, 0, {Wave::Noise, 3000, 800, 0.08, 0.001, 0.05, 0.2});
    return b;
}
Samples FallAway(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Triangle, 900, 110, 1.2, 0.01, 0.3, 0.5, 7, 0.03});
    s.Add(b, 0, {Wave::Sine, 1800, 220, 1.2, 0.01, 0.3, 0.15, 7, 0.03});
    return b;
}
Samples Death(Synth& s) {
    Samples b;
    const int notes[] = {67, 63, 60, 55};
    // Four square notes start 0.2 s apart, each sliding 3% flat as it plays. The low triangle
    // slide starts at 0.8 s, right after the fourth note begins.
    for (int i = 0; i < 4; ++i)
        s.Add(b, i * 0.2,
              {Wave::Square, Note(notes[i]), Note(notes[i]) * 0.97, 0.22, 0.005, 0.08, 0.3, 6, 0.01,
               0.35});
    s.Add(b, 0.8, {Wave::Triangle, Note(48), Note(36), 0.6, 0.01, 0.4, 0.45});
    Synth::LowPass(b, 4000);
    return b;
}
// Hit2 scales the frequencies by 1.25, so it is the same hit pitched higher.
Samples EnemyHit(Synth& s, double pitch) {
    Samples b;
    s.Add(b, 0, {Wave::Noise, 4000 * pitch, 1500 * pitch, 0.1, 0.001, 0.08, 0.5});
    s.Add(b, 0, {Wave::Square, 300 * pitch, 150 * pitch, 0.08, 0.001, 0.05, 0.3});
    return b;
}
Samples Hit1(Synth& s) {
    return EnemyHit(s, 1.0);
}
Samples Hit2(Synth& s) {
    return EnemyHit(s, 1.25);
}
Samples Jump(Synth& s, double pitch) {
    Samples b;
    s.Add(b, 0, {Wave::Square, 280 * pitch, 720 * pitch, 0.16, 0.003, 0.06, 0.3, 0, 0, 0.25});
    Synth::LowPass(b, 6000);
    return b;
}
Samples Jump1(Synth& s) {
    return Jump(s, 1.0);
}
Samples Jump2(Synth& s) {
    return Jump(s, 1.12);
}
Samples Coin(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Square, Note(83), Note(83), 0.07, 0.001, 0.01, 0.28, 0, 0, 0.5});
    s.Add(b, 0.07, {Wave::Square, Note(88), Note(88), 0.28, 0.001, 0.24, 0.28, 0, 0, 0.5});
    return b;
}
// Each note starts step seconds after the one before and lasts step·2.5, so the notes overlap.
// Item1, with a step of 0.07, starts its notes at 0, 0.07, 0.14 and 0.21 s.
Samples Arpeggio(Synth& s, std::initializer_list<int> notes, Wave wave, double step) {
    Samples b;
    double t = 0;
    for (int n : notes) {
        s.Add(b, t, {wave, Note(n), Note(n), step * 2.5, 0.003, step * 2, 0.3});
        t += step;
    }
    return b;
}
Samples Item1(Synth& s) {
    return Arpeggio(s, {72, 76, 79, 84}, Wave::Triangle, 0.07);
}
Samples Item2(Synth& s) {
    return Arpeggio(s, {74, 78, 81, 86, 90}, Wave::Sine, 0.06);
}
Samples Health(Synth& s) {
    return Arpeggio(s, {60, 64, 67, 72, 76, 79}, Wave::Sine, 0.05);
}
Samples KeyPickup(Synth& s) {
    Samples b = Arpeggio(s, {88, 84, 91}, Wave::Square, 0.06);
    Synth::LowPass(b, 3500);
    return b;
}
Samples Fanfare(Synth& s) {
    Samples b;
    const struct {
        double at, len;
        int note;
    } part[] = {{0, 0.15, 67},    {0.15, 0.15, 67}, {0.3, 0.15, 67}, {0.45, 0.5, 72},
                {0.95, 0.25, 76}, {1.2, 0.2, 74},   {1.4, 0.9, 79}};
    for (auto p : part) {
        s.Add(b, p.at, {Wave::Saw, Note(p.note), Note(p.note), p.len, 0.01, 0.08, 0.22, 5, 0.006});
        s.Add(b, p.at,
              {Wave::Square, Note(p.note - 12), Note(p.note - 12), p.len, 0.01, 0.08, 0.12});
    }
    // A chord of 48, 55 and 60 starts at 1.4 s under the final long note.
    for (int n : {48, 55, 60})
        s.Add(b, 1.4, {Wave::Triangle, Note(n), Note(n), 0.9, 0.01, 0.5, 0.2});
    Synth::LowPass(b, 5000);
    return b;
}
Samples Boom(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Noise, 2500, 60, 0.9, 0.002, 0.8, 0.9});
    s.Add(b, 0, {Wave::Sine, 90, 30, 0.7, 0.002, 0.6, 0.7});
    Synth::LowPass(b, 2200);
    return b;
}
Samples ButtonPress(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Square, 1400, 1200, 0.03, 0.001, 0.02, 0.3});
    s.Add(b, 0.06, {Wave::Square, 900, 800, 0.04, 0.001, 0.03, 0.3});
    return b;
}
Samples Lever(Synth& s) {
    Samples b;
    // Five noise clicks come 45 ms apart, each 300 Hz lower than the last. A square thunk follows
    // at 0.24 s, after the last click at 0.18 s.
    for (int i = 0; i < 5; ++i)
        s.Add(b, i * 0.045,
              {Wave::Noise, 3000 - i * 300.0, 2500 - i * 300.0, 0.03, 0.001, 0.02, 0.4});
    s.Add(b, 0.24, {Wave::Square, 300, 200, 0.08, 0.001, 0.06, 0.35});
    Synth::LowPass(b, 4000);
    return b;
}
Samples GateOpen(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Saw, 70, 55, 1.1, 0.05, 0.3, 0.35, 11, 0.05});
    s.Add(b, 0, {Wave::Noise, 300, 200, 1.1, 0.05, 0.3, 0.3});
    s.Add(b, 1.05, {Wave::Noise, 900, 100, 0.3, 0.001, 0.25, 0.6});
    Synth::LowPass(b, 1200);
    return b;
}
Samples Blip(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Sine, 660, 660, 0.08, 0.003, 0.05, 0.3});
    return b;
}
Samples MenuHover(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Triangle, Note(79), Note(79), 0.06, 0.002, 0.04, 0.35});
    return b;
}
Samples MenuClick(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Square, Note(72), Note(72), 0.05, 0.001, 0.02, 0.25, 0, 0, 0.3});
    s.Add(b, 0.05, {Wave::Square, Note(84), Note(84), 0.12, 0.001, 0.1, 0.25, 0, 0, 0.3});
    return b;
}
Samples Growl(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Saw, 110, 80, 0.5, 0.03, 0.2, 0.4, 9, 0.08});
    Synth::LowPass(b, 900);
    return b;
}
Samples Spirit(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Sine, 520, 300, 0.9, 0.15, 0.4, 0.45, 5, 0.05});
    s.Add(b, 0.05, {Wave::Sine, 780, 450, 0.85, 0.15, 0.4, 0.2, 5, 0.05});
    Synth::Echo(b, 0.12, 0.35, 2);
    return b;
}
Samples Ghost(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Triangle, 300, 620, 0.6, 0.1, 0.2, 0.4, 4, 0.06});
    s.Add(b, 0.6, {Wave::Triangle, 620, 250, 0.6, 0.05, 0.4, 0.4, 4, 0.06});
    Synth::Echo(b, 0.15, 0.3, 2);
    return b;
}
Samples Mushroom(Synth& s) {
    Samples b;
    for (int i = 0; i < 3; ++i)
        s.Add(b, i * 0.12, {Wave::Sine, 220 + i * 40.0, 140 + i * 40.0, 0.1, 0.002, 0.06, 0.5});
    return b;
}
Samples Wasp(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Saw, 210, 230, 0.8, 0.05, 0.2, 0.3, 18, 0.04});
    s.Add(b, 0, {Wave::Saw, 214, 236, 0.8, 0.05, 0.2, 0.2, 17, 0.04});
    Synth::LowPass(b, 2500);
    return b;
}
Samples Snail(Synth& s) {
    Samples b;
    s.Add(b, 0, {Wave::Noise, 500, 300, 0.5, 0.1, 0.25, 0.3});
    s.Add(b, 0.05, {Wave::Sine, 180, 140, 0.4, 0.05, 0.2, 0.3, 3, 0.05});
    Synth::LowPass(b, 1000);
    return b;
}

} // namespace

void WriteEffects(const Output& out) {
    // The keys must match kEffectFiles exactly, including backslashes and letter case, as in
    // Guzik.WAV.
    const std::map<std::string, Maker> makers = {
        {"SFX\\Armata1.wav", Shot1},
        {"SFX\\Armata2.wav", Shot2},
        {"SFX\\Armata3.wav", Cannon},
        {"SFX\\Tobik_Hit1.wav", PlayerHit},
        {"SFX\\Tobik_Przepasc.wav", FallAway},
        {"SFX\\Tobik_Smierc.wav", Death},
        {"SFX\\Hit1.wav", Hit1},
        {"SFX\\Hit2.wav", Hit2},
        {"SFX\\Tobik_Skok1.wav", Jump1},
        {"SFX\\Tobik_Skok2.wav", Jump2},
        {"SFX\\item_coin.wav", Coin},
        {"SFX\\item1.wav", Item1},
        {"SFX\\item2.wav", Item2},
        {"SFX\\item_health.wav", Health},
        {"SFX\\item_key.wav", KeyPickup},
        {"SFX\\Fanfary.wav", Fanfare},
        {"SFX\\Boom1.wav", Boom},
        {"SFX\\Guzik.WAV", ButtonPress},
        {"SFX\\Wajcha.wav", Lever},
        {"SFX\\Brama.wav", GateOpen},
        {"SFX\\tmp.wav", Blip},
        {"SFX\\Menu_Hover.wav", MenuHover},
        {"SFX\\Menu_Click.wav", MenuClick},
        {"SFX\\ai\\tmp.wav", Growl},
        {"SFX\\ai\\duch.wav", Spirit},
        {"SFX\\ai\\ghost.wav", Ghost},
        {"SFX\\ai\\grzybek.wav", Mushroom},
        {"SFX\\ai\\osa.wav", Wasp},
        {"SFX\\ai\\slimak.wav", Snail},
    };
    // Every file of the table once, in table order; a name without a maker is a fault here.
    std::uint32_t seed = 1;
    // Tracks names already written, so a file that appears more than once in the table is made
    // only once.
    std::set<std::string> written;
    for (const std::string_view effect : ::kEffectFiles) {
        const std::string name(effect);
        if (!written.insert(name).second)
            continue;
        const auto make = makers.find(name);
        if (make == makers.end())
            throw std::logic_error("no sound for " + name);
        // The seed grows only for written effects, so each sound's noise depends on its position
        // among the unique names in kEffectFiles.
        Synth synth(seed++);
        Samples samples = make->second(synth);
        // Even loudness: square waves would otherwise drown the explosions.
        Synth::Normalize(samples, 0.8, 0.25);
        std::string path = name;
        for (char& ch : path)
            if (ch == '\\')
                ch = '/';
        // Folder names in lower case; file names as the game spells them.
        path.replace(0, 3, "sfx");
        WriteWav(out.Path(path), samples, kSampleRate);
    }
}

namespace {

// A loop: bars of 4 beats; melody and bass as note lists, one entry per eighth (0 = rest,
// negative = hold the previous note).
struct Song {
    // Tempo in quarter notes per minute. Render treats each list entry as an eighth lasting 30/bpm
    // seconds.
    double bpm;
    std::vector<int> melody, bass;
    Wave lead;
    bool drums;
    double cutoff;
};

// Renders melody, bass and optional drums into a buffer exactly steps·eighth seconds long, where
// the step count is taken from the melody's length.
Samples Render(const Song& song, std::uint32_t seed) {
    Synth s(seed);
    // An eighth is half a beat. At 96 bpm it is 30/96 = 0.3125 s, so a doubled 64-step menu loop
    // lasts 20 s.
    const double eighth = 30.0 / song.bpm;
    const std::size_t steps = song.melody.size();
    const double length = steps * eighth;
    Samples b(static_cast<std::size_t>(length * kSampleRate), 0.0f);
    auto play = [&](const std::vector<int>& line, std::size_t i, Wave wave, double volume,
                    int octave) {
        const int n = line[i % line.size()];
        // A rest (0) or a hold (−1) starts nothing new, because a held step is already covered by
        // the length of the earlier note.
        if (n <= 0)
            return;
        std::size_t hold = 1;
        // Counts the hold marks that follow, stopping at the loop's end, so a note near the end
        // never uses entries from the start. For example, 72, −1 gives a hold of 2.
        while (hold < steps - i && line[(i + hold) % line.size()] < 0)
            ++hold;
        const double hz = Note(n + octave);
        // The note lasts 95% of its held span, which leaves a short gap before the next note. The
        // bass is played with an octave value of −12, one octave lower.
        s.Add(b, i * eighth,
              {wave, hz, hz, hold * eighth * 0.95, 0.01, 0.06, volume, 5, 0.004, 0.4});
    };
    for (std::size_t i = 0; i < steps; ++i) {
        play(song.melody, i, song.lead, 0.22, 0);
        play(song.bass, i, Wave::Triangle, 0.3, -12);
        if (song.drums) {
            // The kick falls on every fourth eighth (beats 1 and 3), the snare noise two eighths
            // later (beats 2 and 4), and a quiet hi-hat on every eighth.
            if (i % 4 == 0)
                s.Add(b, i * eighth, {Wave::Sine, 150, 45, 0.16, 0.001, 0.12, 0.5});
            if (i % 4 == 2)
                s.Add(b, i * eighth, {Wave::Noise, 5000, 3000, 0.1, 0.001, 0.08, 0.18});
            s.Add(b, i * eighth, {Wave::Noise, 9000, 9000, 0.03, 0.001, 0.02, 0.06});
        }
    }
    Synth::LowPass(b, song.cutoff);
    // Trimming back to steps·eighth cuts off any tail that reaches past the end, so the file loops
    // without a seam.
    b.resize(static_cast<std::size_t>(length * kSampleRate)); // exact loop length
    Synth::Normalize(b, 0.7);
    return b;
}

// Unknown cues fall through to the last song, so any cue name yields a tune.
Song SongFor(const std::string& cue) {
    // Notes as MIDI numbers; -1 holds.
    if (cue == "menu")
        return {96,
                {72, -1, 76, 79, 77, -1, 76, 74, 72, -1, 74, 76, 74, -1, -1, 0,
                 69, -1, 72, 76, 74, -1, 72, 71, 72, -1, -1, -1, 0,  0,  0,  0},
                {48, -1, 55, -1, 53, -1, 55, -1, 45, -1, 52, -1, 43, -1, 50, -1,
                 41, -1, 48, -1, 45, -1, 52, -1, 48, -1, 55, -1, 48, -1, -1, -1},
                Wave::Triangle,
                false,
                5000};
    if (cue == "demo")
        return {128,
                {76, 79, 84, 79, 76, 79, 83, 79, 74, 77, 81, 77, 74, 77, 79, 77,
                 72, 76, 79, 76, 72, 76, 81, 79, 77, -1, 76, -1, 74, -1, 71, -1},
                {48, 0, 48, 55, 48, 0, 48, 55, 50, 0, 50, 57, 50, 0, 50, 57,
                 45, 0, 45, 52, 45, 0, 45, 52, 43, 0, 43, 50, 43, 0, 47, 50},
                Wave::Square,
                true,
                4500};
    if (cue == "garden")
        return {110,
                {67, -1, 71, -1, 74, -1, 72, 71, 69, -1, 72, -1, 76, -1, 74, 72,
                 71, -1, 74, -1, 79, -1, 78, 76, 74, -1, -1, -1, 71, -1, 69, -1},
                {43, -1, 50, -1, 47, -1, 50, -1, 45, -1, 52, -1, 48, -1, 52, -1,
                 43, -1, 50, -1, 47, -1, 50, -1, 50, -1, 54, -1, 50, -1, 45, -1},
                Wave::Triangle,
                true,
                4000};
    if (cue == "boss")
        return {150,
                {57, 0, 57, 60, 57, 0, 63, 62, 57, 0,  57, 60, 64, 63, 62, 60,
                 57, 0, 57, 60, 57, 0, 63, 62, 65, -1, 64, -1, 63, -1, 62, -1},
                {33, 33, 45, 33, 33, 45, 33, 45, 33, 33, 45, 33, 36, 38, 39, 40,
                 33, 33, 45, 33, 33, 45, 33, 45, 41, 41, 40, 40, 39, 39, 38, 38},
                Wave::Saw,
                true,
                3000};
    // The closing, timed level: hurried and bright.
    return {160,
            {79, 81, 83, 86, 83, 81, 79, 76, 78, 79, 81, 83, 81, 79, 78, 74,
             76, 78, 79, 83, 81, 79, 78, 76, 74, 76, 78, 79, 81, -1, 83, -1},
            {43, 55, 43, 55, 43, 55, 43, 55, 38, 50, 38, 50, 38, 50, 38, 50,
             40, 52, 40, 52, 40, 52, 40, 52, 38, 50, 38, 50, 42, 54, 42, 54},
            Wave::Square,
            true,
            5000};
}

} // namespace

// The menu cue always comes first, followed by the given level cues in order. Each one writes
// music/<cue>.wav and an ini section like [menu] with wav=menu.wav, using CRLF line endings.
void WriteMusic(const Output& out, const char* const* levelCues, int count) {
    std::string ini;
    std::vector<std::string> cues{"menu"};
    for (int i = 0; i < count; ++i)
        cues.emplace_back(levelCues[i]);
    // Music seeds start at 100, so they never overlap the effect seeds, which count up from 1,
    // unless there are at least 99 distinct effects.
    std::uint32_t seed = 100;
    for (const std::string& cue : cues) {
        const std::string file = cue + ".wav";
        Song song = SongFor(cue);
        // Two passes of the tune make one loop; the second an octave of sparkle higher.
        std::vector<int> melody = song.melody;
        // The second pass adds +12 for most cues. The menu gets +0, and the boss gets +12 − 12 =
        // 0, so both repeat their tune unchanged. Holds and rests are copied as they are.
        for (int n : song.melody)
            melody.push_back(n > 0 ? n + 12 * (cue == "menu" ? 0 : 1) - (cue == "boss" ? 12 : 0)
                                   : n);
        std::vector<int> bass = song.bass;
        // The bass is simply repeated so that it stays as long as the doubled melody.
        bass.insert(bass.end(), song.bass.begin(), song.bass.end());
        song.melody = melody;
        song.bass = bass;
        WriteWav(out.Path("music/" + file), Render(song, seed++), kSampleRate);
        ini += "[" + cue + "]\r\nwav=" + file + "\r\n\r\n";
    }
    out.WriteText("music/music.ini", ini);
}

} // namespace content
