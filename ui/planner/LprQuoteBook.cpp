/*
 * Holds the LPR quotes and the 公积金 rates in force: the shipped ones together with those the clerk
 * added. For each kind it keeps two lists, the clerk's own rows, which are what gets saved, and
 * the merged list that callers see. Both are read on first use, so every public method that needs
 * them loads first. Adding works on copies and replaces the lists only after the file is written,
 * so memory and file stay in step.
 */
#include "LprQuoteBook.h"

#include "ContractPlan.h"
#include "FundRateStore.h"
#include "LprStore.h"

#include <algorithm>
#include <exception>

// The reference is to the book's own list, whose contents a later add replaces; iterators and
// element references do not survive that.
const std::vector<Contract::LprQuote> &LprQuoteBook::quotes() const
{
    load();
    return m_quotes;
}

const QString &LprQuoteBook::loadProblem() const
{
    load();
    return m_loadProblem;
}

// Returns nothing on success and the reason otherwise. The quote is tried on a copy of the merged
// list first, so one that clashes with a shipped quote is refused before the file is touched.
std::optional<QString> LprQuoteBook::add(const Contract::LprQuote &quote)
{
    load();
    std::vector<Contract::LprQuote> all = m_quotes;
    if (const std::optional<std::string> refused = ContractPlan::AddQuote(all, quote))
        return QString::fromStdString(*refused);
    // Kept blank where the clerk left it so: it repeats the 1-year quote in force.
    ContractPlan::FillOneYear(all);
    // Only the clerk's rows go to the file. The shipped ones are merged in afresh at each load.
    std::vector<Contract::LprQuote> added = m_added;
    ContractPlan::AddQuote(added, quote);
    try {
        LprStore::saveQuotes(added);
    } catch (const std::exception &error) {
        return QStringLiteral("无法保存LPR报价文件“%1”：%2。报价未添加！")
            .arg(LprStore::filePath(), QString::fromUtf8(error.what()));
    }
    // Reached only after a successful save. The moves come last, so a failure above leaves both
    // lists as they were.
    m_added = std::move(added);
    m_quotes = std::move(all);
    return std::nullopt;
}

// Goes by the publication day alone and does not compare the rates.
bool LprQuoteBook::isShipped(const Contract::LprQuote &quote)
{
    const std::vector<Contract::LprQuote> &shipped = Contract::shippedLpr();
    return std::any_of(shipped.begin(), shipped.end(), [&quote](const Contract::LprQuote &q) {
        return q.published == quote.published;
    });
}

void LprQuoteBook::load() const
{
    // The flag is set even when the file could not be read, so the file is read once for each book
    // and the problem stays available from loadProblem.
    if (m_loaded)
        return;
    m_added = LprStore::loadQuotes(m_loadProblem);
    merge();
    m_loaded = true;
}

void LprQuoteBook::merge() const
{
    // The shipped quotes go in first, since whichever is there first holds the day.
    m_quotes = Contract::shippedLpr();
    for (const Contract::LprQuote &quote : m_added)
        ContractPlan::AddQuote(m_quotes, quote); // a day the program now ships keeps its quote
    // A quote kept before the 1-year tenor was, or added without it.
    ContractPlan::FillOneYear(m_quotes);
}

const std::vector<Contract::FundRate> &LprQuoteBook::fundRates() const
{
    loadFundRates();
    return m_fundRates;
}

const QString &LprQuoteBook::fundLoadProblem() const
{
    loadFundRates();
    return m_fundLoadProblem;
}

// Works as add does for quotes, but without a filling step: a fund row carries all its rates.
std::optional<QString> LprQuoteBook::addFundRate(const Contract::FundRate &row)
{
    loadFundRates();
    std::vector<Contract::FundRate> all = m_fundRates;
    if (const std::optional<std::string> refused = ContractPlan::AddFundRate(all, row))
        return QString::fromStdString(*refused);
    std::vector<Contract::FundRate> added = m_addedFund;
    ContractPlan::AddFundRate(added, row);
    try {
        FundRateStore::saveRates(added);
    } catch (const std::exception &error) {
        return QStringLiteral("无法保存公积金利率文件“%1”：%2。利率未添加！")
            .arg(FundRateStore::filePath(), QString::fromUtf8(error.what()));
    }
    m_addedFund = std::move(added);
    m_fundRates = std::move(all);
    return std::nullopt;
}

// Matches on the effective day alone, as for quotes.
bool LprQuoteBook::isShipped(const Contract::FundRate &row)
{
    const std::vector<Contract::FundRate> &shipped = Contract::shippedFundRates();
    return std::any_of(shipped.begin(), shipped.end(), [&row](const Contract::FundRate &r) {
        return r.effective == row.effective;
    });
}

// Has its own flag and problem text, so trouble with one file does not affect the other kind of
// rate.
void LprQuoteBook::loadFundRates() const
{
    if (m_fundLoaded)
        return;
    m_addedFund = FundRateStore::loadRates(m_fundLoadProblem);
    m_fundRates = Contract::shippedFundRates();
    for (const Contract::FundRate &row : m_addedFund)
        ContractPlan::AddFundRate(m_fundRates, row); // a day the program now ships keeps its row
    m_fundLoaded = true;
}
