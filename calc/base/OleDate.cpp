/*
 * Maps OLE day numbers to civil dates and back by counting days from one epoch, so both directions
 * and the date texts share a calendar. Decoding drops the time of day; encoding gives whole days.
 */
#include "base/OleDate.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono;

constexpr sys_days OleEpoch = sys_days{year{1899} / December / 30};
// The widest span std::chrono::year can name, as OLE day numbers.
constexpr double FirstDay = (sys_days{year{-32767} / January / 1} - OleEpoch).count();
constexpr double LastDay = (sys_days{year{32767} / December / 31} - OleEpoch).count();

} // namespace

CivilDate DecodeDate(TDateTime value)
{
    // NaN is replaced first because the clamp cannot bound it, and the clamp precedes the cast
    // because converting a double outside int's range is undefined.
    double whole = std::isnan(value) ? 0.0 : std::trunc(value);
    whole = std::clamp(whole, FirstDay, LastDay);
    const year_month_day ymd{OleEpoch + days{static_cast<int>(whole)}};
    return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
            static_cast<unsigned>(ymd.day())};
}

TDateTime EncodeDate(int y, unsigned m, unsigned d)
{
    // A day past the month's end runs on into the next: 31 April encodes as 1 May.
    const sys_days date{year{y} / month{m} / day{d}};
    return static_cast<TDateTime>((date - OleEpoch).count());
}

std::string DateText(TDateTime value)
{
    const CivilDate date = DecodeDate(value);
    return DateText(year_month_day{year{date.Year}, month{date.Month}, day{date.Day}});
}

std::string DateText(std::chrono::year_month_day date)
{
    return std::to_string(static_cast<int>(date.year())) + "年" +
           std::to_string(static_cast<unsigned>(date.month())) + "月" +
           std::to_string(static_cast<unsigned>(date.day())) + "日";
}

TDateTime DayNumber(std::chrono::year_month_day date)
{
    return EncodeDate(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()));
}
