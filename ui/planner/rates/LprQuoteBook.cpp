/*
 * Joins the shipped LPR quotes and fund rates with the rows the clerk adds, and keeps the clerk's
 * rows in their files. The readers and the changes first go through load() or loadFundRates(),
 * which read a file once and fill the mutable members. A change is made on copies: it is checked,
 * saved through its store, and only then moved into the members, so a refusal or a failed save
 * leaves the book as it was. Both tables share m_movedAside, which tells of the last successful
 * save of either.
 */
#include "planner/rates/LprQuoteBook.h"

#include "ClerkError.h"
#include "contract/ContractPlan.h"
#include "planner/events/ContractQt.h"
#include "planner/rates/FundRateStore.h"
#include "planner/rates/LprStore.h"

#include <QDir>

#include <algorithm>
#include <exception>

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

std::optional<QString> LprQuoteBook::add(const Contract::LprQuote &quote)
{
    load();
    std::vector<Contract::LprQuote> all = m_quotes;
    // `all` holds shipped and added quotes alike, so a day found in either is refused here, before
    // anything is written.
    if (const std::optional<std::string> refused = ContractPlan::AddQuote(all, quote))
        return QString::fromStdString(*refused);
    // Kept blank where the clerk left it so: it repeats the 1-year quote in force.
    ContractPlan::FillOneYear(all);
    std::vector<Contract::LprQuote> added = m_added;
    // The quote is kept as the clerk gave it, a blank 1-year figure included: merge() fills that
    // in m_quotes only, never in the saved list.
    ContractPlan::AddQuote(added, quote);
    return keep(std::move(added), QStringLiteral("报价未添加"));
}

std::optional<QString> LprQuoteBook::replace(const Contract::LprQuote &quote)
{
    load();
    // added() gives nothing for a shipped day, even when the clerk's list still holds a row for
    // it, so such a row cannot be changed either.
    if (!added(quote.published))
        return QStringLiteral("%1 没有自行添加的报价，内置报价不能修改！")
            .arg(ContractDateString(quote.published));
    std::vector<Contract::LprQuote> added = m_added;
    for (Contract::LprQuote &q : added) {
        if (q.published == quote.published)
            q = quote;
    }
    // The assignment above went past AddQuote's checks, so the list is built again row by row to
    // run them. `check` is then dropped; `added` is still in order, because the day of the
    // replaced row is the same.
    std::vector<Contract::LprQuote> check;
    for (const Contract::LprQuote &q : added) {
        if (const std::optional<std::string> refused = ContractPlan::AddQuote(check, q))
            return QString::fromStdString(*refused);
    }
    return keep(std::move(added), QStringLiteral("报价未修改"));
}

std::optional<QString> LprQuoteBook::remove(Contract::Date day)
{
    load();
    if (!added(day))
        return QStringLiteral("%1 的报价是内置的，不能删除！").arg(ContractDateString(day));
    std::vector<Contract::LprQuote> added = m_added;
    std::erase_if(added, [day](const Contract::LprQuote &q) { return q.published == day; });
    return keep(std::move(added), QStringLiteral("报价未删除"));
}

// `undone` is the caller's phrase for what did not happen, put into the message when the save
// fails. The members change only below the try block.
std::optional<QString> LprQuoteBook::keep(std::vector<Contract::LprQuote> added,
                                          const QString &undone)
{
    try {
        const std::optional<QString> aside = LprStore::saveQuotes(added);
        m_movedAside = aside ? *aside : QString();
    } catch (const ClerkError &error) {
        return QStringLiteral("无法保存LPR报价文件“%1”：%2。%3，请检查该文件夹！")
            .arg(QDir::toNativeSeparators(LprStore::filePath()), error.problem(), undone);
    } catch (const std::exception &) {
        // Another library's text may be English: only our words are shown.
        return QStringLiteral("无法保存LPR报价文件“%1”。%2，请检查该文件夹！")
            .arg(QDir::toNativeSeparators(LprStore::filePath()), undone);
    }
    m_added = std::move(added);
    // The file now holds just these rows, so an earlier trouble in reading it no longer counts.
    m_loadProblem.clear();
    merge();
    return std::nullopt;
}

bool LprQuoteBook::isShipped(const Contract::LprQuote &quote)
{
    const std::vector<Contract::LprQuote> &shipped = Contract::shippedLpr();
    // The day alone decides: a quote with other rates on a shipped day still counts as shipped.
    return std::any_of(shipped.begin(), shipped.end(), [&quote](const Contract::LprQuote &q) {
        return q.published == quote.published;
    });
}

std::optional<Contract::LprQuote> LprQuoteBook::added(Contract::Date day) const
{
    load();
    for (const Contract::LprQuote &q : m_added) {
        if (q.published == day && !isShipped(q))
            return q;
    }
    return std::nullopt;
}

void LprQuoteBook::load() const
{
    if (m_loaded)
        return;
    // An unreadable file gives a problem and no rows; the book then goes on with the shipped
    // quotes and does not read again. m_loaded is set last, so an exception here leaves the
    // reading to the next call.
    m_added = LprStore::loadQuotes(m_loadProblem);
    merge();
    m_loaded = true;
}

void LprQuoteBook::merge() const
{
    // Built from the shipped list each time, so a quote removed from m_added is gone from here
    // too.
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

std::optional<QString> LprQuoteBook::addFundRate(const Contract::FundRate &row)
{
    loadFundRates();
    std::vector<Contract::FundRate> all = m_fundRates;
    if (const std::optional<std::string> refused = ContractPlan::AddFundRate(all, row))
        return QString::fromStdString(*refused);
    std::vector<Contract::FundRate> added = m_addedFund;
    ContractPlan::AddFundRate(added, row);
    try {
        const std::optional<QString> aside = FundRateStore::saveRates(added);
        m_movedAside = aside ? *aside : QString();
    } catch (const ClerkError &error) {
        return QStringLiteral("无法保存公积金利率文件“%1”：%2。利率未添加，请检查该文件夹！")
            .arg(QDir::toNativeSeparators(FundRateStore::filePath()), error.problem());
    } catch (const std::exception &) {
        // Another library's text may be English: only our words are shown.
        return QStringLiteral("无法保存公积金利率文件“%1”。利率未添加，请检查该文件夹！")
            .arg(QDir::toNativeSeparators(FundRateStore::filePath()));
    }
    m_addedFund = std::move(added);
    // The checked copy already holds both kinds of rows in full, so it becomes the merged table
    // without another merge.
    m_fundRates = std::move(all);
    m_fundLoadProblem.clear();
    return std::nullopt;
}

bool LprQuoteBook::isShipped(const Contract::FundRate &row)
{
    const std::vector<Contract::FundRate> &shipped = Contract::shippedFundRates();
    return std::any_of(shipped.begin(), shipped.end(), [&row](const Contract::FundRate &r) {
        return r.effective == row.effective;
    });
}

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
