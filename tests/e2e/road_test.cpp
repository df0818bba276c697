// The road of a new game on the real program, from its start with a fixed seed: intro, menu,
// loading screen, play, the pause box, the end picture and back to the menu, and Quit.
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/PlayHelpers.h"
#include "tests/e2e/PresentRecorder.h"

#include "game/Unit1.h"
#include "game/uLevel.h"
#include "platform/window/WindowBackend.h"

#include <SDL2/SDL_scancode.h>

#include <vector>

namespace {

bool SameFrame(const harness::FrameImage& a, const harness::FrameImage& b) {
    return harness::CountDifferences(a, b) == 0;
}

// Repeated key runs collapsed: 0 0 1 1 2 becomes 0 1 2.
std::vector<int> Collapsed(const std::vector<int>& values) {
    std::vector<int> out;
    for (const int v : values) {
        if (out.empty() || out.back() != v) {
            out.push_back(v);
        }
    }
    return out;
}

} // namespace

class RoadTest : public GameFixture {};

// Each of pictures 1 and 2 fades in by 1 to 253, holds a frame and fades out by 2; picture 3
// fades in and the menu follows: 380 + 380 + 253 frames of intro, the menu in the 1014th.
TEST_F(RoadTest, TheIntroRunsItsThreePicturesWhateverKeysArePressedAndEndsOnTheMenu) {
    StartGame(7);
    const int keys[] = {SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_SPACE,
                        SDL_SCANCODE_DOWN,   SDL_SCANCODE_Q,      SDL_SCANCODE_LCTRL};
    std::vector<int> phases;
    harness::FrameImage previous;
    uint64_t menuFrame = 0;
    for (uint64_t frame = 0; frame < 1100 && menuFrame == 0; ++frame) {
        const int key = keys[(frame / 3) % 6];
        if (frame % 3 == 0) {
            Press(key);
        } else if (frame % 3 == 2) {
            Release(key);
        }
        previous = game->LastFrame();
        game->Step();
        if (GameState == gsIntro) {
            phases.push_back(ScreenPhase);
        } else {
            ASSERT_EQ(GameState, gsMainMenu) << "frame " << game->FramesRun();
            menuFrame = game->FramesRun();
        }
    }
    EXPECT_EQ(menuFrame, 1014u);
    EXPECT_EQ(Collapsed(phases), (std::vector<int>{1, 2, 3}));
    // In the frame of its end the menu is already drawn: the next menu frame is the same.
    const harness::FrameImage endFrame = game->LastFrame();
    EXPECT_FALSE(SameFrame(endFrame, previous)) << "the last intro frame showed picture 3";
    for (const int key : keys) {
        Release(key);
    }
    RunFrames(1);
    EXPECT_TRUE(SameFrame(game->LastFrame(), endFrame));
}

TEST_F(RoadTest, MenuItemsInfoPageAndHiddenPicturesChangeWhatIsDrawn) {
    StartGame();
    EnterMainMenu();
    RunFrames(1);
    const harness::FrameImage start = game->LastFrame();
    Tap(SDL_SCANCODE_DOWN);
    const harness::FrameImage info = game->LastFrame();
    Tap(SDL_SCANCODE_DOWN);
    const harness::FrameImage quit = game->LastFrame();
    EXPECT_FALSE(SameFrame(start, info));
    EXPECT_FALSE(SameFrame(info, quit));
    EXPECT_FALSE(SameFrame(start, quit));
    Tap(SDL_SCANCODE_UP);
    EXPECT_TRUE(SameFrame(game->LastFrame(), info)) << "Up goes back to Info";

    // Return on Info covers the menu with the info page; Escape uncovers it.
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(MenuInfoShown);
    const harness::FrameImage page = game->LastFrame();
    EXPECT_GT(harness::CountDifferences(page, info), 1024u * 768u / 2) << "a full-screen page";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(MenuInfoShown);
    EXPECT_TRUE(SameFrame(game->LastFrame(), info));
    // Moving away from Info hides the page too.
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(MenuInfoShown);
    Tap(SDL_SCANCODE_UP);
    EXPECT_FALSE(MenuInfoShown);
    EXPECT_TRUE(SameFrame(game->LastFrame(), start));

    // The hidden phrase adds two pictures at the top left of the menu and nothing else changes.
    Tap(SDL_SCANCODE_BACKSPACE);
    for (const char letter : std::string("QUIBLOXMET")) {
        Tap(SDL_SCANCODE_A + (letter - 'A'));
    }
    ASSERT_TRUE(CheatMode);
    const harness::FrameImage cheat = game->LastFrame();
    EXPECT_GT(harness::CountDifferences(cheat, start), 0u);
    const harness::FrameImage diff = harness::DifferencePicture(start, cheat);
    int lowest = 0;
    for (int y = 0; y < diff.height; ++y) {
        for (int x = 0; x < diff.width; ++x) {
            if ((diff.argb[static_cast<std::size_t>(y * diff.width + x)] & 0xFFFFFF) != 0) {
                lowest = y;
            }
        }
    }
    EXPECT_LT(lowest, 300) << "the extra pictures lie above the menu items";
}

