#pragma once

#include "contract/ContractExtras.h"
#include "contract/ContractSchedule.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Contract {

// What a walk through the loan finds that check refuses: the schedule
// itself goes on as well as it can (an amount above the balance pays it off).
struct RunProblem
{
    enum class What
    {
        None,
        AboveBalance,
        AfterPayOff
    };
    What what = What::None;
    std::size_t prepayment = 0; // index into the prepayments given
    Cents balance = 0;          // AboveBalance: the balance on its day
    Date paidOff{};             // AfterPayOff: the day the loan was paid off
};

// The loan's own fields as check takes them (its events apart).
bool loanFieldsInRange(const Loan &loan);

// An event acts on the loan only between the 放款日 and the last due date,
// both left out: a day on or before the one the loan is lent, or on or after
// its last instalment, is refused. `unread` is the message for a day that
// is not a date; the others begin with `subject` ("2023年1月1日 的利率调整").
std::optional<std::string> eventDayProblem(const Loan &loan, Date day, std::string unread,
                                           const std::string &subject);

// The walk's state just before it applies one event, which with the rows
// posted so far decides every row after it: two walks in the same state go
// on alike whatever the events still to come choose. For searching the
// choices (识别规则), which takes two such walks for one: whatever the walk
// carries from one event to the next and a later figure depends on belongs
// here (RuleSearchTest's comparison with trying every combination fails
// when something is missing).
struct RunState
{
    Cents balance = 0;
    RateUnits rate = 0;
    std::int64_t carry = 0;
    Cents instalment = 0;
    int lastPeriod = 0;
    int period = 0; // the period the event falls in, and how far into it the walk is
    int elapsed = 0;
    std::int64_t accrued = 0;
    Cents startInstalment = 0;
    RateUnits startRate = 0;
    bool deferredChange = false;
    // What the period's posting will recompute by: 0 nothing, else the
    // latest event's options that the recompute reads.
    int trigger = 0;
    RunProblem::What problem = RunProblem::What::None;
    std::size_t rowsPosted = 0;

    bool operator==(const RunState &) const = default;
};

// One walk through a loan, period by period, applying its events in date
// order, recurring prepayments and 违约金 included. check and schedule both
// use it.
class ContractRun
{
public:
    ContractRun(const Loan &loan, const std::vector<RateChange> &changes,
                const std::vector<Prepayment> &prepayments, const Extras *extras = nullptr);

    Schedule run();
    const RunProblem &problem() const { return m_problem; }

    // Records the state just before the walk applies rate change or
    // prepayment `index`; nothing is recorded when the loan ends first.
    void recordStateBefore(bool prepayment, std::size_t index) { m_watched = {prepayment, index}; }
    const std::optional<RunState> &recordedState() const { return m_recorded; }

private:
    // On one day, rate changes come first, then the one-off prepayments,
    // then the recurring ones.
    enum class Source
    {
        RateChange,
        OneOff,
        Recurring,
    };
    struct Event
    {
        Date date;
        int key = 0; // the date as one ordered number
        Source source = Source::RateChange;
        std::size_t index = 0; // order given, within its source
    };
    // The latest event of a period that changes the instalment or the term.
    struct Trigger
    {
        const RateChange *change = nullptr;
        const Prepayment *prepayment = nullptr;
    };
    struct Period
    {
        int number = 0;
        Date start, end;
        int endKey = 0;
        int days = 30;
        int elapsed = 0;           // days counted into parts so far
        std::int64_t accrued = 0;  // over AccrualDenominator
        Cents startInstalment = 0; // A (等额本金: the principal part) it started with
        RateUnits startRate = 0;
        Trigger trigger;
        bool deferredChange = false; // a rate change 月供下期调整
        std::vector<Segment> segments;
    };

    void sortEvents();
    void runPeriod(int number);
    Period startPeriod(int number, Date start, Date due, int endKey, int days);
    Date nextDueDate();
    int offsetOf(const Period &period, Date day) const;
    void closePart(Period &period, int offset, bool keepEmpty);
    void applyRateChange(Period &period, const Event &event);
    void applyPrepayment(Period &period, const Event &event);
    void payOff(Period &period, Date day);
    void post(Date day, Kind kind, int number, Cents principal, Cents interest,
              std::vector<Segment> &&segments, Cents penalty = 0);
    Cents penaltyFor(Date day, Cents repaid) const;
    const Prepayment &prepaymentOf(const Event &event) const;
    Cents postInterest(std::int64_t accrued);
    void postInstalment(Period &period);
    void postPlainPeriod(int number, Date due, int days);
    void recompute(const Period &period, Cents interest);
    void recomputeFromPeriodStart(const Period &period);
    void shortenTerm(const Period &period);
    Cents instalmentPrincipal(int number, int days, Cents interest) const;
    void applyDeferredChange(const Period &period, Cents balanceAtStart);
    void findLatePrepayment();
    void recordState(const Period &period);
    int triggerCode(const Trigger &trigger) const;

    int instalmentsLeft(int number) const { return m_lastPeriod - number + 1; }

    const Loan &m_loan;
    const std::vector<RateChange> &m_changes;
    const std::vector<Prepayment> &m_prepayments;
    std::vector<RecurringDue> m_recurring;
    Penalty m_penalty;
    std::vector<Event> m_events;
    std::size_t m_nextEvent = 0;

    Schedule m_schedule;
    Cents m_balance = 0;
    RateUnits m_rate = 0;
    std::int64_t m_carry = 0; // interest under a cent, over AccrualDenominator
    Cents m_instalment = 0;   // A, or the 等额本金 principal part
    int m_lastPeriod = 0;     // the term, as 缩短期限 leaves it
    Date m_previousDue;       // where the next period starts
    int m_dueYear = 0;        // the next due date's month, and the day it falls on
    unsigned m_dueMonth = 1;
    unsigned m_dueDay = 1;
    bool m_ended = false;
    Date m_paidOff{};
    RunProblem m_problem;
    std::optional<std::pair<bool, std::size_t>> m_watched;
    std::optional<RunState> m_recorded;
};

} // namespace Contract
