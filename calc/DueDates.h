#pragma once

#include "Extended.h"

#include <cstdint>

// The due dates of a schedule: the 20th of every month from the first due
// month on. A loan started on or before the 20th pays first that month, one
// started later the month after. Each next date is a month's days on, so
// walking a long schedule needs no calendar conversion per period.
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
