// A 合同口径 plan drawn from the bytes (both methods and roundings, rate
// changes and prepayments with every option, some on one day or on a due
// date, now and then a field out of its range), checked and scheduled; then
// printed as the bank's statement under the plan's choices, read back as a
// pasted one, and handed to 识别规则 with those choices hidden.
#include "ContractChecks.h"
#include "contract/ContractRun.h"
#include "reconcile/RuleChoices.h"
#include "reconcile/RuleSearch.h"
#include "reconcile/StatementText.h"
#include "statement/StatementReader.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace Reconcile;
using ContractChecks::require;

// The search's own bound on the schedules it runs (RuleSearch.cpp), and the
// one it ran for its own answer.
constexpr int MaxSchedulesRun = 20000 + 1;
constexpr int WholeStatementSchedules = 4000;

Date plusDays(Date day, int days)
{
    return Date{std::chrono::sys_days{day} + std::chrono::days{days}};
}

class PlanDecoder
{
public:
    PlanDecoder(const std::uint8_t *data, std::size_t size) : m_in(data, size) {}

    LoanPlan plan()
    {
        LoanPlan plan;
        loan(plan.loan);
        // Where the bytes run out, each pick takes its first case: the
        // common one (a fixed-rate loan, six events on one day, nothing out
        // of range, every figure of every row shown).
        if (pick(0, 7) == 7)
            floating(plan);
        const int events = pick(0, 3) != 3 ? pick(6, 10) : pick(0, 12);
        Date day = plusDays(plan.loan.disbursed, pick(1, 60));
        for (int e = 0; e < events; ++e) {
            day = eventDay(plan.loan, day);
            if (!plan.floating && m_in.ConsumeBool())
                plan.rateChanges.push_back(rateChange(plan.loan, day));
            else
                plan.prepayments.push_back(prepayment(plan.loan, day));
        }
        if (pick(0, 15) == 15)
            breakOneField(plan);
        return plan;
    }

    int pick(int low, int high) { return m_in.ConsumeIntegralInRange(low, high); }
    bool flag() { return m_in.ConsumeBool(); }

private:
    void loan(Contract::Loan &loan)
    {
        using namespace Contract;
        switch (pick(0, 3)) {
        case 1:
            loan.principal = m_in.ConsumeIntegralInRange<Cents>(1, 100000);
            break;
        case 0:
            loan.principal = m_in.ConsumeIntegralInRange<Cents>(10000000, 500000000);
            break;
        case 2:
            loan.principal = MaxPrincipal - m_in.ConsumeIntegralInRange<Cents>(0, 100);
            break;
        default:
            loan.principal = m_in.ConsumeIntegralInRange<Cents>(1, MaxPrincipal);
        }
        loan.rate = rate(0);
        switch (pick(0, 3)) {
        case 1:
            loan.periods = pick(1, 12);
            break;
        case 0:
            loan.periods = pick(60, 360);
            break;
        case 2:
            loan.periods = MaxPeriods;
            break;
        default:
            loan.periods = pick(1, MaxPeriods);
        }
        loan.method = flag() ? Method::EqualPrincipal : Method::EqualInstalment;
        loan.rounding = {flag() ? InstalmentRounding::HalfUp : InstalmentRounding::Up,
                         flag() ? InterestRounding::HalfUp : InterestRounding::DownWithCarry};
        loan.disbursed = plusDays(std::chrono::year{1995} / 1 / 1, pick(0, 40000));
        // Mostly a month on, on the same day or near it; else 1 to 60 days
        // (a few of them more than 60 in 30E/360, which check refuses).
        if (flag()) {
            const Date next =
                loan.disbursed.year() / loan.disbursed.month() / 1 + std::chrono::months{1};
            const unsigned last =
                static_cast<unsigned>((next.year() / next.month() / std::chrono::last).day());
            loan.firstDue =
                next.year() / next.month() / std::min(last, static_cast<unsigned>(pick(1, 31)));
        } else {
            loan.firstDue = plusDays(loan.disbursed, pick(1, 62));
        }
    }

