#include "contract/ContractSchedule.h"

#include "contract/ContractRun.h"

// The engine's entry: a ContractRun's walk. Not in a file of its own name
// beside ContractSchedule.h, whose structs the walk itself is built on.

namespace Contract {

Schedule schedule(const Loan &loan, const std::vector<RateChange> &changes,
                  const std::vector<Prepayment> &prepayments)
{
    return ContractRun(loan, changes, prepayments).run();
}

Schedule schedule(const Loan &loan, const std::vector<RateChange> &changes,
                  const std::vector<Prepayment> &prepayments, const Extras &extras)
{
    return ContractRun(loan, changes, prepayments, &extras).run();
}

} // namespace Contract
