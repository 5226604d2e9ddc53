/*
 * Reads a bank statement's first rows against a loan, either to fill in the loan's first due date
 * and principal or to place the statement within the loan's periods. The placing ends in exactly
 * one of three answers: period one, a start in a later period, or a problem text. Both paths take
 * the amount owed before the first row as that row's balance plus the principal it repaid.
 */
#include "reconcile/StatementLoan.h"

#include <algorithm>

namespace Reconcile {

namespace {

// The principal a row repaid: shown, or its payment less its interest.
std::optional<Cents> PrincipalOf(const StatementRow &row)
{
    if (row.principal)
        return row.principal;
    if (row.payment && row.interest)
        return *row.payment - *row.interest;
    return std::nullopt;
}

} // namespace

Contract::Loan loanFromStatement(const BankStatement &statement, Contract::Loan loan)
{
    // Searched by kind because a prepayment can precede the first instalment; the principal below
    // still comes from the very first row, whatever its kind.
    const auto firstInstalment =
        std::find_if(statement.rows.begin(), statement.rows.end(),
                     [](const StatementRow &row) { return row.kind == RowKind::Instalment; });
    if (firstInstalment != statement.rows.end())
        loan.firstDue = firstInstalment->date;
    if (statement.rows.empty())
        return loan;
    const StatementRow &first = statement.rows.front();
    const std::optional<Cents> principal = PrincipalOf(first);
    // A first row that leaves 998,000.00 after repaying 2,000.00 gives 1,000,000.00. If either
    // figure is missing, the principal passed in stays.
    if (first.balance && principal)
        loan.principal = *first.balance + *principal;
    return loan;
}

FirstRowReading readFirstRow(const BankStatement &statement, const Contract::Loan &loan)
{
    FirstRowReading reading;
    if (statement.rows.empty()) {
        reading.problem = "账单中没有还款记录，请先粘贴或打开账单！";
        return reading;
    }
    const StatementRow &first = statement.rows.front();
    const auto firstInstalment =
        std::find_if(statement.rows.begin(), statement.rows.end(),
                     [](const StatementRow &row) { return row.kind == RowKind::Instalment; });
    const Date firstDue =
        firstInstalment != statement.rows.end() ? firstInstalment->date : first.date;
    const bool validLoan = loan.periods >= 1 && loan.disbursed.ok() && loan.firstDue.ok();
    // The instalment whose period the first row falls in: the first due
    // date on or after it.
    int period = 0;
    bool onLaterDueDate = false;
    if (validLoan) {
        // Runs through all periods without stopping at the first match, since firstDue can equal a
        // due date later than the one that sets period.
        for (int p = 1; p <= loan.periods; ++p) {
            const Date due = Contract::dueDate(loan, p);
            if (p >= 2 && due == firstDue)
                onLaterDueDate = true;
            if (period == 0 && due >= first.date)
                period = p;
        }
    }
    const int firstDays =
        loan.disbursed.ok() ? Contract::dayCount30E360(loan.disbursed, firstDue) : 0;
    const bool canBeFirst = firstDays >= 1 && firstDays <= 60;
    // Being 1 to 60 days after disbursal is not enough by itself: 40 days would pass, but if that
    // date is also period 2's due date, the statement is read as starting mid-loan.
    if (!validLoan || period == 1 || (canBeFirst && !onLaterDueDate)) {
        if (!canBeFirst) {
            reading.problem = "账单的第一期 " + Contract::chineseDate(firstDue) +
                              " 不在放款日后1～60天内，不能作为首次还款日：请先核对放款日！";
            return reading;
        }
        reading.periodOne = true;
        return reading;
    }
    if (period == 0) {
        reading.problem = "账单首行 " + Contract::chineseDate(first.date) +
                          " 在方案的最后一期之后：请先核对贷款期数和首次还款日！";
        return reading;
    }
    const std::optional<Cents> principal = PrincipalOf(first);
    if (!first.balance || !principal) {
        reading.problem = "账单从中途开始，但首行没有剩余本金和本金，无法得知当时的余额："
                          "请在账单中保留这两列！";
        return reading;
    }
    // The first row's own period still counts as left: period 13 of 360 leaves 360 - 12 = 348.
    reading.start = StatementStart{first.date, period, loan.periods - (period - 1),
                                   *first.balance + *principal};
    return reading;
}

} // namespace Reconcile
