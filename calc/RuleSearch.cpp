/*
 * Finds the rule choices that make a loan's computed schedule match a bank statement, by
 * depth-first search with backtracking. findRules turns away input that cannot be searched, then a
 * RuleSearch works on its own copy of the plan. The choices become a list of decisions, the
 * rounding first and then the events by date; apply writes an option into the copy, evaluate runs
 * and compares the schedule, and explore goes down the list. The best options seen are kept apart
 * from the current ones, and run puts them back before building the result.
 */
#include "RuleSearch.h"

#include "RuleChoices.h"

#include <algorithm>
#include <bit>

namespace Reconcile {

namespace {

// Far more schedules than 30 events need with some backing up; at some 40 µs
// for a 30-year schedule and its comparison, the cap stays well under a second.
constexpr int MaxSchedules = 4000;

// The order of the enumerators matters: listDecisions sorts events of one day by it, which puts
// RateChange before Prepayment.
enum class Subject
{
    Rounding,
    RateChange,
    Prepayment
};

// One point of choice: four options, 0 the defaults, 1 and 2 one change
// each, 3 both.
struct Decision
{
    Subject subject = Subject::Rounding;
    std::size_t index = 0;
    Contract::Date date; // nothing before it depends on the choice
};

struct Outcome
{
    std::size_t agreeing = 0;
    std::optional<Date> firstDifference;
    std::uint64_t fingerprint = 0; // of the whole schedule: options giving one schedule are one
};

std::uint64_t fingerprintOf(const Contract::Schedule &schedule)
{
    std::uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&](std::int64_t value) {
        hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ULL;
    };
    for (const Contract::Posting &row : schedule.rows) {
        // Month and day come to at most 12 * 32 + 31 = 415, below 500, so different dates give
        // different numbers: 2024-03-05 gives 1012000 + 96 + 5 = 1012101.
        mix(static_cast<int>(row.date.year()) * 500 +
            static_cast<int>(unsigned(row.date.month())) * 32 +
            static_cast<int>(unsigned(row.date.day())));
        mix(static_cast<int>(row.kind));
        mix(row.payment);
        mix(row.principal);
        mix(row.interest);
        mix(row.balance);
    }
    return hash;
}

class RuleSearch
{
public:
    RuleSearch(const LoanPlan &plan, const BankStatement &statement)
        : m_work(plan), m_statement(statement)
    {
        listDecisions();
    }

    RuleSearchResult run();

private:
    void listDecisions();
    void apply(std::size_t decision, int option);
    Outcome evaluate();
    bool explore(std::size_t decision, const Outcome &atDefaults);
    void keepIfBest(const Outcome &outcome);
    bool acceptable();
    Contract::Date viableFrom(std::size_t decision) const;

