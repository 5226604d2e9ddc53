/*
 * Builds the texts that name an event in a message, and tells whether a loan has events at all.
 * The Describe overloads word their period through PeriodText, so that refusals from the field
 * checks and from the run read alike.
 */
#include "schedule/RepaymentPlanEvents.h"

#include <algorithm>
#include <string>

namespace RepaymentPlan {

std::string PeriodText(int period)
{
    return "第" + std::to_string(period) + "期后";
}

std::string Describe(const char *kind, int loan, int afterPeriod, bool loanExists)
{
    return std::string(kind) + "（" + (loanExists ? LoanName(loan) + "，" : std::string()) +
           PeriodText(afterPeriod) + "）";
}

std::string Describe(const Prepayment &p, bool loanExists)
{
    return Describe("提前还款", p.loan, p.afterPeriod, loanExists);
}

std::string Describe(const RateChange &c, bool loanExists)
{
    return Describe("利率调整", c.loan, c.afterPeriod, loanExists);
}

std::string Describe(const RecurringPrepayment &r, bool loanExists)
{
    return std::string("定期提前还款（") + (loanExists ? LoanName(r.loan) + "，" : std::string()) +
           "首次" + PeriodText(r.firstAfterPeriod) + "）";
}

std::string NoPeriodLeft(const std::string &event)
{
    return event + "：该期后贷款已无剩余期数，请改小第几期后！";
}

// A series counts even where it brings no prepayment within the term; its loan then merely goes
// through the event handling with nothing to apply from it.
bool HasEvents(const Plan &plan, int loan)
{
    const auto ofLoan = [loan](const auto &event) { return event.loan == loan; };
    return std::any_of(plan.prepayments.begin(), plan.prepayments.end(), ofLoan) ||
           std::any_of(plan.rateChanges.begin(), plan.rateChanges.end(), ofLoan) ||
           std::any_of(plan.recurring.begin(), plan.recurring.end(), ofLoan);
}

} // namespace RepaymentPlan
