#include "schedule/RepaymentPlan.h"

#include "base/CentRound.h"
#include "base/DueDates.h"
#include "base/LoanRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace RepaymentPlan {

namespace {

// A prepayment that would leave less than this behind takes the whole
// balance: a balance typed as shown never leaves a row of 0.00 behind.
constexpr Extended HalfCent = 0.005L;
// How far "does not exceed today's instalment" may be off by rounding.
constexpr Extended RelativeTolerance = 1e-12L;

using LoanRules::InRange;

constexpr int MaxEveryPeriods = 120;
constexpr int MaxRecurringCount = 999;
constexpr int MaxPenaltyMonths = 24;
constexpr int MaxWithinPeriods = 999;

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

std::string PeriodText(int period)
{
    return "第" + std::to_string(period) + "期后";
}

std::string Describe(const char *kind, int loan, int afterPeriod, bool loanExists = true)
{
    return std::string(kind) + "（" + (loanExists ? LoanName(loan) + "，" : std::string()) +
           PeriodText(afterPeriod) + "）";
}

std::string Describe(const Prepayment &p, bool loanExists = true)
{
    return Describe("提前还款", p.loan, p.afterPeriod, loanExists);
}

std::string Describe(const RateChange &c, bool loanExists = true)
{
    return Describe("利率调整", c.loan, c.afterPeriod, loanExists);
}

template <typename Event>
std::vector<const Event *> EventsOf(const std::vector<Event> &all, int loan)
{
    std::vector<const Event *> events;
    for (const Event &event : all) {
        if (event.loan == loan)
            events.push_back(&event);
    }
    std::stable_sort(events.begin(), events.end(), [](const Event *a, const Event *b) {
        return a->afterPeriod < b->afterPeriod;
    });
    return events;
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

bool HasEvents(const Plan &plan, int loan)
{
    const auto ofLoan = [loan](const auto &event) { return event.loan == loan; };
    return std::any_of(plan.prepayments.begin(), plan.prepayments.end(), ofLoan) ||
           std::any_of(plan.rateChanges.begin(), plan.rateChanges.end(), ofLoan) ||
           std::any_of(plan.recurring.begin(), plan.recurring.end(), ofLoan);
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
    Extended share = 0, instalment = 0, balance = loan.principal;
    if (Level) {
        const LoanRules::Annuity annuity = Amortise(balance, plan.periodCount, rate);
        share = annuity.share;
        instalment = annuity.instalment;
    } else {
        share = loan.principal / plan.periodCount;
    }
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

void RunPlainLoanInto(const Plan &plan, const Loan &loan, Schedule &schedule,
                      const Schedule *first = nullptr, Schedule *combined = nullptr)
{
    if (plan.repayMethod == 0)
        RunPlainRows<true>(plan, loan, schedule, first, combined);
    else
        RunPlainRows<false>(plan, loan, schedule, first, combined);
}

std::string NoPeriodLeft(const std::string &event)
{
    return event + "：该期后贷款已无剩余期数，请改小第几期后！";
}

// Runs one loan into `schedule`, reusing its rows' memory; gives the first
// event that cannot apply.
std::optional<std::string> RunLoanInto(const Plan &plan, int loanIndex, Schedule &schedule)
{
    const std::vector<const RateChange *> changes = EventsOf(plan.rateChanges, loanIndex);
    const std::vector<const Prepayment *> prepayments = EventsOf(plan.prepayments, loanIndex);
    std::vector<Prepayment> series;
    if (!plan.recurring.empty()) {
        for (const Prepayment &p : ExpandRecurring(plan)) {
            if (p.loan == loanIndex)
                series.push_back(p);
        }
    }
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

std::string Describe(const RecurringPrepayment &r, bool loanExists = true)
{
    return std::string("定期提前还款（") + (loanExists ? LoanName(r.loan) + "，" : std::string()) +
           "首次" + PeriodText(r.firstAfterPeriod) + "）";
}

std::optional<std::string> CheckRecurring(const Plan &plan, const RecurringPrepayment &r,
                                          bool loanExists)
{
    const std::string name = Describe(r, loanExists);
    if (!loanExists)
        return name + "：所选贷款不存在，请选择已输入的贷款！";
    if (r.firstAfterPeriod < 1)
        return name + "：请正确输入首次在第几期后（至少为1）！";
    if (r.firstAfterPeriod >= plan.periodCount) {
        return name + "：首次不在最后一期（第" + std::to_string(plan.periodCount) +
               "期）之前，请改小首次在第几期后或删除该事项！";
    }
    if (r.everyPeriods < 1 || r.everyPeriods > MaxEveryPeriods)
        return name + "：请正确输入间隔期数（1～120）！";
    if (r.count < 1 || r.count > MaxRecurringCount)
        return name + "：请正确输入次数（1～999）！";
    if (!(r.amount > 0) || r.amount > LoanRules::MaxPrincipal)
        return name + "：请正确输入每次金额（须大于0元）！";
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
    if (penalty.onlyWithinPeriods < 0 || penalty.onlyWithinPeriods > MaxWithinPeriods)
        return name + "：请正确输入收取期限（放款后0～999期，0为不限）！";
    if (!InRange(penalty.minimum, 0, LoanRules::MaxPrincipal))
        return name + "：请正确输入最低金额（0～999999999.00元）！";
    return std::nullopt;
}

std::optional<std::string> CheckFields(const Plan &plan)
{
    if (auto problem = LoanRules::LoanCountProblem(plan.loans.size()))
        return problem;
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

    const auto loanExists = [&plan](int loan) {
        return loan >= 0 && static_cast<std::size_t>(loan) < plan.loans.size();
    };
    for (const RateChange &c : plan.rateChanges) {
        if (!loanExists(c.loan))
            return Describe(c, false) + "：所选贷款不存在，请选择已输入的贷款！";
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

    // Two events of one kind for one loan and period.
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

// Totals of the whole, as Combine adds them.
void SumLoans(Result &result)
{
    Schedule &combined = result.combined;
    combined.totalPrincipal = combined.totalInterest = 0;
    combined.totalPayment = combined.totalPrepaid = combined.totalPenalty = 0;
    for (const Schedule &loan : result.perLoan) {
        combined.totalPrincipal += loan.totalPrincipal;
        combined.totalInterest += loan.totalInterest;
        combined.totalPayment += loan.totalPayment;
        combined.totalPrepaid += loan.totalPrepaid;
        combined.totalPenalty += loan.totalPenalty;
    }
}

// Row k of the whole adds the loans' rows k; a loan that has ended adds
// nothing. The longest loan holds every period's number and due date.
void Combine(Result &result)
{
    SumLoans(result);
    Schedule &combined = result.combined;
    const auto longest = std::max_element(
        result.perLoan.begin(), result.perLoan.end(),
        [](const Schedule &a, const Schedule &b) { return a.rows.size() < b.rows.size(); });
    if (longest == result.perLoan.end()) {
        combined.rows.clear();
        return;
    }
    if (result.perLoan.size() == 2) {
        // Two loans, the whole in one pass: each figure the same sum as
        // copying the longest and adding the other to it.
        const std::vector<Row> &rows = longest->rows;
        const std::vector<Row> &other =
            result.perLoan[longest == result.perLoan.begin() ? 1 : 0].rows;
        combined.rows.resize(rows.size());
        Row *out = combined.rows.data();
        for (std::size_t k = 0; k < other.size(); ++k) {
            const Row &a = rows[k], &b = other[k];
            out[k].periodNo = a.periodNo;
            out[k].dueDate = a.dueDate;
            out[k].principalPart = a.principalPart + b.principalPart;
            out[k].interestPart = a.interestPart + b.interestPart;
            out[k].payment = a.payment + b.payment;
            out[k].prepaid = a.prepaid + b.prepaid;
            out[k].remaining = a.remaining + b.remaining;
            out[k].penalty = a.penalty + b.penalty;
        }
        std::copy(rows.begin() + static_cast<std::ptrdiff_t>(other.size()), rows.end(),
                  out + other.size());
        return;
    }
    combined.rows = longest->rows;
    for (const Schedule &loan : result.perLoan) {
        if (&loan == &*longest)
            continue;
        for (std::size_t k = 0; k < loan.rows.size(); ++k) {
            Row &row = combined.rows[k];
            const Row &part = loan.rows[k];
            row.principalPart += part.principalPart;
            row.interestPart += part.interestPart;
            row.payment += part.payment;
            row.prepaid += part.prepaid;
            row.remaining += part.remaining;
            row.penalty += part.penalty;
        }
    }
}

void CalculateInto(const Plan &plan, Result &result, bool shortPaths)
{
    const std::size_t loans = plan.loans.size();
    result.perLoan.resize(loans);
    const bool plain = shortPaths && plan.periodCount > 0 && plan.prepayments.empty() &&
                       plan.rateChanges.empty() && plan.recurring.empty();
    if (plain && loans == 2) {
        // Both loans run their full term: the second one's pass writes the
        // whole too.
        RunPlainLoanInto(plan, plan.loans[0], result.perLoan[0]);
        RunPlainLoanInto(plan, plan.loans[1], result.perLoan[1], &result.perLoan[0],
                         &result.combined);
        SumLoans(result);
        return;
    }
    for (std::size_t i = 0; i < loans; ++i) {
        const int loan = static_cast<int>(i);
        if (shortPaths && plan.periodCount > 0 && !HasEvents(plan, loan))
            RunPlainLoanInto(plan, plan.loans[i], result.perLoan[i]);
        else
            RunLoanInto(plan, loan, result.perLoan[i]);
    }
    Combine(result);
}

} // namespace

std::vector<Prepayment> ExpandRecurring(const Plan &plan)
{
    std::vector<Prepayment> expanded;
    for (const RecurringPrepayment &r : plan.recurring) {
        if (r.firstAfterPeriod < 1 || r.everyPeriods < 1 || !(r.amount > 0))
            continue;
        const int count = std::min(r.count, MaxRecurringCount);
        for (std::int64_t k = 0; k < count; ++k) {
            const std::int64_t period = r.firstAfterPeriod + k * r.everyPeriods;
            if (period >= plan.periodCount)
                break;
            expanded.push_back({r.loan, static_cast<int>(period), r.amount, r.adjustment});
        }
    }
    std::stable_sort(
        expanded.begin(), expanded.end(),
        [](const Prepayment &a, const Prepayment &b) { return a.afterPeriod < b.afterPeriod; });
    return expanded;
}

// 违约金 is charged on the principal a prepayment repays when it follows a
// period before the one it is limited to (none: always): a percentage of
// it, or months of interest on it at the rate from then on, rounded to the
// cent as shown, then at least the minimum.
Extended PenaltyOn(const Penalty &penalty, int afterPeriod, Extended repaid, Extended annualRate)
{
    if (penalty.kind != Penalty::Kind::PercentOfAmount &&
        penalty.kind != Penalty::Kind::MonthsOfInterest)
        return 0;
    if (penalty.onlyWithinPeriods > 0 && afterPeriod >= penalty.onlyWithinPeriods)
        return 0;
    const Extended charged = penalty.kind == Penalty::Kind::PercentOfAmount
                                 ? repaid * penalty.percent / 100
                                 : repaid * annualRate / 100 / 12 * penalty.months;
    return std::max<Extended>(CentRound(charged), CentRound(penalty.minimum));
}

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
        if (std::optional<std::string> problem = RunLoanInto(plan, static_cast<int>(i), scratch))
            return problem;
    }
    return std::nullopt;
}

Result Calculate(const Plan &plan)
{
    Result result;
    Calculate(plan, result);
    return result;
}

void Calculate(const Plan &plan, Result &result)
{
    CalculateInto(plan, result, true);
}

void CalculateEveryLoanByEvents(const Plan &plan, Result &result)
{
    CalculateInto(plan, result, false);
}

} // namespace RepaymentPlan
