/*
 * Thin wrappers that turn a position in a sprite set into a texture id through At and queue one
 * sprite on the form's 2D renderer. Each draw skips a negative id, so an index outside the set, or
 * an entry stored as negative, adds nothing to the batch.
 */
#include "game/uSprites.h"

#include "tools/Zent/Zent2D.h"

namespace sprites {

int32_t At(const TSpriteSet& Set, int32_t Index) {
    // Both bounds are checked before the cast, so a negative Index never wraps into a huge size_t.
    return Index >= 0 && static_cast<std::size_t>(Index) < Set.size()
               ? Set[static_cast<std::size_t>(Index)]
               : -1;
}

void Frame(const TSpriteSet& Set, int32_t Index, float X, float Y, uint32_t Color, int32_t FrameNo,
           bool MirrorU) {
    const int32_t texture = At(Set, Index);
    if (texture >= 0) {
        Form1->Render2D->AddSpriteFrame(texture, Color, X, Y, -1.0f, -1.0f, Color, Color, Color,
                                        MirrorU, false, FrameNo);
    }
}

void Stretched(const TSpriteSet& Set, int32_t Index, float X, float Y, float X2, float Y2,
               uint32_t Color) {
    const int32_t texture = At(Set, Index);
    if (texture >= 0) {
        Form1->Render2D->AddSprite(texture, Color, X, Y, X2, Y2, -1.0f, -1.0f, -1.0f, -1.0f, Color,
                                   Color, Color, false, false);
    }
}

void FrameStretched(const TSpriteSet& Set, int32_t Index, float X, float Y, float X2, float Y2,
                    uint32_t Color, int32_t FrameNo) {
    const int32_t texture = At(Set, Index);
    if (texture >= 0) {
        Form1->Render2D->AddSpriteFrame(texture, Color, X, Y, X2, Y2, Color, Color, Color, false,
                                        false, FrameNo);
    }
}

} // namespace sprites
