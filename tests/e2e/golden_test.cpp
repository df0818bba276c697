// Key frames of the road compared pixel for pixel with the pictures in tests/e2e/golden/.
// VORBEL_UPDATE_GOLDEN=1 writes the pictures anew instead; a mismatch leaves the new frame and a
// difference picture in the test's working folder and fails.
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/PlayHelpers.h"
#include "tests/support/GoldenImage.h"

#include "game/Unit1.h"
#include "game/uLevel.h"

#include <SDL2/SDL_scancode.h>

#include <filesystem>
#include <string>

namespace {

// Taken before any test runs: the harness makes the game's folder the current one while it runs.
const std::filesystem::path kWorkDir = std::filesystem::current_path();

std::filesystem::path GoldenDir() {
    return std::filesystem::path(__FILE__).parent_path() / "golden";
}

void ExpectGolden(const std::string& name, const harness::FrameImage& frame) {
    ASSERT_EQ(frame.width, 1024) << name;
    ASSERT_EQ(frame.height, 768) << name;
    golden::ExpectMatches(name, frame, GoldenDir(), kWorkDir);
}

} // namespace

class GoldenTest : public GameFixture {
protected:
    void WaitForPlay() {
        ASSERT_TRUE(RunUntil([] { return GameState == gsPlaying && Fade < 1.0f; }, 800));
    }
};

TEST_F(GoldenTest, IntroAndMenu) {
    StartGame(1);
    RunFrames(253); // the first picture fully in
    ExpectGolden("intro", game->LastFrame());
    EnterMainMenu();
    RunFrames(1);
    ExpectGolden("menu_start", game->LastFrame());
    Tap(SDL_SCANCODE_DOWN);
    ExpectGolden("menu_info", game->LastFrame());
    Tap(SDL_SCANCODE_DOWN);
    ExpectGolden("menu_quit", game->LastFrame());
    Tap(SDL_SCANCODE_BACKSPACE);
    for (const char letter : std::string("QUIBLOXMET")) {
        Tap(SDL_SCANCODE_A + (letter - 'A'));
    }
    ExpectGolden("menu_hidden", game->LastFrame());
}

TEST_F(GoldenTest, LoadingPlayDeathPauseAndEndPictureOfTheFirstLevel) {
    StartGame(1);
    EnterMainMenu();
    Press(SDL_SCANCODE_RETURN);
    RunFrames(1);
    Release(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunUntil([] { return ScreenPhase == 5; }, 200));
    RunFrames(1);
    ExpectGolden("loading", game->LastFrame());
    Press(SDL_SCANCODE_RETURN);
    RunFrames(1);
    Release(SDL_SCANCODE_RETURN);
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());
    // A few steps right, by the sign: HUD, message and the start of the level.
    Press(SDL_SCANCODE_RIGHT);
    RunFrames(30);
    Release(SDL_SCANCODE_RIGHT);
    RunFrames(30);
    ExpectGolden("play_demo", game->LastFrame());

    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_RIGHT);
    ExpectGolden("pause_leave", game->LastFrame());
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_FALSE(Paused);

    Players[CurrentPlayer].Energy = 0;
    RunFrames(8); // the death's fade half-way
    ASSERT_EQ(GameState, gsDeath);
    ExpectGolden("death_fade", game->LastFrame());
    ASSERT_NO_FATAL_FAILURE(WaitForPlay());

    Tap(SDL_SCANCODE_ESCAPE);
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_EQ(GameState, gsEndPicture);
    RunFrames(200);
    ExpectGolden("end_picture", game->LastFrame());
}

TEST_F(GoldenTest, AFrameOfPlayInEachFurtherLevel) {
    for (const char* level : {"garden", "boss", "99"}) {
        StartGame(1, {}, level);
        ASSERT_NO_FATAL_FAILURE(WaitForPlay());
        Press(SDL_SCANCODE_RIGHT);
        RunFrames(30);
        Release(SDL_SCANCODE_RIGHT);
        RunFrames(30);
        ExpectGolden(std::string("play_") + level, game->LastFrame());
        game->Stop();
    }
}