// Start with Return held through the loading screen: the level picture at once, the four progress
// pictures each presented over it, and play from the frame the loading ends; then play, the
// pause box, leaving the game, the end picture, the menu and Quit.
TEST_F(RoadTest, StartLoadingPlayPauseLeaveEndPictureMenuAndQuit) {
    StartGame(3);
    EnterMainMenu();
    RunFrames(1);
    PresentRecorder recorder(game->Backend());
    recorder.recording = true;

    Press(SDL_SCANCODE_RETURN);
    RunFrames(1);
    ASSERT_EQ(GameState, gsLevelLoading) << "Start loads the level in the frame of Return";
    EXPECT_EQ(CurrentLevel.Str(), "demo");
    ASSERT_EQ(recorder.frames.size(), 1u);
    EXPECT_EQ(ScreenPhase, 3) << "the loading picture is drawn in the same frame";
    EXPECT_EQ(ProgressQuarters(recorder.frames[0]), 0);

    std::vector<int> quarters;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& f : recorder.frames) {
                quarters.push_back(ProgressQuarters(f));
            }
            recorder.Clear();
            return GameState != gsLevelLoading;
        },
        200));
    EXPECT_EQ(GameState, gsPlaying) << "Return held from the menu starts play at once";
    EXPECT_EQ(Collapsed(quarters), (std::vector<int>{0, 1, 2, 3, 4}));
    recorder.recording = false;
    Release(SDL_SCANCODE_RETURN);

    // Play: the level's start uncovers the screen and the player takes the keys.
    ASSERT_TRUE(RunUntil([] { return Fade < 1.0f; }, 100));
    const float startX = Players[CurrentPlayer].X;
    Press(SDL_SCANCODE_RIGHT);
    RunFrames(40);
    Release(SDL_SCANCODE_RIGHT);
    EXPECT_GT(Players[CurrentPlayer].X, startX + 100.0f);

    // The pause box: Escape opens it with resume chosen, Right chooses leave, Return confirms.
    Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Paused);
    EXPECT_TRUE(PauseChoice);
    const float pausedX = Players[CurrentPlayer].X;
    Press(SDL_SCANCODE_RIGHT);
    RunFrames(5);
    Release(SDL_SCANCODE_RIGHT);
    EXPECT_FALSE(PauseChoice);
    EXPECT_EQ(Players[CurrentPlayer].X, pausedX) << "nothing moves while the box is open";
    Press(SDL_SCANCODE_RETURN);
    RunFrames(1);
    Release(SDL_SCANCODE_RETURN);
    ASSERT_EQ(GameState, gsEndPicture);

    // The end picture shows for 251 frames, then the menu.
    uint64_t endFrames = 0;
    while (GameState == gsEndPicture && endFrames < 400) {
        game->Step();
        ++endFrames;
    }
    EXPECT_EQ(endFrames, 251u);
    ASSERT_EQ(GameState, gsMainMenu);
    EXPECT_EQ(MenuSelection, 1);

    // Quit closes the game; the exit screen is started once the window is gone.
    Tap(SDL_SCANCODE_UP);
    ASSERT_EQ(MenuSelection, 3);
    Press(SDL_SCANCODE_RETURN);
    RunFrames(2);
    EXPECT_TRUE(game->Ended());
    game->Stop();
    ASSERT_EQ(game->ProcessesStarted().size(), 1u);
    EXPECT_NE(game->ProcessesStarted()[0].program.find("data/splash.exe"), std::string::npos);
    EXPECT_TRUE(game->Errors().empty());
}
