#include "reconcile/RuleSearch.h"

#include "contract/ContractRun.h"
#include "reconcile/RuleChoices.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace Reconcile {

namespace {

// Combinations carried on at once. Those that agree with every row so far
// and differ in state are few (the state shows in the next row); the bound
// only keeps a statement that shows next to nothing from growing without
// end, and a search that meets it says it stopped short.
constexpr std::size_t MaxCarried = 1 << 14;
// And the schedules run in all: about 2 s for 999 periods. Statements of
// plans with 50 events need a few hundred, those with ten crowded into one
// month about a thousand.
constexpr int MaxSchedules = 20000;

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
    Contract::Date date; // nothing posted before it depends on the choice
};

using Options = std::vector<std::uint8_t>; // by decision

int changesIn(const Options &options)
{
    int changes = 0;
    for (const std::uint8_t option : options)
        changes += std::popcount(static_cast<unsigned>(option));
    return changes;
}

// What decides a combination's future at the next decision: the roundings
// it took, the walk's state there, and the figures it has posted on or
// after that day (earlier rows agree with the statement).
struct Branch
{
    int rounding = 0;
    std::optional<Contract::RunState> state; // nothing: the loan ended before
    std::vector<Cents> postedSince;

    bool operator==(const Branch &) const = default;
};

struct BranchHash
{
    std::size_t operator()(const Branch &branch) const
    {
        std::uint64_t hash = 1469598103934665603ULL;
        const auto mix = [&](std::int64_t value) {
            hash = (hash ^ static_cast<std::uint64_t>(value)) * 1099511628211ULL;
        };
        mix(branch.rounding);
        if (const auto &s = branch.state) {
            for (const std::int64_t value :
                 {s->balance, std::int64_t(s->rate), s->carry, s->instalment,
                  std::int64_t(s->lastPeriod), std::int64_t(s->period), std::int64_t(s->elapsed),
                  s->accrued, s->startInstalment, std::int64_t(s->startRate),
                  std::int64_t(s->deferredChange), std::int64_t(s->trigger),
                  std::int64_t(s->problem), std::int64_t(s->rowsPosted)})
                mix(value);
        }
        for (const Cents cents : branch.postedSince)
            mix(cents);
        return static_cast<std::size_t>(hash);
    }
};

struct Evaluation
{
    Agreement agreement;
    bool acceptable = false; // the engine finds nothing check refuses
    Branch branch;
};

class RuleSearch
{
public:
    RuleSearch(const LoanPlan &plan, const BankStatement &statement,
               const std::function<bool()> &cancelled)
        : m_work(plan), m_statement(statement), m_cancelled(cancelled)
    {
        listDecisions();
    }

    RuleSearchResult run();

private:
    struct Carried
    {
        Options options;
        int changes = 0;
    };

    void listDecisions();
    void apply(std::size_t decision, int option);
    Evaluation evaluate(const Options &options, std::size_t next);
    void weigh(const Options &options, const Evaluation &evaluation);
    bool searchAll();

    LoanPlan m_work;
    const BankStatement &m_statement;
    const std::function<bool()> &m_cancelled;
    std::vector<Decision> m_decisions;
    Options m_closest;
    std::size_t m_closestAgreeing = 0;
    int m_closestChanges = 0;
    std::optional<Options> m_found;
    int m_foundChanges = 0;
    int m_schedules = 0;
    bool m_cancelledNow = false;
    bool m_refusedReproduces = false;
};

void RuleSearch::listDecisions()
{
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
    // The order the engine applies them in: by date, on one day rate changes
    // first, each kind in the order given.
    std::stable_sort(events.begin(), events.end(), [](const Decision &a, const Decision &b) {
        return a.date != b.date ? a.date < b.date : a.subject < b.subject;
    });
    m_decisions.insert(m_decisions.end(), events.begin(), events.end());
    m_closest.assign(m_decisions.size(), 0);
}

void RuleSearch::apply(std::size_t decision, int option)
{
    const Decision &at = m_decisions[decision];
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
        prepayment.recompute =
            second ? Contract::Recompute::FromPeriodStart : Contract::Recompute::WithPeriodInterest;
    }
}

// The schedule under `options` (the decisions not yet taken at their
// defaults), and its state before decision `next` (none past the last).
Evaluation RuleSearch::evaluate(const Options &options, std::size_t next)
{
    ++m_schedules;
    for (std::size_t d = 0; d < m_decisions.size(); ++d)
        apply(d, options[d]);
    Contract::ContractRun run(m_work.loan, m_work.rateChanges, m_work.prepayments);
    if (next < m_decisions.size())
        run.recordStateBefore(m_decisions[next].subject == Subject::Prepayment,
                              m_decisions[next].index);
    const Contract::Schedule schedule = run.run();
    Evaluation evaluation;
    evaluation.agreement = agreement(m_statement, schedule);
    evaluation.acceptable = run.problem().what == Contract::RunProblem::What::None;
    if (next < m_decisions.size()) {
        Branch &branch = evaluation.branch;
        branch.rounding = options[0];
        branch.state = run.recordedState();
        const std::size_t posted = branch.state ? branch.state->rowsPosted : schedule.rows.size();
        const Date from = m_decisions[next].date;
        for (std::size_t r = 0; r < posted; ++r) {
            const Contract::Posting &row = schedule.rows[r];
            if (row.date < from)
                continue;
            branch.postedSince.insert(branch.postedSince.end(),
                                      {Cents(row.kind), Cents(row.period), row.payment,
                                       row.principal, row.interest, row.balance});
        }
    }
    return evaluation;
}

