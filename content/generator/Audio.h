#pragma once
// Synthesized sound: the 47 effects of the game's table and the music cues with music.ini.
#include "content/generator/Output.h"

namespace content {

constexpr int kSampleRate = 22050;

void WriteEffects(const Output& out);
// Writes "music/music.ini" and one loop per cue: "menu" and each level name given.
void WriteMusic(const Output& out, const char* const* levelCues, int count);

} // namespace content
