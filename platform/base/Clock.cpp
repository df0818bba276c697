/*
 * Implements the real clock on the monotonic system clock and keeps the process-wide choice of
 * clock. An installed clock wins; otherwise the real one is used.
 */
#include "platform/base/Clock.h"

#include <ctime>

namespace platform {

int64_t RealClock::Counter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void RealClock::Sleep(uint32_t milliseconds) {
    timespec ts{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1'000'000};
    // When nanosleep is interrupted, it is called again with the remaining time it wrote back.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

static RealClock realClock;
static Clock* installed = nullptr;

Clock& CurrentClock() {
    return installed ? *installed : realClock;
}
void InstallClock(Clock* clock) {
    installed = clock;
}

} // namespace platform
