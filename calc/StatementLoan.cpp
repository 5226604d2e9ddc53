/*
 * Derives a loan's first due date and principal from the statement's rows, leaving a parameter as
 * passed in when the rows do not yield it.
 */
#include "StatementLoan.h"

#include <algorithm>

namespace Reconcile {

Contract::Loan loanFromStatement(const BankStatement &statement, Contract::Loan loan)
{
    const auto firstInstalment =
        std::find_if(statement.rows.begin(), statement.rows.end(),
                     [](const StatementRow &row) { return row.kind == RowKind::Instalment; });
    if (firstInstalment != statement.rows.end())
        loan.firstDue = firstInstalment->date;
    if (statement.rows.empty())
        return loan;
    const StatementRow &first = statement.rows.front();
    std::optional<Cents> principal = first.principal;
    if (!principal && first.payment && first.interest)
        principal = *first.payment - *first.interest;
    // The balance stands after the payment: 99,000.00 left plus 1,000.00 repaid gives 100,000.00
    // borrowed.
    if (first.balance && principal)
        loan.principal = *first.balance + *principal;
    return loan;
}

} // namespace Reconcile