    Contract::RateUnits rate(Contract::RateUnits current)
    {
        switch (pick(0, 5)) {
        case 0:
            return m_in.ConsumeIntegralInRange<Contract::RateUnits>(15000, 80000);
        case 1:
            return Contract::MaxRate;
        case 2:
            return current;
        case 3:
            return 0;
        default:
            return m_in.ConsumeIntegralInRange<Contract::RateUnits>(0, Contract::MaxRate);
        }
    }

    // Repriced from the shipped LPR quotes, with a 加点 and its changes.
    void floating(LoanPlan &plan)
    {
        Contract::Floating floating;
        floating.spread = pick(-30000, 30000);
        floating.repricing =
            flag() ? Contract::Repricing::EveryAnniversary : Contract::Repricing::EveryJanuaryFirst;
        floating.tenor = flag() ? Contract::LprTenor::OneYear : Contract::LprTenor::FiveYear;
        for (int s = pick(0, 2); s > 0; --s)
            floating.spreadChanges.push_back(
                {plusDays(plan.loan.disbursed, pick(1, 3000)), pick(-30000, 30000), false});
        std::sort(floating.spreadChanges.begin(), floating.spreadChanges.end(),
                  [](const auto &a, const auto &b) { return a.effective < b.effective; });
        plan.loan.rate = Contract::rateAtDisbursement(plan.loan, floating, Contract::shippedLpr());
        plan.rateChanges = Contract::rateChanges(plan.loan, floating, Contract::shippedLpr());
        for (Contract::RateChange &change : plan.rateChanges) {
            change.fromNextInstalment = flag();
            change.recompute = recompute();
            for (Contract::SpreadChange &spread : floating.spreadChanges) {
                if (spread.effective == change.effective)
                    spread.fromNextInstalment = change.fromNextInstalment;
            }
        }
        plan.floating = std::move(floating);
    }

    // The day before it again, a due date, the day after one, or somewhere
    // in the next weeks or years.
    Date eventDay(const Contract::Loan &loan, Date before)
    {
        switch (pick(0, 5)) {
        case 0:
            return before;
        case 1:
            return Contract::dueDate(loan, pick(1, std::max(1, loan.periods)));
        case 2:
            return plusDays(Contract::dueDate(loan, pick(1, std::max(1, loan.periods))), 1);
        case 3:
            return plusDays(before, pick(0, 25));
        default:
            return plusDays(before, pick(0, 1500));
        }
    }

    Contract::RateChange rateChange(const Contract::Loan &loan, Date day)
    {
        Contract::RateChange change;
        change.effective = day;
        change.rate = rate(loan.rate);
        change.fromNextInstalment = flag();
        change.recompute = recompute();
        return change;
    }

    Contract::Prepayment prepayment(const Contract::Loan &loan, Date day)
    {
        Contract::Prepayment prepayment;
        prepayment.paid = day;
        switch (pick(0, 11)) {
        case 11:
            prepayment.amount = std::nullopt;
            break; // 结清
        case 10:
            prepayment.amount = 1;
            break;
        case 9:
            prepayment.amount = m_in.ConsumeIntegralInRange<Cents>(1, 1000000);
            break;
        case 8:
            prepayment.amount =
                m_in.ConsumeIntegralInRange<Cents>(1, Contract::MaxPrincipal); // may be too much
            break;
        default:
            prepayment.amount = std::max<Cents>(1, loan.principal / pick(2, 60));
        }
        prepayment.adjust =
            flag() ? Contract::Adjust::ShortenTerm : Contract::Adjust::LowerInstalment;
        prepayment.recompute = recompute();
        return prepayment;
    }

    Contract::Recompute recompute()
    {
        return flag() ? Contract::Recompute::WithPeriodInterest
                      : Contract::Recompute::FromPeriodStart;
    }

