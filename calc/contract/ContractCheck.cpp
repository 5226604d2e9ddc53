/*
 * Validates a loan with its rate changes, prepayments and extras, and returns the first problem as
 * a message, or nothing when the contract can be computed. The order matters: the loan's own
 * fields come first, because event dates are measured against them, and a trial run through
 * ContractRun comes last, once the single values are in range. The run names its problem by kind
 * and prepayment index, and the text is made here. The date rule and a plain yes or no on the
 * loan's fields can also be asked for separately.
 */
#include "contract/ContractSchedule.h"

#include "contract/ContractArithmetic.h"
#include "contract/ContractRun.h"

// What check refuses, one message each in the window's style: what is
// wrong, with the event's date, and what to do about it. Nothing is
// computed for a contract it refuses.
namespace Contract {

namespace {

std::string daysText(int days)
{
    return std::to_string(days) + "天";
}

// "第2笔利率调整" for an event whose date cannot be read, "2023年1月1日 的利率调整" otherwise.
std::string eventName(const char *kind, Date day, std::size_t index)
{
    if (!day.ok())
        return "第" + std::to_string(index + 1) + "笔" + kind;
    return chineseDate(day) + " 的" + kind;
}

std::optional<std::string> checkLoanFields(const Loan &loan)
{
    // Amounts are in cents, so MaxPrincipal is 999999999.99元. The 64-bit guarantees in
    // ContractArithmetic.h hold only up to this bound and the ones on rate and first period below.
    if (loan.principal < 1 || loan.principal > MaxPrincipal)
        return "请正确输入贷款本金（0.01～999999999.99元）！";
    // 1 000 000 units are 100 %, so 999 999 is 99.9999 %. Zero is a valid rate.
    if (loan.rate < 0 || loan.rate > MaxRate)
        return "请正确输入年利率（0～99.9999%）！";
    if (loan.periods < 1 || loan.periods > MaxPeriods)
        return "请正确输入贷款期数（1～999）！";
    // An enum can hold a value that none of its enumerators names, so the choices are tested like
    // any other input.
    if (loan.method != Method::EqualInstalment && loan.method != Method::EqualPrincipal)
        return "请选择还款方式（等额本息或等额本金）！";
    if ((loan.rounding.instalment != InstalmentRounding::Up &&
         loan.rounding.instalment != InstalmentRounding::HalfUp) ||
        (loan.rounding.interest != InterestRounding::DownWithCarry &&
         loan.rounding.interest != InterestRounding::HalfUp))
        return "请选择月供和利息的舍入方式！";
    if (!loan.disbursed.ok())
        return "请正确输入放款日！";
    if (!loan.firstDue.ok())
        return "请正确输入首次还款日！";
    // Dates are counted in four-digit years, the last instalment's included:
    // further out the due dates would run past what a calendar date holds.
    if (loan.disbursed.year() < std::chrono::year{1} ||
        loan.disbursed.year() > std::chrono::year{9999})
        return "请正确输入放款日（1～9999年）！";
    // The last instalment falls periods − 1 months after the first. Counting the first month from
    // 0 as well gives the − 2: a first due date in November with 3 periods makes (11 + 3 − 2) / 12
    // = 1, January of the next year.
    const int firstMonth = static_cast<int>(static_cast<unsigned>(loan.firstDue.month()));
    const int lastYear =
        static_cast<int>(loan.firstDue.year()) + (firstMonth + loan.periods - 2) / 12;
    if (loan.firstDue.year() < std::chrono::year{1} || lastYear > 9999)
        return "最后一期还款日在9999年以后，请重新选择首次还款日或减少贷款期数！";
    // Counted in 30-day months, not calendar days: 15 January to 15 March is 60 and passes, 16
    // March is 61 and is refused. A first due date on or before the 放款日 gives less than 1 and is
    // caught by the same test.
    const int firstDays = dayCount30E360(loan.disbursed, loan.firstDue);
    if (firstDays < 1 || firstDays > MaxFirstPeriodDays) {
        return "首次还款日（" + chineseDate(loan.firstDue) + "）距放款日（" +
               chineseDate(loan.disbursed) + "）按每月30天计为" + daysText(firstDays) +
               "，须为1～60天，请重新选择首次还款日！";
    }
    return std::nullopt;
}

std::optional<std::string> checkEventDate(const Loan &loan, const char *kind, Date day,
                                          std::size_t index)
{
    const std::string name = eventName(kind, day, index);
    return eventDayProblem(loan, day, name + "：请正确输入日期！", name);
}

std::optional<std::string> checkRateChange(const Loan &loan, const RateChange &change,
                                           std::size_t index)
{
    // Once this has passed, the date can be read, so the messages below name the event by its date
    // and not by its number.
    if (auto problem = checkEventDate(loan, "利率调整", change.effective, index))
        return problem;
    const std::string name = eventName("利率调整", change.effective, index);
    if (change.rate < 0 || change.rate > MaxRate)
        return name + "：请正确输入新年利率（0～99.9999%）！";
    if (change.recompute != Recompute::FromPeriodStart &&
        change.recompute != Recompute::WithPeriodInterest)
        return name + "：请选择月供重算方式（按期初余额或按本期实计利息）！";
    return std::nullopt;
}

std::optional<std::string> checkPrepayment(const Loan &loan, const Prepayment &prepayment,
                                           std::size_t index)
{
    if (auto problem = checkEventDate(loan, "提前还款", prepayment.paid, index))
        return problem;
    const std::string name = eventName("提前还款", prepayment.paid, index);
    // No amount means 结清, which has nothing to range-check. An upper limit cannot be set here: it
    // is the balance on that day, which only the run knows.
    if (prepayment.amount && *prepayment.amount <= 0)
        return name + "：请正确输入还款金额（须大于0元）；如要全部还清，请选择“结清”！";
    // Asked of a 结清 too, so both choices must hold a valid value even when the loan ends with this
    // payment.
    if (prepayment.adjust != Adjust::LowerInstalment && prepayment.adjust != Adjust::ShortenTerm)
        return name + "：请选择减少月供或缩短期限！";
    if (prepayment.recompute != Recompute::FromPeriodStart &&
        prepayment.recompute != Recompute::WithPeriodInterest)
        return name + "：请选择月供重算方式（按期初余额或按本期实计利息）！";
    return std::nullopt;
}

// "2026年1月10日起的定期提前还款", or "第2笔定期提前还款" where its first day cannot be read.
std::string recurringName(const RecurringPrepayment &recurring, std::size_t index)
{
    if (!recurring.first.ok())
        return "第" + std::to_string(index + 1) + "笔定期提前还款";
    return chineseDate(recurring.first) + "起的定期提前还款";
}

std::optional<std::string> checkRecurring(const Loan &loan, const RecurringPrepayment &recurring,
                                          std::size_t index)
{
    // Only the first day is held to the loan's dates here; the later days that everyMonths and
    // count lead to are not compared with the last due date.
    const std::string name = recurringName(recurring, index);
    if (auto problem = eventDayProblem(loan, recurring.first, name + "：请正确输入首次日期！",
                                       name + "：首次日期"))
        return problem;
    if (recurring.everyMonths < 1 || recurring.everyMonths > MaxEveryMonths)
        return name + "：请正确输入间隔月数（1～120）！";
    if (recurring.count < 1 || recurring.count > MaxRecurringCount)
        return name + "：请正确输入次数（1～999）！";
    if (recurring.amount <= 0)
        return name + "：请正确输入每次金额（须大于0元）！";
    if (recurring.adjust != Adjust::LowerInstalment && recurring.adjust != Adjust::ShortenTerm)
        return name + "：请选择减少月供或缩短期限！";
    if (recurring.recompute != Recompute::FromPeriodStart &&
        recurring.recompute != Recompute::WithPeriodInterest)
        return name + "：请选择月供重算方式（按期初余额或按本期实计利息）！";
    return std::nullopt;
}

// Each field of the 违约金 is checked only where its kind reads it.
std::optional<std::string> checkPenalty(const Penalty &penalty)
{
    using K = Penalty::Kind;
    if (penalty.kind != K::None && penalty.kind != K::PercentOfAmount &&
        penalty.kind != K::MonthsOfInterest)
        return "违约金：请选择收取方式（无、按提前还款金额的百分比或按N个月利息）！";
    if (penalty.kind == K::PercentOfAmount && (penalty.percent < 0 || penalty.percent > MaxPercent))
        return "违约金：请正确输入提前还款金额的百分比（0～100%）！";
    if (penalty.kind == K::MonthsOfInterest &&
        (penalty.months < 1 || penalty.months > MaxPenaltyMonths))
        return "违约金：请正确输入利息月数（1～24个月）！";
    // This limit and the minimum are tested whatever the kind, None included, so they must be in
    // range even when nothing is charged.
    if (penalty.onlyWithinMonths < 0 || penalty.onlyWithinMonths > MaxWithinMonths)
        return "违约金：请正确输入收取期限（放款后0～999个月，0为不限）！";
    if (penalty.minimum < 0 || penalty.minimum > MaxPrincipal)
        return "违约金：请正确输入最低金额（0～999999999.99元）！";
    return std::nullopt;
}

// What only a walk through the loan shows: the balance on a prepayment's
// day, and the day the loan is paid off.
std::optional<std::string> checkAgainstBalance(const Loan &loan,
                                               const std::vector<RateChange> &changes,
                                               const std::vector<Prepayment> &prepayments,
                                               const Extras &extras)
{
    // The run does the same walk over balances as a real computation, and its problem is read only
    // after run() has finished.
    ContractRun run(loan, changes, prepayments, &extras);
    run.run();
    const RunProblem &problem = run.problem();
    if (problem.what == RunProblem::What::None)
        return std::nullopt;
    // The index points into the list as the caller gave it, so the run must report that position,
    // not one in date order, and not a recurring prepayment.
    const Prepayment &prepayment = prepayments[problem.prepayment];
    const std::string day = chineseDate(prepayment.paid);
    if (problem.what == RunProblem::What::AfterPayOff) {
        return day + " 的提前还款在贷款还清之后（贷款已于" + chineseDate(problem.paidOff) +
               "还清），请删除该笔提前还款或改早日期！";
    }
    // Whatever is left is an amount above the balance. The amount is read without a test, so a
    // problem of this kind must belong to a prepayment that has one.
    return day + " 的提前还款金额（" + CentsText(*prepayment.amount) + "元）超过当日贷款余额（" +
           CentsText(problem.balance) +
           "元），请改小金额；如要全部还清，请选择“结清”，一次还清余额及利息！";
}

} // namespace

std::optional<std::string> eventDayProblem(const Loan &loan, Date day, std::string unread,
                                           const std::string &subject)
{
    // The readable date comes first because the comparisons and messages below rely on it. The
    // loan's own dates must already have passed checkLoanFields.
    if (!day.ok())
        return unread;
    if (day <= loan.disbursed) {
        return subject + "在放款日（" + chineseDate(loan.disbursed) +
               "）当天或之前，请改为放款日之后的日期！";
    }
    const Date last = lastDueDate(loan);
    // Both ends are excluded: with a 放款日 of 10 January the first day allowed is 11 January, and
    // the last is the day before the final due date.
    if (day >= last) {
        return subject + "不在最后一期还款日（" + chineseDate(last) +
               "）之前，请改为该日之前的日期或删除该事项！";
    }
    return std::nullopt;
}

bool loanFieldsInRange(const Loan &loan)
{
    return !checkLoanFields(loan);
}

std::optional<std::string> check(const Loan &loan, const std::vector<RateChange> &changes,
                                 const std::vector<Prepayment> &prepayments)
{
    // The default Extras go through the penalty check like any others, so the defaults of Penalty
    // must stay within its ranges.
    return check(loan, changes, prepayments, Extras{});
}

std::optional<std::string> check(const Loan &loan, const std::vector<RateChange> &changes,
                                 const std::vector<Prepayment> &prepayments, const Extras &extras)
{
    // Must stay ahead of the loops, which compare each event with the 放款日 and the last due date.
    if (auto problem = checkLoanFields(loan))
        return problem;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (auto problem = checkRateChange(loan, changes[i], i))
            return problem;
    }
    for (std::size_t i = 0; i < prepayments.size(); ++i) {
        if (auto problem = checkPrepayment(loan, prepayments[i], i))
            return problem;
    }
    for (std::size_t i = 0; i < extras.recurring.size(); ++i) {
        if (auto problem = checkRecurring(loan, extras.recurring[i], i))
            return problem;
    }
    if (auto problem = checkPenalty(extras.penalty))
        return problem;
    // Reached only when every single value has passed, so the run never multiplies a balance, rate
    // or month count beyond the limits above.
    return checkAgainstBalance(loan, changes, prepayments, extras);
}

} // namespace Contract
