#pragma once

// By its path from here: this header is also compiled from outside the repo,
// without the repo's include path.
#include "../base/Cents.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// 合同口径: the schedule a bank posts under the contract. Whole cents
// posted, rates in 0.0001 % a year, 30E/360 days, interest accrued as an
// exact fraction of a cent; the LPR and its 加点 give the rate changes.
namespace Contract {
using ::Cents;
using RateUnits = std::int32_t; // 0.0001 % a year
using Date = std::chrono::year_month_day;

enum class Method
{
    EqualInstalment, // 等额本息
    EqualPrincipal,  // 等额本金
};
enum class Recompute
{
    FromPeriodStart,    // 按期初余额
    WithPeriodInterest, // 按本期实计利息
};
enum class Adjust
{
    LowerInstalment, // 减少月供
    ShortenTerm,     // 缩短期限
};
enum class Kind
{
    Instalment, // 月供
    Prepayment, // 提前还款
    PayOff,     // 结清
};

// How a bank rounds, for reading its statements: the defaults are this
// engine's rules; HalfUp replaces the ceil of every instalment computed, or
// the floor with carry of every interest posted (结清 included) with a plain
// half-up round that carries nothing.
enum class InstalmentRounding
{
    Up,     // 月供：进位到分
    HalfUp, // 月供：四舍五入
};
enum class InterestRounding
{
    DownWithCarry, // 利息：舍去并结转
    HalfUp,        // 利息：四舍五入（不结转）
};
struct Rounding
{
    InstalmentRounding instalment = InstalmentRounding::Up;
    InterestRounding interest = InterestRounding::DownWithCarry;
};

struct Loan
{
    Cents principal = 0; // 1 fen .. 99 999 999 999 fen
    RateUnits rate = 0;  // in force on the 放款日; 0 .. 999999
    int periods = 0;     // 1 .. 999 instalments
    Date disbursed;      // 放款日
    Date firstDue;       // 首次还款日: days(放款日, 首次还款日) from 1 to 60
    Method method = Method::EqualInstalment;
    Rounding rounding;
};

// The rate in force from `effective` on.
struct RateChange
{
    Date effective;
    RateUnits rate = 0;
    bool fromNextInstalment = false; // the instalment changes from the next due date (月供下期调整)
    Recompute recompute = Recompute::FromPeriodStart;
};

struct Prepayment
{
    Date paid;
    std::optional<Cents> amount; // nothing: 结清, the whole balance and its interest to that day
    Adjust adjust = Adjust::LowerInstalment;
    Recompute recompute = Recompute::WithPeriodInterest;
};

// How an interest was counted: days at a rate on a balance.
struct Segment
{
    int days = 0;
    RateUnits rate = 0;
    Cents balance = 0;
};

struct Posting
{
    Date date;
    Kind kind = Kind::Instalment;
    int period = 0; // 1-based due number; a prepayment carries the period it falls in
    Cents payment = 0, principal = 0, interest = 0, balance = 0; // balance after this posting
    RateUnits rate = 0;            // its period's last part's, or the day's after its rate changes
    std::vector<Segment> segments; // one for a plain month; one per part of a split month
    Cents penalty = 0; // 违约金 charged with a prepayment or 结清; not part of `payment`
};

struct Schedule
{
    std::vector<Posting> rows; // in date order; a prepayment before the instalment of its period
    Cents totalPrincipal = 0, totalInterest = 0, totalPaid = 0; // totalPaid without 违约金
    Cents totalPenalty = 0;
};

// The first problem, as the window's message (UTF-8), naming the field or the event and its date.
std::optional<std::string> check(const Loan &, const std::vector<RateChange> &,
                                 const std::vector<Prepayment> &);
Schedule schedule(const Loan &, const std::vector<RateChange> &, const std::vector<Prepayment> &);

// LPR: the published 5-year quotes, and a floating contract's rate changes from them.
// Both tenors on every row: the quotes in force from `published` on (a tenor
// that did not move repeats its value).
struct LprQuote
{
    Date published;
    RateUnits fiveYear = 0;
    RateUnits oneYear = 0;
};
enum class LprTenor
{
    OneYear,  // 1年期
    FiveYear, // 5年期以上
};
const std::vector<LprQuote> &shippedLpr();
enum class Repricing
{
    EveryJanuaryFirst, // 每年1月1日
    EveryAnniversary,  // 每满一年（放款日对年对日）
};
struct SpreadChange
{
    Date effective;
    RateUnits spread = 0;
    bool fromNextInstalment = false;
};
struct Floating
{
    RateUnits spread = 0; // 加点, may be negative: 98 BP = 9800
    Repricing repricing = Repricing::EveryJanuaryFirst;
    std::vector<SpreadChange> spreadChanges;
    LprTenor tenor = LprTenor::FiveYear;
};
// A term of 60 instalments or fewer is priced on the 1-year quote, a longer one on the 5-year.
LprTenor defaultTenor(const Loan &);
// The contract's rate on the 放款日 (what Loan::rate holds for a floating loan), then every change
// it brings up to the last due date.
RateUnits rateAtDisbursement(const Loan &, const Floating &, const std::vector<LprQuote> &);
std::vector<RateChange> rateChanges(const Loan &, const Floating &, const std::vector<LprQuote> &);

// 公积金 rates: first home up to / over five years, second home up to / over five years.
struct FundRate
{
    Date effective;
    RateUnits firstUpTo5 = 0, firstOver5 = 0, secondUpTo5 = 0, secondOver5 = 0;
};
const std::vector<FundRate> &shippedFundRates();
struct Fund
{
    bool secondHome = false;
};
// Nothing for a 放款日 before the first row.
std::optional<RateUnits> fundRateAtDisbursement(const Loan &, const Fund &,
                                                const std::vector<FundRate> &);
std::vector<RateChange> fundRateChanges(const Loan &, const Fund &, const std::vector<FundRate> &);

struct RecurringPrepayment
{
    Date first;           // the first one's day
    int everyMonths = 12; // 1 .. 120
    int count = 1;        // at most this many, 1 .. 999
    Cents amount = 0;     // each
    Adjust adjust = Adjust::ShortenTerm;
    Recompute recompute = Recompute::WithPeriodInterest;
};
// 违约金 on a prepayment or 结清.
struct Penalty
{
    enum class Kind
    {
        None,
        PercentOfAmount,
        MonthsOfInterest,
    };
    Kind kind = Kind::None;
    RateUnits percent = 0;    // PercentOfAmount: 1 % = 10000, 0 .. 1000000
    int months = 0;           // MonthsOfInterest: 1 .. 24
    int onlyWithinMonths = 0; // charged only before the 放款日 + this many months; 0: whenever
    Cents minimum = 0;        // at least this where charged
};
struct Extras
{
    std::vector<RecurringPrepayment> recurring;
    Penalty penalty;
};
std::optional<std::string> check(const Loan &, const std::vector<RateChange> &,
                                 const std::vector<Prepayment> &, const Extras &);
Schedule schedule(const Loan &, const std::vector<RateChange> &, const std::vector<Prepayment> &,
                  const Extras &);

// The due date of instalment `period` (1-based): the 首次还款日's day each month, a month
// without it on its last day; period 0 is the 放款日.
Date dueDate(const Loan &, int period);
// Days from `from` to `to` under 30E/360: every month counts up to 30 days.
int dayCount30E360(Date from, Date to);
// The contract's last due date, whatever prepayments later shorten.
Date lastDueDate(const Loan &);
// A date as the window writes it: "2023年1月27日", no leading zeros.
std::string chineseDate(Date);
} // namespace Contract
