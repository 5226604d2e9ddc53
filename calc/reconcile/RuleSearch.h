#pragma once

#include "reconcile/Reconciliation.h"
#include "reconcile/StatementPlan.h"
#include "statement/BankStatement.h"

#include <functional>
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
    // Every combination of the options was weighed (not stopped by the
    // caller, nor by the bound on the combinations held at once): without
    // `reproduced`, no combination reproduces the statement.
    bool complete = false;
    bool cancelled = false;
    // Not reproduced, yet some combination gives every row: one the engine
    // refuses (a later prepayment falls after the loan is paid off).
    bool onlyRefusedReproduces = false;
    // The plan given, with the choices found: to apply to the planner. Where
    // nothing reproduces the statement, the closest plan, for the clerk to
    // apply or not.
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
// Contract::schedule gives every row of the statement. Events after the
// statement's last day keep their choices. Where nothing reproduces the
// statement, the plan agreeing longest before its first difference.
//
// The choices are fixed in date order, all combinations at once: a
// combination whose schedule already differs from the statement before the
// next event cannot be mended by a later choice, and two that have posted
// alike and leave the loan in the same state go on alike, so only one of
// them (the one with fewer changes) is carried on. That finds a combination
// whenever one exists, in time that grows with the events, not with the
// number of combinations.
//
// `cancelled` is asked between schedules; once it says true the search
// stops and the result says so.
RuleSearchResult findRules(const LoanPlan &plan, const BankStatement &statement,
                           const std::function<bool()> &cancelled);
RuleSearchResult findRules(const LoanPlan &plan, const BankStatement &statement);

// A result that reproduces nothing, in one line for the clerk: "没有规则能复现
// 全部 N 行；最接近的规则使 M 行一致（首个不同：…）", or, for a search that
// stopped short, that it did and the closest it had.
std::string closestSummary(const RuleSearchResult &result);

} // namespace Reconcile
