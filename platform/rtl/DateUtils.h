// Date-time values: days since 30 December 1899, the time of day as the fraction.
#pragma once

#include <string>

using TDateTime = double;

inline constexpr TDateTime kUnixEpochDateTime = 25569.0; // 1 January 1970

TDateTime Now();
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& ms);
// The default date-time text in code page 1250: short date, a blank, long time; the time is left
// out when hours, minutes and seconds are 0. Both formats come from the user's locale; what the
// code page cannot hold becomes '?'.
std::string DateTimeToStr(TDateTime value);
