// The one clock behind the performance counter and Sleep: the real one, or a virtual one under
// which Sleep advances time, so tests run frame-exact and fast.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Counter() = 0;   // performance-counter ticks
    virtual int64_t Frequency() = 0; // ticks per second
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// Monotonic system clock in nanosecond ticks; Sleep really sleeps.
class RealClock final : public Clock {
public:
    int64_t Counter() override;
    int64_t Frequency() override { return 1'000'000'000; }
    void Sleep(uint32_t milliseconds) override;
};

// Time that moves only when told: Sleep and Advance add to it, and every Counter reading adds
// ReadCost ticks (so busy-wait loops end).
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t frequency = 10'000'000, int64_t readCost = 1000)
        : frequency_(frequency), readCost_(readCost) {}
    int64_t Counter() override {
        now_ += readCost_;
        return now_;
    }
    int64_t Frequency() override { return frequency_; }
    void Sleep(uint32_t milliseconds) override {
        now_ += frequency_ / 1000 * milliseconds;
        sleptMs_ += milliseconds;
    }
    void Advance(int64_t ticks) { now_ += ticks; }
    void AdvanceMs(double ms) {
        now_ += static_cast<int64_t>(ms * static_cast<double>(frequency_) / 1000.0);
    }
    int64_t Now() const { return now_; }
    uint64_t SleptMs() const { return sleptMs_; }
    void SetReadCost(int64_t ticks) { readCost_ = ticks; }

private:
    int64_t frequency_;
    int64_t readCost_;
    int64_t now_ = 1'000'000;
    uint64_t sleptMs_ = 0;
};

// The clock in force; the real one unless a test or the harness installed another.
Clock& CurrentClock();
// Installs a clock (nullptr puts the real one back); the caller keeps it alive while installed.
void InstallClock(Clock* clock);

} // namespace platform