    // One value just past what check takes.
    void breakOneField(LoanPlan &plan)
    {
        using namespace Contract;
        Loan &loan = plan.loan;
        const auto anyEvent = [&]() -> Date * {
            if (!plan.rateChanges.empty() && (plan.prepayments.empty() || flag()))
                return &plan.rateChanges[static_cast<std::size_t>(
                                             pick(0, int(plan.rateChanges.size()) - 1))]
                            .effective;
            if (!plan.prepayments.empty())
                return &plan.prepayments[static_cast<std::size_t>(
                                             pick(0, int(plan.prepayments.size()) - 1))]
                            .paid;
            return nullptr;
        };
        switch (pick(0, 14)) {
        case 0:
            loan.principal = flag() ? 0 : MaxPrincipal + 1;
            break;
        case 1:
            loan.rate = flag() ? -1 : MaxRate + 1;
            break;
        case 2:
            loan.periods = flag() ? 0 : MaxPeriods + 1;
            break;
        case 3:
            loan.method = static_cast<Method>(2);
            break;
        case 4:
            loan.rounding.instalment = static_cast<InstalmentRounding>(2);
            break;
        case 5:
            loan.rounding.interest = static_cast<InterestRounding>(-1);
            break;
        case 6:
            loan.firstDue = loan.disbursed;
            break;
        case 7:
            loan.firstDue = plusDays(loan.disbursed, 62);
            break;
        case 8:
            loan.disbursed = loan.disbursed.year() / std::chrono::February / 30;
            break;
        case 9:
            if (Date *day = anyEvent())
                *day = flag() ? loan.disbursed : lastDueDate(loan);
            break;
        case 10:
            if (Date *day = anyEvent())
                *day = day->year() / day->month() / 32;
            break;
        case 11:
            if (!plan.rateChanges.empty())
                plan.rateChanges.back().rate = flag() ? -1 : MaxRate + 1;
            break;
        case 12:
            if (!plan.prepayments.empty())
                plan.prepayments.back().amount = flag() ? 0 : -1;
            break;
        case 13:
            if (!plan.prepayments.empty())
                plan.prepayments.back().adjust = static_cast<Adjust>(2);
            break;
        default:
            if (!plan.rateChanges.empty())
                plan.rateChanges.back().recompute = static_cast<Recompute>(2);
            else if (!plan.prepayments.empty())
                plan.prepayments.back().recompute = static_cast<Recompute>(-1);
        }
    }

    FuzzedDataProvider m_in;
};

// The plan as the clerk has it: the bank's choices up to the statement's
// last day unknown (the defaults), those after it as the plan says.
LoanPlan withChoicesHidden(LoanPlan plan, Date last)
{
    plan.loan.rounding = {};
    for (Contract::RateChange &change : plan.rateChanges) {
        if (change.effective <= last) {
            change.fromNextInstalment = false;
            change.recompute = Contract::RateChange{}.recompute;
        }
    }
    for (Contract::Prepayment &prepayment : plan.prepayments) {
        if (prepayment.paid <= last && prepayment.amount) {
            prepayment.adjust = Contract::Prepayment{}.adjust;
            prepayment.recompute = Contract::Prepayment{}.recompute;
        }
    }
    if (plan.floating) {
        for (Contract::SpreadChange &spread : plan.floating->spreadChanges) {
            if (spread.effective <= last)
                spread.fromNextInstalment = false;
        }
    }
    return plan;
}

bool sameFigures(const StatementRow &a, const StatementRow &b)
{
    return a.date == b.date && a.kind == b.kind && a.payment == b.payment &&
           a.principal == b.principal && a.interest == b.interest && a.balance == b.balance;
}

