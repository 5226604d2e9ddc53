#include "contract/Solve.h"

#include "contract/InternalRate.h"

namespace Solve {

std::optional<AnnualRate> annualRate(const Contract::Loan &loan, const Contract::Schedule &schedule,
                                     Cents upfrontFee)
{
    if (schedule.rows.empty() || upfrontFee < 0 || upfrontFee >= loan.principal)
        return std::nullopt;
    // Every posting, 违约金 included, at its 30E/360 months from the 放款日:
    // a month counts 30 days, as the interest was counted.
    std::vector<Flow> flows;
    flows.reserve(schedule.rows.size());
    for (const Contract::Posting &row : schedule.rows) {
        const int days = Contract::dayCount30E360(loan.disbursed, row.date);
        flows.push_back({static_cast<long double>(days) / 30, row.payment + row.penalty});
    }
    const std::optional<long double> monthly =
        monthlyInternalRate(loan.principal - upfrontFee, flows);
    if (!monthly)
        return std::nullopt;
    return annualOf(*monthly);
}

} // namespace Solve
