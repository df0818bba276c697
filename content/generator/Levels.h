#pragma once
// The demo's levels and the particle pictures their triggers show.
#include <string>
#include <vector>

#include "content/generator/Output.h"
#include "content/generator/Text.h"

namespace content {

// Level names in the order the game reaches them; each also names its music cue and its
// loading picture set.
extern const char* const kLevelNames[4];

void WriteLevels(const Output& out);
void WriteParticlePictures(const Output& out, Fonts& fonts);

} // namespace content
