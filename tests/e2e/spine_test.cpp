// The frame loop, the state dispatcher and the menu keys of the main form, on the real program.
#include "tests/e2e/GameFixture.h"

#include "game/Unit1.h"
#include "game/uLevel.h"
#include "game/uStartup.h"
#include "platform/dmusic/dmusic.h"
#include "platform/win/Windows.h"
#include "platform/window/WindowBackend.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>

namespace {

// How often effect Number (1..47) was started since the seam was last cleared.
int Plays(int number) {
    // Number must lie in 1..47 because it indexes kEffectFiles from zero. A Play event counts when
    // its file contains the listed name minus that name's first four characters, so the match is
    // on a substring and not on the whole path.
    const std::string file(kEffectFiles[static_cast<std::size_t>(number - 1)]);
    const auto& events = platform::dmusic::TestSeam().events;
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) {
        return e.kind == platform::dmusic::SoundEvent::Kind::Play &&
               e.file.find(file.substr(4)) != std::string::npos;
    }));
}

// Recording is switched on before the list is emptied, so Plays counts only the sounds started
// after this call.
void ClearSounds() {
    platform::dmusic::TestSeam().recordEvents = true;
    platform::dmusic::TestSeam().events.clear();
}

// Valid only for 'A'..'Z', because SDL's letter scancodes are consecutive from A. For example, 'Q'
// gives SDL_SCANCODE_A + 16.
int Scancode(char letter) {
    return SDL_SCANCODE_A + (letter - 'A');
}

} // namespace

class SpineTest : public GameFixture {};

TEST_F(SpineTest, StartUpLeavesTheIntroRunning) {
    StartGame();
    EXPECT_EQ(GameState, gsIntro);
    EXPECT_EQ(Form1->MusicHandle, 0) << "the menu music takes slot 0";
    RunFrames(3);
    EXPECT_EQ(game->FramesRun(), 3u);
    EXPECT_EQ(ScreenCounter, 3) << "the first picture fades in by one per frame";
}

TEST_F(SpineTest, MenuArrowsWrapAndPlayTheMoveSound) {
    StartGame();
    EnterMainMenu();
    ClearSounds();
    // From selection 1, Down goes to 2 and then 3, wraps from 3 to 1, and Up wraps from 1 back to
    // 3. Each of the four taps plays the move sound once, hence the count of 4.
    const std::pair<int, int32_t> steps[] = {{SDL_SCANCODE_DOWN, 2},
                                             {SDL_SCANCODE_DOWN, 3},
                                             {SDL_SCANCODE_DOWN, 1},
                                             {SDL_SCANCODE_UP, 3}};
    for (const auto& [key, selection] : steps) {
        Tap(key);
        EXPECT_EQ(MenuSelection, selection);
    }
    EXPECT_EQ(Plays(sfxMenuMove), 4);
}

TEST_F(SpineTest, ReturnInTheMenuClicksOnEveryKeyDownIncludingRepeats) {
    StartGame();
    EnterMainMenu();
    Tap(SDL_SCANCODE_DOWN); // Info, so that Return does not start a game
    ClearSounds();
    Press(SDL_SCANCODE_RETURN);
    // A second KeyDown marked as a repeat is queued for the same frame. The click count of 2 shows
    // that the repeat is handled like the first press.
    platform::InputEvent repeat;
    repeat.kind = platform::InputEvent::Kind::KeyDown;
    repeat.window = Form1->Handle();
    repeat.scancode = SDL_SCANCODE_RETURN;
    repeat.repeat = true;
    game->Backend().QueueEvent(repeat);
    RunFrames(1);
    EXPECT_TRUE(EnterPressed);
    EXPECT_TRUE(MenuInfoShown);
    EXPECT_EQ(Plays(sfxMenuClick), 2);
    Release(SDL_SCANCODE_RETURN);
    RunFrames(1);
    EXPECT_FALSE(EnterPressed) << "any key-up clears the latch";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(MenuInfoShown);
}

