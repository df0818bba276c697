// Puts every world global back to its start value and gives player 1 the start-up values, so
// each test begins from a known level: no tables filled, no bullets, no particles.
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

#include <gtest/gtest.h>

#include <string>

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form1 = nullptr;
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
};
