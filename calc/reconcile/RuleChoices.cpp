/*
 * Lists in words the choices in which a loan plan departs from the contract's defaults, so a plan
 * that follows the defaults throughout gives no lines. The loan's rounding comes first, as it has
 * no date. Rate changes and prepayments are then collected as dated lines, sorted together by day
 * and stripped to their text.
 */
#include "reconcile/RuleChoices.h"

#include <algorithm>

namespace Reconcile {

namespace {

struct DatedLine
{
    Contract::Date date;
    int order = 0; // on one day, rate changes before prepayments, each in the order given
    std::string text;
};

void describeRateChanges(const LoanPlan &plan, std::vector<DatedLine> &lines)
{
    // A default-constructed change is the yardstick, so what counts as worth a line follows the
    // defaults declared with the type.
    const Contract::RateChange defaults{};
    for (std::size_t i = 0; i < plan.rateChanges.size(); ++i) {
        const Contract::RateChange &change = plan.rateChanges[i];
        const std::string head =
            Contract::chineseDate(change.effective) + " " + rateChangeName(plan, change) + "：";
        const int order = static_cast<int>(i);
        // Unlike the recompute line, this wording is fixed and fits only the value that is not the
        // default; a new default would need new words. The same goes for the rounding lines in
        // describeChoices.
        if (change.fromNextInstalment != defaults.fromNextInstalment)
            lines.push_back({change.effective, order, head + "月供下期调整"});
        if (change.recompute != defaults.recompute)
            lines.push_back({change.effective, order,
                             head + (change.recompute == Contract::Recompute::WithPeriodInterest
                                         ? "按本期实计利息重算月供"
                                         : "按期初余额重算月供")});
    }
}

void describePrepayments(const LoanPlan &plan, std::vector<DatedLine> &lines)
{
    const Contract::Prepayment defaults{};
    // Numbering prepayments after all rate changes puts them later on a shared day: with 2 rate
    // changes, the first prepayment has order 2, behind 0 and 1.
    const int after = static_cast<int>(plan.rateChanges.size());
    for (std::size_t i = 0; i < plan.prepayments.size(); ++i) {
        const Contract::Prepayment &prepayment = plan.prepayments[i];
        if (!prepayment.amount)
            continue; // a 结清 has nothing to choose
        const std::string head = Contract::chineseDate(prepayment.paid) + " 提前还款：";
        const int order = after + static_cast<int>(i);
        if (prepayment.adjust != defaults.adjust)
            lines.push_back(
                {prepayment.paid, order,
                 head + (prepayment.adjust == Contract::Adjust::ShortenTerm ? "缩短期限"
                                                                            : "减少月供")});
        if (prepayment.recompute != defaults.recompute)
            lines.push_back({prepayment.paid, order,
                             head + (prepayment.recompute == Contract::Recompute::FromPeriodStart
                                         ? "按期初余额重算月供"
                                         : "按本期实计利息重算月供")});
    }
}

} // namespace

// On a fixed-rate plan a change is simply a change of rate. On a floating one it is named after
// the spread if a spread change takes effect on exactly that day, otherwise after the repricing.
std::string rateChangeName(const LoanPlan &plan, const Contract::RateChange &change)
{
    if (!plan.floating)
        return "调整利率";
    const auto &spreadChanges = plan.floating->spreadChanges;
    const bool spreadDay = std::any_of(
        spreadChanges.begin(), spreadChanges.end(),
        [&](const Contract::SpreadChange &s) { return s.effective == change.effective; });
    return spreadDay ? "调整加点" : "重定价";
}

std::vector<std::string> describeChoices(const LoanPlan &plan)
{
    std::vector<std::string> lines;
    const Contract::Rounding defaults;
    if (plan.loan.rounding.instalment != defaults.instalment)
        lines.emplace_back("月供：四舍五入到分");
    if (plan.loan.rounding.interest != defaults.interest)
        lines.emplace_back("利息：四舍五入到分，不结转");
    std::vector<DatedLine> dated;
    describeRateChanges(plan, dated);
    describePrepayments(plan, dated);
    // One event can give two lines with the same date and order; the stable sort keeps them as
    // they were added, the recompute line second.
    std::stable_sort(dated.begin(), dated.end(), [](const DatedLine &a, const DatedLine &b) {
        return a.date != b.date ? a.date < b.date : a.order < b.order;
    });
    for (DatedLine &line : dated)
        lines.push_back(std::move(line.text));
    return lines;
}

} // namespace Reconcile
