/*
 * Runs one harness-driven game per test: StartGame builds and starts the harness, the frame
 * helpers advance it one step at a time, and the key helpers feed its headless backend, so
 * StartGame must come before any of them. TearDown stops and drops the harness only when one
 * exists.
 */
#include "tests/e2e/GameFixture.h"

#include "game/Unit1.h"
#include "platform/window/WindowBackend.h"

#include <cstdlib>

// The test main names the build's dist folder unless the environment names another.
std::string GameFixture::DistDir() {
    return std::getenv("VORBEL_DIST_DIR");
}

void GameFixture::StartGame(uint32_t seed, const std::string& dir, const std::string& level) {
    harness::Options options;
    options.dir = dir.empty() ? DistDir() : dir;
    options.seed = seed;
    options.level = level;
    game = std::make_unique<harness::Harness>(std::move(options));
    game->Start();
}

void GameFixture::TearDown() {
    if (game) {
        game->Stop();
        game.reset();
    }
}

bool GameFixture::RunUntil(const std::function<bool()>& done, uint64_t maxFrames) {
    // done is checked before each step and once more after the loop. A condition that already
    // holds costs no frame, one reached on the last step still counts, and an ended game stops the
    // stepping early.
    for (uint64_t i = 0; i < maxFrames && !game->Ended(); ++i) {
        if (done()) {
            return true;
        }
        game->Step();
    }
    return done();
}

void GameFixture::RunFrames(uint64_t count) {
    for (uint64_t i = 0; i < count && !game->Ended(); ++i) {
        game->Step();
    }
}

void GameFixture::EnterMainMenu() {
    Form1->FreeSpriteSet(Form1->ScreenSprites);
    Form1->LoadSpriteSet("GFX\\MainMenu.set", Form1->ScreenSprites);
    GameState = gsMainMenu;
}

void GameFixture::Press(int scancode) {
    game->Backend().PressKey(scancode);
}
void GameFixture::Release(int scancode) {
    game->Backend().ReleaseKey(scancode);
}

void GameFixture::Tap(int scancode) {
    Press(scancode);
    RunFrames(1);
    Release(scancode);
    RunFrames(1);
}
