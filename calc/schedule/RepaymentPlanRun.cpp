#include "schedule/RepaymentPlanRun.h"

#include "base/CentRound.h"
#include "base/DueDates.h"
#include "base/LoanRules.h"
#include "schedule/RepaymentPlanEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace RepaymentPlan {

namespace {

// A prepayment that would leave less than this behind takes the whole
// balance: a balance typed as shown never leaves a row of 0.00 behind.
constexpr Extended HalfCent = 0.005L;
// How far "does not exceed today's instalment" may be off by rounding.
constexpr Extended RelativeTolerance = 1e-12L;

// A fresh level annuity of `balance` over `months` at monthly `rate`, in the
// same form as the main window's generator; its share then grows by 1 + r.
LoanRules::Annuity Amortise(Extended balance, int months, Extended rate)
{
    return LoanRules::LevelAnnuity(balance, rate, static_cast<std::uint32_t>(months));
}

// The fewest whole months, at most `limit`, whose level instalment does not
// exceed `ceiling`. The instalment falls as the months grow.
int MonthsForInstalment(Extended balance, Extended rate, Extended ceiling, int limit)
{
    const Extended allowed = ceiling * (1 + RelativeTolerance);
    int low = 1, high = limit;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (Amortise(balance, middle, rate).instalment <= allowed)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The fewest whole months, at most `limit`, whose share does not exceed
// `ceiling`.
int MonthsForShare(Extended balance, Extended ceiling, int limit)
{
    const Extended allowed = ceiling * (1 + RelativeTolerance);
    int months = static_cast<int>(std::clamp<Extended>(std::ceil(balance / allowed), 1, limit));
    while (months > 1 && balance / (months - 1) <= allowed)
        --months;
    while (months < limit && balance / months > allowed)
        ++months;
    return months;
}

// The state of one loan as its periods are run: what is owed, at what
// rate, over how many months, and the instalment's or share's rule.
struct LoanRun
{
    bool level = true;
    Extended balance = 0;
    Extended rate = 0;
    Extended annualRate = 0; // percent, for the 违约金's months of interest
    int monthsLeft = 0;
    LoanRules::Annuity annuity;
    Extended share = 0;

    LoanRun(const Plan &plan, const Loan &loan)
        : level(plan.repayMethod == 0), balance(loan.principal),
          rate(LoanRules::MonthlyRate(loan.annualRate)), annualRate(loan.annualRate),
          monthsLeft(std::max(plan.periodCount, 0))
    {
        if (monthsLeft > 0) {
            if (level)
                annuity = Amortise(balance, monthsLeft, rate);
            else
                share = loan.principal / monthsLeft;
        }
    }

    // One period's instalment, due on `due`.
    void pay(Row &row, int k, TDateTime due)
    {
        row.periodNo = k;
        row.dueDate = due;
        row.interestPart = balance * rate;
        row.prepaid = 0; // the rows' memory may hold an earlier plan
        row.penalty = 0;
        if (level) {
            row.principalPart = annuity.share;
            row.payment = annuity.instalment;
            annuity.share *= 1 + rate;
        } else {
            row.principalPart = share;
            row.payment = row.interestPart + row.principalPart;
        }
        balance -= row.principalPart;
        --monthsLeft;
    }

    // Interest from the next period on is at the new rate.
    void changeRate(const RateChange &change)
    {
        rate = LoanRules::MonthlyRate(change.annualRate);
        annualRate = change.annualRate;
        if (level)
            annuity = Amortise(balance, monthsLeft, rate);
    }

    // Paid on the due date, after its instalment and any earlier prepayment
    // of the same day; 违约金 on what it repays, at the rate from then on.
    void prepay(Row &row, const Prepayment &p, const Penalty &penalty)
    {
        Extended paid = std::min(p.amount, balance);
        if (balance - paid < HalfCent)
            paid = balance;
        row.prepaid += paid;
        if (penalty.kind != Penalty::Kind::None)
            row.penalty += PenaltyOn(penalty, p.afterPeriod, paid, annualRate);
        if (paid == balance) {
            balance = 0; // 结清
            monthsLeft = 0;
            return;
        }
        balance -= paid;
        if (p.adjustment == Adjustment::ShortenTerm) {
            monthsLeft = level ? MonthsForInstalment(balance, rate, annuity.instalment, monthsLeft)
                               : MonthsForShare(balance, share, monthsLeft);
        }
        if (level)
            annuity = Amortise(balance, monthsLeft, rate);
        else
            share = balance / monthsLeft;
    }
};

// Summed afterwards, in period order as the main window's generator sums
// them: inside the loop the four sums would not fit the x87 registers beside
// the balance and the annuity, and spilling them costs more than a second
// pass.
void SumRows(Schedule &schedule)
{
    Extended totalPrincipal = 0, totalInterest = 0, totalPayment = 0, totalPrepaid = 0;
    for (const Row &row : schedule.rows) {
        totalPrincipal += row.principalPart;
        totalInterest += row.interestPart;
        totalPayment += row.payment;
        totalPrepaid += row.prepaid;
    }
    schedule.totalPrincipal = totalPrincipal;
    schedule.totalInterest = totalInterest;
    schedule.totalPayment = totalPayment;
    schedule.totalPrepaid = totalPrepaid;
    Extended totalPenalty = 0;
    for (const Row &row : schedule.rows)
        totalPenalty += row.penalty;
    schedule.totalPenalty = totalPenalty;
}

// A figure written into every row alike, copied as its bytes: an 80-bit x87
// store costs several times a 16-byte copy.
class RowConstant
{
public:
    explicit RowConstant(Extended value) { std::memcpy(m_bytes, &value, sizeof value); }
    void writeTo(Extended &to) const { std::memcpy(&to, m_bytes, sizeof to); }

private:
    alignas(16) unsigned char m_bytes[sizeof(Extended)];
};

// Sums of the short path's rows, which prepay nothing. A level instalment is
// added from a register rather than read back from every row.
template <bool Level> void SumPlainRows(Schedule &schedule, Extended instalment)
{
    Extended totalPrincipal = 0, totalInterest = 0, totalPayment = 0;
    for (const Row &row : schedule.rows) {
        totalPrincipal += row.principalPart;
        totalInterest += row.interestPart;
        totalPayment += Level ? instalment : row.payment;
    }
    schedule.totalPrincipal = totalPrincipal;
    schedule.totalInterest = totalInterest;
    schedule.totalPayment = totalPayment;
    schedule.totalPrepaid = 0;
    schedule.totalPenalty = 0;
}

// The first period's share of the principal and, level, the instalment.
struct PlainStart
{
    Extended share = 0;
    Extended instalment = 0;
};

template <bool Level> PlainStart PlainStartOf(const Plan &plan, const Loan &loan, Extended rate)
{
    if (Level) {
        const LoanRules::Annuity annuity = Amortise(loan.principal, plan.periodCount, rate);
        return {annuity.share, annuity.instalment};
    }
    return {loan.principal / plan.periodCount, 0};
}

// The short path for a loan without events: a row per period, each figure by
// the same operations in the same order as LoanRun::pay and SumRows, so that
// every one is the same to the last bit. With `first` (the first loan's rows
// of the same length, run before), the whole's rows are written in the same
// pass, each the first loan's figure plus this one's, as Combine adds them,
// while this loan's figures are still at hand.
template <bool Level>
void RunPlainRows(const Plan &plan, const Loan &loan, Schedule &schedule, const Schedule *first,
                  Schedule *combined)
{
    const auto count = static_cast<std::size_t>(plan.periodCount);
    const Extended rate = LoanRules::MonthlyRate(loan.annualRate);
    const PlainStart start = PlainStartOf<Level>(plan, loan, rate);
    Extended share = start.share, balance = loan.principal;
    const Extended instalment = start.instalment;
    // A level loan pays its instalment every period, the first one too.
    const RowConstant payment(instalment);
    const RowConstant wholePayment(combined && Level ? first->rows[0].payment + instalment : 0);
    const RowConstant nothing(0);

    schedule.rows.resize(count);
    if (combined)
        combined->rows.resize(count);
    const FirstDue firstDue = FirstDueOf(plan.startDate);
    std::uint16_t year = firstDue.year, month = firstDue.month;
    TDateTime due = firstDue.date;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0)
            StepDueDate(year, month, due);
        const Extended interest = balance * rate;
        const Extended principal = share;
        Row &row = schedule.rows[k];
        row.periodNo = static_cast<int>(k + 1);
        row.dueDate = due;
        row.interestPart = interest;
        row.principalPart = principal;
        // Only the decreasing method's instalment changes from row to row.
        const Extended changing = Level ? 0 : interest + principal;
        if (Level) {
            payment.writeTo(row.payment);
            share *= 1 + rate;
        } else {
            row.payment = changing;
        }
        nothing.writeTo(row.prepaid); // the rows' memory may hold an earlier plan
        nothing.writeTo(row.penalty);
        balance -= principal;
        row.remaining = balance;
        if (combined) {
            const Row &part = first->rows[k];
            Row &whole = combined->rows[k];
            whole.periodNo = row.periodNo;
            whole.dueDate = due;
            whole.principalPart = part.principalPart + principal;
            whole.interestPart = part.interestPart + interest;
            if (Level)
                wholePayment.writeTo(whole.payment);
            else
                whole.payment = part.payment + changing;
            nothing.writeTo(whole.prepaid);
            nothing.writeTo(whole.penalty);
            whole.remaining = part.remaining + balance;
        }
    }
    SumPlainRows<Level>(schedule, instalment);
}

} // namespace

