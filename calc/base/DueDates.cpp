/*
 * Finds a loan's first instalment date, then walks on a month at a time, keeping year, month and
 * day number in step.
 */
#include "base/DueDates.h"

#include "base/OleDate.h"

FirstDue FirstDueOf(TDateTime startDate)
{
    const CivilDate start = DecodeDate(startDate);
    auto year = static_cast<std::uint16_t>(start.Year);
    auto month = static_cast<std::uint16_t>(start.Month);
    if (start.Day > static_cast<unsigned>(DueDayOfMonth))
        ++month;
    // A start on 25 December gives month 13, which becomes January of the next year.
    if (month > 12) {
        month = 1;
        ++year;
    }
    return {year, month, EncodeDate(year, month, DueDayOfMonth)};
}

DueDateWalk::DueDateWalk(TDateTime startDate)
{
    const FirstDue first = FirstDueOf(startDate);
    m_year = first.year;
    m_month = first.month;
    m_current = first.date;
}

void DueDateWalk::advance()
{
    StepDueDate(m_year, m_month, m_current);
}
