// Puts every world global back to its start value and gives player 1 the start-up values, so
// each test begins from a known level: no tables filled, no bullets, no particles. The world runs
// with the program's main form and the engine services it reads (keys, sounds, the frame count),
// without a device or an audio path.
#pragma once

#include "game/Unit1.h"
#include "game/uBullets.h"
#include "game/uEnemies.h"
#include "game/uGameMain.h"
#include "game/uLevel.h"
#include "game/uLevelRules.h"
#include "game/uParticles.h"
#include "game/uPlayer.h"
#include "game/uProgram.h"
#include "game/uStartup.h"
#include "game/uTriggerManager.h"
#include "tools/Zent/ZentEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WorldTest : public ::testing::Test {
protected:
    ~WorldTest() override { Form1 = nullptr; }

    void SetUp() override {
        // The core seeds the random generator, so it comes before the test's own seed.
        core = std::make_unique<TZentCore>();
        form = std::make_unique<TForm1>(nullptr);
        Form1 = form.get();
        form->Core = core.get();
        form->Input = core->GetInput();
        form->Sound = core->GetSound();
        form->Files = core->GetFilesManager();
        ResetGameGlobals();
        RandSeed = 12345;
        CurrentPlayer = 1;
        StartPlayer(Players[1]);
    }

    static TPlayer& Player() { return Players[1]; }

    // Player 1 as the start-up loader leaves it, whatever an earlier case changed.
    static void RestartPlayer() {
        Players[1] = TPlayer{};
        StartPlayer(Players[1]);
    }

    static TColliBox& AddBox(int32_t x, int32_t y, int32_t w, int32_t h) {
        TColliBox& b = ColliBoxes[++ColliBoxCount];
        b = {1, x, y, w, h};
        return b;
    }

    static TTrigger& AddTrigger(const std::string& action, const std::string& p1 = "",
                                const std::string& p2 = "", const std::string& p3 = "") {
        TTrigger& t = Triggers[++TriggerCount];
        t = TTrigger{};
        t.Enabled = 1;
        t.X = 100;
        t.Y = 100;
        t.Width = 50;
        t.Height = 50;
        t.Action.Assign(action);
        t.Param1.Assign(p1);
        t.Param2.Assign(p2);
        t.Param3.Assign(p3);
        return t;
    }

    static TEnemy& AddEnemy(float x, float y, int32_t w = 40, int32_t h = 40) {
        TEnemy& e = Enemies[++EnemyCount];
        e = TEnemy{};
        e.Enabled = 1;
        e.Health = 1;
        e.X = x;
        e.Y = y;
        e.Width = w;
        e.Height = h;
        return e;
    }

    static TBulletInfo& AddTestBullet(float x, float y, int32_t life = 50) {
        AddBullet(0, 0, 0, 12, 8.0f, 1, ShortString<255>("normal"), 50.0f, 90, life, 255, 255, 255,
                  255);
        Bullets.back().X = x;
        Bullets.back().Y = y;
        return Bullets.back();
    }

    std::unique_ptr<TZentCore> core;
    std::unique_ptr<TForm1> form;
};
