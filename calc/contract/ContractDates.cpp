/*
 * Works out the calendar side of a loan: its due dates, the 30E/360 days between two dates, and a
 * date moved by whole months. Each due date is counted from the first one, so a short month never
 * shifts later ones.
 */
#include "contract/ContractSchedule.h"

#include "base/DueDates.h"
#include "base/OleDate.h"
#include "contract/ContractExtras.h"

#include <algorithm>

namespace Contract {

Date dueDate(const Loan &loan, int period)
{
    if (period <= 0)
        return loan.disbursed;
    const int monthIndex =
        static_cast<int>(static_cast<unsigned>(loan.firstDue.month())) - 1 + (period - 1);
    // The month index counts from 0 at January: a first due date in November and period 3 give 10
    // + 2 = 12, which is January of the next year.
    const int year = static_cast<int>(loan.firstDue.year()) + monthIndex / 12;
    const unsigned month = static_cast<unsigned>(monthIndex % 12) + 1;
    // A month without the first due date's day pays on its last day.
    const unsigned day = std::min(static_cast<unsigned>(loan.firstDue.day()),
                                  DaysInMonth(static_cast<unsigned>(year), month));
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

int dayCount30E360(Date from, Date to)
{
    // Day 31 counts as 30 but February's end is not stretched: 31 January to 28 February is 88 -
    // 60 = 28 days.
    const auto serial = [](Date d) {
        return 360 * static_cast<int>(d.year()) +
               30 * static_cast<int>(static_cast<unsigned>(d.month())) +
               static_cast<int>(std::min(static_cast<unsigned>(d.day()), 30U));
    };
    return serial(to) - serial(from);
}

Date monthsLater(Date day, int months)
{
    // The index must not fall below zero, as division and remainder truncate towards zero.
    const int monthIndex = static_cast<int>(static_cast<unsigned>(day.month())) - 1 + months;
    const int year = static_cast<int>(day.year()) + monthIndex / 12;
    const unsigned month = static_cast<unsigned>(monthIndex % 12) + 1;
    const unsigned dayOfMonth =
        std::min(static_cast<unsigned>(day.day()), DaysInMonth(static_cast<unsigned>(year), month));
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{dayOfMonth}};
}

Date lastDueDate(const Loan &loan)
{
    return dueDate(loan, loan.periods);
}

std::string chineseDate(Date date)
{
    return DateText(date);
}

} // namespace Contract