TEST_F(SpineTest, TheHiddenPhraseCountsOnlyRightAfterTheBufferWasEmptied) {
    struct Case {
        const char* name;
        int before; // key typed before the phrase
        bool cheat;
    };
    // Each case starts its own game and stops it before the next StartGame, so the cases share no
    // typed buffer.
    for (const Case& c : {Case{"after Backspace", SDL_SCANCODE_BACKSPACE, true},
                          Case{"after an arrow key", SDL_SCANCODE_DOWN, false}}) {
        StartGame();
        EnterMainMenu();
        Tap(c.before);
        for (const char letter : std::string("QUIBLOXMET")) {
            Tap(Scancode(letter));
        }
        EXPECT_EQ(CheatMode, c.cheat) << c.name;
        game->Stop();
    }
}

TEST_F(SpineTest, TheTwentySixthCharacterEmptiesTheBuffer) {
    StartGame();
    EnterMainMenu();
    // Twenty-five letters fill the buffer without emptying it, so only the next letter is the one
    // that clears it.
    for (int i = 0; i < 25; ++i) {
        Tap(Scancode('Z'));
    }
    EXPECT_EQ(TypedKeys.size(), 25u);
    Tap(Scancode('Z'));
    EXPECT_TRUE(TypedKeys.empty());
}

TEST_F(SpineTest, MenuKeysOutsideTheMenuChangeNothing) {
    StartGame(); // in the intro
    ClearSounds();
    Tap(SDL_SCANCODE_DOWN);
    Tap(Scancode('Q'));
    EXPECT_EQ(MenuSelection, 1);
    EXPECT_TRUE(TypedKeys.empty());
    EXPECT_EQ(Plays(sfxMenuMove), 0);
}

// An unchanged present count shows that nothing was drawn while unfocused. After refocusing, the
// counter moves by exactly one, so the skipped frames are not made up.
TEST_F(SpineTest, NoFrameRunsWhileTheWindowIsNotFocused) {
    StartGame();
    RunFrames(2);
    const uint8_t counter = ScreenCounter;
    const uint64_t presents = game->Backend().PresentCount();
    game->Backend().SetFocus(Form1->Handle(), false);
    RunFrames(5);
    EXPECT_EQ(ScreenCounter, counter);
    EXPECT_EQ(game->Backend().PresentCount(), presents);
    game->Backend().SetFocus(Form1->Handle(), true);
    RunFrames(1);
    EXPECT_EQ(ScreenCounter, counter + 1);
}

TEST_F(SpineTest, QuitClosesTheGameAndStartsTheExitScreenAfterTheEngineIsFreed) {
    StartGame();
    EnterMainMenu();
    // Up from the first item wraps to Quit.
    Tap(SDL_SCANCODE_UP); // Quit
    Press(SDL_SCANCODE_RETURN);
    RunFrames(2);
    EXPECT_TRUE(game->Ended());
    // The started processes are read only after Stop.
    game->Stop();
    const auto& started = game->ProcessesStarted();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NE(started[0].program.find("data/splash.exe"), std::string::npos);
    EXPECT_TRUE(started[0].arguments.empty());
}

TEST_F(SpineTest, DeathRunsTheRestOfTheFrameAndTheFirstDeathStep) {
    // Seed 1 with the demo level. Play counts as begun once the fade has started to uncover the
    // screen, within 600 frames.
    StartGame(1, {}, "demo");
    ASSERT_TRUE(RunUntil([] { return GameState == gsPlaying && Fade < 1.0f; }, 600));
    ASSERT_EQ(LevelType, 4) << "the demo level counts its enemies down in every drawing";
    ClearSounds();
    const int32_t shownBefore = EnemiesLeft; // recounted, then lowered once by the drawing
    ASSERT_GT(shownBefore, 1);
    // Zero energy is set directly, so the death is handled in the very next frame.
    Players[CurrentPlayer].Energy = 0;
    RunFrames(1);
    EXPECT_EQ(GameState, gsDeath);
    EXPECT_EQ(Plays(sfxDeath), 1);
    EXPECT_EQ(EnemiesLeft, shownBefore - 1) << "the scene is drawn twice in the frame of the death";
}
