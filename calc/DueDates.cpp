#include "DueDates.h"

#include "OleDate.h"
#include "uDStruct.h"

namespace {

bool IsLeapYear(unsigned year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from the due day of one month to the same day of the next: the length
// of the month, in the proleptic Gregorian calendar the dates are encoded in.
unsigned DaysInMonth(unsigned year, unsigned month)
{
    static constexpr unsigned Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

} // namespace

DueDateWalk::DueDateWalk(TDateTime startDate)
{
    const CivilDate start = DecodeDate(startDate);
    m_year = static_cast<std::uint16_t>(start.Year);
    m_month = static_cast<std::uint16_t>(start.Month);
    if (start.Day > static_cast<unsigned>(uDStruct::DueDay))
        ++m_month;
    if (m_month > 12) {
        m_month = 1;
        ++m_year;
    }
    m_current = EncodeDate(m_year, m_month, uDStruct::DueDay);
}

void DueDateWalk::advance()
{
    m_current += DaysInMonth(m_year, m_month);
    if (++m_month > 12) {
        m_month = 1;
        ++m_year;
    }
}
