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
    std::stable_sort(due.begin(), due.end(), [](const RecurringDue &a, const RecurringDue &b) {
        return a.prepayment.paid < b.prepayment.paid;
    });
    return due;
}

} // namespace Contract
