/*
 * Finds the first problem of a plan and returns its message, or nothing. Field checks come first,
 * looking at single figures and at pairs of events; then every loan that has events is run on
 * trial, since what an event may do depends on what the earlier ones left. The order matters: the
 * run relies on loan numbers and periods that the field checks have accepted.
 */
#include "base/LoanRules.h"
#include "schedule/RepaymentPlan.h"
#include "schedule/RepaymentPlanEvents.h"
#include "schedule/RepaymentPlanRun.h"

#include <cstddef>

namespace RepaymentPlan {

namespace {

using LoanRules::InRange;

// The messages below spell these limits out as digits, so a changed limit needs its message
// changed too.
constexpr int MaxEveryPeriods = 120;
constexpr int MaxPenaltyMonths = 24;
constexpr int MaxWithinPeriods = 999;

std::optional<std::string> CheckRecurring(const Plan &plan, const RecurringPrepayment &r,
                                          bool loanExists)
{
    const std::string name = Describe(r, loanExists);
    if (!loanExists)
        return name + "：所选贷款不存在，请选择已输入的贷款！";
    if (r.firstAfterPeriod < 1)
        return name + "：请正确输入首次在第几期后（至少为1）！";
    // ExpandRecurring drops prepayments at or after the last period, so a first one there would
    // make the whole series vanish unnoticed. With 24 periods, 23 passes and 24 is refused. Later
    // ones past the term are no error: of 12, 24 and 36, just 12 is kept.
    if (r.firstAfterPeriod >= plan.periodCount) {
        return name + "：首次不在最后一期（第" + std::to_string(plan.periodCount) +
               "期）之前，请改小首次在第几期后或删除该事项！";
    }
    if (r.everyPeriods < 1 || r.everyPeriods > MaxEveryPeriods)
        return name + "：请正确输入间隔期数（1～120）！";
    if (r.count < 1 || r.count > MaxRecurringCount)
        return name + "：请正确输入次数（1～999）！";
    // The negated comparison refuses NaN as well.
    if (!(r.amount > 0) || r.amount > LoanRules::MaxPrincipal)
        return name + "：请正确输入每次金额（须大于0元）！";
    // LoanRun::prepay takes any value but ShortenTerm as a lower instalment, so an unknown one
    // would otherwise go unnoticed.
    if (r.adjustment != Adjustment::LowerInstalment && r.adjustment != Adjustment::ShortenTerm)
        return name + "：请选择减少月供或缩短期限！";
    return std::nullopt;
}

// Each field of the 违约金 is checked only where its kind reads it.
std::optional<std::string> CheckPenalty(const Penalty &penalty, const std::string &loan)
{
    using K = Penalty::Kind;
    const std::string name = loan + "违约金";
    if (penalty.kind != K::None && penalty.kind != K::PercentOfAmount &&
        penalty.kind != K::MonthsOfInterest)
        return name + "：请选择收取方式（无、按提前还款金额的百分比或按N个月利息）！";
    if (penalty.kind == K::None)
        return std::nullopt;
    if (penalty.kind == K::PercentOfAmount && !InRange(penalty.percent, 0, 100))
        return name + "：请正确输入提前还款金额的百分比（0～100%）！";
    if (penalty.kind == K::MonthsOfInterest &&
        (penalty.months < 1 || penalty.months > MaxPenaltyMonths))
        return name + "：请正确输入利息月数（1～24个月）！";
    // PenaltyOn stops charging at this period itself: with 36, a prepayment after period 35 is
    // charged, one after period 36 is not.
    if (penalty.onlyWithinPeriods < 0 || penalty.onlyWithinPeriods > MaxWithinPeriods)
        return name + "：请正确输入收取期限（放款后0～999期，0为不限）！";
    if (!InRange(penalty.minimum, 0, LoanRules::MaxPrincipal))
        return name + "：请正确输入最低金额（0～999999999.00元）！";
    return std::nullopt;
}

// The loans' own figures, the term and the method.
std::optional<std::string> CheckLoanFields(const Plan &plan)
{
    if (plan.loans.empty())
        return "请输入商业贷款本金！";
    if (plan.loans.size() > 2)
        return "最多只能有商业贷款和公积金贷款两笔贷款！";
    for (std::size_t i = 0; i < plan.loans.size(); ++i) {
        const std::string name = LoanName(static_cast<int>(i));
        if (!InRange(plan.loans[i].principal, LoanRules::MinPrincipal, LoanRules::MaxPrincipal))
            return LoanRules::WrongMessage(name + "本金");
        if (!InRange(plan.loans[i].annualRate, LoanRules::MinAnnualRate, LoanRules::MaxAnnualRate))
            return LoanRules::WrongMessage(name + "年利率");
    }
    if (plan.periodCount < LoanRules::MinPeriods || plan.periodCount > LoanRules::MaxPeriods)
        return LoanRules::WrongMessage("贷款期数（1～999）");
    if (plan.repayMethod != 0 && plan.repayMethod != 1)
        return "请选择还款方式！";
    return std::nullopt;
}

// Each event's own fields and the loan it names, then the loans' 违约金.
std::optional<std::string> CheckEventFields(const Plan &plan)
{
    const auto loanExists = [&plan](int loan) {
        return loan >= 0 && static_cast<std::size_t>(loan) < plan.loans.size();
    };
    for (const RateChange &c : plan.rateChanges) {
        if (!loanExists(c.loan))
            return Describe(c, false) + "：所选贷款不存在，请选择已输入的贷款！";
        // RunLoanInto counts periods from 1 and waits at the loan's earliest unapplied change, so
        // one for period 0 would hold up all the later ones. The upper end is left to the run, as
        // prepayments can shorten the term.
        if (c.afterPeriod < 1)
            return Describe(c) + "：请正确输入第几期后（至少为1）！";
        if (!InRange(c.annualRate, LoanRules::MinAnnualRate, LoanRules::MaxAnnualRate))
            return Describe(c) + "：" + LoanRules::WrongMessage("新年利率");
    }
    for (const Prepayment &p : plan.prepayments) {
        if (!loanExists(p.loan))
            return Describe(p, false) + "：所选贷款不存在，请选择已输入的贷款！";
        if (p.afterPeriod < 1)
            return Describe(p) + "：请正确输入第几期后（至少为1）！";
        // No upper limit here: PayOffAmount is the largest Extended and has to pass. Other amounts
        // above the balance are refused by the run, which knows what is owed.
        if (!(p.amount > 0))
            return Describe(p) + "：" + LoanRules::WrongMessage("提前还款金额");
    }
    for (const RecurringPrepayment &r : plan.recurring) {
        if (std::optional<std::string> problem = CheckRecurring(plan, r, loanExists(r.loan)))
            return problem;
    }
    for (std::size_t i = 0; i < plan.loans.size(); ++i) {
        if (std::optional<std::string> problem =
                CheckPenalty(plan.loans[i].penalty, LoanName(static_cast<int>(i))))
            return problem;
    }
    return std::nullopt;
}

// Two events of one kind for one loan and period.
std::optional<std::string> CheckRepeatedEvents(const Plan &plan)
{
    // The run applies at most one rate change and one one-off prepayment per period; a second one
    // for period 12 would still be waiting at period 13 and block those after it. A series may
    // share a period with a one-off prepayment, so it is not compared.
    for (std::size_t i = 0; i < plan.rateChanges.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (plan.rateChanges[i].loan == plan.rateChanges[j].loan &&
                plan.rateChanges[i].afterPeriod == plan.rateChanges[j].afterPeriod)
                return Describe(plan.rateChanges[i]) + "：同一期已有一次利率调整，请删除其中一次！";
        }
    }
    for (std::size_t i = 0; i < plan.prepayments.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (plan.prepayments[i].loan == plan.prepayments[j].loan &&
                plan.prepayments[i].afterPeriod == plan.prepayments[j].afterPeriod)
                return Describe(plan.prepayments[i]) + "：同一期已有一笔提前还款，请删除其中一笔！";
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckFields(const Plan &plan)
{
    // The event checks use the term and the number of loans, and the repeat check names loans by
    // their number, so each step relies on the one before.
    if (std::optional<std::string> problem = CheckLoanFields(plan))
        return problem;
    if (std::optional<std::string> problem = CheckEventFields(plan))
        return problem;
    return CheckRepeatedEvents(plan);
}

} // namespace

std::optional<std::string> Check(const Plan &plan)
{
    if (std::optional<std::string> problem = CheckFields(plan))
        return problem;
    // Events are checked as the earlier ones leave the loan: by running it.
    // A loan without events has nothing to refuse.
    Schedule scratch;
    for (std::size_t i = 0; i < plan.loans.size(); ++i) {
        if (!HasEvents(plan, static_cast<int>(i)))
            continue;
        // For example, a decreasing loan of 120000 over 12 periods owes 90000 after period 3, so a
        // first prepayment of 95000 there is refused.
        if (std::optional<std::string> problem = RunLoanInto(plan, static_cast<int>(i), scratch))
            return problem;
    }
    return std::nullopt;
}

} // namespace RepaymentPlan