void RuleSearch::weigh(const Options &options, const Evaluation &evaluation)
{
    const int changes = changesIn(options);
    const Agreement &agreed = evaluation.agreement;
    // A plan the engine runs but refuses (a prepayment after a 缩短期限 paid
    // the loan off) is nothing the window could keep, nor offer.
    if (!evaluation.acceptable) {
        m_refusedReproduces = m_refusedReproduces || !agreed.firstDifference;
        return;
    }
    if (!agreed.firstDifference) {
        if (!m_found || changes < m_foundChanges) {
            m_found = options;
            m_foundChanges = changes;
        }
        return;
    }
    if (agreed.agreeing > m_closestAgreeing ||
        (agreed.agreeing == m_closestAgreeing && changes < m_closestChanges)) {
        m_closest = options;
        m_closestAgreeing = agreed.agreeing;
        m_closestChanges = changes;
    }
}

// Decision by decision, every option of every combination carried on; true
// when nothing was left unweighed.
bool RuleSearch::searchAll()
{
    std::vector<Carried> carried{{Options(m_decisions.size(), 0), 0}};
    for (std::size_t d = 0; d < m_decisions.size() && !carried.empty(); ++d) {
        const std::size_t next = d + 1;
        std::vector<Carried> after;
        std::unordered_map<Branch, std::size_t, BranchHash> seen;
        for (const Carried &from : carried) {
            for (int option = 0; option < 4; ++option) {
                if (m_cancelled && m_cancelled()) {
                    m_cancelledNow = true;
                    return false;
                }
                if (m_schedules >= MaxSchedules)
                    return false;
                Carried with = from;
                with.options[d] = static_cast<std::uint8_t>(option);
                with.changes = from.changes + std::popcount(static_cast<unsigned>(option));
                // More changes than a combination already found: not the answer.
                if (m_found && with.changes >= m_foundChanges)
                    continue;
                const Evaluation evaluation = evaluate(with.options, next);
                weigh(with.options, evaluation);
                if (next == m_decisions.size())
                    continue;
                // A row before the next decision's day that differs stays so.
                const std::optional<Date> &differs = evaluation.agreement.firstDifference;
                if (differs && *differs < m_decisions[next].date)
                    continue;
                const auto [at, fresh] = seen.try_emplace(evaluation.branch, after.size());
                if (fresh)
                    after.push_back(std::move(with));
                else if (with.changes < after[at->second].changes)
                    after[at->second] = std::move(with);
            }
        }
        if (after.size() > MaxCarried)
            return false;
        carried = std::move(after);
    }
    return true;
}

RuleSearchResult RuleSearch::run()
{
    RuleSearchResult result;
    result.complete = searchAll();
    result.cancelled = m_cancelledNow;
    const Options &chosen = m_found ? *m_found : m_closest;
    for (std::size_t d = 0; d < m_decisions.size(); ++d)
        apply(d, chosen[d]);
    if (m_work.floating) {
        for (Contract::SpreadChange &spread : m_work.floating->spreadChanges) {
            for (const Contract::RateChange &change : m_work.rateChanges) {
                if (change.effective == spread.effective)
                    spread.fromNextInstalment = change.fromNextInstalment;
            }
        }
    }
    result.reproduced = m_found.has_value();
    result.onlyRefusedReproduces = !m_found && m_refusedReproduces;
    result.reconciliation = reconcile(
        m_statement, Contract::schedule(m_work.loan, m_work.rateChanges, m_work.prepayments));
    result.choices = describeChoices(m_work);
    result.schedulesRun = m_schedules + 1;
    result.plan = std::move(m_work);
    return result;
}

} // namespace

RuleSearchResult findRules(const LoanPlan &plan, const BankStatement &statement,
                           const std::function<bool()> &cancelled)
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
    return RuleSearch(plan, statement, cancelled).run();
}

RuleSearchResult findRules(const LoanPlan &plan, const BankStatement &statement)
{
    return findRules(plan, statement, {});
}

std::string closestSummary(const RuleSearchResult &result)
{
    const Reconciliation &closest = result.reconciliation;
    const std::string rows = std::to_string(closest.rows.size());
    const std::string agreeing = std::to_string(closest.agreeing) + " 行一致";
    const std::string difference = closest.differing.empty()
                                       ? std::string()
                                       : "（首个不同：" + firstDifferenceText(closest) + "）";
    if (result.cancelled)
        return "识别规则已停止，尚未找到能复现全部 " + rows + " 行的规则；至此最接近的规则使 " +
               agreeing + difference;
    if (!result.complete)
        return "可能的规则组合过多，识别规则未能查完；找到的最接近的规则使 " + agreeing +
               difference + "：请核对方案的事件与账单是否相符！";
    std::string text =
        "没有规则能复现全部 " + rows + " 行；最接近的规则使 " + agreeing + difference;
    if (result.onlyRefusedReproduces)
        text += "；能复现全部行的规则会让方案中较晚的提前还款落在贷款还清之后：请核对提前还款！";
    return text;
}

} // namespace Reconcile
