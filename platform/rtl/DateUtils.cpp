/*
 * Converts between calendar fields and TDateTime day numbers through std::chrono's calendar,
 * shifting by kUnixEpochDateTime between its 1970-based days and the TDateTime count. Now reads
 * the local clock in whole seconds. DateTimeToStr decodes a value, formats it with the user's
 * locale and narrows the result to code page 1250.
 */
#include "platform/rtl/DateUtils.h"

#include "platform/rtl/Cp1250.h"

#include <chrono>
#include <clocale>
#include <cmath>
#include <ctime>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

static constexpr double kMsPerDay = 86400000.0;

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
    using namespace std::chrono;
    // sys_days counts days from 1 January 1970, so that day gives 0 + 25569 = 25569.
    const sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    const double days = static_cast<double>(date.time_since_epoch().count()) + kUnixEpochDateTime;
    // Milliseconds into the day: 12:00:00.000 gives 43200000, half of kMsPerDay, so the value ends
    // in .5.
    const double fraction = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms;
    // Before the epoch day the fraction is counted away from zero, as the system's dates are.
    return days >= 0 ? days + fraction / kMsPerDay : days - fraction / kMsPerDay;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& ms) {
    using namespace std::chrono;
    const double whole = std::trunc(value);
    // The size of the fraction is read whatever the sign, matching EncodeDateTime: -1.25 gives day
    // -1, the day before day 0, at 06:00.
    int64_t msOfDay = std::llround(std::fabs(value - whole) * kMsPerDay);
    int64_t dayNumber = static_cast<int64_t>(whole);
    // Rounding to milliseconds can reach a full day, as for 0.99999999999. That day carries away
    // from zero and the time becomes 00:00:00.000.
    if (msOfDay >= static_cast<int64_t>(kMsPerDay)) {
        msOfDay -= static_cast<int64_t>(kMsPerDay);
        dayNumber += value >= 0 ? 1 : -1;
    }
    const year_month_day date{sys_days{days{dayNumber - static_cast<int64_t>(kUnixEpochDateTime)}}};
    year = static_cast<int>(date.year());
    month = static_cast<int>(static_cast<unsigned>(date.month()));
    day = static_cast<int>(static_cast<unsigned>(date.day()));
    ms = static_cast<int>(msOfDay % 1000);
    second = static_cast<int>(msOfDay / 1000 % 60);
    minute = static_cast<int>(msOfDay / 60000 % 60);
    hour = static_cast<int>(msOfDay / 3600000);
}

TDateTime Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                          local.tm_min, local.tm_sec, 0);
}

std::string DateTimeToStr(TDateTime value) {
    int year, month, day, hour, minute, second, ms;
    DecodeDateTime(value, year, month, day, hour, minute, second, ms);
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // An empty locale name takes the time locale from the environment; when that cannot be made,
    // the C locale is used instead.
    locale_t userLocale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (userLocale == static_cast<locale_t>(0)) {
        userLocale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    }
    // In wide characters, so the text can be taken to code page 1250 whatever the locale's own
    // encoding is.
    const auto* dateFormat =
        reinterpret_cast<const wchar_t*>(nl_langinfo_l(_NL_WD_FMT, userLocale));
    const auto* timeFormat =
        reinterpret_cast<const wchar_t*>(nl_langinfo_l(_NL_WT_FMT, userLocale));
    const bool midnight = hour == 0 && minute == 0 && second == 0;
    const std::wstring format =
        midnight ? std::wstring(dateFormat) : std::wstring(dateFormat) + L" " + timeFormat;
    // wcsftime_l returns 0 when the text does not fit in 128 wide characters, and the result is
    // then empty.
    wchar_t buffer[128];
    const std::size_t n = wcsftime_l(buffer, std::size(buffer), format.c_str(), &parts, userLocale);
    freelocale(userLocale);
    std::string text;
    text.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int byte = cp1250_detail::FromCodePoint(static_cast<char32_t>(buffer[i]));
        text += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return text;
}
