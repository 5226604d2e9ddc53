#pragma once

#include "base/Extended.h"

#include <chrono>
#include <string>

// Calendar arithmetic on OLE Automation day numbers, through std::chrono.
struct CivilDate
{
    int Year = 0;
    unsigned Month = 0;
    unsigned Day = 0;
};

// Splits a day number into its civil date, ignoring the time of day. Before
// day 0 the whole day is the integer part truncated toward zero: -1.25 is
// 29 December 1899, 06:00. Values past the calendar the standard library
// supports are held at its ends, so the result is always a valid date.
CivilDate DecodeDate(TDateTime value);

// The day number of a civil date (the encoding has no upper year limit).
TDateTime EncodeDate(int year, unsigned month, unsigned day);
TDateTime DayNumber(std::chrono::year_month_day date);

// "2026年3月20日": numbers without leading zeros, no spaces. UTF-8. The
// civil date is written as it stands, even one that is not a real day.
std::string DateText(TDateTime value);
std::string DateText(std::chrono::year_month_day date);
