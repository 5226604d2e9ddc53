#include "LprQuoteBook.h"

#include "ClerkError.h"
#include "ContractPlan.h"
#include "ContractQt.h"
#include "LprStore.h"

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
    if (const std::optional<std::string> refused = ContractPlan::AddQuote(all, quote))
        return QString::fromStdString(*refused);
    std::vector<Contract::LprQuote> added = m_added;
    ContractPlan::AddQuote(added, quote);
    return keep(std::move(added), QStringLiteral("报价未添加"));
}

std::optional<QString> LprQuoteBook::replace(const Contract::LprQuote &quote)
{
    load();
    if (!added(quote.published))
        return QStringLiteral("%1 没有自行添加的报价，内置报价不能修改！")
            .arg(ContractDateText(quote.published));
    std::vector<Contract::LprQuote> added = m_added;
    for (Contract::LprQuote &q : added) {
        if (q.published == quote.published)
            q = quote;
    }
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
        return QStringLiteral("%1 的报价是内置的，不能删除！").arg(ContractDateText(day));
    std::vector<Contract::LprQuote> added = m_added;
    std::erase_if(added, [day](const Contract::LprQuote &q) { return q.published == day; });
    return keep(std::move(added), QStringLiteral("报价未删除"));
}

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
    m_loadProblem.clear();
    merge();
    return std::nullopt;
}

bool LprQuoteBook::isShipped(const Contract::LprQuote &quote)
{
    const std::vector<Contract::LprQuote> &shipped = Contract::shippedLpr();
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
    m_added = LprStore::loadQuotes(m_loadProblem);
    merge();
    m_loaded = true;
}

void LprQuoteBook::merge() const
{
    m_quotes = Contract::shippedLpr();
    for (const Contract::LprQuote &quote : m_added)
        ContractPlan::AddQuote(m_quotes, quote); // a day the program now ships keeps its quote
}
