#pragma once

#include "ContractSchedule.h"

#include <QString>

#include <optional>
#include <vector>

// The 5-year LPR quotes the contracts are repriced from: the shipped ones
// and those the clerk adds, in date order, one a day. The clerk's are read
// from their file when the quotes are first asked for, and an added one is
// kept there for the next start.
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

private:
    void load() const;
    void merge() const;

    mutable bool m_loaded = false;
    mutable std::vector<Contract::LprQuote> m_added;
    mutable std::vector<Contract::LprQuote> m_quotes;
    mutable QString m_loadProblem;
};
