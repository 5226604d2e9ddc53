#pragma once

#include "BankStatement.h"
#include "Reconciliation.h"
#include "StatementPlan.h"

#include <string>
#include <vector>

// 识别规则: the choices under which the contract reproduces a statement.
namespace Reconcile {

struct RuleSearchResult
{
    // The plan's own problem (Contract::check's message, or an empty
    // statement): then nothing was searched and the rest is empty.
    std::string problem;
    bool reproduced = false; // every row of the statement, to the cent
    // The plan given, with the choices found: to apply to the planner.
    LoanPlan plan;
    // Its choices that differ from the defaults, in words (describeChoices).
    std::vector<std::string> choices;
    // The statement beside the found plan's schedule: every row agreeing, or
    // for the closest plan its first difference (differing.front(); every row
    // before it agrees).
    Reconciliation reconciliation;
    int schedulesRun = 0;
};

// Searches the rounding of the instalment (up / half up) and of the interest
// (down with carry / half up) for the whole loan, each rate change's 本期/下期
// and 按期初余额/按本期实计利息, each prepayment's 减少月供/缩短期限 and
// recompute, for the fewest changes from the defaults under which
// Contract::schedule gives every row of the statement. A choice only
// changes what follows it, so the choices are fixed in date order, each time
// taking the one that agrees longest and backing up when a later one can no
// longer agree. Events after the statement's last day keep their choices.
// Where nothing reproduces the statement, the plan agreeing longest before
// its first difference.
RuleSearchResult findRules(const LoanPlan &plan, const BankStatement &statement);

} // namespace Reconcile
