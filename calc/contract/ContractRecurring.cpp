#include "contract/ContractExtras.h"

#include <algorithm>
#include <cstdint>

namespace Contract {

// The k-th of a series falls k·everyMonths months after its first, on the
// first one's day of month; none falls on or after the last due date. A
// series check refuses (no amount, no step) brings nothing.
std::vector<RecurringDue> recurringDue(const Loan &loan,
                                       const std::vector<RecurringPrepayment> &recurring)
{
    std::vector<RecurringDue> due;
    const Date last = lastDueDate(loan);
    // A series brings at most one every step of months up to the last due
    // date: room for them all spares growing the vector.
    const auto monthsTo = [last](Date from) {
        return (static_cast<int>(last.year()) - static_cast<int>(from.year())) * 12 +
               static_cast<int>(static_cast<unsigned>(last.month())) -
               static_cast<int>(static_cast<unsigned>(from.month()));
    };
    std::size_t most = 0;
    for (const RecurringPrepayment &r : recurring) {
        if (r.first.ok() && r.everyMonths >= 1 && r.amount > 0 && r.count > 0)
            most += static_cast<std::size_t>(
                std::clamp(monthsTo(r.first) / r.everyMonths + 1, 0, r.count));
    }
    due.reserve(most);
    for (std::size_t series = 0; series < recurring.size(); ++series) {
        const RecurringPrepayment &r = recurring[series];
        if (!r.first.ok() || r.everyMonths < 1 || r.amount <= 0)
            continue;
        for (std::int64_t k = 0; k < r.count; ++k) {
            const std::int64_t months = k * r.everyMonths;
            // Far past any last due date: the dates stay in range.
            if (months > 12 * 2000)
                break;
            const Date day = monthsLater(r.first, static_cast<int>(months));
            if (!(day < last))
                break;
            due.push_back({{day, r.amount, r.adjust, r.recompute}, series});
        }
    }
    // One series falls in date order already.
    const auto byDay = [](const RecurringDue &a, const RecurringDue &b) {
        return a.prepayment.paid < b.prepayment.paid;
    };
    if (!std::is_sorted(due.begin(), due.end(), byDay))
        std::stable_sort(due.begin(), due.end(), byDay);
    return due;
}

} // namespace Contract
