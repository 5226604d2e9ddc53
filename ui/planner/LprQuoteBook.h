#pragma once

#include "ContractSchedule.h"

#include <QString>

#include <optional>
#include <vector>

// The rate tables the contracts are priced from: the LPR quotes (both
// tenors) and the 公积金 rates, each the shipped rows and those the clerk
// adds, in date order, one a day. The clerk's are read from their files
// when first asked for, and an added one is kept there for the next start.
class LprQuoteBook
{
public:
    // Shipped and added, in date order.
    const std::vector<Contract::LprQuote> &quotes() const;
    // The problem met reading the clerk's file, if any.
    const QString &loadProblem() const;

    // Adds `quote` and keeps it; a refusal, in the window's words, changes
    // nothing.
    std::optional<QString> add(const Contract::LprQuote &quote);

    static bool isShipped(const Contract::LprQuote &quote);

    // The 公积金 rates likewise: shipped and added, the problem reading the
    // clerk's file, and a row added and kept.
    const std::vector<Contract::FundRate> &fundRates() const;
    const QString &fundLoadProblem() const;
    std::optional<QString> addFundRate(const Contract::FundRate &row);
    static bool isShipped(const Contract::FundRate &row);

private:
    void load() const;
    void merge() const;
    void loadFundRates() const;

    mutable bool m_loaded = false;
    mutable std::vector<Contract::LprQuote> m_added;
    mutable std::vector<Contract::LprQuote> m_quotes;
    mutable QString m_loadProblem;
    mutable bool m_fundLoaded = false;
    mutable std::vector<Contract::FundRate> m_addedFund;
    mutable std::vector<Contract::FundRate> m_fundRates;
    mutable QString m_fundLoadProblem;
};
