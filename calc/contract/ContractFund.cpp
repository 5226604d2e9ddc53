#include "contract/ContractSchedule.h"

namespace Contract {

namespace {

Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// The row in force on a day: the last effective on or before it.
const FundRate *rowOn(const std::vector<FundRate> &rows, Date day)
{
    const FundRate *found = nullptr;
    for (const FundRate &row : rows) {
        if (row.effective <= day && (!found || row.effective >= found->effective))
            found = &row;
    }
    return found;
}

// The column of a row: the home, and the contract's term (60 instalments or
// fewer is up to five years), whatever prepayments later shorten.
RateUnits columnOf(const FundRate &row, const Loan &loan, const Fund &fund)
{
    const bool upTo5 = loan.periods <= 60;
    if (fund.secondHome)
        return upTo5 ? row.secondUpTo5 : row.secondOver5;
    return upTo5 ? row.firstUpTo5 : row.firstOver5;
}

} // namespace

const std::vector<FundRate> &shippedFundRates()
{
    // Each row: the day, then 首套 up to / over five years, 二套 up to / over five years.
    static const std::vector<FundRate> rows = {
        {on(2015, 8, 26), 27500, 32500, 30250, 35750},
        {on(2022, 10, 1), 26000, 31000, 30250, 35750},
        {on(2024, 5, 18), 23500, 28500, 27750, 33250},
        {on(2025, 5, 8), 21000, 26000, 25250, 30750},
    };
    return rows;
}

std::optional<RateUnits> fundRateAtDisbursement(const Loan &loan, const Fund &fund,
                                                const std::vector<FundRate> &rows)
{
    const FundRate *row = rowOn(rows, loan.disbursed);
    if (!row)
        return std::nullopt;
    return columnOf(*row, loan, fund);
}

// A 公积金 loan of more than 12 instalments is repriced on every 1 January
// after the 放款日 and before the last due date to the row in force that
// day; one of 12 or fewer keeps its rate.
std::vector<RateChange> fundRateChanges(const Loan &loan, const Fund &fund,
                                        const std::vector<FundRate> &rows)
{
    std::vector<RateChange> changes;
    if (loan.periods <= 12)
        return changes;
    const Date end = lastDueDate(loan);
    std::optional<RateUnits> rate = fundRateAtDisbursement(loan, fund, rows);
    for (int year = static_cast<int>(loan.disbursed.year()) + 1;; ++year) {
        const Date day = on(year, 1, 1);
        if (!(day < end))
            break;
        const FundRate *row = rowOn(rows, day);
        if (!row)
            continue;
        const RateUnits next = columnOf(*row, loan, fund);
        if (rate != next)
            changes.push_back({day, next, false, Recompute::FromPeriodStart});
        rate = next;
    }
    return changes;
}

} // namespace Contract
