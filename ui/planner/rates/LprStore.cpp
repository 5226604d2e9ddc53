#include "planner/rates/LprStore.h"

#include "contract/ContractPlan.h"
#include "planner/events/ContractQt.h"

#include <QJsonArray>
#include <QJsonObject>

#include <utility>

#include <algorithm>

namespace LprStore {

namespace {

const ClerkDataFile::JsonShape Shape{QStringLiteral("mivo-lpr-quotes"), 1,
                                     QStringLiteral("不是LPR报价文件"), QStringLiteral("quotes"),
                                     QStringLiteral("缺少报价列表")};
// Far more than a lifetime of monthly quotes; a larger file is not ours.
constexpr qint64 MaxFileSize = 1 << 20;

// The rate as the file holds it: the figure in percent, without the sign.
QString RateString(Contract::RateUnits rate)
{
    return QString::fromStdString(ContractPlan::RateFigureText(rate));
}

// The quotes `bytes` hold, in date order, or why they are not a quote file
// of ours. Anything not exactly as written below is a file that cannot be
// read: a wrong shape is never taken for an empty list.
std::optional<QString> ReadQuotes(QByteArray bytes, std::vector<Contract::LprQuote> &quotes)
{
    quotes.clear();
    QJsonArray entries;
    if (std::optional<QString> problem =
            ClerkDataFile::readJsonRows(std::move(bytes), Shape, entries))
        return problem;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const QJsonValue dateValue = entry.value(QStringLiteral("date"));
        const QJsonValue rateValue = entry.value(QStringLiteral("fiveYear"));
        const QDate date = QDate::fromString(dateValue.toString(), Qt::ISODate);
        const std::optional<Contract::RateUnits> rate =
            ContractPlan::ReadPercent(rateValue.toString().toStdString(), ".");
        // A quote kept before the 1-year tenor was has none: 0 until the
        // book fills it from the one in force.
        const QJsonValue oneYearValue = entry.value(QStringLiteral("oneYear"));
        const std::optional<Contract::RateUnits> oneYear =
            oneYearValue.isUndefined()
                ? std::optional<Contract::RateUnits>(0)
                : ContractPlan::ReadPercent(oneYearValue.toString().toStdString(), ".");
        if (!entries[i].isObject() || !dateValue.isString() || !rateValue.isString() ||
            !date.isValid() || !rate || !oneYear ||
            !(oneYearValue.isUndefined() || oneYearValue.isString())) {
            quotes.clear();
            return QStringLiteral("第%1条报价有误").arg(i + 1);
        }
        const Contract::LprQuote quote{ToContractDate(date), *rate, *oneYear};
        const bool sameDay =
            std::any_of(quotes.begin(), quotes.end(), [&quote](const Contract::LprQuote &q) {
                return q.published == quote.published;
            });
        if (sameDay) {
            quotes.clear();
            return QStringLiteral("第%1条报价的日期%2与前面的一条相同")
                .arg(i + 1)
                .arg(ContractDateString(quote.published));
        }
        if (ContractPlan::AddQuote(quotes, quote)) {
            quotes.clear();
            return QStringLiteral("第%1条报价有误").arg(i + 1);
        }
    }
    return std::nullopt;
}

ClerkDataFile::Parser Parser(std::vector<Contract::LprQuote> &quotes)
{
    return [&quotes](const QByteArray &bytes) { return ReadQuotes(bytes, quotes); };
}

} // namespace

const ClerkDataFile &file()
{
    static const ClerkDataFile quotesFile(QStringLiteral("lpr-quotes.json"),
                                          QStringLiteral("LPR报价文件"), MaxFileSize);
    return quotesFile;
}

QString filePath()
{
    return file().path();
}

std::vector<Contract::LprQuote> loadQuotes(QString &problem)
{
    problem.clear();
    std::vector<Contract::LprQuote> quotes;
    const ClerkDataFile::Reading reading = file().read(Parser(quotes));
    if (reading.cause.isEmpty())
        return quotes;
    problem = file().unreadableMessage(reading, QStringLiteral("现只用内置报价"),
                                       QStringLiteral("再添加报价"));
    return {};
}

std::optional<QString> saveQuotes(const std::vector<Contract::LprQuote> &quotes)
{
    QJsonArray entries;
    for (const Contract::LprQuote &quote : quotes) {
        QJsonObject entry{{QStringLiteral("date"), ToQDate(quote.published).toString(Qt::ISODate)},
                          {QStringLiteral("fiveYear"), RateString(quote.fiveYear)}};
        if (quote.oneYear != 0)
            entry.insert(QStringLiteral("oneYear"), RateString(quote.oneYear));
        entries.append(entry);
    }
    std::vector<Contract::LprQuote> onDisk;
    return file().write(ClerkDataFile::jsonRowsFile(Shape, entries), Parser(onDisk));
}

} // namespace LprStore
