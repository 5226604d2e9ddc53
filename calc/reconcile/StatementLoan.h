#pragma once

#include "contract/ContractSchedule.h"
#include "statement/BankStatement.h"

#include <optional>
#include <string>

namespace Reconcile {

// The loan's parameters a statement gives away, for a statement that starts
// with the loan's first instalment: its 首次还款日 (the first instalment's
// date) and its principal (the first row's balance and principal together).
// The rest of `loan` stays as the clerk typed it.
Contract::Loan loanFromStatement(const BankStatement &statement, Contract::Loan loan);

// Where a statement that starts after the loan's first instalment begins, in
// the contract's terms: its first row falls in instalment `period` (2 or
// later), `periodsLeft` instalments remain from it, and the bank shows
// `balance` owed before it.
struct StatementStart
{
    Date date; // the first row's
    int period = 0;
    int periodsLeft = 0;
    Cents balance = 0;
    bool operator==(const StatementStart &) const = default;
};

// What the statement's first row tells of `loan`, the clerk's: either it is
// period 1 (it falls on or before the first due date, or its first
// instalment can be the loan's first: 1 to 60 days after the 放款日 and on
// none of the loan's later due dates), or the start of a statement that
// begins mid-loan, or the problem in words (UTF-8) when it can be neither.
struct FirstRowReading
{
    bool periodOne = false;
    std::optional<StatementStart> start;
    std::string problem;
};
FirstRowReading readFirstRow(const BankStatement &statement, const Contract::Loan &loan);

} // namespace Reconcile
