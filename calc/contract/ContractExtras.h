#pragma once

#include "contract/ContractSchedule.h"

#include <vector>

// What the walk through a loan needs of recurring prepayments and 违约金.
namespace Contract {

// `day` moved by `months` months, on its own day of month, or on the
// month's last day where the month has no such day.
Date monthsLater(Date day, int months);

// A floating loan's repricing days after the 放款日 and before `end`, in
// date order: each 1 January, or each anniversary of the 放款日.
std::vector<Date> repricingDays(Date disbursed, Repricing repricing, Date end);

// One recurring prepayment as it falls: a prepayment, and which series it
// comes from (the order given, for one day's order).
struct RecurringDue
{
    Prepayment prepayment;
    std::size_t series = 0;
};
// Every recurring prepayment falling before the last due date, in date
// order, those of one day in the order their series are given.
std::vector<RecurringDue> recurringDue(const Loan &, const std::vector<RecurringPrepayment> &);

// The 违约金 on `repaid` of principal repaid on `day` at `rate`.
Cents penaltyOn(const Loan &, const Penalty &, Date day, Cents repaid, RateUnits rate);

} // namespace Contract
