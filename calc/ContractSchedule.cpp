/*
 * Computes each schedule in a temporary ContractRun built for that one call.
 */
#include "ContractSchedule.h"

#include "ContractRun.h"

namespace Contract {

Schedule schedule(const Loan &loan, const std::vector<RateChange> &changes,
                  const std::vector<Prepayment> &prepayments)
{
    return ContractRun(loan, changes, prepayments).run();
}

Schedule schedule(const Loan &loan, const std::vector<RateChange> &changes,
                  const std::vector<Prepayment> &prepayments, const Extras &extras)
{
    // The run takes the address of extras, which outlives it: the temporary ends with this
    // statement.
    return ContractRun(loan, changes, prepayments, &extras).run();
}

} // namespace Contract
