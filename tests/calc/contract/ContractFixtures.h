#pragma once

#include "contract/ContractSchedule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// What the contract engine's tests build their loans from and read their
// schedules back as.
namespace ContractFixtures {

inline Contract::Date on(int year, unsigned month, unsigned day)
{
    return Contract::Date{std::chrono::year{year}, std::chrono::month{month},
                          std::chrono::day{day}};
}

// One posting's money, compared as a whole so that a failure shows all four.
struct Figures
{
    Contract::Cents payment = 0, principal = 0, interest = 0, balance = 0;
    bool operator==(const Figures &) const = default;
};

inline void PrintTo(const Figures &f, std::ostream *os)
{
    *os << "{payment " << f.payment << ", principal " << f.principal << ", interest " << f.interest
        << ", balance " << f.balance << "}";
}

inline Figures figuresOf(const Contract::Posting &row)
{
    return {row.payment, row.principal, row.interest, row.balance};
}

// A repricing as a date and a rate, and whether it waits for the next
// instalment.
struct Change
{
    Contract::Date effective;
    Contract::RateUnits rate;
    bool fromNext = false;
    bool operator==(const Change &) const = default;
};

inline void PrintTo(const Change &c, std::ostream *os)
{
    *os << Contract::chineseDate(c.effective) << " " << c.rate << (c.fromNext ? " 下期" : "");
}

// The changes as dates and rates; every listed change is FromPeriodStart.
inline std::vector<Change> changesOf(const std::vector<Contract::RateChange> &changes)
{
    std::vector<Change> out;
    for (const Contract::RateChange &c : changes) {
        EXPECT_EQ(c.recompute, Contract::Recompute::FromPeriodStart);
        out.push_back({c.effective, c.rate, c.fromNextInstalment});
    }
    return out;
}

} // namespace ContractFixtures