// Nothing but the choices differs between the plan given and the one found.
void checkOnlyChoicesChanged(const LoanPlan &given, const LoanPlan &found, Date last)
{
    require(found.loan.principal == given.loan.principal && found.loan.rate == given.loan.rate &&
                found.loan.periods == given.loan.periods &&
                found.loan.method == given.loan.method &&
                found.loan.disbursed == given.loan.disbursed &&
                found.loan.firstDue == given.loan.firstDue &&
                found.rateChanges.size() == given.rateChanges.size() &&
                found.prepayments.size() == given.prepayments.size(),
            "识别规则 changed more than the choices");
    for (std::size_t i = 0; i < given.rateChanges.size(); ++i) {
        const Contract::RateChange &g = given.rateChanges[i], &f = found.rateChanges[i];
        require(f.effective == g.effective && f.rate == g.rate, "识别规则 moved a rate change", i);
        require(g.effective <= last ||
                    (f.fromNextInstalment == g.fromNextInstalment && f.recompute == g.recompute),
                "识别规则 changed a rate change after the statement", i);
    }
    for (std::size_t i = 0; i < given.prepayments.size(); ++i) {
        const Contract::Prepayment &g = given.prepayments[i], &f = found.prepayments[i];
        require(f.paid == g.paid && f.amount == g.amount, "识别规则 moved a prepayment", i);
        require((g.paid <= last && g.amount) ||
                    (f.adjust == g.adjust && f.recompute == g.recompute),
                "识别规则 changed a prepayment it does not weigh", i);
    }
}

