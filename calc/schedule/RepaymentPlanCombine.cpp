/*
 * Adds the loans' schedules up into the plan's whole. Combine takes the totals first, then the
 * rows, matched by position; this works because every loan steps its due dates from the plan's one
 * start date. SumLoans also serves alone, when the second loan's pass has already written the
 * whole's rows.
 */
#include "schedule/RepaymentPlanCombine.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace RepaymentPlan {

void SumLoans(Result &result)
{
    Schedule &combined = result.combined;
    // The result may be reused from an earlier plan, so the sums have to start from zero.
    combined.totalPrincipal = combined.totalInterest = 0;
    combined.totalPayment = combined.totalPrepaid = combined.totalPenalty = 0;
    for (const Schedule &loan : result.perLoan) {
        combined.totalPrincipal += loan.totalPrincipal;
        combined.totalInterest += loan.totalInterest;
        combined.totalPayment += loan.totalPayment;
        combined.totalPrepaid += loan.totalPrepaid;
        combined.totalPenalty += loan.totalPenalty;
    }
}

// Row k of the whole adds the loans' rows k; a loan that has ended adds
// nothing. The longest loan holds every period's number and due date.
void Combine(Result &result)
{
    SumLoans(result);
    Schedule &combined = result.combined;
    // Of equally long loans max_element gives the first, so for two loans the other is then
    // perLoan[1].
    const auto longest = std::max_element(
        result.perLoan.begin(), result.perLoan.end(),
        [](const Schedule &a, const Schedule &b) { return a.rows.size() < b.rows.size(); });
    if (longest == result.perLoan.end()) {
        combined.rows.clear();
        return;
    }
    if (result.perLoan.size() == 2) {
        // Two loans, the whole in one pass: each figure the same sum as
        // copying the longest and adding the other to it.
        const std::vector<Row> &rows = longest->rows;
        const std::vector<Row> &other =
            result.perLoan[longest == result.perLoan.begin() ? 1 : 0].rows;
        combined.rows.resize(rows.size());
        Row *out = combined.rows.data();
        // With 360 and 240 rows, rows 0 to 239 are summed here and 240 to 359 are copied below.
        // The other loan is never the longer one, so both indexes stay within their rows.
        for (std::size_t k = 0; k < other.size(); ++k) {
            const Row &a = rows[k], &b = other[k];
            out[k].periodNo = a.periodNo;
            out[k].dueDate = a.dueDate;
            out[k].principalPart = a.principalPart + b.principalPart;
            out[k].interestPart = a.interestPart + b.interestPart;
            out[k].payment = a.payment + b.payment;
            out[k].prepaid = a.prepaid + b.prepaid;
            out[k].remaining = a.remaining + b.remaining;
            out[k].penalty = a.penalty + b.penalty;
        }
        std::copy(rows.begin() + static_cast<std::ptrdiff_t>(other.size()), rows.end(),
                  out + other.size());
        return;
    }
    // With a single loan this copy is already the whole, and the loop just skips that loan.
    combined.rows = longest->rows;
    for (const Schedule &loan : result.perLoan) {
        if (&loan == &*longest)
            continue;
        for (std::size_t k = 0; k < loan.rows.size(); ++k) {
            Row &row = combined.rows[k];
            const Row &part = loan.rows[k];
            row.principalPart += part.principalPart;
            row.interestPart += part.interestPart;
            row.payment += part.payment;
            row.prepaid += part.prepaid;
            row.remaining += part.remaining;
            row.penalty += part.penalty;
        }
    }
}

} // namespace RepaymentPlan
