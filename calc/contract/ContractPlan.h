#pragma once

#include "base/LoanRules.h"
#include "base/ScheduleTable.h"
#include "base/YearTotals.h"
#include "contract/ContractSchedule.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// 按合同入账 in the planner: one or two loans (商业贷款, then 公积金贷款) under
// their contracts, the clerk's dated events and the LPR's repricings. Each
// loan is run by the contract engine; the whole lays their postings side by
// side. A pure function over plain structs, like the 按期试算 engine.
namespace ContractPlan {

using Contract::Cents;
using Contract::Date;
using Contract::RateUnits;

enum class RateMode
{
    Fixed,    // 固定利率: Loan::rate
    Floating, // LPR + 加点: the rate is worked out from the quotes of its tenor
    Fund,     // 公积金利率: the rate is the 公积金 table's for its home and term
};

struct LoanTerms
{
    Contract::Loan loan; // for a floating or 公积金 loan, loan.rate is ignored
    RateMode mode = RateMode::Fixed;
    Contract::Floating floating; // spread, repricing, tenor; its spreadChanges come from the events
    Contract::Fund fund;         // 首套 / 二套, for RateMode::Fund
    Contract::Penalty penalty;   // 违约金 on its prepayments and 结清
};

enum class EventKind
{
    RateChange,   // 调整利率: a fixed loan's new rate
    SpreadChange, // 调整加点: a floating loan's new 加点
    Prepayment,   // 提前还款
    PayOff,       // 结清: the whole balance and its interest to that day
    Recurring, // 定期提前还款: `amount` from `date` every `everyMonths` months, `count` times
};

struct Event
{
    EventKind kind = EventKind::Prepayment;
    int loan = 0;
    Date date;
    Cents amount = 0;                // a prepayment's
    RateUnits rate = 0;              // the new rate, or the new 加点 (may be negative)
    bool fromNextInstalment = false; // rate and spread changes: 月供下期调整
    Contract::Recompute recompute = Contract::Recompute::FromPeriodStart;
    Contract::Adjust adjust = Contract::Adjust::LowerInstalment; // prepayments
    int everyMonths = 12;                                        // Recurring
    int count = 1;                                               // Recurring
};

// The clerk's options for one repricing the LPR brings, by loan and day.
struct RepricingChoice
{
    int loan = 0;
    Date date;
    bool fromNextInstalment = false;
    Contract::Recompute recompute = Contract::Recompute::FromPeriodStart;
};

struct Plan
{
    std::vector<LoanTerms> loans; // 1 or 2
    std::vector<Event> events;
    std::vector<RepricingChoice> repricingChoices;
    std::vector<Contract::LprQuote> quotes; // in date order: shipped and the clerk's
    std::vector<Contract::FundRate> fundRates = Contract::shippedFundRates();
};

// A repricing as the events table lists it: the rate change the LPR (and
// any 加点 change on that day) or the 公积金 table brings on one of its
// repricing days, with the clerk's choice applied where there is one. A
// 加点 change on another day is not listed: it is the clerk's own event,
// with its own options.
struct Repricing
{
    int loan = 0;
    Contract::RateChange change;
    bool fund = false; // a 公积金 repricing, not the LPR's
};
std::vector<Repricing> Repricings(const Plan &plan);

using LoanRules::LoanName;

// The first problem of the plan, as the window's message (UTF-8), naming the
// loan ("商业贷款：…") and, for an event, its date; nothing when Calculate
// can run. Besides Contract::check's refusals: no loan, more than two, a
// floating loan whose 放款日 is before the first quote, a 公积金 loan whose
// 放款日 is before the first row, a 加点 change on a loan not on the LPR or a
// rate change on one that is repriced, an event of a loan that does not
// exist.
std::optional<std::string> Check(const Plan &plan);

struct Result
{
    std::vector<Contract::Schedule> perLoan;
    // Both loans' postings in date order. Postings of the two loans on the
    // same day and of the same kind are added into one row; its balance is
    // what both still owe after that day. Its rate and segments are those of
    // a row that only one loan posts, and empty where two are added. 违约金
    // is added like the money.
    Contract::Schedule combined;
};
Result Calculate(const Plan &plan);

// The schedule as the grid shows it and the exports write it: 期数 (blank
// for a prepayment or 结清, which falls between two instalments), 日期,
// 类型 (月供/提前还款/结清), 还款额, 本金, 利息, 剩余本金, 利率, 计息, and
// the totals; a 违约金 column after 利息 where any is charged.
ScheduleTable MakeContractTable(std::string title, std::vector<TableInput> inputs,
                                const Contract::Schedule &schedule,
                                std::string_view decimalSeparator);
// "5.63%": the rate with at least two decimals, no trailing zeros past them;
// RateFigureText is the same figure without the per cent sign, as a box
// beside a "%" takes it ("5.63").
std::string RateText(RateUnits rate);
std::string RateFigureText(RateUnits rate);
// 加点 with its unit: "98BP", "12.5BP", "-30BP"; no trailing zeros.
std::string BasisPointsText(RateUnits spread);
// "4天×5.63%＋26天×5.28%"; one segment: "30天×5.63%".
std::string SegmentsText(const Contract::Posting &posting);
// "月供", "提前还款", "结清".
std::string KindText(Contract::Kind kind);
// "等额本息" or "等额本金".
std::string MethodName(Contract::Method method);
// What the schedule pays in each calendar year, and what it still owes at
// the year's last posting: the planner's chart.
std::vector<YearTotals> ContractYearTotals(const Contract::Schedule &schedule);

// Typed figures, read exactly (no floating point), with blanks around them
// allowed and the locale's decimal separator: yuan to cents ("300000",
// "1234.5", at most two decimals), a rate in percent to 0.0001 % units
// ("5.63", at most four decimals, 0 to 99.9999), 加点 in BP to units ("98",
// "-30", "12.5", at most two decimals, -9999 to 9999). Nothing when the text
// is not such a figure.
std::optional<Cents> ReadCents(std::string_view text, std::string_view decimalSeparator);
std::optional<RateUnits> ReadPercent(std::string_view text, std::string_view decimalSeparator);
std::optional<RateUnits> ReadBasisPoints(std::string_view text, std::string_view decimalSeparator);

// The quotes with `quote` added in date order; a second quote for a day
// already quoted is refused with a message naming the day. A 1-year value
// of 0 is one left blank: FillOneYear gives it once the list is whole.
std::optional<std::string> AddQuote(std::vector<Contract::LprQuote> &quotes,
                                    const Contract::LprQuote &quote);

// A clerk's quotes kept before the 1-year tenor was: each without a 1-year
// value (0) takes the one in force before it, the first shipped row's where
// none is. `quotes` in date order.
void FillOneYear(std::vector<Contract::LprQuote> &quotes);

// The 公积金 rows with `row` added in date order, refused like a quote.
std::optional<std::string> AddFundRate(std::vector<Contract::FundRate> &rows,
                                       const Contract::FundRate &row);

} // namespace ContractPlan