void searchHiddenChoices(PlanDecoder &bytes, const LoanPlan &planted,
                         const Contract::Schedule &posted, bool plantedAccepted)
{
    // The statement: every row from a first day to a last, whole days only.
    const std::size_t count = posted.rows.size();
    std::size_t from = 0;
    if (bytes.pick(0, 5) == 5)
        from = static_cast<std::size_t>(bytes.pick(0, static_cast<int>(count) - 1));
    while (from > 0 && posted.rows[from - 1].date == posted.rows[from].date)
        --from;
    std::size_t to =
        bytes.pick(0, 2) == 0
            ? count
            : from + 1 +
                  static_cast<std::size_t>(bytes.pick(0, static_cast<int>(count - from) - 1));
    while (to < count && posted.rows[to].date == posted.rows[to - 1].date)
        ++to;
    // Now and then a statement without some of the figures.
    const int shown = bytes.pick(0, 5) == 5 ? bytes.pick(1, 14) : 15;
    BankStatement printed;
    for (std::size_t r = from; r < to; ++r) {
        const Contract::Posting &posting = posted.rows[r];
        StatementRow row;
        row.date = posting.date;
        row.kind = posting.kind == Contract::Kind::Prepayment ? RowKind::Prepayment
                   : posting.kind == Contract::Kind::PayOff   ? RowKind::PayOff
                                                              : RowKind::Instalment;
        // Named as banks name them: without a 摘要, a row of no interest
        // (a loan at 0 %) reads as a prepayment.
        row.summary = row.kind == RowKind::Prepayment ? "提前还款"
                      : row.kind == RowKind::PayOff   ? "结清"
                                                      : "正常还款";
        if (shown & 1)
            row.payment = posting.payment;
        if (shown & 2)
            row.principal = posting.principal;
        if (shown & 4)
            row.interest = posting.interest;
        if (shown & 8)
            row.balance = posting.balance;
        printed.rows.push_back(row);
    }

    // Printed and pasted, it reads back as the same statement.
    const StatementReading reading = readStatementText(statementText(printed));
    if (!reading.statement) {
        std::fprintf(stderr, "%s\n", reading.message.c_str());
        ContractChecks::fail("a printed statement does not read back");
    }
    const BankStatement &statement = *reading.statement;
    require(statement.rows.size() == printed.rows.size(), "rows lost in reading back");
    for (std::size_t r = 0; r < printed.rows.size(); ++r) {
        if (!sameFigures(statement.rows[r], printed.rows[r])) {
            std::fprintf(stderr, "printed: %sread:    %s",
                         statementText({{printed.rows[r]}}).c_str(),
                         statementText({{statement.rows[r]}}).c_str());
            ContractChecks::fail("a row read back otherwise", r);
        }
    }

    // The plan that printed it agrees with it everywhere, and its balance runs on.
    if (plantedAccepted) {
        const Reconciliation own = reconcile(statement, posted);
        require(own.differing.empty() && own.agreeing == statement.rows.size(),
                "the plan's own statement does not agree with it");
        require(!own.balanceBreak, "the plan's own statement has a balance break");
    }

    const Date last = statement.rows.back().date;
    const LoanPlan given = withChoicesHidden(planted, last);
    const std::optional<std::string> refused =
        Contract::check(given.loan, given.rateChanges, given.prepayments);
    const RuleSearchResult found = findRules(given, statement);
    if (refused) {
        require(found.problem == *refused && !found.reproduced, "a refused plan searched");
        return;
    }
    require(found.problem.empty(), "a plan check takes refused by 识别规则");
    require(found.schedulesRun <= MaxSchedulesRun, "识别规则 past its bound");
    // A whole statement shows every choice in the rows after it: the
    // combinations carried stay few, a thousand schedules or so for ten
    // events in one month. One of a statement that starts mid-loan carries
    // every state the events before its first row leave.
    if (from == 0 && shown == 15 && given.rateChanges.size() + given.prepayments.size() <= 12)
        require(found.schedulesRun <= WholeStatementSchedules,
                "识别规则 ran more schedules than a whole statement needs");
    // The most work so far, of any statement and of a whole one; and
    // MIVO_FUZZ_MOST=N keeps an input that needs more than N schedules as a
    // finding, to look at.
    static int most[2] = {0, 0};
    static const int keepPast =
        std::getenv("MIVO_FUZZ_MOST") ? std::atoi(std::getenv("MIVO_FUZZ_MOST")) : MaxSchedulesRun;
    const bool whole = from == 0 && shown == 15;
    if (found.schedulesRun > most[whole]) {
        most[whole] = found.schedulesRun;
        std::fprintf(stderr,
                     "识别规则, %s statement: %d schedules (%zu of %zu rows from %zu, %zu rate "
                     "changes, %zu prepayments, columns %d)\n",
                     whole ? "a whole" : "any", found.schedulesRun, statement.rows.size(), count,
                     from, given.rateChanges.size(), given.prepayments.size(), shown);
        require(found.schedulesRun <= keepPast, "识别规则 past MIVO_FUZZ_MOST");
    }
    checkOnlyChoicesChanged(given, found.plan, last);
    require(!Contract::check(found.plan.loan, found.plan.rateChanges, found.plan.prepayments),
            "识别规则 handed back a plan check refuses");
    const Contract::Schedule applied =
        Contract::schedule(found.plan.loan, found.plan.rateChanges, found.plan.prepayments);
    const Reconciliation again = reconcile(statement, applied);
    if (found.reproduced) {
        require(again.differing.empty() && again.agreeing == statement.rows.size(),
                "the rules found do not give every row");
        require(found.reconciliation.differing.empty(), "a reproduced statement that differs");
        if (plantedAccepted)
            require(found.choices.size() <= describeChoices(planted).size(),
                    "more changes than the bank's own choices");
    } else {
        require(!found.reconciliation.differing.empty() && !again.differing.empty(),
                "nothing found, yet the closest agrees everywhere");
        require(again.differing.front() == found.reconciliation.differing.front(),
                "the closest differs elsewhere than said");
        require(!closestSummary(found).empty(), "no words for the closest");
    }
    // Some combination of its options gives every row (the bank's): a search
    // that weighed them all has found one, and one that shows every figure
    // from the loan's first row is weighed whole.
    if (plantedAccepted) {
        require(found.reproduced || !found.complete, "识别规则 missed the bank's choices");
        if (from == 0 && shown == 15)
            require(found.complete, "识别规则 stopped short on a whole statement");
    }
    // Stopped by the clerk after a few schedules: it says so, hands back
    // only a plan check takes, and left to run it answers as before.
    if (bytes.pick(0, 7) == 7) {
        const int stopAfter = bytes.pick(0, 60);
        int asked = 0;
        const RuleSearchResult stopped =
            findRules(given, statement, [&] { return ++asked > stopAfter; });
        require(!stopped.cancelled || !stopped.complete, "a stopped search called complete");
        checkOnlyChoicesChanged(given, stopped.plan, last);
        require(
            !Contract::check(stopped.plan.loan, stopped.plan.rateChanges, stopped.plan.prepayments),
            "a stopped search handed back a plan check refuses");
        if (stopped.cancelled)
            require(stopped.schedulesRun <= stopAfter + 1, "a search that ran on after its stop");
        else
            require(stopped.reproduced == found.reproduced && stopped.choices == found.choices &&
                        stopped.schedulesRun == found.schedulesRun,
                    "the same search answered otherwise");
    }
}