void RunPlainLoanInto(const Plan &plan, const Loan &loan, Schedule &schedule, const Schedule *first,
                      Schedule *combined)
{
    if (plan.repayMethod == 0)
        RunPlainRows<true>(plan, loan, schedule, first, combined);
    else
        RunPlainRows<false>(plan, loan, schedule, first, combined);
}

namespace {

// The prepayments of the plan's series that fall to `loan`, by period.
std::vector<Prepayment> SeriesOf(const Plan &plan, int loan)
{
    std::vector<Prepayment> series;
    if (!plan.recurring.empty()) {
        for (const Prepayment &p : ExpandRecurring(plan)) {
            if (p.loan == loan)
                series.push_back(p);
        }
    }
    return series;
}

} // namespace

std::optional<std::string> RunLoanInto(const Plan &plan, int loanIndex, Schedule &schedule)
{
    const std::vector<const RateChange *> changes = EventsOf(plan.rateChanges, loanIndex);
    const std::vector<const Prepayment *> prepayments = EventsOf(plan.prepayments, loanIndex);
    const std::vector<Prepayment> series = SeriesOf(plan, loanIndex);
    auto change = changes.begin();
    auto prepayment = prepayments.begin();
    auto recurring = series.cbegin();
    const Loan &loan = plan.loans[static_cast<std::size_t>(loanIndex)];
    LoanRun run(plan, loan);

    // Sized once, zeroed in one sweep, cut to the loan's own length at the end.
    schedule.rows.resize(static_cast<std::size_t>(run.monthsLeft));
    std::size_t rowsUsed = 0;
    // The due dates as the main window's generator steps them, in plain
    // locals: an object here costs the loop a third of its speed.
    const FirstDue first = FirstDueOf(plan.startDate);
    std::uint16_t year = first.year, month = first.month;
    TDateTime due = first.date;
    for (int k = 1; run.monthsLeft > 0; ++k) {
        if (k > 1)
            StepDueDate(year, month, due);
        Row &row = schedule.rows[static_cast<std::size_t>(k - 1)];
        run.pay(row, k, due);
        if (change != changes.end() && (*change)->afterPeriod == k) {
            if (run.monthsLeft == 0)
                return NoPeriodLeft(Describe(**change));
            run.changeRate(**change++);
        }
        if (prepayment != prepayments.end() && (*prepayment)->afterPeriod == k) {
            if (run.monthsLeft == 0)
                return NoPeriodLeft(Describe(**prepayment));
            // More than is owed is a typing error, not a 结清: say what is owed.
            if ((*prepayment)->amount != PayOffAmount &&
                (*prepayment)->amount - run.balance >= HalfCent)
                return Describe(**prepayment) + "：金额超过该期后的剩余本金" +
                       ShownMoneyText(run.balance) + "元，请改小金额，或选择结清！";
            run.prepay(row, **prepayment++, loan.penalty);
        }
        // A series' prepayment follows the day's one-off one; one that is at
        // least the balance pays the loan off, and the later ones, like those
        // after the last period, are dropped.
        for (; recurring != series.cend() && recurring->afterPeriod == k; ++recurring) {
            if (run.monthsLeft > 0)
                run.prepay(row, *recurring, loan.penalty);
        }
        row.remaining = run.balance;
        rowsUsed = static_cast<std::size_t>(k);
    }
    schedule.rows.resize(rowsUsed);
    SumRows(schedule);

    // Events after the loan's last period never apply.
    if (change != changes.end())
        return NoPeriodLeft(Describe(**change));
    if (prepayment != prepayments.end())
        return NoPeriodLeft(Describe(**prepayment));
    return std::nullopt;
}

} // namespace RepaymentPlan
