#include "LprQuoteBook.h"

#include "ContractPlan.h"
#include "LprStore.h"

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
    // Kept blank where the clerk left it so: it repeats the 1-year quote in force.
    ContractPlan::FillOneYear(all);
    std::vector<Contract::LprQuote> added = m_added;
    ContractPlan::AddQuote(added, quote);
    try {
        LprStore::saveQuotes(added);
    } catch (const std::exception &error) {
        return QStringLiteral("无法保存LPR报价文件“%1”：%2。报价未添加！")
            .arg(LprStore::filePath(), QString::fromUtf8(error.what()));
    }
    m_added = std::move(added);
    m_quotes = std::move(all);
    return std::nullopt;
}

bool LprQuoteBook::isShipped(const Contract::LprQuote &quote)
{
    const std::vector<Contract::LprQuote> &shipped = Contract::shippedLpr();
    return std::any_of(shipped.begin(), shipped.end(), [&quote](const Contract::LprQuote &q) {
        return q.published == quote.published;
    });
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
    // A quote kept before the 1-year tenor was, or added without it.
    ContractPlan::FillOneYear(m_quotes);
}
