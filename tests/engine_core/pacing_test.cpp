// Frame pacing under the virtual clock: sleep and spin for the cap, frame time, frames per
// second, and the clear / begin / end / present bracket.
#include "tests/engine_core/EngineFixture.h"

#include "tools/Zent/Zent2D.h"

#include <cmath>

namespace {

using platform::d3d9::DeviceCall;
using Kind = platform::d3d9::DeviceCall::Kind;
using EnginePacingTest = EngineTest;

constexpr double kTicksPerMs = 10'000.0; // the fixture's clock runs at 10 MHz

struct PacingCase {
    uint16_t cap;
    double sinceLastStartMs;
    uint64_t sleepMs;
    double frameTimeMin, frameTimeMax;
};

TEST_F(EnginePacingTest, SleepAndSpinHoldTheCap) {
    // Every counter reading costs 0.1 ms here, so the one extra reading after the wait shows.
    clock_.SetReadCost(1000);
    const float target65 = static_cast<float>(1.0 / 65 * 1000.0);
    const PacingCase cases[] = {
        {65, 5.0, 9, target65, target65 + 0.1001},  // 14.384615 - 5.0 = 9.384615 -> 9
        {65, 14.6, 0, target65, target65 + 0.1001}, // 14.384615 is not above 14.6: spin only
        {65, 20.0, 0, 20.1 - 1e-3, 20.1 + 1e-3},    // no wait, but one more reading
        {500, 0.5, 0, 2.0, 2.1001},                 // a 2.0 ms target only spins
        {0, 5.0, 0, 5.0 - 1e-3, 5.0 + 1e-3},        // no cap: no sleep and no spin
    };
    auto core = NewCoreWithDevice();
    for (const PacingCase& c : cases) {
        core->FPSLimit = c.cap;
        core->LastTick = clock_.Now();
        // The frame's first reading adds the last 0.1 ms.
        clock_.Advance(std::llround((c.sinceLastStartMs - 0.1) * kTicksPerMs));
        const uint64_t slept = clock_.SleptMs();
        core->BeginFrame();
        core->EndFrame();
        EXPECT_EQ(clock_.SleptMs() - slept, c.sleepMs) << c.cap << " " << c.sinceLastStartMs;
        EXPECT_GE(core->FrameTime, c.frameTimeMin) << c.cap << " " << c.sinceLastStartMs;
        EXPECT_LE(core->FrameTime, c.frameTimeMax) << c.cap << " " << c.sinceLastStartMs;
        EXPECT_EQ(core->LastTick, clock_.Now()) << "the last reading starts the next frame";
    }
}

TEST_F(EnginePacingTest, SleepRoundsHalvesToTheEvenNeighbour) {
    // 16 ticks per ms make the halves exact; each reading costs one tick.
    platform::VirtualClock exact(16'000, 1);
    platform::InstallClock(&exact);
    auto core = NewCoreWithDevice();
    core->FPSLimit = 40; // target 25 ms, so the sleep is Round(24 - frame time)
    const struct {
        int64_t ticksAgo;
        uint64_t sleep;
    } cases[] = {{16 * 13 + 8, 10}, {16 * 14 + 8, 10}, {16 * 12 + 8, 12}, {16 * 11 + 8, 12}};
    for (const auto& c : cases) {
        core->LastTick = exact.Now() + 1 - c.ticksAgo; // the first reading is one tick on
        const uint64_t slept = exact.SleptMs();
        core->BeginFrame();
        core->EndFrame();
        EXPECT_EQ(exact.SleptMs() - slept, c.sleep) << c.ticksAgo;
    }
    core.reset();
    platform::InstallClock(&clock_);
}

TEST_F(EnginePacingTest, FramesPerSecondRollsEverySecondAtTheCap) {
    auto core = NewCoreWithDevice();
    core->FPSLimit = 65;
    const int64_t start = core->LastTick;
    std::vector<uint16_t> afterRolls;
    uint16_t last = 0;
    while (clock_.Now() - start < 4 * 10'000'000) {
        core->BeginFrame();
        clock_.AdvanceMs(2.0); // the game's own work
        core->EndFrame();
        if (clock_.Now() - start < 10'000'000) {
            EXPECT_EQ(core->FPS, 0) << "first second";
        }
        if (core->FramesThisSecond == 0) {
            afterRolls.push_back(core->FPS);
        }
        last = core->FPS;
    }
    ASSERT_GE(afterRolls.size(), 3u);
    for (uint16_t fps : afterRolls) {
        EXPECT_TRUE(fps == 65 || fps == 66) << fps;
    }
    EXPECT_TRUE(last == 65 || last == 66);
}

TEST_F(EnginePacingTest, TimingStartsAtDeviceCreation) {
    auto core = NewCore();
    EXPECT_EQ(core->TicksPerSecond, 0);
    core->SetZBufferType(4);
    core->InitDevice(false, window_, 1024, 768);
    EXPECT_EQ(core->TicksPerSecond, 10'000'000);
    EXPECT_EQ(core->TicksPerMs, 10'000);
    EXPECT_EQ(core->NextSecondTick, core->LastTick + 10'000'000);
    EXPECT_EQ(core->FPS, 0);
    EXPECT_EQ(core->FramesThisSecond, 0);
    EXPECT_EQ(core->FrameTime, 0.0f);
}

TEST_F(EnginePacingTest, FrameClearsBeginsEndsAndPresents) {
    for (uint8_t zType : {uint8_t{4}, uint8_t{5}}) {
        auto core = NewCore();
        core->SetZBufferType(zType);
        core->InitDevice(true, window_, 320, 200);
        ASSERT_TRUE(core->Device);
        ClearCalls(*core);
        core->BeginFrame();
        core->EndFrameTo(window_);
        std::vector<DeviceCall> expected = {{Kind::Clear, D3DCLEAR_TARGET, 0xFF000000u}};
        if (zType != 4) {
            expected.push_back({Kind::Clear, D3DCLEAR_ZBUFFER, 0xFF000000u});
        }
        expected.push_back({Kind::BeginScene});
        expected.push_back({Kind::EndScene});
        expected.push_back({Kind::Present, 0, 0, 0, window_});
        EXPECT_EQ(Calls(*core), expected) << int(zType);
        EXPECT_EQ(core->FramesThisSecond, 1);
    }
}

TEST_F(EnginePacingTest, WithABatcherTheFrameClearsToItsColour) {
    auto core = NewCoreWithDevice();
    core->Get2D()->ClearColor = 0xFF123456u;
    ClearCalls(*core);
    core->BeginFrame();
    core->EndFrame();
    ASSERT_FALSE(Calls(*core).empty());
    EXPECT_EQ(Calls(*core)[0], (DeviceCall{Kind::Clear, D3DCLEAR_TARGET, 0xFF123456u}));
}

TEST_F(EnginePacingTest, ASlowCounterStillMeasuresMilliseconds) {
    platform::VirtualClock slow(500, 1); // 2 ms per tick: no whole ticks per millisecond
    platform::InstallClock(&slow);
    auto core = NewCoreWithDevice();
    EXPECT_EQ(core->TicksPerMs, 0);
    core->FPSLimit = 65;
    core->LastTick = slow.Now();
    slow.Advance(1); // 4 ms ago, with the first reading
    core->BeginFrame();
    core->EndFrame();
    EXPECT_GE(core->FrameTime, 15.384615f);
    EXPECT_LE(core->FrameTime, 18.0f);
    core.reset();
    platform::InstallClock(&clock_);
}

TEST_F(EnginePacingTest, ASceneObjectRollsItsStatisticsWithTheSecond) {
    auto core = NewCoreWithDevice();
    core->Scene = new TZentScene(core.get());
    core->Scene->Counters = {3, 2, 1};
    clock_.AdvanceMs(1000.0);
    core->BeginFrame();
    core->EndFrame();
    EXPECT_EQ(core->FPS, 1);
    EXPECT_EQ(core->Scene->LastSecondCounters, (std::array<uint32_t, 3>{3, 2, 1}));
    EXPECT_EQ(core->Scene->Counters, (std::array<uint32_t, 3>{0, 0, 0}));
}

} // namespace
