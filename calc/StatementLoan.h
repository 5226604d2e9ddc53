#pragma once

#include "BankStatement.h"
#include "ContractSchedule.h"

namespace Reconcile {

// The loan's parameters a statement gives away, for a statement that starts
// with the loan's first instalment: its 首次还款日 (the first instalment's
// date) and its principal (the first row's balance and principal together).
// The rest of `loan` stays as the clerk typed it.
Contract::Loan loanFromStatement(const BankStatement &statement, Contract::Loan loan);

} // namespace Reconcile
