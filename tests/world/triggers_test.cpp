/*
 * Checks the trigger pass through the WorldTest fixture. The three activation tests (box, near and
 * bullet) are checked through TriggerFires, and whole passes through RunTriggers, which sets
 * LastAction, honours Once and Enabled, and stops on a parameter that fails integer conversion.
 * AddTrigger appends in slot order from 1, so Triggers[n] is the nth trigger added, and a test
 * that sets TriggerCount to 0 starts its slots again from 1. Actions are seen through FadingIn,
 * Player().Coins, ScoreTable and Particles, and the last test pins the keyword order of
 * TriggerCatalogue.
 */
#include "WorldFixture.h"

#include "game/uTriggerActions.h"
#include "platform/rtl/SysUtils.h"

namespace {

using TriggersTest = WorldTest;

// With the default activation the point must lie strictly inside the box on both axes: 101 and 149
// fire, while the edge values 100 and 150 do not.
TEST_F(TriggersTest, InsideTestIsStrictOnAllFourEdges) {
    TTrigger& t = AddTrigger("fade_in"); // box 100..150 both ways
    struct Case {
        int32_t x, y;
        bool fires;
    } cases[] = {{101, 125, true}, {149, 125, true}, {100, 125, false}, {150, 125, false},
                 {125, 101, true}, {125, 149, true}, {125, 100, false}, {125, 150, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(TriggerFires(t, c.x, c.y), c.fires) << c.x << "," << c.y;
    }
}

// Activation 1 measures from the box centre shifted by +70 in y, here (20, 570), and fires while
// the distance on each axis is under twice the width: with width 40 the reach is 80, so an offset
// of 79 fires and 80 does not.
TEST_F(TriggersTest, NearTestUsesTwiceTheWidthFrom70PixelsAbove) {
    TTrigger& t = AddTrigger("fade_in");
    t.Activation = 1;
    t.X = 0;
    t.Y = 0;
    t.Width = 40;
    t.Height = 1000; // the centre is (20, 500) whatever the height
    EXPECT_TRUE(TriggerFires(t, 20 + 79, 570));
    EXPECT_FALSE(TriggerFires(t, 20 + 80, 570));
    EXPECT_TRUE(TriggerFires(t, 20, 570 + 79));
    EXPECT_FALSE(TriggerFires(t, 20, 570 - 80));
    // A width of 0 or below gives no reach, so even the reference point itself does not fire.
    t.Width = 0;
    EXPECT_FALSE(TriggerFires(t, 0, 570));
    t.Width = -10;
    EXPECT_FALSE(TriggerFires(t, -5, 570));
}

// Activation 2 ignores the player point (0, 0 here) and fires on bullets strictly inside the box.
// Every such bullet has its Life set to 1, not just the first one, while the edge bullet at x 100
// and the far one keep their Life of 50.
TEST_F(TriggersTest, BulletTestConsumesEveryBulletInside) {
    TTrigger& t = AddTrigger("fade_in");
    t.Activation = 2;
    AddTestBullet(120, 120);
    AddTestBullet(100, 120); // on the left edge
    AddTestBullet(149.5f, 149.5f);
    AddTestBullet(300, 300);
    EXPECT_TRUE(TriggerFires(t, 0, 0));
    EXPECT_EQ(Bullets[0].Life, 1);
    EXPECT_EQ(Bullets[1].Life, 50);
    EXPECT_EQ(Bullets[2].Life, 1);
    EXPECT_EQ(Bullets[3].Life, 50);
    // With no bullets left the bullet test has nothing to find.
    ClearBullets();
    EXPECT_FALSE(TriggerFires(t, 0, 0));
}

// Values from 3 to 255 fail even with both the player point and a bullet inside the box.
TEST_F(TriggersTest, OtherActivationValuesNeverFire) {
    TTrigger& t = AddTrigger("fade_in");
    AddTestBullet(120, 120);
    for (int a = 3; a <= 255; ++a) {
        t.Activation = static_cast<uint8_t>(a);
        EXPECT_FALSE(TriggerFires(t, 125, 125)) << a;
    }
}

// Without Once the coin trigger acts on every pass, so two passes give two coins, a score of 200
// (100 each) and 74 particles. With Once set it acts one more time and is then disabled, so the
// fourth pass adds nothing.
TEST_F(TriggersTest, PassRunsEveryFrameWithoutOnceAndOnceWithIt) {
    AddTrigger("coin", "1");
    FrontPicCount = 1;
    RunTriggers(125, 125);
    RunTriggers(125, 125);
    EXPECT_EQ(Player().Coins, 2);
    EXPECT_EQ(ScoreTable[0].Scores[0], 200);
    EXPECT_EQ(Particles.size(), 74u);
    Triggers[1].Once = 1;
    RunTriggers(125, 125);
    RunTriggers(125, 125);
    EXPECT_EQ(Player().Coins, 3);
    EXPECT_EQ(Triggers[1].Enabled, 0);
}

// LastAction keeps the keyword of the last trigger that fired, even when that keyword matches no
// action. The fade_out at X 1000 is out of reach, so "Coin" stays last, and a pass in which
// nothing fires leaves LastAction empty.
TEST_F(TriggersTest, LastActionNamesTheLastTriggerThatFired) {
    AddTrigger("fade_in");
    AddTrigger("Coin"); // not a keyword: runs nothing, still counts as fired
    AddTrigger("fade_out").X = 1000;
    RunTriggers(125, 125);
    EXPECT_EQ(LastAction, "Coin");
    EXPECT_TRUE(FadingIn);
    RunTriggers(0, 0);
    EXPECT_EQ(LastAction, "");
}

// Keywords must match exactly: changes of case, added spaces, the empty string and kill_this_ai
// each run nothing. Such a trigger still sets LastAction and is switched off by Once, and its
// parameter is never converted, so "not a number" throws nothing.
TEST_F(TriggersTest, UnknownAndMiscasedKeywordsRunNothingButTakeTheOnceFlag) {
    for (const char* keyword : {"Coin", "coin ", " coin", "COIN", "", "kill_this_ai"}) {
        // Resetting the count makes each keyword the only trigger, in slot 1.
        TriggerCount = 0;
        TTrigger& t = AddTrigger(keyword, "not a number");
        t.Once = 1;
        EXPECT_NO_THROW(RunTriggers(125, 125));
        EXPECT_EQ(LastAction, keyword);
        EXPECT_EQ(t.Enabled, 0);
        EXPECT_EQ(Player().Coins, 0);
    }
}

// Slots run in order within one pass: a switch aimed at a later slot takes effect in the same
// pass, and one aimed at an earlier slot only in the next pass.
TEST_F(TriggersTest, SwitchingLaterSlotsCountsInTheSamePassEarlierOnesNext) {
    AddTrigger("fade_in").Enabled = 0;         // slot 1, off
    AddTrigger("trigger_enabled", "1", "1");   // slot 2 switches slot 1 on
    AddTrigger("trigger_enabled", "4", "1");   // slot 3 switches slot 4 on
    TTrigger& fourth = AddTrigger("fade_out"); // slot 4
    fourth.Enabled = 0;
    // Pass 1: slot 2 turns slot 1 on after it was passed, and slot 3 turns slot 4 on before it is
    // reached, so only fade_out runs.
    RunTriggers(125, 125);
    EXPECT_FALSE(FadingIn); // slot 1 did not run in this pass, slot 4 did
    EXPECT_EQ(LastAction, "fade_out");
    // Pass 2: fade_in runs in slot 1, then fade_out in slot 4 undoes it.
    RunTriggers(125, 125);
    EXPECT_FALSE(FadingIn); // slot 1 ran first, then slot 4 again
    // With slots 3 and 4 off, fade_in in slot 1 is the only fade left to act.
    Triggers[4].Enabled = 0;
    Triggers[3].Enabled = 0;
    RunTriggers(125, 125);
    EXPECT_TRUE(FadingIn);
}

// Once is checked after the action, so a trigger that switches itself on still ends disabled, and
// kill_trigger can switch its own slot (2) off without Once.
TEST_F(TriggersTest, OnceFlagIsReadAfterTheAction) {
    TTrigger& t = AddTrigger("trigger_enabled", "1", "1"); // switches itself on
    t.Once = 1;
    RunTriggers(125, 125);
    EXPECT_EQ(t.Enabled, 0);
    TTrigger& u = AddTrigger("kill_trigger", "2", "2"); // switches itself off, no once flag
    RunTriggers(125, 125);
    EXPECT_EQ(u.Enabled, 0);
}

// A count of 0 or below runs no slot but still clears the earlier "old" from LastAction.
TEST_F(TriggersTest, CountIsReadOnceAndZeroOnlyEmptiesLastAction) {
    LastAction = "old";
    TriggerCount = 0;
    RunTriggers(125, 125);
    EXPECT_EQ(LastAction, "");
    TriggerCount = -4;
    RunTriggers(125, 125);
    EXPECT_EQ(LastAction, "");
}

// A non-integer parameter throws EConvertError out of RunTriggers after the fade_in in slot 1 and
// after the coin's score and coin count, so the fade_out in slot 3 is not reached. The failing
// trigger is switched off even though Once is 0, so the next pass skips it and reaches fade_out.
TEST_F(TriggersTest, ConversionErrorLeavesEarlierWorkDoneAndSwitchesTheTriggerOff) {
    FrontPicCount = 1;
    AddTrigger("fade_in");
    TTrigger& bad = AddTrigger("coin", "12a");
    bad.Once = 0;
    AddTrigger("fade_out");
    try {
        RunTriggers(125, 125);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
    EXPECT_TRUE(FadingIn);                   // the earlier trigger ran, the later did not
    EXPECT_EQ(ScoreTable[0].Scores[0], 100); // the coin's score came before the conversion
    EXPECT_EQ(Player().Coins, 1);
    EXPECT_EQ(LastAction, "coin");
    EXPECT_EQ(bad.Enabled, 0);
    EXPECT_NO_THROW(RunTriggers(125, 125)); // the next frame goes on
    EXPECT_FALSE(FadingIn);
}

// Each case gives junk only to parameters that the action's chosen branch does not read, so none
// of them may throw; each case runs alone in slot 1.
TEST_F(TriggersTest, ParametersOfBranchesNotTakenAreNeverConverted) {
    struct Case {
        const char *action, *p1, *p2, *p3;
    } cases[] = {
        {"move_front_pic", "junk", "sideways", "junk"},
        {"move_playerPxy", "", "junk", ""},
        {"particleEnabled", "junk", "00", ""},
        {"trigger_enabled", "junk", "true", ""},
        {"coli_enabled", "junk", " 1", ""},
        {"pic_enabled", "front", "junk", "2"},
        {"player_move", "down", "junk", ""},
        {"player_enabled", "yes", "", ""},
        {"pl_respawn_pt", "", "junk", "junk"},
        {"level_change", "nowhere", "", ""},
        {"system_quit", "junk", "junk", "junk"},
        {"player_look_at", "up", "junk", ""},
    };
    for (const Case& c : cases) {
        TriggerCount = 0;
        AddTrigger(c.action, c.p1, c.p2, c.p3);
        EXPECT_NO_THROW(RunTriggers(125, 125)) << c.action;
    }
}

// The catalogue must hold 46 keywords, with four positions pinned and no keyword repeated, checked
// pair by pair.
TEST_F(TriggersTest, CatalogueKeepsItsComparisonOrder) {
    ASSERT_EQ(TriggerCatalogue.size(), 46u);
    EXPECT_EQ(TriggerCatalogue.front().Keyword, "action_p_Pic");
    EXPECT_EQ(TriggerCatalogue[12].Keyword, "level_change");
    EXPECT_EQ(TriggerCatalogue[39].Keyword, "coin");
    EXPECT_EQ(TriggerCatalogue.back().Keyword, "button_brama");
    for (std::size_t i = 0; i < TriggerCatalogue.size(); ++i) {
        for (std::size_t j = i + 1; j < TriggerCatalogue.size(); ++j) {
            EXPECT_NE(TriggerCatalogue[i].Keyword, TriggerCatalogue[j].Keyword);
        }
    }
}

} // namespace
