#include "contract/ContractSchedule.h"

#include "contract/ContractArithmetic.h"
#include "contract/ContractExtras.h"

#include <algorithm>

// A floating contract's rate is the LPR quote of its tenor on its last
// repricing day (or the 放款日) plus the 加点 in force.
namespace Contract {

namespace {

Date on(int year, unsigned month, unsigned day)
{
    return Date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// The quote a day takes: the last published on or before it. A day before
// the first quote is the window's to refuse; the first quote stands in.
RateUnits quoteOn(const std::vector<LprQuote> &quotes, LprTenor tenor, Date day)
{
    const LprQuote *found = nullptr;
    const LprQuote *earliest = nullptr;
    for (const LprQuote &quote : quotes) {
        if (quote.published <= day && (!found || quote.published >= found->published))
            found = &quote;
        if (!earliest || quote.published < earliest->published)
            earliest = &quote;
    }
    if (!found)
        found = earliest;
    if (!found)
        return 0;
    return tenor == LprTenor::OneYear ? found->oneYear : found->fiveYear;
}

// A negative 加点 can take the sum below zero; no contract charges less than nothing.
RateUnits contractRate(RateUnits quote, RateUnits spread)
{
    const std::int64_t sum = static_cast<std::int64_t>(quote) + spread;
    return static_cast<RateUnits>(std::clamp<std::int64_t>(sum, 0, MaxRate));
}

// 对年对日: the 放款日's month and day of a later year; a 29 February
// falls on 29 February in a leap year and on 28 February otherwise.
Date anniversary(Date disbursed, int years)
{
    return monthsLater(disbursed, 12 * years);
}

// The 加点 changes in date order, those of one day in the order given.
std::vector<SpreadChange> spreadChangesByDate(const Floating &floating)
{
    std::vector<SpreadChange> changes;
    for (const SpreadChange &change : floating.spreadChanges) {
        if (change.effective.ok())
            changes.push_back(change);
    }
    std::stable_sort(
        changes.begin(), changes.end(),
        [](const SpreadChange &a, const SpreadChange &b) { return a.effective < b.effective; });
    return changes;
}

// The 加点 in force on the 放款日: a change dated on or before it is the
// contract's 加点 from the start.
RateUnits spreadAtDisbursement(const Floating &floating, Date disbursed)
{
    RateUnits spread = floating.spread;
    for (const SpreadChange &change : spreadChangesByDate(floating)) {
        if (change.effective <= disbursed)
            spread = change.spread;
    }
    return spread;
}

} // namespace

std::vector<Date> repricingDays(Date disbursed, Repricing repricing, Date end)
{
    std::vector<Date> days;
    for (int years = 1;; ++years) {
        const Date day = repricing == Repricing::EveryJanuaryFirst
                             ? on(static_cast<int>(disbursed.year()) + years, 1, 1)
                             : anniversary(disbursed, years);
        if (!(day < end))
            return days;
        days.push_back(day);
    }
}

const std::vector<LprQuote> &shippedLpr()
{
    // Each row: the day, the 5-year quote, the 1-year quote.
    static const std::vector<LprQuote> quotes = {
        {on(2019, 8, 20), 48500, 42500},  {on(2019, 9, 20), 48500, 42000},
        {on(2019, 11, 20), 48000, 41500}, {on(2020, 2, 20), 47500, 40500},
        {on(2020, 4, 20), 46500, 38500},  {on(2021, 12, 20), 46500, 38000},
        {on(2022, 1, 20), 46000, 37000},  {on(2022, 5, 20), 44500, 37000},
        {on(2022, 8, 22), 43000, 36500},  {on(2023, 6, 20), 42000, 35500},
        {on(2023, 8, 21), 42000, 34500},  {on(2024, 2, 20), 39500, 34500},
        {on(2024, 7, 22), 38500, 33500},  {on(2024, 10, 21), 36000, 31000},
        {on(2025, 5, 20), 35000, 30000},
    };
    return quotes;
}

LprTenor defaultTenor(const Loan &loan)
{
    return loan.periods <= 60 ? LprTenor::OneYear : LprTenor::FiveYear;
}

RateUnits rateAtDisbursement(const Loan &loan, const Floating &floating,
                             const std::vector<LprQuote> &quotes)
{
    return contractRate(quoteOn(quotes, floating.tenor, loan.disbursed),
                        spreadAtDisbursement(floating, loan.disbursed));
}

std::vector<RateChange> rateChanges(const Loan &loan, const Floating &floating,
                                    const std::vector<LprQuote> &quotes)
{
    const Date end = lastDueDate(loan);
    const std::vector<Date> repricings = repricingDays(loan.disbursed, floating.repricing, end);
    std::vector<SpreadChange> spreads = spreadChangesByDate(floating);
    std::erase_if(spreads, [&](const SpreadChange &change) {
        return change.effective <= loan.disbursed || !(change.effective < end);
    });

    RateUnits quote = quoteOn(quotes, floating.tenor, loan.disbursed);
    RateUnits spread = spreadAtDisbursement(floating, loan.disbursed);
    RateUnits rate = contractRate(quote, spread);
    std::vector<RateChange> changes;
    std::size_t r = 0, s = 0;
    while (r < repricings.size() || s < spreads.size()) {
        const Date day =
            s == spreads.size() || (r < repricings.size() && repricings[r] < spreads[s].effective)
                ? repricings[r]
                : spreads[s].effective;
        bool fromNextInstalment = false; // a repricing alone changes the instalment at once
        if (r < repricings.size() && repricings[r] == day)
            quote = quoteOn(quotes, floating.tenor, repricings[r++]);
        // On a repricing day a 加点 change makes one change with it, and its option.
        for (; s < spreads.size() && spreads[s].effective == day; ++s) {
            spread = spreads[s].spread;
            fromNextInstalment = spreads[s].fromNextInstalment;
        }
        const RateUnits next = contractRate(quote, spread);
        if (next != rate)
            changes.push_back({day, next, fromNextInstalment, Recompute::FromPeriodStart});
        rate = next;
    }
    return changes;
}

} // namespace Contract