std::string dayText(Date day)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d-%u-%u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// The plan an input decodes to, for reading a finding (MIVO_FUZZ_PLAN=1).
void printPlan(const LoanPlan &plan)
{
    const Contract::Loan &loan = plan.loan;
    std::fprintf(stderr,
                 "loan %lld fen, rate %d, %d periods, %s to %s, method %d, rounding %d/%d%s\n",
                 static_cast<long long>(loan.principal), loan.rate, loan.periods,
                 dayText(loan.disbursed).c_str(), dayText(loan.firstDue).c_str(),
                 static_cast<int>(loan.method), static_cast<int>(loan.rounding.instalment),
                 static_cast<int>(loan.rounding.interest), plan.floating ? ", floating" : "");
    for (const Contract::RateChange &change : plan.rateChanges)
        std::fprintf(stderr, "  rate %s %d next %d recompute %d\n",
                     dayText(change.effective).c_str(), change.rate, change.fromNextInstalment,
                     static_cast<int>(change.recompute));
    for (const Contract::Prepayment &prepayment : plan.prepayments)
        std::fprintf(stderr, "  prepay %s %lld adjust %d recompute %d\n",
                     dayText(prepayment.paid).c_str(),
                     static_cast<long long>(prepayment.amount.value_or(-1)),
                     static_cast<int>(prepayment.adjust), static_cast<int>(prepayment.recompute));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PlanDecoder bytes(data, size);
    const LoanPlan plan = bytes.plan();
    static const bool print = std::getenv("MIVO_FUZZ_PLAN") != nullptr;
    if (print)
        printPlan(plan);
    const bool inRange =
        ContractChecks::loanInRange(plan.loan) &&
        ContractChecks::eventsInRange(plan.loan, plan.rateChanges, plan.prepayments);
    const std::optional<std::string> refused =
        Contract::check(plan.loan, plan.rateChanges, plan.prepayments);
    require(!refused || !refused->empty(), "a refusal without words");
    Contract::ContractRun walk(plan.loan, plan.rateChanges, plan.prepayments);
    const Contract::Schedule posted = walk.run();
    if (!inRange) {
        // Out of range: refused, and the schedule (what a caller that did
        // not check gets) comes without a crash.
        require(refused.has_value(), "a field out of range accepted");
        (void)Contract::schedule(plan.loan, plan.rateChanges, plan.prepayments);
        return 0;
    }
    // In range, only what the walk finds is refused.
    require(refused.has_value() == (walk.problem().what != Contract::RunProblem::What::None),
            "refused for other than the walk's finding");
    const Contract::Schedule schedule =
        Contract::schedule(plan.loan, plan.rateChanges, plan.prepayments);
    ContractChecks::checkSchedule(plan.loan, schedule, !refused);
    require(schedule.rows.size() == posted.rows.size(), "check's walk and the schedule differ");
    searchHiddenChoices(bytes, plan, schedule, !refused);
    return 0;
}
