#pragma once

#include "base/Extended.h"

#include <cstdint>

// The due dates of a schedule: the 20th of every month from the first due
// month on. A loan started on or before the 20th pays first that month, one
// started later the month after. Each next date is a month's days on, so
// walking a long schedule needs no calendar conversion per period.

// Every instalment falls due on this day of its month.
inline constexpr int DueDayOfMonth = 20;

// Days from the due day of one month to the same day of the next: the length
// of the month, in the proleptic Gregorian calendar the dates are encoded in.
inline unsigned DaysInMonth(unsigned year, unsigned month)
{
    constexpr unsigned Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

// The first due month and day for a start date: this month's 20th for a loan
// started on or before it, the next month's otherwise.
struct FirstDue
{
    std::uint16_t year;
    std::uint16_t month;
    TDateTime date;
};
FirstDue FirstDueOf(TDateTime startDate);

// One step to the next due date: a month's days on, the month and year with
// it. Inline, so that the schedule loops keep the date in registers.
inline void StepDueDate(std::uint16_t &year, std::uint16_t &month, TDateTime &due)
{
    due += DaysInMonth(year, month);
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

class DueDateWalk
{
public:
    explicit DueDateWalk(TDateTime startDate);

    TDateTime current() const { return m_current; }
    void advance();

private:
    std::uint16_t m_year;
    std::uint16_t m_month;
    TDateTime m_current;
};
