/*
 * Finds the first thing a clerk must correct in a plan and returns it as a message, or nothing
 * when the plan can be run. Check goes over the whole plan in passes: the number of loans, then
 * how each loan is priced, then the kind and loan of each event, and last each loan with its
 * events through the engine's own check. The order matters, because each pass relies on what the
 * earlier ones have established. Helpers that know only a loan's terms return bare text, which the
 * caller puts behind the loan's name; the state is only read.
 */
#include "contract/ContractPlan.h"

#include "contract/ContractPlanInputs.h"
#include "contract/ContractRun.h"

#include <algorithm>

// The planner's refusals besides the engine's own, each saying what to
// correct; a loan's problems are named after the loan.
namespace ContractPlan {

namespace {

using Contract::chineseDate;

const char *EventKindName(EventKind kind)
{
    switch (kind) {
    case EventKind::RateChange:
        return "调整利率";
    case EventKind::SpreadChange:
        return "调整加点";
    case EventKind::Prepayment:
        return "提前还款";
    case EventKind::PayOff:
        return "结清";
    case EventKind::Recurring:
        return "定期提前还款";
    }
    // Reached when kind holds a value outside the enum, which can happen because CheckEventKind
    // names an event before refusing its kind.
    return "事项";
}

// "2023年3月1日 的调整加点", or "第2项调整加点" for an event whose date cannot be read.
std::string EventName(const Event &event, std::size_t index)
{
    // Positions are shown from 1, so index 0 reads 第1项.
    if (!event.date.ok())
        return "第" + std::to_string(index + 1) + "项" + EventKindName(event.kind);
    return chineseDate(event.date) + " 的" + EventKindName(event.kind);
}

// Puts the loan's name before a problem. It must be applied once per message: CheckEventKind and
// CheckLoan do it themselves, so Check passes their results on unchanged.
std::string OfLoan(std::size_t loan, const std::string &problem)
{
    return LoanName(static_cast<int>(loan)) + "：" + problem;
}

// The floating fields are looked at only for a floating loan, so values left in them do not hold
// up a fixed or 公积金 loan.
std::optional<std::string> CheckRateMode(const LoanTerms &terms)
{
    if (terms.mode == RateMode::Fixed)
        return std::nullopt;
    if (terms.mode == RateMode::Fund)
        return std::nullopt;
    if (terms.mode != RateMode::Floating)
        return "请选择利率方式（固定利率、LPR＋加点或公积金利率）！";
    if (terms.floating.tenor != Contract::LprTenor::OneYear &&
        terms.floating.tenor != Contract::LprTenor::FiveYear)
        return "请选择LPR期限（1年期或5年期以上）！";
    if (terms.floating.repricing != Contract::Repricing::EveryJanuaryFirst &&
        terms.floating.repricing != Contract::Repricing::EveryAnniversary)
        return "请选择重定价方式（每年1月1日或每满一年）！";
    // Both ends are allowed: the spread is in rate units, 100 to the BP, so 999900 passes and
    // 999901 is refused.
    if (terms.floating.spread < -MaxSpread || terms.floating.spread > MaxSpread)
        return "请正确输入加点（-9999～9999BP）！";
    return std::nullopt;
}

// A 公积金 loan takes its first rate from the row in force on its 放款日.
std::optional<std::string> CheckFirstFundRate(const LoanTerms &terms,
                                              const std::vector<Contract::FundRate> &rows)
{
    // Without a readable 放款日 there is nothing to compare, so this check stands aside.
    if (terms.mode != RateMode::Fund || !terms.loan.disbursed.ok())
        return std::nullopt;
    if (rows.empty())
        return "没有公积金利率，无法按公积金利率定价，请在“利率表”页添加利率，或改选固定利率！";
    // The earliest row is searched for, so the result does not depend on the order of the table;
    // the empty case has returned above, so first can be dereferenced.
    const auto first = std::min_element(
        rows.begin(), rows.end(), [](const Contract::FundRate &a, const Contract::FundRate &b) {
            return a.effective < b.effective;
        });
    // A loan paid out on the very day the first row takes effect passes; one paid out a day
    // earlier is refused.
    if (!(terms.loan.disbursed < first->effective))
        return std::nullopt;
    return "放款日（" + chineseDate(terms.loan.disbursed) + "）早于第一笔公积金利率（" +
           chineseDate(first->effective) +
           "起执行），无法按公积金利率定价，请改选固定利率，或在“利率表”页添加该日之前的利率！";
}

// A floating loan takes its first rate from the quote of its 放款日.
std::optional<std::string> CheckFirstQuote(const LoanTerms &terms,
                                           const std::vector<Contract::LprQuote> &quotes)
{
    if (terms.mode != RateMode::Floating || !terms.loan.disbursed.ok())
        return std::nullopt;
    if (quotes.empty())
        return "没有LPR报价，无法按LPR＋加点定价，请在“利率表”页添加报价，或改选固定利率！";
    const auto first = std::min_element(
        quotes.begin(), quotes.end(), [](const Contract::LprQuote &a, const Contract::LprQuote &b) {
            return a.published < b.published;
        });
    // Equality passes here too: a quote published on the 放款日 is early enough.
    if (!(terms.loan.disbursed < first->published))
        return std::nullopt;
    return "放款日（" + chineseDate(terms.loan.disbursed) + "）早于第一笔LPR报价（" +
           chineseDate(first->published) +
           "），无法按LPR＋加点定价，请改选固定利率，或在“利率表”页添加该日之前的报价！";
}

// Refuses an event whose kind or loan is not valid, or whose kind does not suit the loan's rate
// mode. Dates and amounts are left to CheckLoan.
std::optional<std::string> CheckEventKind(const Plan &plan, const Event &event, std::size_t index)
{
    if (event.kind != EventKind::RateChange && event.kind != EventKind::SpreadChange &&
        event.kind != EventKind::Prepayment && event.kind != EventKind::PayOff &&
        event.kind != EventKind::Recurring)
        return EventName(event, index) +
               "：请选择事项类型（调整利率、调整加点、提前还款、结清或定期提前还款）！";
    // Must come before the cast below, where a negative loan number would become a huge index into
    // plan.loans. The loan cannot be named yet, so these first two messages carry the event's name
    // alone.
    if (!LoanExists(plan, event.loan))
        return EventName(event, index) + "：所选贷款不存在，请选择已输入的贷款！";
    const auto loan = static_cast<std::size_t>(event.loan);
    const RateMode mode = plan.loans[loan].mode;
    const bool floating = mode == RateMode::Floating;
    // Tested before the general case below: a 公积金 loan is not floating either, and would otherwise
    // be told that its rate is fixed.
    if (event.kind == EventKind::SpreadChange && mode == RateMode::Fund) {
        return OfLoan(loan, EventName(event, index) +
                                "：该贷款按公积金利率计息，没有加点，请删除该事项，"
                                "或将利率方式改为LPR＋加点！");
    }
    if (event.kind == EventKind::SpreadChange && !floating) {
        return OfLoan(loan, EventName(event, index) +
                                "：该贷款为固定利率，没有加点，请改用“调整利率”，"
                                "或将利率方式改为LPR＋加点！");
    }
    if (event.kind == EventKind::RateChange && mode == RateMode::Fund) {
        return OfLoan(loan, EventName(event, index) +
                                "：该贷款按公积金利率计息，利率随公积金利率重定价，请删除该事项，"
                                "或将利率方式改为固定利率！");
    }
    if (event.kind == EventKind::RateChange && floating) {
        return OfLoan(loan, EventName(event, index) +
                                "：该贷款按LPR＋加点计息，利率随LPR重定价，请改用“调整加点”，"
                                "或将利率方式改为固定利率！");
    }
    // The prepayment kinds and 结清 suit each rate mode, so they pass without a look at it.
    return std::nullopt;
}

// A 加点 change reaches the engine only as the rate change it brings, so
// its own date and figure are checked here, as the engine checks a rate
// change's.
std::optional<std::string> CheckSpreadEvent(const Contract::Loan &loan, const Event &event,
                                            std::size_t index)
{
    const std::string name = EventName(event, index);
    if (auto problem =
            Contract::eventDayProblem(loan, event.date, name + "：请正确输入日期！", name))
        return problem;
    // For this kind of event, rate holds the new 加点 and not an interest rate, hence the signed
    // range.
    if (event.rate < -MaxSpread || event.rate > MaxSpread)
        return name + "：请正确输入新的加点（-9999～9999BP）！";
    if (event.recompute != Contract::Recompute::FromPeriodStart &&
        event.recompute != Contract::Recompute::WithPeriodInterest)
        return name + "：请选择月供重算方式（按期初余额或按本期实计利息）！";
    return std::nullopt;
}

// Checks one loan's fields, then its 加点 events, then everything the engine will be given. The
// fields come first because the later steps need a loan within the engine's limits.
std::optional<std::string> CheckLoan(const Plan &plan, std::size_t loan)
{
    const EngineInputs inputs = InputsOf(plan, loan);
    if (!LoanFieldsValid(inputs.loan)) {
        // The engine names the field; without events it looks at nothing else.
        if (std::optional<std::string> problem = Contract::check(inputs.loan, {}, {}))
            return OfLoan(loan, *problem);
        // Keeps a loan refused by LoanFieldsValid from passing even if the engine's check names no
        // problem.
        return OfLoan(loan, "请检查贷款本金、年利率、期数和日期！");
    }
    for (std::size_t i = 0; i < plan.events.size(); ++i) {
        const Event &event = plan.events[i];
        // The loop runs over the events of the whole plan, so that i stays the position EventName
        // shows, not a count within this loan.
        if (event.loan != static_cast<int>(loan) || event.kind != EventKind::SpreadChange)
            continue;
        if (std::optional<std::string> problem = CheckSpreadEvent(inputs.loan, event, i))
            return OfLoan(loan, *problem);
    }
    // The 加点 changes are already part of inputs.changes here, as rate changes, which is why their
    // own figures had to be checked first.
    if (std::optional<std::string> problem =
            Contract::check(inputs.loan, inputs.changes, inputs.prepayments, inputs.extras))
        return OfLoan(loan, *problem);
    return std::nullopt;
}

} // namespace

std::optional<std::string> Check(const Plan &plan)
{
    if (auto problem = LoanRules::LoanCountProblem(plan.loans.size()))
        return problem;
    for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
        if (std::optional<std::string> problem = CheckRateMode(plan.loans[loan]))
            return OfLoan(loan, *problem);
        if (std::optional<std::string> problem = CheckFirstQuote(plan.loans[loan], plan.quotes))
            return OfLoan(loan, *problem);
        if (std::optional<std::string> problem =
                CheckFirstFundRate(plan.loans[loan], plan.fundRates))
            return OfLoan(loan, *problem);
    }
    // All events are passed before any loan goes to CheckLoan, so building engine inputs there
    // meets only known kinds and existing loans.
    for (std::size_t i = 0; i < plan.events.size(); ++i) {
        if (std::optional<std::string> problem = CheckEventKind(plan, plan.events[i], i))
            return problem;
    }
    for (std::size_t loan = 0; loan < plan.loans.size(); ++loan) {
        if (std::optional<std::string> problem = CheckLoan(plan, loan))
            return problem;
    }
    return std::nullopt;
}

} // namespace ContractPlan
