/*
 * Turns the engine's figures into what is shown: rate and spread texts, the schedule table with
 * its totals, and sums per calendar year. It also keeps the LPR and 公积金 rate lists in date order
 * as rows are added. Amounts stay in whole cents and rates in whole units until they are
 * formatted, so digits come from integer division and not from floating point. MakeContractTable
 * builds its cells from the smaller text functions, while the yearly sums and FillOneYear both
 * depend on their input being in date order.
 */
#include "contract/ContractPlan.h"

#include "base/CentRound.h"
#include "base/LoanRules.h"
#include "base/OleDate.h"
#include "contract/ContractArithmetic.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ContractPlan {

namespace {

// The digits of a magnitude, without going through a signed negation that
// could overflow at the type's least value.
std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Pads with zeros on the left, so 5 at width 4 gives "0005"; a longer number is kept whole.
// Without the padding, 4.05 would read 4.5.
std::string Digits(std::uint64_t value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// A row two loans post together has neither rate nor segments; a row of one
// loan always has segments but for a prepayment, which shows its rate.
TableCell RateCell(const Contract::Posting &row)
{
    // Both conditions are needed: a prepayment has no segments but does have a rate to show.
    if (row.segments.empty() && row.rate == 0)
        return TextCell({});
    return TextCell(RateText(row.rate));
}

} // namespace

// Shows at least two decimals and at most four: 56300 gives "5.63", 50000 gives "5.00" and 31250
// gives "3.125".
std::string RateFigureText(RateUnits rate)
{
    const std::uint64_t units = Magnitude(rate);
    std::string decimals = Digits(units % 10000, 4);
    while (decimals.size() > 2 && decimals.back() == '0')
        decimals.pop_back();
    // The sign is written separately because the whole part can be 0: -500 must read "-0.05", and
    // its quotient alone would lose the minus.
    std::string text = rate < 0 ? "-" : "";
    text += std::to_string(units / 10000);
    return text + "." + decimals;
}

std::string RateText(RateUnits rate)
{
    return RateFigureText(rate) + "%";
}

std::string BasisPointsText(RateUnits spread)
{
    // A basis point is a hundredth of a percent: 100 units.
    const std::uint64_t units = Magnitude(spread);
    std::string text = spread < 0 ? "-" : "";
    text += std::to_string(units / 100);
    // Unlike a percentage, a whole number of BP has no decimals: 3000 gives "30BP", 2050 gives
    // "20.5BP" and 405 gives "4.05BP". One zero at most needs dropping, since "00" never gets
    // here.
    if (std::string decimals = Digits(units % 100, 2); decimals != "00") {
        if (decimals.back() == '0')
            decimals.pop_back();
        text += "." + decimals;
    }
    return text + "BP";
}

// Joins the parts of a period in order, such as "12天×4.20%＋18天×3.95%"; a row without segments
// gives an empty text.
std::string SegmentsText(const Contract::Posting &posting)
{
    std::string text;
    for (const Contract::Segment &segment : posting.segments) {
        if (!text.empty())
            text += "＋";
        text += std::to_string(segment.days) + "天×" + RateText(segment.rate);
    }
    return text;
}

std::string KindText(Contract::Kind kind)
{
    switch (kind) {
    case Contract::Kind::Instalment:
        return "月供";
    case Contract::Kind::Prepayment:
        return "提前还款";
    case Contract::Kind::PayOff:
        return "结清";
    }
    return {};
}

std::string MethodName(Contract::Method method)
{
    return LoanRules::PlannerMethodNames[method == Contract::Method::EqualInstalment ? 0 : 1];
}

// Each row's cells must follow the order of LoanRules::ContractColumns, which supplies the header.
// The title and inputs are taken by value and moved into the table.
ScheduleTable MakeContractTable(std::string title, std::vector<TableInput> inputs,
                                const Contract::Schedule &schedule,
                                std::string_view decimalSeparator)
{
    ScheduleTable table;
    table.title = std::move(title);
    table.inputs = std::move(inputs);
    table.header.assign(LoanRules::ContractColumns.begin(), LoanRules::ContractColumns.end());
    table.rows.reserve(schedule.rows.size());
    for (const Contract::Posting &row : schedule.rows) {
        // Only an instalment is one of the 期数: a prepayment or 结清 falls
        // between two of them, and its row says what it is.
        std::vector<TableCell> cells = {
            row.kind == Contract::Kind::Instalment ? IntegerCell(row.period) : TextCell({}),
            DateTableCell(row.date),
            TextCell(KindText(row.kind)),
            CentsTableCell(row.payment, decimalSeparator),
            CentsTableCell(row.principal, decimalSeparator),
            CentsTableCell(row.interest, decimalSeparator),
            CentsTableCell(row.balance, decimalSeparator),
            RateCell(row),
            TextCell(SegmentsText(row))};
        table.rows.push_back(std::move(cells));
    }
    // One cell per row column: balance, rate and segments have no meaningful sum and stay blank.
    // 利息 must be at index 5 in the rows and here alike, because the penalty column goes in at 6.
    table.totals = {TextCell("合计"),
                    TextCell({}),
                    TextCell({}),
                    CentsTableCell(schedule.totalPaid, decimalSeparator),
                    CentsTableCell(schedule.totalPrincipal, decimalSeparator),
                    CentsTableCell(schedule.totalInterest, decimalSeparator),
                    TextCell({}),
                    TextCell({}),
                    TextCell({})};
    // 违约金 after 利息.
    InsertPenaltyColumn(
        table, 6, schedule.rows, &Contract::Posting::penalty, schedule.totalPenalty,
        [decimalSeparator](Cents amount) { return CentsTableCell(amount, decimalSeparator); });
    return table;
}

// Adds up the rows by the calendar year of their dates, not by loan year. A year without rows gets
// no entry.
std::vector<YearTotals> ContractYearTotals(const Contract::Schedule &schedule)
{
    // Summed in cents, turned into yuan once a year: the chart's figures are
    // the table's to the cent.
    struct Sums
    {
        int year = 0;
        Cents principal = 0, interest = 0, prepaid = 0, remaining = 0;
    };
    std::vector<Sums> sums;
    for (const Contract::Posting &row : schedule.rows) {
        const int year = static_cast<int>(row.date.year());
        // Only the last entry is compared, so the rows must come in date order; a year met again
        // later would get a second entry.
        if (sums.empty() || sums.back().year != year)
            sums.push_back({year});
        // Taken after the push_back, which may move the entries. Principal from an instalment goes
        // to principal, and that of a prepayment or 结清 to prepaid, so the two never count the same
        // cent twice.
        Sums &totals = sums.back();
        (row.kind == Contract::Kind::Instalment ? totals.principal : totals.prepaid) +=
            row.principal;
        totals.interest += row.interest;
        // Overwritten by each row, so the balance after the year's last row is what stays.
        totals.remaining = row.balance;
    }
    std::vector<YearTotals> years;
    years.reserve(sums.size());
    for (const Sums &s : sums)
        years.push_back({s.year, CentsToYuan(s.principal), CentsToYuan(s.interest),
                         CentsToYuan(s.prepaid), CentsToYuan(s.remaining)});
    return years;
}

// Returns the reason for a refusal, leaving the list untouched, or nothing once the quote is in. A
// rate of 0 is accepted.
std::optional<std::string> AddQuote(std::vector<Contract::LprQuote> &quotes,
                                    const Contract::LprQuote &quote)
{
    if (!quote.published.ok())
        return "请正确输入LPR报价的日期！";
    if (quote.fiveYear < 0 || quote.fiveYear > Contract::MaxRate || quote.oneYear < 0 ||
        quote.oneYear > Contract::MaxRate)
        return "请正确输入LPR报价（0～99.9999%）！";
    const auto later = [&quote](const Contract::LprQuote &q) {
        return quote.published < q.published;
    };
    for (const Contract::LprQuote &q : quotes) {
        if (q.published == quote.published)
            return Contract::chineseDate(quote.published) + " 已有LPR报价，请换一个日期！";
    }
    // Goes in before the first later quote, or at the end if there is none, so a list in date
    // order stays so without sorting.
    quotes.insert(std::find_if(quotes.begin(), quotes.end(), later), quote);
    return std::nullopt;
}

// Gives quotes whose one-year rate is 0 the rate of the quote before them; those at the start take
// the first shipped one. Rates of 0, 38500, 0 become the shipped rate, 38500, 38500. The quotes
// must be in date order for the rate carried forward to be the one in force.
void FillOneYear(std::vector<Contract::LprQuote> &quotes)
{
    RateUnits inForce = Contract::shippedLpr().front().oneYear;
    for (Contract::LprQuote &quote : quotes) {
        if (quote.oneYear == 0)
            quote.oneYear = inForce;
        inForce = quote.oneYear;
    }
}

// Works as AddQuote does: one row per date, date order kept, and nothing changed on a refusal.
std::optional<std::string> AddFundRate(std::vector<Contract::FundRate> &rows,
                                       const Contract::FundRate &row)
{
    if (!row.effective.ok())
        return "请正确输入公积金利率的执行日期！";
    // One rate out of range refuses the whole row.
    for (const RateUnits rate :
         {row.firstUpTo5, row.firstOver5, row.secondUpTo5, row.secondOver5}) {
        if (rate < 0 || rate > Contract::MaxRate)
            return "请正确输入公积金利率（0～99.9999%）！";
    }
    for (const Contract::FundRate &r : rows) {
        if (r.effective == row.effective)
            return Contract::chineseDate(row.effective) + " 已有公积金利率，请换一个日期！";
    }
    rows.insert(
        std::find_if(rows.begin(), rows.end(),
                     [&row](const Contract::FundRate &r) { return row.effective < r.effective; }),
        row);
    return std::nullopt;
}

} // namespace ContractPlan
