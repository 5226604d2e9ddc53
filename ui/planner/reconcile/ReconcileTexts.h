#pragma once

#include "contract/ContractSchedule.h"
#include "reconcile/Reconciliation.h"
#include "reconcile/RuleSearch.h"
#include "reconcile/StatementLoan.h"
#include "reconcile/StatementPlan.h"

#include <QString>

#include <optional>

// What 对账 says in words, from the values alone.
namespace ReconcileTexts {

// The choices 识别规则 names, or the contract's default rules where it
// names none.
QString choicesText(const Reconcile::RuleSearchResult &found);

// Where a statement that begins mid-loan starts, its balance beside the
// one the contract owes before that day (`schedule`, when the plan has one).
QString startText(const Reconcile::StatementStart &start, const Contract::Schedule *schedule);

// The closest rules 识别规则 found, held against the plan's (`plan`) and
// what it reconciles to now (`now`): offered only where they agree further
// (`offered` then set), named as the plan's own where they are.
QString closestText(const Reconcile::RuleSearchResult &found,
                    const std::optional<Reconcile::LoanPlan> &plan,
                    const std::optional<Reconcile::Reconciliation> &now, bool &offered);

// The loan a statement is held against, as the line above the grid names
// it: "按合同入账的方案：商业贷款 900000.00元，360期，2021年7月27日放款，LPR加98BP".
QString planText(const Reconcile::LoanPlan &plan);

} // namespace ReconcileTexts
