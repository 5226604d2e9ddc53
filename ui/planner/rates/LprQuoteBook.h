#pragma once

#include "contract/ContractSchedule.h"

#include <QString>

#include <optional>
#include <vector>

// The rate tables the contracts are priced from: the LPR quotes (both
// tenors) and the 公积金 rates, each the shipped rows and those the clerk
// adds, in date order, one a day. The clerk's are read from their files
// when first asked for, and each change to them is kept there for the next
// start. The clerk may correct or remove only the quotes the clerk added.
class LprQuoteBook
{
public:
    // Shipped and added, in date order.
    const std::vector<Contract::LprQuote> &quotes() const;
    // The problem met reading the clerk's file, if any; cleared once the
    // next change has moved that file aside.
    const QString &loadProblem() const;
    // Where the last change moved a file that could not be read; empty when
    // it moved none.
    const QString &movedAside() const { return m_movedAside; }

    // Adds `quote` and keeps it; a refusal, in the window's words, changes
    // nothing. A day already quoted is refused.
    std::optional<QString> add(const Contract::LprQuote &quote);
    // Puts `quote` in place of the clerk's quote of its day.
    std::optional<QString> replace(const Contract::LprQuote &quote);
    // Removes the clerk's quote of `day`.
    std::optional<QString> remove(Contract::Date day);

    static bool isShipped(const Contract::LprQuote &quote);
    // The quote of `day` the clerk added, if any.
    std::optional<Contract::LprQuote> added(Contract::Date day) const;

    // The 公积金 rates likewise: shipped and added, the problem reading the
    // clerk's file, and a row added and kept.
    const std::vector<Contract::FundRate> &fundRates() const;
    const QString &fundLoadProblem() const;
    std::optional<QString> addFundRate(const Contract::FundRate &row);
    static bool isShipped(const Contract::FundRate &row);

private:
    void load() const;
    void merge() const;
    std::optional<QString> keep(std::vector<Contract::LprQuote> added, const QString &undone);
    void loadFundRates() const;

    mutable bool m_loaded = false;
    mutable std::vector<Contract::LprQuote> m_added;
    mutable std::vector<Contract::LprQuote> m_quotes;
    mutable QString m_loadProblem;
    QString m_movedAside;
    mutable bool m_fundLoaded = false;
    mutable std::vector<Contract::FundRate> m_addedFund;
    mutable std::vector<Contract::FundRate> m_fundRates;
    mutable QString m_fundLoadProblem;
};