    LoanPlan m_work;
    // Held by reference, so the statement must outlive the search.
    const BankStatement &m_statement;
    std::vector<Decision> m_decisions;
    // Mirrors what m_work currently holds; change both through apply.
    std::vector<int> m_options; // by decision
    std::vector<int> m_best;
    std::size_t m_bestAgreeing = 0;
    int m_bestChanges = 0;
    bool m_found = false;
    int m_schedules = 0;
};

void RuleSearch::listDecisions()
{
    // Needs at least one row, which findRules ensures, and takes the last row as the latest.
    const Date last = m_statement.rows.back().date;
    m_decisions.push_back({Subject::Rounding, 0, m_work.loan.disbursed});
    std::vector<Decision> events;
    for (std::size_t i = 0; i < m_work.rateChanges.size(); ++i) {
        if (m_work.rateChanges[i].effective <= last)
            events.push_back({Subject::RateChange, i, m_work.rateChanges[i].effective});
    }
    for (std::size_t i = 0; i < m_work.prepayments.size(); ++i) {
        const Contract::Prepayment &prepayment = m_work.prepayments[i];
        if (prepayment.paid <= last && prepayment.amount)
            events.push_back({Subject::Prepayment, i, prepayment.paid});
    }
    // Date order; on one day rate changes first, as the engine applies them.
    std::stable_sort(events.begin(), events.end(), [](const Decision &a, const Decision &b) {
        return a.date != b.date ? a.date < b.date : a.subject < b.subject;
    });
    m_decisions.insert(m_decisions.end(), events.begin(), events.end());
    m_options.assign(m_decisions.size(), 0);
    // Overwrites the choices the plan came with, so the search starts from option 0 throughout.
    // Events left out of the list are not touched. m_options must already have its size, since
    // apply writes to it.
    for (std::size_t d = 0; d < m_decisions.size(); ++d)
        apply(d, 0);
    m_best = m_options;
}

void RuleSearch::apply(std::size_t decision, int option)
{
    const Decision &at = m_decisions[decision];
    m_options[decision] = option;
    // Bit 0 and bit 1 each switch one setting away from its default, so option 2 on a prepayment
    // means LowerInstalment with FromPeriodStart. keepIfBest counts these bits as changes, so 0
    // must stay the default for both settings.
    const bool first = option & 1, second = option & 2;
    if (at.subject == Subject::Rounding) {
        using Contract::InstalmentRounding, Contract::InterestRounding;
        m_work.loan.rounding.instalment =
            first ? InstalmentRounding::HalfUp : InstalmentRounding::Up;
        m_work.loan.rounding.interest =
            second ? InterestRounding::HalfUp : InterestRounding::DownWithCarry;
    } else if (at.subject == Subject::RateChange) {
        Contract::RateChange &change = m_work.rateChanges[at.index];
        change.recompute =
            first ? Contract::Recompute::WithPeriodInterest : Contract::Recompute::FromPeriodStart;
        change.fromNextInstalment = second;
    } else {
        Contract::Prepayment &prepayment = m_work.prepayments[at.index];
        prepayment.adjust =
            first ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
        // The recompute default here is the reverse of a rate change's, hence the swapped
        // branches.
        prepayment.recompute =
            second ? Contract::Recompute::FromPeriodStart : Contract::Recompute::WithPeriodInterest;
    }
}

Outcome RuleSearch::evaluate()
{
    ++m_schedules;
    const Contract::Schedule schedule =
        Contract::schedule(m_work.loan, m_work.rateChanges, m_work.prepayments);
    const Agreement agreed = agreement(m_statement, schedule);
    return {agreed.agreeing, agreed.firstDifference, fingerprintOf(schedule)};
}

// A plan the engine runs but refuses (a prepayment after a 缩短期限 paid the
// loan off) reproduces nothing the window could keep.
bool RuleSearch::acceptable()
{
    return !Contract::check(m_work.loan, m_work.rateChanges, m_work.prepayments);
}

void RuleSearch::keepIfBest(const Outcome &outcome)
{
    int changes = 0;
    // Counts settings, not decisions: options 1, 0 and 3 make 1 + 0 + 2 = 3 changes. On a full tie
    // the earlier find stays.
    for (const int option : m_options)
        changes += std::popcount(static_cast<unsigned>(option));
    if (outcome.agreeing > m_bestAgreeing ||
        (outcome.agreeing == m_bestAgreeing && changes < m_bestChanges)) {
        m_best = m_options;
        m_bestAgreeing = outcome.agreeing;
        m_bestChanges = changes;
    }
}

// The next decision's day: a choice that already disagrees before it cannot
// be mended by any later one.
Contract::Date RuleSearch::viableFrom(std::size_t decision) const
{
    if (decision + 1 < m_decisions.size())
        return m_decisions[decision + 1].date;
    // After the last decision nothing can mend a difference, so the far date makes explore drop
    // each outcome that has one.
    return Contract::Date{std::chrono::year::max(), std::chrono::December, std::chrono::day{31}};
}

// On entry m_work must hold the chosen options for earlier decisions and option 0 for this one and
// all later ones, with atDefaults the outcome of just that state. Returning true leaves the match
// in place; returning false restores option 0 here.
bool RuleSearch::explore(std::size_t decision, const Outcome &atDefaults)
{
    std::vector<std::pair<int, Outcome>> tried;
    const bool last = decision + 1 == m_decisions.size();
    // Once the cap is reached, deeper calls try nothing and return false, so the recursion unwinds
    // quickly.
    for (int option = 0; option < 4 && m_schedules < MaxSchedules; ++option) {
        apply(decision, option);
        const Outcome outcome = option == 0 ? atDefaults : evaluate();
        // Two options with one schedule are one only at the last decision:
        // before it, a later choice can tell them apart (the two roundings
        // post alike until a rate change recomputes the instalment).
        if (last && std::any_of(tried.begin(), tried.end(), [&](const auto &t) {
                return t.second.fingerprint == outcome.fingerprint;
            }))
            continue;
        keepIfBest(outcome);
        if (!outcome.firstDifference && acceptable()) {
            // Set outright, because keepIfBest may have held on to an equally long match that
            // acceptable refused.
            m_best = m_options;
            return m_found = true;
        }
        tried.emplace_back(option, outcome);
    }
    const Contract::Date from = viableFrom(decision);
    // A difference on the next decision's own day is kept, since that decision may still affect
    // it. A full match that was refused also stays, as it has no first difference.
    std::erase_if(tried, [&](const auto &t) {
        return t.second.firstDifference && *t.second.firstDifference < from;
    });
    // Longest agreement first; the stable sort leaves ties in option order, so the defaults are
    // tried before a change and both changes come last.
    std::stable_sort(tried.begin(), tried.end(), [](const auto &a, const auto &b) {
        return a.second.agreeing > b.second.agreeing;
    });
    if (decision + 1 < m_decisions.size()) {
        for (const auto &[option, outcome] : tried) {
            apply(decision, option);
            // The outcome serves as the child's atDefaults, because all later decisions are at 0
            // again by now. This saves one schedule per call.
            if (explore(decision + 1, outcome))
                return true;
        }
    }
    apply(decision, 0);
    return false;
}

RuleSearchResult RuleSearch::run()
{
    RuleSearchResult result;
    explore(0, evaluate());
    // After a failed search m_work is back at the defaults, so the best options have to be written
    // in again.
    for (std::size_t d = 0; d < m_decisions.size(); ++d)
        apply(d, m_best[d]);
    // A spread change carries its own 下期 setting; it is copied from the rate change of the same
    // day so that the two agree in the returned plan.
    if (m_work.floating) {
        for (Contract::SpreadChange &spread : m_work.floating->spreadChanges) {
            for (const Contract::RateChange &change : m_work.rateChanges) {
                if (change.effective == spread.effective)
                    spread.fromNextInstalment = change.fromNextInstalment;
            }
        }
    }
    result.reproduced = m_found;
    result.reconciliation = reconcile(
        m_statement, Contract::schedule(m_work.loan, m_work.rateChanges, m_work.prepayments));
    result.choices = describeChoices(m_work);
    // The schedule for the reconciliation bypasses evaluate and its counter, hence the extra one.
    result.schedulesRun = m_schedules + 1;
    // Moved last, since the schedule and describeChoices above still read m_work.
    result.plan = std::move(m_work);
    return result;
}

} // namespace

RuleSearchResult findRules(const LoanPlan &plan, const BankStatement &statement)
{
    RuleSearchResult result;
    if (statement.rows.empty()) {
        result.problem = "还款明细中没有记录：请先粘贴或打开银行的还款明细。";
        return result;
    }
    if (auto problem = Contract::check(plan.loan, plan.rateChanges, plan.prepayments)) {
        result.problem = std::move(*problem);
        return result;
    }
    return RuleSearch(plan, statement).run();
}

} // namespace Reconcile
