#include "contract/ContractRun.h"

#include "base/DueDates.h"
#include "contract/ContractArithmetic.h"

#include <algorithm>
#include <utility>

namespace Contract {

namespace {

// A date as one number in date order, for the comparisons made every period.
int dayKey(Date day)
{
    return static_cast<int>(day.year()) * 512 +
           static_cast<int>(static_cast<unsigned>(day.month())) * 32 +
           static_cast<int>(static_cast<unsigned>(day.day()));
}

} // namespace

ContractRun::ContractRun(const Loan &loan, const std::vector<RateChange> &changes,
                         const std::vector<Prepayment> &prepayments, const Extras *extras)
    : m_loan(loan), m_changes(changes), m_prepayments(prepayments), m_balance(loan.principal),
      m_rate(loan.rate), m_lastPeriod(loan.periods), m_previousDue(loan.disbursed),
      m_dueYear(static_cast<int>(loan.firstDue.year())),
      m_dueMonth(static_cast<unsigned>(loan.firstDue.month())),
      m_dueDay(static_cast<unsigned>(loan.firstDue.day()))
{
    // Past the ranges check holds a loan to, a period's accrual would not
    // fit 64 bits: such a loan posts nothing.
    if (!loanFieldsInRange(loan)) {
        m_lastPeriod = 0;
        return;
    }
    m_instalment =
        loan.method == Method::EqualInstalment
            ? annuityInstalment(loan.principal, loan.rate, loan.periods, loan.rounding.instalment)
            : equalPrincipalPart(loan.principal, loan.periods);
    if (extras) {
        // Only a loan whose last due date can be told has recurring days.
        if (loan.periods >= 1 && loan.periods <= MaxPeriods && loan.disbursed.ok() &&
            loan.firstDue.ok())
            m_recurring = recurringDue(loan, extras->recurring);
        m_penalty = extras->penalty;
    }
    sortEvents();
}

void ContractRun::sortEvents()
{
    m_events.reserve(m_changes.size() + m_prepayments.size() + m_recurring.size());
    for (std::size_t i = 0; i < m_changes.size(); ++i) {
        m_events.push_back(
            {m_changes[i].effective, dayKey(m_changes[i].effective), Source::RateChange, i});
    }
    for (std::size_t i = 0; i < m_prepayments.size(); ++i)
        m_events.push_back(
            {m_prepayments[i].paid, dayKey(m_prepayments[i].paid), Source::OneOff, i});
    for (std::size_t i = 0; i < m_recurring.size(); ++i) {
        const Date day = m_recurring[i].prepayment.paid;
        m_events.push_back({day, dayKey(day), Source::Recurring, i});
    }
    std::sort(m_events.begin(), m_events.end(), [](const Event &a, const Event &b) {
        if (a.key != b.key)
            return a.key < b.key;
        if (a.source != b.source)
            return a.source < b.source;
        return a.index < b.index;
    });
}

Schedule ContractRun::run()
{
    m_schedule.rows.reserve(static_cast<std::size_t>(m_lastPeriod) + m_prepayments.size() +
                            m_recurring.size());
    for (int number = 1; number <= m_lastPeriod && !m_ended; ++number)
        runPeriod(number);
    findLatePrepayment();
    return std::move(m_schedule);
}

void ContractRun::runPeriod(int number)
{
    const Date start = m_previousDue;
    const Date due = nextDueDate();
    m_previousDue = due;
    const int endKey = dayKey(due);
    // Every period counts 30 days but the first, which counts 30E/360 days
    // from the 放款日.
    const int days = number == 1 ? std::max(0, dayCount30E360(start, due)) : 30;
    // An event on a due date belongs to the period that starts that day.
    if (m_nextEvent == m_events.size() || m_events[m_nextEvent].key >= endKey) {
        postPlainPeriod(number, due, days);
        return;
    }
    Period period = startPeriod(number, start, due, endKey, days);
    while (!m_ended && m_nextEvent < m_events.size() && m_events[m_nextEvent].key < period.endKey) {
        const Event event = m_events[m_nextEvent++];
        if (m_watched && m_watched->second == event.index &&
            event.source == (m_watched->first ? Source::OneOff : Source::RateChange))
            recordState(period);
        if (event.source == Source::RateChange)
            applyRateChange(period, event);
        else
            applyPrepayment(period, event);
    }
    if (m_ended)
        return;
    // The last part takes what remains of the period, even 0 days: an
    // instalment posts the rate of its period's last part.
    closePart(period, period.days, true);
    postInstalment(period);
}

ContractRun::Period ContractRun::startPeriod(int number, Date start, Date due, int endKey, int days)
{
    Period period;
    period.number = number;
    period.start = start;
    period.end = due;
    period.endKey = endKey;
    period.days = days;
    period.startInstalment = m_instalment;
    period.startRate = m_rate;
    return period;
}

// dueDate's rule walked month by month, without its division per period.
Date ContractRun::nextDueDate()
{
    if (m_dueMonth > 12) {
        m_dueMonth = 1;
        ++m_dueYear;
    }
    // Every month has the days up to the 28th.
    const unsigned day =
        m_dueDay <= 28
            ? m_dueDay
            : std::min(m_dueDay, DaysInMonth(static_cast<unsigned>(m_dueYear), m_dueMonth));
    const Date due{std::chrono::year{m_dueYear}, std::chrono::month{m_dueMonth},
                   std::chrono::day{day}};
    ++m_dueMonth;
    return due;
}

int ContractRun::offsetOf(const Period &period, Date day) const
{
    return std::clamp(dayCount30E360(period.start, day), period.elapsed, period.days);
}

void ContractRun::closePart(Period &period, int offset, bool keepEmpty)
{
    const int days = offset - period.elapsed;
    period.elapsed = offset;
    if (days == 0 && !keepEmpty)
        return;
    period.accrued += m_balance * m_rate * days;
    // Two parts alike (a rate changed and changed back the same day) are one.
    if (!period.segments.empty() && period.segments.back().rate == m_rate &&
        period.segments.back().balance == m_balance)
        period.segments.back().days += days;
    else
        period.segments.push_back({days, m_rate, m_balance});
}

void ContractRun::applyRateChange(Period &period, const Event &event)
{
    const RateChange &change = m_changes[event.index];
    // The same rate changes nothing, not even the split; a rate out of
    // range is check's to refuse.
    if (change.rate == m_rate || change.rate < 0 || change.rate > MaxRate)
        return;
    closePart(period, offsetOf(period, event.date), false);
    m_rate = change.rate;
    // 等额本金: a rate change moves only the interest, and the period's
    // prepayment, earlier or not, still recomputes its part or its term.
    if (m_loan.method == Method::EqualPrincipal)
        return;
    if (change.fromNextInstalment)
        period.deferredChange = true;
    else
        period.trigger = {&change, nullptr};
}

const Prepayment &ContractRun::prepaymentOf(const Event &event) const
{
    return event.source == Source::OneOff ? m_prepayments[event.index]
                                          : m_recurring[event.index].prepayment;
}

void ContractRun::applyPrepayment(Period &period, const Event &event)
{
    const Prepayment &prepayment = prepaymentOf(event);
    if (prepayment.amount && *prepayment.amount <= 0)
        return; // check refuses it
    closePart(period, offsetOf(period, event.date), false);
    // A recurring prepayment of at least the balance pays it off; a one-off
    // above it is check's to refuse, and pays it off meanwhile.
    if (!prepayment.amount || *prepayment.amount >= m_balance) {
        if (event.source == Source::OneOff && prepayment.amount && *prepayment.amount > m_balance &&
            m_problem.what == RunProblem::What::None)
            m_problem = {RunProblem::What::AboveBalance, event.index, m_balance, {}};
        payOff(period, event.date);
        return;
    }
    // The interest the amount accrued up to today stays in the period's
    // accrual, posted at its due date.
    const Cents amount = *prepayment.amount;
    m_balance -= amount;
    post(event.date, Kind::Prepayment, period.number, amount, 0, {},
         penaltyFor(event.date, amount));
    period.trigger = {nullptr, &prepayment};
}

void ContractRun::payOff(Period &period, Date day)
{
    closePart(period, period.elapsed, true);
    const Cents interest = postInterest(period.accrued);
    const Cents principal = m_balance;
    m_balance = 0;
    post(day, Kind::PayOff, period.number, principal, interest, std::move(period.segments),
         penaltyFor(day, principal));
    m_ended = true;
    m_paidOff = day;
}

// The 违约金 of a prepayment or 结清: on the principal it repays, at the
// rate in force after the day's rate changes.
Cents ContractRun::penaltyFor(Date day, Cents repaid) const
{
    return penaltyOn(m_loan, m_penalty, day, repaid, m_rate);
}

// A row with the balance and rate as they now stand.
void ContractRun::post(Date day, Kind kind, int number, Cents principal, Cents interest,
                       std::vector<Segment> &&segments, Cents penalty)
{
    // Braces, not emplace_back's parentheses: clang 14 cannot build an aggregate from them.
    m_schedule.rows.push_back(Posting{day, kind, number, principal + interest, principal, interest,
                                      m_balance, m_rate, std::move(segments), penalty});
    m_schedule.totalPrincipal += principal;
    m_schedule.totalInterest += interest;
    m_schedule.totalPaid += principal + interest;
    m_schedule.totalPenalty += penalty;
}

Cents ContractRun::postInterest(std::int64_t accrued)
{
    if (m_loan.rounding.interest == InterestRounding::HalfUp)
        return divideHalfUp(accrued, AccrualDenominator); // nothing carried
    // 利息不足一分结转: rounded down, the rest carried into the next period.
    const std::int64_t owed = accrued + m_carry;
    m_carry = owed % AccrualDenominator;
    return divideDown(owed, AccrualDenominator);
}

void ContractRun::postInstalment(Period &period)
{
    const Cents interest = postInterest(period.accrued);
    const Cents balanceBefore = m_balance;
    recompute(period, interest);
    const Cents principal = instalmentPrincipal(period.number, period.days, interest);
    m_balance -= principal;
    post(period.end, Kind::Instalment, period.number, principal, interest,
         std::move(period.segments));
    if (period.deferredChange && !period.trigger.change && !period.trigger.prepayment)
        applyDeferredChange(period, balanceBefore);
    if (m_balance == 0) {
        m_ended = true;
        m_paidOff = period.end;
    }
}

// Most months: one part, nothing to recompute, no state beyond the walk's
// own to carry through the period.
void ContractRun::postPlainPeriod(int number, Date due, int days)
{
    std::vector<Segment> segments{{days, m_rate, m_balance}};
    const Cents interest = postInterest(m_balance * m_rate * days);
    m_balance -= instalmentPrincipal(number, days, interest);
    post(due, Kind::Instalment, number, segments.front().balance - m_balance, interest,
         std::move(segments));
    if (m_balance == 0) {
        m_ended = true;
        m_paidOff = due;
    }
}

// Once a period, after its interest is posted, by its latest event that
// changes the instalment or the term (by date, then by order given).
void ContractRun::recompute(const Period &period, Cents interest)
{
    const Trigger &trigger = period.trigger;
    if (!trigger.change && !trigger.prepayment)
        return;
    if (trigger.prepayment && trigger.prepayment->adjust == Adjust::ShortenTerm) {
        shortenTerm(period);
        return;
    }
    if (m_loan.method == Method::EqualPrincipal) {
        // Only a prepayment comes here: a rate change moves only the
        // interest (applyRateChange).
        m_instalment = equalPrincipalPart(m_balance, instalmentsLeft(period.number));
        return;
    }
    const Recompute how =
        trigger.change ? trigger.change->recompute : trigger.prepayment->recompute;
    // A first period of other than 30 days has no month's interest to
    // spread: it recomputes from its start.
    if (how == Recompute::WithPeriodInterest && period.days == 30)
        m_instalment = withPeriodInterestInstalment(m_balance, interest, m_rate,
                                                    instalmentsLeft(period.number),
                                                    m_loan.rounding.instalment);
    else
        recomputeFromPeriodStart(period);
}

void ContractRun::recomputeFromPeriodStart(const Period &period)
{
    const int left = instalmentsLeft(period.number);
    m_instalment = m_loan.method == Method::EqualInstalment
                       ? annuityInstalment(m_balance, m_rate, left, m_loan.rounding.instalment)
                       : equalPrincipalPart(m_balance, left);
}

// 缩短期限: the instalment the period started with stays, the term
// shrinks to what it needs; where it would not shrink, the instalment moves.
void ContractRun::shortenTerm(const Period &period)
{
    const Cents kept = period.startInstalment;
    std::optional<std::int64_t> term;
    if (m_loan.method == Method::EqualInstalment)
        term = termForInstalment(kept, m_balance, m_rate);
    else if (kept > 0)
        term = divideUp(m_balance, kept);
    if (term && *term < instalmentsLeft(period.number)) {
        m_lastPeriod = period.number + static_cast<int>(std::max<std::int64_t>(*term, 1)) - 1;
        return;
    }
    recomputeFromPeriodStart(period);
}

Cents ContractRun::instalmentPrincipal(int number, int days, Cents interest) const
{
    if (number >= m_lastPeriod)
        return m_balance; // the last instalment pays exactly what is left
    Cents due = m_instalment;
    if (m_loan.method == Method::EqualInstalment) {
        // A first period of other than 30 days posts the principal a
        // 30-day month would: the instalment less ⌊B·i⌋.
        due -= days == 30 ? interest : monthInterest(m_balance, m_rate);
    }
    return std::clamp<Cents>(due, 0, m_balance);
}

// 月供下期调整: the period paid its old instalment; from the next due date
// the instalment is the annuity of the balance the old rate would have left.
void ContractRun::applyDeferredChange(const Period &period, Cents balanceAtStart)
{
    if (period.number >= m_lastPeriod || m_balance == 0)
        return;
    const Cents oldPrincipal = std::max<Cents>(
        0, period.startInstalment - monthInterest(balanceAtStart, period.startRate));
    Cents base = balanceAtStart - oldPrincipal;
    // The old instalment would have paid the loan off: take what is left.
    if (base <= 0)
        base = m_balance;
    m_instalment = annuityInstalment(base, m_rate, instalmentsLeft(period.number) - 1,
                                     m_loan.rounding.instalment);
}

// Only the options the posting's recompute reads: 缩短期限 keeps the
// instalment or recomputes from the period's start, and 等额本金 recomputes
// its part one way.
int ContractRun::triggerCode(const Trigger &trigger) const
{
    if (trigger.change)
        return 1 + static_cast<int>(trigger.change->recompute);
    if (!trigger.prepayment)
        return 0;
    if (trigger.prepayment->adjust == Adjust::ShortenTerm)
        return 3;
    if (m_loan.method == Method::EqualPrincipal)
        return 4;
    return 5 + static_cast<int>(trigger.prepayment->recompute);
}

void ContractRun::recordState(const Period &period)
{
    m_recorded = RunState{m_balance,
                          m_rate,
                          m_carry,
                          m_instalment,
                          m_lastPeriod,
                          period.number,
                          period.elapsed,
                          period.accrued,
                          period.startInstalment,
                          period.startRate,
                          period.deferredChange,
                          triggerCode(period.trigger),
                          m_problem.what,
                          m_schedule.rows.size()};
}

void ContractRun::findLatePrepayment()
{
    if (!m_ended || m_problem.what != RunProblem::What::None)
        return;
    // Recurring prepayments after the pay-off are dropped, not refused.
    for (std::size_t i = m_nextEvent; i < m_events.size(); ++i) {
        if (m_events[i].source == Source::OneOff) {
            m_problem = {RunProblem::What::AfterPayOff, m_events[i].index, 0, m_paidOff};
            return;
        }
    }
}

} // namespace Contract
