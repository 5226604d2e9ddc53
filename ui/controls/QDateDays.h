#pragma once

#include "base/OleDate.h"

#include <QDate>

#include <chrono>

// A QDate as the engines hold a day: its civil date, and its OLE Automation
// day number.
inline std::chrono::year_month_day CivilDateOf(const QDate &date)
{
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

inline TDateTime DayNumber(const QDate &date)
{
    return DayNumber(CivilDateOf(date));
}
