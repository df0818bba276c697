// Drawing sprites of the form's sprite sets by position. A position outside its set, or an entry
// whose image failed to load, draws nothing: nothing reads past a set.
#pragma once

#include "game/Unit1.h"

#include <cstdint>

namespace sprites {

// The texture at Index of Set, or -1.
int32_t At(const TSpriteSet& Set, int32_t Index);

// A frame of a sprite at (X, Y) in its cell's own size, one colour on all corners.
void Frame(const TSpriteSet& Set, int32_t Index, float X, float Y, uint32_t Color,
           int32_t FrameNo = 0, bool MirrorU = false);
// A sprite stretched over (X, Y) to (X2, Y2), the whole texture, one colour on all corners.
void Stretched(const TSpriteSet& Set, int32_t Index, float X, float Y, float X2, float Y2,
               uint32_t Color);
// A sprite stretched over (X, Y) to (X2, Y2) through the frame grid.
void FrameStretched(const TSpriteSet& Set, int32_t Index, float X, float Y, float X2, float Y2,
                    uint32_t Color, int32_t FrameNo);

} // namespace sprites
