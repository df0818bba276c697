/*
 * Keeps the timer periods asked for in one process-wide list: timeBeginPeriod appends a period
 * from 1 to 1000000, timeEndPeriod removes one matching entry, and TimerPeriods shows what is
 * left. The shown calls change no timer.
 */
#include "platform/win/Windows.h"

#include <algorithm>

namespace {
std::vector<UINT>& Periods() {
    static std::vector<UINT> periods;
    return periods;
}
constexpr UINT kPeriodMin = 1;
constexpr UINT kPeriodMax = 1000000;
} // namespace

UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (caps == nullptr || size < sizeof(TIMECAPS)) {
        return TIMERR_NOCANDO;
    }
    caps->wPeriodMin = kPeriodMin;
    caps->wPeriodMax = kPeriodMax;
    return TIMERR_NOERROR;
}

UINT timeBeginPeriod(UINT period) {
    if (period < kPeriodMin || period > kPeriodMax) {
        return TIMERR_NOCANDO;
    }
    Periods().push_back(period);
    return TIMERR_NOERROR;
}

UINT timeEndPeriod(UINT period) {
    auto& periods = Periods();
    // Only the first match is erased, so a period begun twice stays listed until it is ended
    // twice; a period with no match gives TIMERR_NOCANDO.
    const auto it = std::find(periods.begin(), periods.end(), period);
    if (it == periods.end()) {
        return TIMERR_NOCANDO;
    }
    periods.erase(it);
    return TIMERR_NOERROR;
}

namespace platform {
const std::vector<UINT>& TimerPeriods() {
    return Periods();
}
} // namespace platform
