// The demo data seen in frames of the real game: its pictures leave the hero in view where the
// game draws them over him.
#include "tests/e2e/GameFixture.h"

#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uParticles.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Pixels that differ between two frames inside the box from (left, top), width x height.
int DifferencesInside(const harness::FrameImage& a, const harness::FrameImage& b, int left, int top,
                      int width, int height) {
    int differing = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, a.height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, a.width); ++x) {
            const std::size_t k = std::size_t(y) * a.width + x;
            differing += (a.argb[k] & 0xFFFFFF) != (b.argb[k] & 0xFFFFFF);
        }
    return differing;
}

} // namespace

class DemoDataTest : public GameFixture {};

TEST_F(DemoDataTest, NoHintOfTheFirstLevelCoversTheHeroWhereHeStarts) {
    StartGame(1, {}, "demo");
    ASSERT_TRUE(RunUntil([] { return GameState == gsPlaying && Fade < 1.0f; }, 800));
    // Paused, nothing moves or animates but the particles, which go: every frame then differs
    // from the first one only by what is drawn anew.
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Paused);
    Particles.clear();
    RunFrames(1);
    const harness::FrameImage bare = game->LastFrame();
    // The hero's picture lies 25 pixels left of his X, in his size, moved by the camera.
    const TPlayer& hero = Players[CurrentPlayer];
    const int left = ScrollX + int(std::lround(hero.X)) - 25;
    const int top = ScrollY + int(std::lround(hero.Y));

    int hints = 0;
    for (int i = 1; i <= TriggerCount; ++i) {
        if (Triggers[i].Action.Str() != "action_picOnScr")
            continue;
        const std::string picture = Triggers[i].Param1.Str();
        SCOPED_TRACE("message picture " + picture);
        MessagePicture = uint8_t(std::stoi(picture));
        MessageAlpha = 250;
        RunFrames(1);
        const harness::FrameImage shown = game->LastFrame();
        EXPECT_GT(harness::CountDifferences(bare, shown), 0u) << "the message was not drawn";
        EXPECT_EQ(DifferencesInside(bare, shown, left, top, hero.Width, hero.Height), 0)
            << "the message covers the hero at (" << left << ", " << top << ")";
        ++hints;
    }
    EXPECT_GT(hints, 0);
}
