// Exceptions of the game reach the crash reporter's window; after it is dismissed the game goes on.
#include "tests/e2e/GameFixture.h"

#include "content/levelwriter/LevelWriter.h"
#include "game/Unit1.h"
#include "game/uLevel.h"
#include "platform/window/WindowBackend.h"
#include "tools/Zent/FKerrowAdvExceptFrm.h"

#include <SDL2/SDL_scancode.h>

#include <filesystem>

namespace fs = std::filesystem;

class CrashReportTest : public GameFixture {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vorbel_crash_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "data" / "level");
    }
    void TearDown() override {
        GameFixture::TearDown();
        fs::remove_all(folder);
    }

    // Every report is answered with Return once it shows with the focus, as a player would.
    void AnswerReports() {
        platform::HeadlessBackend& backend = game->Backend();
        backend.OnPoll = [this, &backend] {
            for (TForm* form : Application->Forms()) {
                if (dynamic_cast<TKerrowAdvExceptFrm*>(form) != nullptr && form->Visible() &&
                    backend.HasFocus(form->Handle())) {
                    ++reports;
                    backend.PressKey(SDL_SCANCODE_RETURN);
                    backend.ReleaseKey(SDL_SCANCODE_RETURN);
                }
            }
        };
    }

    void WithConfig() {
        fs::copy_file(fs::path(DistDir()) / "data" / "config.cfg", folder / "data" / "config.cfg");
    }

    void StartReporting(const std::string& level = {}) {
        harness::Options options;
        options.dir = folder.string();
        options.level = level;
        options.errorReports = true;
        game = std::make_unique<harness::Harness>(std::move(options));
        AnswerReports();
        game->Start();
    }

    fs::path folder;
    int reports = 0;
};

TEST_F(CrashReportTest, AMissingConfigurationFileIsReportedAndTheFormStillRuns) {
    StartReporting();
    EXPECT_EQ(reports, 1);
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(Form1->ScreenSprites.empty()) << "the start-up loader did not run";
    // The message loop shows the form, which takes the focus, and its frames run on the empty
    // game without reading its empty sprite sets: one present each, after the first pass has
    // also painted the newly shown form.
    RunFrames(1);
    const uint64_t presented = game->Backend().PresentCount();
    RunFrames(30);
    EXPECT_EQ(game->Backend().PresentCount() - presented, 30u);
    EXPECT_EQ(GameState, gsIntro);
    EXPECT_FALSE(game->Ended());
}

TEST_F(CrashReportTest, ALevelThatFailsToLoadLeadsBackToTheMainMenu) {
    WithConfig();
    StartReporting("nowhere");
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(GameState, gsMainMenu);
    EXPECT_FALSE(Form1->ScreenSprites.empty()) << "the menu has its pictures";
    RunFrames(5);
    EXPECT_EQ(GameState, gsMainMenu);
}

TEST_F(CrashReportTest, ATriggerParameterThatDoesNotConvertIsReportedOnceAndPlayGoesOn) {
    WithConfig();
    levelwriter::Level level;
    level.Type = 0;
    level.BackThemeNumber = 1;
    level.FrontThemeNumber = 1;
    level.StartX = 100;
    level.StartY = 460;
    level.ColliBoxes.push_back({1, 0, 0, 640, 2000, 100});
    levelwriter::Trigger hit;
    hit.Enabled = 1;
    hit.X = 0;
    hit.Y = 500;
    hit.Width = 400;
    hit.Height = 200;
    hit.Action = "player_hit";
    hit.Param1 = "abc";
    level.Triggers.push_back(hit);
    levelwriter::WriteLevel((folder / "data" / "level" / "bad.lvl").string(), level);

    StartReporting("bad");
    ASSERT_TRUE(RunUntil([] { return GameState == gsPlaying; }, 300));
    const int32_t energy = Players[CurrentPlayer].Energy;
    RunFrames(10);
    EXPECT_EQ(reports, 1) << "the failing trigger is switched off after its report";
    EXPECT_EQ(Triggers[1].Enabled, 0);
    EXPECT_EQ(GameState, gsPlaying);
    EXPECT_EQ(Players[CurrentPlayer].Energy, energy);
}
